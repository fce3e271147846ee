/*
 * Redraws a status line with terminal escapes, remembering whether one is showing.
 */
#include "grains/progress_line.hpp"

#include <unistd.h>

#include <cstdio>

namespace tjmap {

progress_line::progress_line(bool wanted) : on_(wanted && ::isatty(2) == 1) {}

void progress_line::show(const std::string& text) {
  if (!on_) return;
  // Buffered standard output goes out first, lest it land after the status text.
  std::fflush(stdout);
  std::fprintf(stderr, "\r\033[K%s", text.c_str());
  std::fflush(stderr);
  shown_ = true;
}

void progress_line::wipe() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace tjmap
