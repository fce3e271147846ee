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

}  // namespace tjmap::h5
