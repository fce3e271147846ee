/*
 * Sends each message or warning either straight to its stream or, while the calling thread has a
 * hold, into that held_console. Replayed warnings pass through emit_warning like direct ones, so
 * the digest sees them at replay. The hold belongs to one thread, whereas the digest is shared and
 * is reached under digest_mutex.
 */
#include "io/console.hpp"

#include <cstdio>
#include <memory>
#include <mutex>

#include "io/warning_digest.hpp"

namespace tjmap {
namespace {

thread_local held_console* holding = nullptr;  // this thread's held lines, if any

std::mutex digest_mutex;
std::unique_ptr<warning_digest> digest;  // while a series_warnings lives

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

/// A warning on its way to standard error: told, or counted among the repeats.
void emit_warning(std::string_view file, std::string_view what) {
  {
    // The lock ends before the write, so no thread waits for the stream while holding it.
    std::lock_guard lock(digest_mutex);
    if (digest && !digest->first(file, what)) return;
  }
  std::fflush(stdout);
  write_line(stderr, warning_text(file, what));
}

}  // namespace

void say(std::string_view line) {
  if (holding) {
    holding->lines_.push_back({false, {}, std::string(line)});
    return;
  }
  write_line(stdout, line);
}

void warn(std::string_view file, std::string_view what) {
  if (holding) {
    holding->lines_.push_back({true, std::string(file), std::string(what)});
    return;
  }
  emit_warning(file, what);
}

// Ignores a hold: the message goes out at once, ahead of lines still held.
void report_failure(std::string_view message) {
  std::fflush(stdout);  // keep the console in order when both streams share a terminal
  write_line(stderr, message);
}

// ferror also catches an earlier failed write, which a later successful fflush would not show.
bool flush_console() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

void held_console::replay() {
  for (const held_line& line : lines_) {
    if (line.to_error) {
      emit_warning(line.file, line.text);
    } else {
      write_line(stdout, line.text);
    }
  }
  lines_.clear();
}

// Does not ask the digest, so repeated warnings appear here in full.
std::string held_console::text() const {
  std::string all;
  for (const held_line& line : lines_)
    all += (line.to_error ? warning_text(line.file, line.text) : line.text) + "\n";
  return all;
}

series_warnings::series_warnings() {
  std::lock_guard lock(digest_mutex);
  digest = std::make_unique<warning_digest>();
}

series_warnings::~series_warnings() {
  std::lock_guard lock(digest_mutex);
  digest.reset();
}

void series_warnings::tell() {
  std::unique_ptr<warning_digest> told;
  {
    std::lock_guard lock(digest_mutex);
    // Once swapped out, the digest is gone for other threads, and a second tell() finds null and
    // returns.
    told.swap(digest);
  }
  if (!told) return;
  const std::vector<std::string> lines = told->summary();
  if (lines.empty()) return;
  std::fflush(stdout);
  for (const std::string& line : lines) write_line(stderr, line);
}

console_hold::console_hold(held_console& console) { holding = &console; }
// Sets null, not an earlier console, and must run on the thread that made the hold, since holding
// is thread_local.
console_hold::~console_hold() { holding = nullptr; }

}  // namespace tjmap
