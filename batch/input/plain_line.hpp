#pragma once
// The one quick splitter of plain data lines, shared by every reader of map lines: the
// first five values of a line (three angles, x, y) when each is a plain decimal number
// separated from the next by blanks. A line it does not take goes to its reader's full
// reading, which knows every other form and tells every error.

#include "input/number_scan.hpp"

namespace tjmap {

/// The first five values of a plain line, as written: each one's digits and where it ended.
struct plain_five {
  plain_real_detail::plain_decimal value[5];
};

/// Splits the first five values of the line that starts at p and ends at end (its line
/// feed, or the end of the text; the byte there is readable and no digit): true when each
/// is a plain decimal (optional sign, digits, optional point and digits, no exponent),
/// blanks (spaces or tabs) before it, the first four ended by a blank and the fifth by a
/// blank, a carriage return or the line's end.
inline bool split_plain_five(const char* p, const char* end, plain_five& f) {
  for (int i = 0; i < 5; ++i) {
    while (*p == ' ' || *p == '\t') ++p;
    f.value[i] = plain_real_detail::scan_decimal(p);
    const char* const q = f.value[i].end;
    if (!q) return false;
    const char c = *q;
    if (!(c == ' ' || c == '\t' || (i == 4 && (q == end || c == '\r' || c == '\n')))) return false;
    p = q;
  }
  return true;
}

/// The float nearest a plain decimal, as scan_plain_real gives it; false where that quick
/// conversion leaves it to the full one.
inline bool plain_float(const plain_real_detail::plain_decimal& d, float& value) {
  return plain_real_detail::quotient(d.m, d.fraction, d.negative, value);
}

/// The double nearest a plain decimal, as scan_plain_double gives it; false where that
/// quick conversion leaves it to the full one.
inline bool plain_double(const plain_real_detail::plain_decimal& d, double& value) {
  if (d.m > (std::uint64_t(1) << 53) || d.fraction > 22) return false;
  const double v = double(d.m) / plain_real_detail::exact_pow10[d.fraction];
  value = d.negative ? -v : v;
  return true;
}

}  // namespace tjmap
