#include "engine/audio/mixer_session.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {
namespace {

struct SessionState {
  int decoders = 0;
  int players = 0;
  bool open = false;
  bool real = false;  // on a device that sounds, not the dummy driver
};

SessionState& State() {
  static SessionState state;
  return state;
}

// Forces the dummy driver for this one initialisation only: an override outranks the user's
// SDL_AUDIODRIVER. Whatever chose the driver before is put back at once, and wins as it did.
bool InitAudio(bool real, std::string& error) {
  if (real) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    error = SDL_GetError();
    return false;
  }
  const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  const std::string saved = previous ? previous : "";
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!ok) error = SDL_GetError();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  const char* now = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  if (previous && (!now || saved != now))
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, saved.c_str(), SDL_HINT_OVERRIDE);
  return ok;
}

bool Open(bool real, std::string& error) {
  if (!InitAudio(real, error)) return false;
  Mix_Init(MIX_INIT_OGG);
  // No changes allowed: SDL converts to whatever the device wants, so clips stay in our format.
  if (Mix_OpenAudioDevice(MixerSession::kSampleRate, AUDIO_F32SYS, MixerSession::kChannels, 1024, nullptr,
                          0) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  State().open = true;
  State().real = real;
  return true;
}

void Close() {
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  State().open = false;
  State().real = false;
}

}  // namespace

bool MixerSession::Acquire(Use use, std::string& error) {
  SessionState& s = State();
  if (use == Use::Decoding) {
    if (!s.open && !Open(false, error)) return false;
    ++s.decoders;
    return true;
  }
  // Each mixer hooks SDL_mixer's one output; a second would silence the first.
  if (s.players > 0) {
    error = "the sound device is already played by another mixer";
    return false;
  }
  if (!s.open || !s.real) {
    if (s.open) Close();
    if (!Open(true, error)) {
      std::string ignored;
      if (s.decoders > 0) Open(false, ignored);
      return false;
    }
  }
  ++s.players;
  return true;
}

void MixerSession::Release(Use use) {
  SessionState& s = State();
  int& users = use == Use::Decoding ? s.decoders : s.players;
  if (users == 0) return;
  --users;
  if (s.open && s.decoders == 0 && s.players == 0) Close();
}

}  // namespace engine
