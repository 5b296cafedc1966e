#pragma once

namespace engine {

// The names a scene file uses for the values of an enum field. A component whose field is an
// enum specialises this next to the enum, where its Fields function can see it:
//
//   template <> struct EnumNames<BodyType> {
//     static constexpr EnumName<BodyType> values[] = {{BodyType::Dynamic, "Dynamic"}, ...};
//   };
template <class E>
struct EnumName {
  E value;
  const char* name;
};

template <class E>
struct EnumNames;

}  // namespace engine
