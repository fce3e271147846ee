#include "render/fixed_field.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tjmap {
namespace {

constexpr double power_of_ten[] = {1.0, 10.0, 100.0, 1000.0};

// Smallest magnitude of digits (the value times 10^decimals) that no longer fits in n
// digit places: 10^n.
constexpr double digit_limit[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                  1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// "00" to "99", two characters each, so that digits go out in pairs.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* fill_asterisks(char* out, int width) {
  std::memset(out, '*', std::size_t(width));
  return out + width;
}

}  // namespace

char* put_fixed(char* out, float v, fixed_field f) {
  if (!std::isfinite(v)) return fill_asterisks(out, f.width);

  // A float has 24 significant bits and 10^3 needs 10, so the product is exact in double
  // and nearbyint (round to nearest, ties to even) rounds the exact binary value.
  const double digits = std::fabs(std::nearbyint(double(v) * power_of_ten[f.decimals]));
  const bool negative = std::signbit(v);

  // The field holds the sign, the point and the digits; the digits take at least
  // decimals + 1 places (a 0 before the point), which every field here leaves room for.
  const int digit_places = f.width - 1 - (negative ? 1 : 0);
  if (digit_places < f.decimals + 1 || !(digits < digit_limit[digit_places]))
    return fill_asterisks(out, f.width);

  std::uint64_t u = std::uint64_t(digits);
  char* const end = out + f.width;
  char* p = end;
  for (int i = 0; i < f.decimals; ++i) {
    *--p = char('0' + u % 10);
    u /= 10;
  }
  *--p = '.';
  while (u >= 100) {
    const unsigned pair = unsigned(u % 100) * 2;
    u /= 100;
    *--p = digit_pairs[pair + 1];
    *--p = digit_pairs[pair];
  }
  if (u >= 10) {
    *--p = digit_pairs[u * 2 + 1];
    *--p = digit_pairs[u * 2];
  } else {
    *--p = char('0' + u);
  }
  if (negative) *--p = '-';
  while (p > out) *--p = ' ';
  return end;
}

}  // namespace tjmap
