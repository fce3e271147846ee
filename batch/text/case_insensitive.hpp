#pragma once
// Words compared without regard to the case of their letters, as the map headers' keys
// and values are read.

#include <cstddef>
#include <string_view>

namespace tjmap {

namespace detail {
// Each byte is compared with its 0x20 bit set: a letter matches its other case. A few
// other bytes match too (a control character the one 32 above it, '@' and '`'), which
// the readers have always accepted.
inline bool same_folded(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}
}  // namespace detail

/// Whether a and b are the same word but for the case of their letters: "JobMode" and
/// "jobmode".
inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && detail::same_folded(a, b);
}

/// Whether s begins with word but for the case of their letters: "SQRGRID#" and "SqrGrid".
inline bool starts_with_ignoring_case(std::string_view s, std::string_view word) {
  return s.size() >= word.size() && detail::same_folded(s.substr(0, word.size()), word);
}

}  // namespace tjmap
