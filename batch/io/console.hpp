#pragma once
// The console of a run: messages on standard output, warnings and the failure report on
// standard error. Every console write of the tool goes through here.

#include <string>
#include <string_view>
#include <vector>

namespace tjmap {

/// Writes one message line (the text and a line feed) on standard output.
void say(std::string_view line);

/// Writes "FILE: warning: WHAT" and a line feed on standard error.
void warn(std::string_view file, std::string_view what);

/// Writes the message of a failure that stops the run, and a line feed, on standard error;
/// standard output is flushed first, so both stay in order on a shared terminal.
void report_failure(std::string_view message);

/// Flushes standard output; false when the console messages could not all be written.
bool flush_console();

/// Console lines held back: a map worked on ahead of its turn keeps its lines here, and
/// they are written when its turn comes, in the order they were made.
class held_console {
 public:
  /// Writes the held lines, each to its stream, in order, and forgets them.
  void replay();
  void clear() { lines_.clear(); }
  /// The held lines, each with its line feed, in order (warnings and messages alike).
  std::string text() const;

 private:
  friend void say(std::string_view line);
  friend void warn(std::string_view file, std::string_view what);
  struct held_line {
    bool to_error;     ///< standard error (a warning) rather than standard output
    std::string file;  ///< a warning's file
    std::string text;  ///< without its line feed; a warning's words
  };
  std::vector<held_line> lines_;
};

/// While one lives (one at a time, over a run's series of maps), a warning whose words were
/// told for another file before is not told again but counted (io/warning_digest.hpp), in
/// the order the warnings reach the streams (held ones when they are replayed); tell()
/// then writes one line for each, with the number of further files it applies to.
class series_warnings {
 public:
  series_warnings();
  /// Stops holding warnings back; what tell() did not tell is not told.
  ~series_warnings();
  series_warnings(const series_warnings&) = delete;
  series_warnings& operator=(const series_warnings&) = delete;
  /// Writes the lines of the warnings told for further files, once, and stops holding
  /// warnings back.
  void tell();
};

/// While one lives, say and warn on the thread that made it go to console instead of
/// the streams. Holds do not nest.
class console_hold {
 public:
  explicit console_hold(held_console& console);
  ~console_hold();
  console_hold(const console_hold&) = delete;
  console_hold& operator=(const console_hold&) = delete;
};

}  // namespace tjmap
