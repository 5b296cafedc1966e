#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Runtime;

// A decoded sound: interleaved float frames in the mixer's format, and the asset path it came
// from. An empty clip (no frames, length 0) stands for a file that could not be had.
class AudioClip {
 public:
  explicit AudioClip(std::string name) : name_(std::move(name)) {}
  AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);

  const std::string& name() const { return name_; }
  // Seconds at pitch 1.
  float length() const;
  bool empty() const { return frames() == 0; }

  std::span<const float> samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_ = 0;
  int channels_ = 0;
};

// The clips of a runtime, by asset path ("audio/pop.wav"), looked up in the content folder and
// then in the generated one. Each path is decoded once (WAV or OGG) and gives the same clip for
// the runtime's life. A path that is missing, refused or undecodable logs one line naming it and
// why, and gives an empty clip. Decoding needs no sound card: without the app's mixer it runs on
// SDL's silent driver, so clip lengths are right headless too.
class AudioClips {
 public:
  explicit AudioClips(Runtime& runtime);
  ~AudioClips();
  AudioClips(const AudioClips&) = delete;
  AudioClips& operator=(const AudioClips&) = delete;

  std::shared_ptr<AudioClip> Get(const std::string& path);

 private:
  std::shared_ptr<AudioClip> Load(const std::string& path);

  Runtime& runtime_;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache_;
  bool decoding_ = false;  // holds the mixer session open for decoding
};

}  // namespace engine
