#pragma once
// The text of a number, in each form the tools write. The forms differ in their bytes, so
// each has a function of its own: printf's "%g" (general_text), the shortest text that
// reads back as the value (shortest_text), fixed notation with a number of decimals as
// printf's "%.*f" writes it (fixed_text, append_fixed, put_fixed_right) and the three
// digits of a map number (three_digits). The fixed writers are inline: the grain files
// write several numbers a line. Text read into numbers is input/number_scan.hpp's.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tjmap {

/// v as printf's "%g" writes it: six significant digits without trailing zeros, with an
/// exponent below 1e-4 and from 1e6 on ("0.5", "1e+06", "inf").
std::string general_text(float v);
/// v as printf's "%.*g" writes it with the significant digits given.
std::string general_text(float v, int digits);

/// The shortest text that reads back as v in single precision ("0.1", "1e+30"): how
/// input.txt and the summaries write a real, so that what is read is what was decided.
std::string shortest_text(float v);
/// The decimal digits of v (as std::to_string writes them): the shortest text of an
/// integer, for code that writes values of either kind.
std::string shortest_text(int v);
std::string shortest_text(long v);

namespace detail {
// Room for any double in fixed notation with up to 80 decimals (309 digits before the
// point at most).
inline constexpr std::size_t fixed_room = 400;
// "00" to "99", two characters each.
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
inline constexpr char blanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

/// Copies n < 32 bytes by fixed-size moves that overlap: no call, no byte beyond n.
inline void copy_short(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(to, from, 2);
    std::memcpy(to + n - 2, from + n - 2, 2);
  } else if (n == 1) {
    *to = *from;
  }
}
}  // namespace detail

/// Appends v in fixed notation with the decimals given (at most 80), as printf's "%.*f"
/// writes it: the exact binary value correctly rounded, a tie to even.
inline void append_fixed(std::string& t, double v, int decimals) {
  char buf[detail::fixed_room];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  t.append(buf, r.ptr);
}

/// v in fixed notation with the decimals given, as append_fixed writes it.
std::string fixed_text(double v, int decimals);

/// Writes v as printf's "%W.Df" does (W = width, D = decimals, at most 80): fixed
/// notation as append_fixed writes it, right-aligned with blanks in at least width
/// characters. Returns the position after it; nothing is terminated.
inline char* put_fixed_right(char* out, float v, int width, int decimals) {
  // The quick path, for the grain maps' millions of numbers: a float times 10^D (D up to
  // 9) is exact in double (24 significant bits times 5^D, at most 21 bits, times a power
  // of two), so below 2^53 rounding it to a whole number, ties to even, gives the very
  // digits of the correctly rounded text.
  static constexpr double scale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  if (decimals >= 0 && decimals <= 9 && width < 32) {
    const double scaled = std::fabs(double(v)) * scale[decimals];
    if (scaled < 9007199254740992.0) {  // 2^53; false for a NaN and the infinities
      std::uint64_t u = std::uint64_t(std::nearbyint(scaled));
      char digits[32];
      char* p = digits + sizeof digits;
      auto two_digits = [&p](unsigned d) {  // d < 100
        p -= 2;
        std::memcpy(p, detail::digit_pairs + 2 * d, 2);
      };
      int i = 0;
      for (; i + 2 <= decimals; i += 2, u /= 100) two_digits(unsigned(u % 100));
      if (i < decimals) {
        *--p = char('0' + u % 10);
        u /= 10;
      }
      if (decimals > 0) *--p = '.';
      for (; u >= 100; u /= 100) two_digits(unsigned(u % 100));
      if (u >= 10)
        two_digits(unsigned(u));
      else
        *--p = char('0' + u);
      if (std::signbit(v)) *--p = '-';  // "-0.00000", as printf writes a small negative
      const int n = int(digits + sizeof digits - p);  // at most 20
      if (const int pad = width - n; pad > 0) {        // below 32
        detail::copy_short(out, detail::blanks, std::size_t(pad));
        out += pad;
      }
      detail::copy_short(out, p, std::size_t(n));
      return out + n;
    }
  }
  char buf[detail::fixed_room];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  const std::size_t n = std::size_t(r.ptr - buf);
  if (n < std::size_t(width)) {
    std::memset(out, ' ', std::size_t(width) - n);
    out += std::size_t(width) - n;
  }
  std::memcpy(out, buf, n);
  return out + n;
}

/// Appends the decimal digits of v, as std::to_string writes them.
inline void append_integer(std::string& t, long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  t.append(buf, r.ptr);
}

/// A map number n from 0 to 999 as the three digits of its file names, "007".
std::string three_digits(int n);

}  // namespace tjmap
