#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tjmap {

/// An input/output failure that stops the run with exit status 1: a file that cannot be
/// opened, read, created or written, an end of file where a value is expected, or a
/// value that cannot be read. The message names the file, and for a read error also the
/// line and what was expected; the entry prints it as one line on standard error.
class io_error : public std::runtime_error {
 public:
  explicit io_error(const std::string& message) : std::runtime_error(message), message_(message) {}

  /// The whole message, whatever bytes it holds (what() ends at the first NUL).
  std::string_view message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace tjmap
