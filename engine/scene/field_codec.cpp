/*
 * Turns JSON values into typed fields, strictly: a value of the wrong kind, count or range is
 * reported through the reader and gives false. Vectors and rotations share ReadNumbers, while a
 * four-part value may also be a hex colour. Each Read writes its output only once the whole value
 * has passed, so a failed read leaves the field as it was.
 */
#include "engine/scene/field_codec.h"

#include <cctype>
#include <limits>

namespace engine {
namespace {

// On a non-number part way through, earlier entries of out are already written; callers therefore
// pass a local array and copy it after success.
bool ReadNumbers(const nlohmann::json& value, int count, float* out, FieldReader& reader) {
  if (!value.is_array() || static_cast<int>(value.size()) != count)
    return reader.Fail("expected an array of " + std::to_string(count) + " numbers");
  for (int i = 0; i < count; ++i) {
    if (!value[i].is_number())
      return reader.Fail("expected an array of " + std::to_string(count) + " numbers");
    out[i] = value[i].get<float>();
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters: tolower is undefined for negative char values other than EOF.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

bool ReadHexColour(const std::string& text, glm::vec4& out, FieldReader& reader) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    return reader.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  // Alpha starts at 1, which is what the six-digit form keeps.
  glm::vec4 colour(1.0f);
  // Each pass takes two digits after the '#'. "#FF8000" runs three times: FF is 255 and gives 1.0,
  // 80 is 128 and gives about 0.502, 00 gives 0.
  for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return reader.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    colour[static_cast<glm::length_t>(i)] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = colour;
  return true;
}

}  // namespace

bool FieldCodec<bool>::Read(const nlohmann::json& value, bool& out, FieldReader& reader) {
  if (!value.is_boolean()) return reader.Fail("expected true or false");
  out = value.get<bool>();
  return true;
}

bool FieldCodec<char>::Read(const nlohmann::json& value, char& out, FieldReader& reader) {
  if (!value.is_string()) return reader.Fail("expected a one-character string");
  const std::string& text = value.get_ref<const std::string&>();
  // The size counts bytes, so a single accented letter in UTF-8 fails here too.
  if (text.size() != 1 || static_cast<unsigned char>(text[0]) > 127)
    return reader.Fail("expected exactly one ASCII character, got \"" + text + "\"");
  out = text[0];
  return true;
}

bool FieldCodec<int>::Read(const nlohmann::json& value, int& out, FieldReader& reader) {
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  // Unsigned is tested first because is_number_integer also accepts it, and a huge value read as
  // long long would wrap: 18446744073709551615 would become -1 and pass the range check.
  if (value.is_number_unsigned()) {
    if (value.get<unsigned long long>() > static_cast<unsigned long long>(kMax))
      return reader.Fail("integer out of range");
  } else if (value.is_number_integer()) {
    const long long n = value.get<long long>();
    if (n < kMin || n > kMax) return reader.Fail("integer out of range");
  } else {
    // A number written 2.0 is parsed as floating point and ends here.
    return reader.Fail("expected an integer");
  }
  out = value.get<int>();
  return true;
}

bool FieldCodec<float>::Read(const nlohmann::json& value, float& out, FieldReader& reader) {
  if (!value.is_number()) return reader.Fail("expected a number");
  out = value.get<float>();
  return true;
}

bool FieldCodec<std::string>::Read(const nlohmann::json& value, std::string& out, FieldReader& reader) {
  if (!value.is_string()) return reader.Fail("expected a string");
  out = value.get<std::string>();
  return true;
}

bool FieldCodec<glm::vec2>::Read(const nlohmann::json& value, glm::vec2& out, FieldReader& reader) {
  float v[2];
  if (!ReadNumbers(value, 2, v, reader)) return false;
  out = {v[0], v[1]};
  return true;
}

bool FieldCodec<glm::vec3>::Read(const nlohmann::json& value, glm::vec3& out, FieldReader& reader) {
  float v[3];
  if (!ReadNumbers(value, 3, v, reader)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool FieldCodec<glm::vec4>::Read(const nlohmann::json& value, glm::vec4& out, FieldReader& reader) {
  if (value.is_string()) return ReadHexColour(value.get_ref<const std::string&>(), out, reader);
  // The shape is checked here as well so that the message can mention the colour forms;
  // ReadNumbers is then left to reject elements that aren't numbers.
  if (!value.is_array() || value.size() != 4)
    return reader.Fail("expected an array of 4 numbers or a colour \"#RRGGBB\" / \"#RRGGBBAA\"");
  float v[4];
  if (!ReadNumbers(value, 4, v, reader)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool FieldCodec<glm::quat>::Read(const nlohmann::json& value, glm::quat& out, FieldReader& reader) {
  float v[3];
  if (!ReadNumbers(value, 3, v, reader)) return false;
  // Three angles are read, not four quaternion components.
  out = EulerToQuat({v[0], v[1], v[2]});
  return true;
}

}  // namespace engine
