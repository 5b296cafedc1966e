#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

// The size an SVG gives itself, in CSS pixels (96 per inch), read the way our rasteriser reads
// it: each of width and height from its attribute on the root element when that is an absolute
// length, otherwise from the viewBox. Nullopt, with the problem, when it gives none or holds a NUL byte.
std::optional<glm::vec2> SvgOwnSize(std::string_view text, std::string& problem);

// The rasteriser takes a bare number in a gradient drawn over its shape's box as user-space
// pixels, not as a fraction of the box: x2="1" comes out as one flat colour. This finds the
// first gradient with such coordinates, described as `gradient "id": x1="0" x2="1"`; nullopt
// when there is none.
std::optional<std::string> FindFractionGradient(std::string_view text);

}  // namespace engine
