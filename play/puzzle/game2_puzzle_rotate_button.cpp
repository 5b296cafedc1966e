/*
 * Turns a press on the button's collider into a quarter turn of the selected tile. Start fetches
 * the collider and sound source; Update watches for the press and passes `direction` to the
 * picture.
 */
#include "play/puzzle/game2_puzzle_rotate_button.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/input/touch.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/schema.h"
#include "play/puzzle/game2_puzzle.h"
#include "shell/game_settings.h"
#include "shell/utils.h"

namespace penny {

void Game2PuzzleRotateButton::Fields(engine::Schema& schema) {
  schema.Field("collider2", &Game2PuzzleRotateButton::collider2)
      .Field("aus", &Game2PuzzleRotateButton::aus)
      .Field("rotationSound", &Game2PuzzleRotateButton::rotationSound)
      .Field("direction", &Game2PuzzleRotateButton::direction);
}

void Game2PuzzleRotateButton::Start() {
  aus = GetComponent<engine::AudioSource>();
  if (aus) {
    aus->SetVolume(GameSettings::EffectsVolume);
    aus->loop = false;
    aus->playOnAwake = false;
  }
  collider2 = GetComponent<engine::Collider2D>();
}

void Game2PuzzleRotateButton::Update() {
  engine::Touch touch;
  if (!collider2 || !Utils::InputDown(collider2, touch)) return;
  // Looked up at each press, because the manager replaces the picture with a new clone every
  // round.
  Game2Puzzle* picture = engine::FindFirstObjectOfType<Game2Puzzle>();
  // With nothing selected, or a locked tile selected, there is no turn and so no sound.
  if (!picture || !picture->RotateSelected(direction)) return;
  if (aus && rotationSound) aus->PlayOneShot(rotationSound);
}

}  // namespace penny
