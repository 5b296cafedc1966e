#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace penny_compat {

struct RealRead {
  const char* end;
  std::errc error;
};

// std::from_chars for a float or double in the general format, over the C library's strtod:
// no leading blanks or '+', no hexadecimal ("0x1" reads the 0), the value left alone on an
// error, out of range for a number too large for the type or too small for it to hold.
template <class Real>
RealRead ReadReal(const char* first, const char* last, Real& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last ||
      !(*p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, std::errc::invalid_argument};
  // strtod would read a hexadecimal number here; from_chars stops after the 0.
  if (*p == '0' && last - p > 1 && (p[1] == 'x' || p[1] == 'X')) {
    value = *first == '-' ? Real(-0.0) : Real(0.0);
    return {p + 1, std::errc()};
  }
  // strtod wants a terminated string; the range need not be one.
  const std::string text(first, last);
  char* stop = nullptr;
  errno = 0;
  Real read;
  if constexpr (sizeof(Real) == sizeof(float))
    read = std::strtof(text.c_str(), &stop);
  else
    read = std::strtod(text.c_str(), &stop);
  if (stop == text.c_str()) return {first, std::errc::invalid_argument};
  const char* end = first + (stop - text.c_str());
  // strtod also flags a number it could only read as a subnormal; from_chars takes those.
  if (errno == ERANGE && (read == Real(0) || std::isinf(read))) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

// std::to_chars for a float in the shortest form: the fewest significant digits that read back
// as the same float, in printf's %g notation (to_chars may pick fixed notation where %g does
// not; both read back the same). Out of range when the text does not fit.
struct RealWritten {
  char* end;
  std::errc error;
};

inline RealWritten WriteShortest(char* first, char* last, float value) {
  char text[32];
  int length = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::isnan(value) || std::strtof(text, nullptr) == value) break;
  }
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  for (int i = 0; i < length; ++i) first[i] = text[i];
  return {first + length, std::errc()};
}

}  // namespace penny_compat
