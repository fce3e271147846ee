#include "input/number_scan.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "text/case_insensitive.hpp"

namespace tjmap {
namespace {

bool is_digit(char c) { return unsigned(c - '0') < 10; }

/// Length of the decimal number (digits, optional point and digits, optional exponent)
/// at the start of [t, t + len), or 0 when there is none.
std::size_t decimal_length(const char* t, std::size_t len) {
  std::size_t i = 0, digits = 0;
  while (i < len && is_digit(t[i])) ++i, ++digits;
  if (i < len && t[i] == '.') {
    ++i;
    while (i < len && is_digit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < len && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    if (i < len && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < len && is_digit(t[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return 0;
  }
  return i;
}

}  // namespace

bool parse_real(const char* t, std::size_t len, float& value) {
  const char* const end = t + len;
  const bool negative = len > 0 && t[0] == '-';
  const char* p = (negative || (len > 0 && t[0] == '+')) ? t + 1 : t;
  const std::size_t rest = std::size_t(end - p);
  const std::string_view word(p, rest);
  if (equal_ignoring_case(word, "nan")) {
    value = std::copysign(std::numeric_limits<float>::quiet_NaN(), negative ? -1.0f : 1.0f);
    return true;
  }
  if (equal_ignoring_case(word, "inf") || equal_ignoring_case(word, "infinity")) {
    value =
        negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return true;
  }
  if (rest == 0 || decimal_length(p, rest) != rest) return false;

  // The number without a plus sign and with E for D, NUL-terminated, as the conversion
  // reads it: on the stack unless it is unusually long.
  char local[64];
  std::string spill;
  char* text = local;
  if (len + 1 > sizeof local) {
    spill.resize(len + 1);
    text = spill.data();
  }
  char* out = text;
  if (negative) *out++ = '-';
  for (const char* c = p; c != end; ++c) *out++ = (*c == 'D' || *c == 'd') ? 'E' : *c;
  *out = '\0';
  float v;
  const auto [stop, error] = std::from_chars(text, out, v, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Beyond float's range: strtof rounds correctly to an infinity or to zero.
    v = std::strtof(text, nullptr);
  } else if (error != std::errc{} || stop != out) {
    return false;
  }
  value = v;
  return true;
}

bool parse_int(const char* t, std::size_t len, std::int32_t& value) {
  const char* const end = t + len;
  const char* p = (len > 0 && t[0] == '+') ? t + 1 : t;
  if (p != end && *p == '-' && p != t) return false;  // "+-5"
  std::int32_t v;
  const auto [stop, error] = std::from_chars(p, end, v);
  if (error != std::errc{} || stop != end) return false;
  value = v;
  return true;
}

bool is_repeat_count(const char* t, std::size_t len) {
  std::size_t i = 0;
  while (i < len && is_digit(t[i])) ++i;
  return i > 0 && i < len && t[i] == '*';
}

}  // namespace tjmap
