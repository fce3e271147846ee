#pragma once

#include <charconv>
#include <string>

namespace tjmap::h5 {

/// A number for a message: six significant digits at most, as "%g" writes it.
inline std::string short_number(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

/// The decimal a single-precision value stands for, as a double: the shortest text that
/// reads back as that float, read in double precision (0.1f gives 0.1).
inline double decimal_of_single(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  double d = v;
  std::from_chars(buf, r.ptr, d);
  return d;
}

}  // namespace tjmap::h5
