#pragma once
// Words of a map file's header lines: blanks (a tab and a carriage return among them) and
// a value with the blanks around it taken off.

#include <string_view>

namespace tjmap {

/// A blank of a header line: a space, a tab, or a carriage return.
inline bool is_header_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// s without the blanks at its two ends.
inline std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_header_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_header_blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace tjmap
