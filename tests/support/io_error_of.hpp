#pragma once
// The message of the io_error that a call throws, for tests of failures.

#include <string>

#include "io/io_error.hpp"

namespace tjmap::test {

/// The message of the io_error that f throws, or "no error" when it throws none.
template <typename F>
std::string io_error_of(F&& f) {
  try {
    f();
  } catch (const io_error& e) {
    return std::string(e.message());  // whole, a NUL byte too
  }
  return "no error";
}

}  // namespace tjmap::test
