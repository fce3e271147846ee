#pragma once
// Numbers read from text: the quick conversions of plain decimal numbers (to float and to
// double) that the readers try first, the full readers of a real and of an integer token,
// and the test for a repeat count. Numbers written as text are text/number_format.hpp's.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace tjmap {

namespace plain_real_detail {

// Powers of ten exact in float and in double.
inline constexpr float exact_pow10f[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                         1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
inline constexpr double exact_pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// The float nearest m / 10^fraction, or false when this path cannot tell it.
inline bool quotient(std::uint64_t m, std::ptrdiff_t fraction, bool negative, float& value) {
  if (m <= (std::uint64_t(1) << 24) && fraction <= 10) {
    // m and the power of ten are exact floats: one correctly rounded division.
    const float f = float(m) / exact_pow10f[fraction];
    value = negative ? -f : f;
    return true;
  }
  if (fraction > 22 || m > (std::uint64_t(1) << 53)) return false;
  // m and the power of ten are exact doubles, so the quotient is the exact value rounded
  // once to double. Rounding that to float again gives the float nearest the exact value
  // unless the double lies exactly halfway between two floats: left to the caller.
  // (With m below 2^53 and at most 22 decimals the value is far inside the normal range.)
  const double d = double(m) / exact_pow10[fraction];
  if ((std::bit_cast<std::uint64_t>(d) & 0x1FFFFFFFu) == 0x10000000u) return false;
  value = float(negative ? -d : d);
  return true;
}

}  // namespace plain_real_detail

namespace plain_real_detail {

/// A plain decimal number as written: its digits as one integer m without the fraction's
/// trailing zeros ("1499.50000" is 14995 with 1 decimal), where it ended; end is nullptr
/// when the text there holds no digit or more than 19 (m could overflow).
struct plain_decimal {
  const char* end = nullptr;
  std::uint64_t m = 0;
  std::ptrdiff_t fraction = 0;
  bool negative = false;
};

inline plain_decimal scan_decimal(const char* p) {
  plain_decimal d;
  d.negative = *p == '-';
  if (d.negative || *p == '+') ++p;
  const char* const digits = p;
  std::uint64_t m = 0;
  while (unsigned(*p - '0') < 10) m = m * 10 + unsigned(*p++ - '0');
  std::ptrdiff_t count = p - digits;
  if (*p == '.') {
    const char* const after_point = ++p;
    std::uint64_t kept = m;
    while (unsigned(*p - '0') < 10) {
      const unsigned digit = unsigned(*p++ - '0');
      m = m * 10 + digit;
      if (digit != 0) {
        kept = m;
        d.fraction = p - after_point;
      }
    }
    count += p - after_point;
    m = kept;
  }
  if (count == 0 || count > 19) return d;
  d.m = m;
  d.end = p;
  return d;
}

}  // namespace plain_real_detail

/// Reads the plain decimal number at p (optional sign, digits, optional point and
/// digits; no exponent) into value, correctly rounded to single precision, and returns
/// where it stopped. Returns nullptr when the text there is not such a number or is one
/// this quick path leaves to parse_real. The caller checks that the number ends at a
/// delimiter; the text must end in a character that is no digit.
inline const char* scan_plain_real(const char* p, float& value) {
  const plain_real_detail::plain_decimal d = plain_real_detail::scan_decimal(p);
  if (!d.end) return nullptr;
  return plain_real_detail::quotient(d.m, d.fraction, d.negative, value) ? d.end : nullptr;
}

/// Reads the plain decimal number at p (as scan_plain_real) into value, correctly rounded
/// to double precision, and returns where it stopped; nullptr when the text there is not
/// such a number or is one this quick path leaves to a full conversion.
inline const char* scan_plain_double(const char* p, double& value) {
  const plain_real_detail::plain_decimal d = plain_real_detail::scan_decimal(p);
  if (!d.end || d.m > (std::uint64_t(1) << 53) || d.fraction > 22) return nullptr;
  // m and the power of ten are exact doubles: one correctly rounded division.
  const double v = double(d.m) / plain_real_detail::exact_pow10[d.fraction];
  value = d.negative ? -v : v;
  return d.end;
}

/// Reads the whole token [t, t + len) as a real: an optionally signed integer or decimal
/// number with an optional exponent written with E, e, D or d, or NaN, Inf, Infinity
/// (any case, optionally signed). Correctly rounded to single precision; beyond the
/// range of float it gives an infinity, below it zero. False when the token is no such
/// number.
bool parse_real(const char* t, std::size_t len, float& value);

/// Reads the whole token [t, t + len) as an optionally signed integer that fits 32 bits.
bool parse_int(const char* t, std::size_t len, std::int32_t& value);

/// True when the token begins with a repeat count: digits and then "*".
bool is_repeat_count(const char* t, std::size_t len);

}  // namespace tjmap
