#pragma once

#include <string>

#include "io/file_io.hpp"

namespace tjmap {

// open_or_create (io/file_io.hpp) opens a map's file, creating it empty when missing.

/// Reads the open file fd (named path) to its end, closes it and returns its number of
/// lines: a last line without a line feed counts, an empty file has none. A large file
/// is counted in stretches on `threads` threads, with the same count and errors.
int count_lines(owned_fd fd, const std::string& path, int threads = 1);

/// Number of header lines at the top of the file at path: the unbroken run of lines,
/// from the first, whose first 100 characters hold a "#"; at most nlines.
int count_header_lines(const std::string& path, int nlines);

}  // namespace tjmap
