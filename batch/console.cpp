/*
 * Writes the text by its length, so it needs no terminating null byte.
 */
#include "console.hpp"

#include <cstdio>

namespace tjmap {

void say(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace tjmap
