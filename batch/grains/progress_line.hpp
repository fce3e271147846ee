#pragma once

#include <string>

namespace tjmap {

/// A line on standard error that tells how far a series has come, shown only when
/// standard error is a terminal: rewritten in place, and wiped before any other line
/// is written, so that the console reads as it would without it.
class progress_line {
 public:
  explicit progress_line(bool wanted);
  ~progress_line() { wipe(); }
  progress_line(const progress_line&) = delete;
  progress_line& operator=(const progress_line&) = delete;

  void show(const std::string& text);
  void wipe();

 private:
  bool on_ = false;
  bool shown_ = false;
};

}  // namespace tjmap
