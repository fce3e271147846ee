#pragma once
// Text of a map quoted in a message, with each NUL byte shown as "\0": a message is read as
// a C string on its way out, and would end at the NUL.

#include <string>
#include <string_view>

namespace tjmap {

inline std::string nul_escaped(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\0')
      shown += "\\0";
    else
      shown += c;
  }
  return shown;
}

}  // namespace tjmap
