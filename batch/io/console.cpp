#include "io/console.hpp"

#include <cstdio>

namespace tjmap {

void say(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void warn(std::string_view file, std::string_view what) {
  std::fflush(stdout);
  std::fwrite(file.data(), 1, file.size(), stderr);
  std::fputs(": warning: ", stderr);
  std::fwrite(what.data(), 1, what.size(), stderr);
  std::fputc('\n', stderr);
}

void report_failure(std::string_view message) {
  std::fflush(stdout);  // keep the console in order when both streams share a terminal
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
}

bool flush_console() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace tjmap
