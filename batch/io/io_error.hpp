#pragma once

#include <stdexcept>

namespace tjmap {

/// An input/output failure that stops the run with exit status 1: a file that cannot be
/// opened, read, created or written, an end of file where a value is expected, or a
/// value that cannot be read. The message names the file, and for a read error also the
/// line and what was expected; the entry prints it as one line on standard error.
class io_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tjmap
