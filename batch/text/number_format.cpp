/*
 * Formats numbers through snprintf, std::to_chars and std::to_string; fixed_text goes through
 * append_fixed, so the two write the same bytes.
 */
#include "text/number_format.hpp"

#include <cstdio>

namespace tjmap {

std::string general_text(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}

std::string general_text(float v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
  return buf;
}

std::string shortest_text(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string shortest_text(int v) { return std::to_string(v); }
std::string shortest_text(long v) { return std::to_string(v); }

std::string fixed_text(double v, int decimals) {
  std::string t;
  append_fixed(t, v, decimals);
  return t;
}

// Needs n from 0 to 999: 47 gives '0', '4', '7', but 1000 would make the first character ':'.
std::string three_digits(int n) {
  return {char('0' + n / 100), char('0' + n % 100 / 10), char('0' + n % 10)};
}

}  // namespace tjmap
