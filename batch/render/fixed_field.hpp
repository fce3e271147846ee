#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tjmap {

/// A fixed number field: the value rounded to `decimals` decimals, right-aligned in exactly
/// `width` characters, blank-padded on the left.
struct fixed_field {
  int width;
  int decimals;
};

inline constexpr fixed_field colour_field{7, 3};    ///< colour weights
inline constexpr fixed_field position_field{9, 3};  ///< dot positions
inline constexpr fixed_field segment_field{8, 2};   ///< segment ends and legend positions

namespace detail {

// "00" to "99", two characters each, so that digits go out in pairs.
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr double power_of_ten(int n) { return n == 0 ? 1.0 : 10.0 * power_of_ten(n - 1); }

}  // namespace detail

/// Writes v into the field F at out (exactly F.width characters, no terminator) and
/// returns the position after it. The value is rounded from its exact binary value, a
/// value exactly halfway rounding to even; below 1 in magnitude a 0 stands before the
/// point; every negative value carries a minus sign, also when it rounds to zero. A
/// value that does not fit, or is not finite, fills the field with asterisks and sets
/// overflowed (which is otherwise left as it was): a page holding asterisks does not
/// render, and the caller says so.
template <fixed_field F>
inline char* put_fixed(char* out, float v, bool& overflowed) {
  static_assert(F.decimals >= 1 && F.decimals <= 3 && F.width >= F.decimals + 3 && F.width <= 18);
  // A float has 24 significant bits and 10^3 needs 10, so the scaled value is exact in
  // double. Adding and taking away 2^52 rounds it to an integer in the default rounding
  // mode, to nearest with ties to even, as nearbyint would (without a call into libm).
  const double magnitude = std::fabs(double(v) * detail::power_of_ten(F.decimals));
  const bool negative = std::signbit(v);
  constexpr double two52 = 4503599627370496.0;
  // The digits may take every place but the point's and the sign's. The comparisons are
  // false for NaN and infinity too.
  const double limit =
      negative ? detail::power_of_ten(F.width - 2) : detail::power_of_ten(F.width - 1);
  const double digits = magnitude < two52 ? (magnitude + two52) - two52 : magnitude;
  if (!(digits < limit)) [[unlikely]] {
    overflowed = true;
    std::memset(out, '*', F.width);
    return out + F.width;
  }

  // Every field here holds fewer than 10^9 digits' worth, so 32 bits suffice.
  using uint = std::conditional_t<(F.width <= 10), std::uint32_t, std::uint64_t>;
  uint u = uint(digits);
  char* const end = out + F.width;
  std::memset(out, ' ', F.width);  // fixed length: a few stores, then digits over them
  char* p = end;
  if constexpr (F.decimals > 0) {
    constexpr uint scale = uint(detail::power_of_ten(F.decimals));
    uint frac = u % scale;
    u /= scale;
    if constexpr (F.decimals >= 2) {
      p -= 2;
      std::memcpy(p, detail::digit_pairs + (frac % 100) * 2, 2);
      frac /= 100;
    }
    if constexpr (F.decimals != 2) *--p = char('0' + frac);
  }
  *--p = '.';
  while (u >= 100) {
    p -= 2;
    std::memcpy(p, detail::digit_pairs + (u % 100) * 2, 2);
    u /= 100;
  }
  if (u >= 10) {
    p -= 2;
    std::memcpy(p, detail::digit_pairs + u * 2, 2);
  } else {
    *--p = char('0' + u);
  }
  if (negative) *--p = '-';
  return end;
}

/// put_fixed for a caller that does not ask whether the value fitted.
template <fixed_field F>
inline char* put_fixed(char* out, float v) {
  bool overflowed = false;
  return put_fixed<F>(out, v, overflowed);
}

/// Whether v fits the field F, that is, put_fixed writes it without asterisks.
template <fixed_field F>
inline bool fits_field(float v) {
  char scratch[F.width];
  bool overflowed = false;
  put_fixed<F>(scratch, v, overflowed);
  return !overflowed;
}

}  // namespace tjmap
