/*
 * Joins a field's name, value and place into one message.
 */
#include "render/field_overflow.hpp"

#include "text/number_format.hpp"

namespace tjmap {

std::string overflow_text(std::string_view field, float value, std::string_view what) {
  std::string text(field);
  text += " = ";
  // The page's fixed format would show only asterisks for such a value.
  text += shortest_text(value);
  text += " of ";
  text += what;
  return text;
}

}  // namespace tjmap
