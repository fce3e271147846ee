#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace tjmap {

/// Reads the plain decimal number at p (optional sign, digits, optional point and
/// digits; at most 19 digits, no exponent) into value, correctly rounded to single
/// precision, and returns where it stopped. Returns nullptr when the text there is not
/// such a number or is one this quick path leaves to parse_real. The caller checks
/// that the number ends at a delimiter.
inline const char* scan_plain_real(const char* p, float& value) {
  // Powers of ten exact in double.
  static constexpr double exact_pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const char* const digits = p;
  std::uint64_t m = 0;
  while (unsigned(*p - '0') < 10) m = m * 10 + unsigned(*p++ - '0');
  std::ptrdiff_t count = p - digits, fraction = 0;
  if (*p == '.') {
    const char* const after_point = ++p;
    while (unsigned(*p - '0') < 10) m = m * 10 + unsigned(*p++ - '0');
    fraction = p - after_point;
    count += fraction;
  }
  if (count == 0 || count > 19 || fraction > 22 || m > (std::uint64_t(1) << 53)) return nullptr;
  // m and the power of ten are exact doubles, so the quotient is the exact value rounded
  // once to double. Rounding that to float again gives the float nearest the exact value
  // unless the double lies exactly halfway between two floats: left to parse_real.
  // (With m below 2^53 and at most 22 decimals the value is far inside the normal range.)
  double d = double(m) / exact_pow10[fraction];
  if ((std::bit_cast<std::uint64_t>(d) & 0x1FFFFFFFu) == 0x10000000u) return nullptr;
  if (negative) d = -d;
  value = float(d);
  return p;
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
