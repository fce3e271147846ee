#pragma once
// The console of a run: messages on standard output, warnings and the failure report on
// standard error. Every console write of the tool goes through here.

#include <string_view>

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

}  // namespace tjmap
