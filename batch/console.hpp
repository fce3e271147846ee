#pragma once

#include <string_view>

namespace tjmap {

/// Writes one message line (the text and a line feed) on standard output.
void say(std::string_view line);

}  // namespace tjmap
