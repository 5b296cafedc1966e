/*
 * Parses one burst from a JSON object into a local copy that is assigned to `out` after the last
 * check, so a failed read leaves `out` as it was.
 */
#include "engine/particles/particle_burst.h"

#include <limits>

namespace engine {

bool FieldCodec<ParticleBurst>::Read(const nlohmann::json& value, ParticleBurst& out, FieldReader& reader) {
  if (!value.is_object()) return reader.Fail("expected a burst {\"time\": seconds, \"count\": n}");
  ParticleBurst burst;
  bool hasCount = false;
  for (const auto& [key, entry] : value.items()) {
    if (key == "time") {
      if (!entry.is_number()) return reader.Fail("burst \"time\": expected a number");
      burst.time = entry.get<float>();
    } else if (key == "count") {
      // The range is checked as long long before narrowing to int, so 3000000000 is refused
      // instead of wrapping.
      if (!entry.is_number_integer() || entry.get<long long>() < 0 ||
          entry.get<long long>() > std::numeric_limits<int>::max())
        return reader.Fail("burst \"count\": expected a whole number from 0");
      burst.count = entry.get<int>();
      hasCount = true;
    } else {
      return reader.Fail("burst: unknown key \"" + key + "\"");
    }
  }
  if (!hasCount) return reader.Fail("burst: \"count\" is missing");
  out = burst;
  return true;
}

}  // namespace engine
