#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Runtime;

// A decoded sound: interleaved float frames in the mixer's format, and the asset path it came
// from. An empty clip (no frames, length 0) stands for a file that could not be had.
//
// A clip may know its length from the file's headers and decode when its sound is first asked
// for (samples, rate, channels, frames): a page naming a hundred voice lines loads at once, and
// a headless run that only records plays decodes nothing.
class AudioClip {
 public:
  // Fills samples, rate and channels; false when the file turned out undecodable.
  using Decoder = std::function<bool(std::vector<float>& samples, int& sampleRate, int& channels)>;

  explicit AudioClip(std::string name) : name_(std::move(name)) {}
  AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);
  AudioClip(std::string name, double length, Decoder decoder);

  const std::string& name() const { return name_; }
  // Seconds at pitch 1.
  float length() const;
  bool empty() const { return decoder_ ? headerLength_ <= 0.0 : frames() == 0; }

  std::span<const float> samples() const {
    Decode();
    return samples_;
  }
  int sampleRate() const {
    Decode();
    return sampleRate_;
  }
  int channels() const {
    Decode();
    return channels_;
  }
  std::size_t frames() const {
    Decode();
    return channels_ > 0 ? samples_.size() / channels_ : 0;
  }
  bool decoded() const { return !decoder_; }

 private:
  void Decode() const {
    if (decoder_) DecodeNow();
  }
  void DecodeNow() const;

  std::string name_;
  mutable std::vector<float> samples_;
  mutable int sampleRate_ = 0;
  mutable int channels_ = 0;
  double headerLength_ = 0.0;
  mutable Decoder decoder_;
};

// The clips of a runtime, by asset path ("audio/pop.wav"), looked up in the content folder and
// then in the generated one. Each path is decoded once (WAV or OGG) and gives the same clip while
// anything holds it. A path that is missing, refused or undecodable logs one line naming it and
// why, and gives an empty clip. Decoding needs no sound card: without the app's mixer it runs on
// SDL's silent driver, so clip lengths are right headless too.
class AudioClips {
 public:
  explicit AudioClips(Runtime& runtime);
  ~AudioClips();
  AudioClips(const AudioClips&) = delete;
  AudioClips& operator=(const AudioClips&) = delete;

  std::shared_ptr<AudioClip> Get(const std::string& path);
  // Lets go of the clips only this cache holds (a voice still playing holds its clip); run after
  // every scene load. Empty clips of missing files stay, so each is logged once.
  void ReleaseUnused();

 private:
  std::shared_ptr<AudioClip> Load(const std::string& path);

  Runtime& runtime_;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache_;
  bool decoding_ = false;  // holds the mixer session open for decoding
  // Clips decoding later check it: without this cache the session may be closed.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
