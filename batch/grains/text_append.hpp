#pragma once
// Numbers appended to a text as the grains program's tables write them.

#include <charconv>
#include <string>

namespace tjmap {

/// Appends v in fixed notation with the decimals given, as "%.*f" writes it (the exact
/// value correctly rounded), at a fraction of its cost: a segment file has tens of
/// thousands of lines.
inline void put_fixed(std::string& t, double v, int decimals) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  t.append(buf, r.ptr);
}

inline void put_int(std::string& t, long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  t.append(buf, r.ptr);
}

}  // namespace tjmap
