#pragma once
// The phases a map's header describes: blocks that begin at a "# Phase K" line, each with
// the crystal symmetry its "# Symmetry NN" line gives, and the library's class codes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tjmap {

/// Phases of one map at most: a point's phase index is one byte. Blocks beyond are not read.
inline constexpr std::size_t max_phases = 250;

/// One phase block of a header.
struct phase_block {
  int number = 1;               ///< K of "# Phase K" (1 for a header without such line)
  std::optional<int> symmetry;  ///< NN of "# Symmetry NN", when stated
  std::string symmetry_text;    ///< the value as written, when it is no integer
};

/// Takes one header line (without its line end) into the blocks, in header order. A
/// header that leaves them empty (no "# Phase" line, no "# Symmetry" line) is one block,
/// phase 1, which the reader of the header adds.
void take_phase_line(std::string_view line, std::vector<phase_block>& blocks);

/// The library's class code (1 422 tetragonal, 2 622 hexagonal, 3 432 cubic, 4 32
/// trigonal, 5 222 orthorhombic) of a header symmetry code (42, 62, 43, 32, 22); 0 for
/// any other.
int class_of_symmetry_code(int code);

/// The class code of a name of --symmetry (cubic, hexagonal, tetragonal, trigonal,
/// orthorhombic); 0 for any other.
int class_of_name(std::string_view name);

/// The name of a class code, e.g. "cubic".
const char* class_name(int code);

}  // namespace tjmap
