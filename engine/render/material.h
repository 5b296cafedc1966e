#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

// Named float properties that change how renderers draw. "_Saturation" (0 grey, 1 full colour;
// 1 when unset) desaturates what is drawn with the material. Renderers that name the same
// material asset share one instance, so setting a property shows on all of them.
class Material {
 public:
  std::string name;

  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property, float fallback = 0.0f) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
  }
  bool HasProperty(const std::string& property) const { return floats_.count(property) > 0; }
  const std::map<std::string, float>& floats() const { return floats_; }

 private:
  std::map<std::string, float> floats_;
};

}  // namespace engine
