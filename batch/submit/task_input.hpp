#pragma once

#include <string>

namespace tjmap::submit {

/// Where the map range stands in a parameter file: the lines (from 1) that hold the
/// values of nfirst and nlast, as tjmap's own reader finds them.
struct range_lines {
  long nfirst_line = 0;
  long nlast_line = 0;
};

/// Finds the range lines of the parameter file at path, which must load.
range_lines find_range_lines(const std::string& path);

/// Copies the parameter file from into to with the values of nfirst and nlast replaced
/// by first and last; every other byte stays as it is. Throws io_error on failure.
void write_task_input(const std::string& from, const std::string& to, const range_lines& at,
                      int first, int last);

}  // namespace tjmap::submit
