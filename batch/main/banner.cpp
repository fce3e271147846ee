/*
 * Prints a fixed banner line by line through say(), with the same rule above and below.
 */
#include "main/banner.hpp"

#include "io/console.hpp"

namespace tjmap {

void print_banner() {
  const char* rule = " =================================================";
  say(rule);
  say("  PROGRAM TO DISPLAY TJ LINE SEGMENTS ON EBSD MAPS ");
  say("  ");
  say("  see README.md ");
  say("  version 06/10/2022");
  say(rule);
}

}  // namespace tjmap
