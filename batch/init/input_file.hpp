#pragma once

#include <string>

#include "input/run_params.hpp"

namespace tjmap {

/// The text of "input.txt" for these parameters: one value a line, in tjmap's order,
/// each followed by its name and what it means (which tjmap's reading passes over).
/// Names are quoted, so that they may hold blanks, commas and slashes; reals are written
/// in their shortest form that reads back as the same single-precision value.
std::string input_file_text(const run_params& params);

/// Writes the text into the file at path. Without replace an existing file is left as
/// it is and false is returned. Throws io_error naming the file when it cannot be
/// written.
bool write_input_file(const std::string& path, const std::string& text, bool replace);

}  // namespace tjmap
