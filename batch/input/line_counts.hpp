#pragma once

#include <string>

namespace tjmap {

/// Opens the file at path for reading, creating it empty when it does not exist.
/// Returns the open descriptor; throws io_error naming the file when that fails.
int open_or_create(const std::string& path);

/// Reads the open file fd (named path) to its end, closes it and returns its number of
/// lines: a last line without a line feed counts, an empty file has none.
int count_lines(int fd, const std::string& path);

/// Number of header lines at the top of the file at path: the unbroken run of lines,
/// from the first, whose first 100 characters hold a "#"; at most nlines.
int count_header_lines(const std::string& path, int nlines);

}  // namespace tjmap
