/*
 * Sends each line to its stream or, while the calling thread has a hold, into that hold's
 * held_console until replay writes it. The pointer is per thread, so other threads keep writing
 * directly.
 */
#include "io/console.hpp"

#include <cstdio>

namespace tjmap {
namespace {

thread_local held_console* holding = nullptr;  // this thread's held lines, if any

void write_line(std::FILE* stream, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
}

std::string warning_text(std::string_view file, std::string_view what) {
  std::string text(file);
  text += ": warning: ";
  text += what;
  return text;
}

}  // namespace

void say(std::string_view line) {
  if (holding) {
    holding->lines_.push_back({false, std::string(line)});
    return;
  }
  write_line(stdout, line);
}

void warn(std::string_view file, std::string_view what) {
  if (holding) {
    holding->lines_.push_back({true, warning_text(file, what)});
    return;
  }
  std::fflush(stdout);
  write_line(stderr, warning_text(file, what));
}

// Ignores a hold: the message goes out at once, ahead of lines still held.
void report_failure(std::string_view message) {
  std::fflush(stdout);  // keep the console in order when both streams share a terminal
  write_line(stderr, message);
}

// ferror also catches an earlier failed write, which a flush succeeding now would hide.
bool flush_console() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

// Bypasses say and warn, which under a hold could append to lines_ during the loop.
void held_console::replay() {
  for (const held_line& line : lines_) {
    if (line.to_error) {
      std::fflush(stdout);
      write_line(stderr, line.text);
    } else {
      write_line(stdout, line.text);
    }
  }
  lines_.clear();
}

std::string held_console::text() const {
  std::string all;
  for (const held_line& line : lines_) all += line.text + "\n";
  return all;
}

console_hold::console_hold(held_console& console) { holding = &console; }
// Resets to null, not to a previous hold, so ending an inner hold would end the outer too.
console_hold::~console_hold() { holding = nullptr; }

}  // namespace tjmap
