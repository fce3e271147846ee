/*
 * Puts a field name, a float and a description together into one message.
 */
#include "render/field_overflow.hpp"

#include <charconv>

namespace tjmap {

std::string overflow_text(std::string_view field, float value, std::string_view what) {
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  std::string text(field);
  text += " = ";
  // If to_chars failed, the range is empty and no digits are added.
  text.append(digits, ec == std::errc() ? end : digits);
  text += " of ";
  text += what;
  return text;
}

}  // namespace tjmap
