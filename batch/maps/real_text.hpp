#pragma once

#include <charconv>
#include <string>

namespace tjmap {

/// The shortest text of v that reads back as v in single precision: how "input.txt" and
/// the summary write every real, so that tjmap reads exactly the value decided.
inline std::string real_text(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace tjmap
