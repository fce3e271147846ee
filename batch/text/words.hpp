#pragma once
// Words of a line: blanks (a tab and a carriage return among them), a value with the
// blanks around it taken off, and its first word.

#include <cstddef>
#include <string_view>

namespace tjmap {

/// A blank: a space, a tab, or a carriage return (left at the end of a line of a file
/// with CRLF line ends).
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// s without the blanks at its two ends.
inline std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

/// The first word of s: what comes before its first blank (all of s when it has none).
inline std::string_view first_word(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && !is_blank(s[n])) ++n;
  return s.substr(0, n);
}

}  // namespace tjmap
