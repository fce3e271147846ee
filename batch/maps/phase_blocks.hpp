#pragma once
// The phases a map's header describes: blocks that begin at a "# Phase K" line, each with
// the crystal symmetry its "# Symmetry NN" line gives (or, in a Channel Text File, the
// Laue group of its phase line), and the library's class codes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tjmap {

/// One phase block of a header.
struct phase_block {
  int number = 1;                 ///< K of "# Phase K" (1 for a header without such line)
  std::optional<int> symmetry;    ///< NN of "# Symmetry NN", when stated
  std::string symmetry_text;      ///< the value as written, when it is no integer
  std::optional<int> laue_group;  ///< a Channel Text File's phase: its Laue group (1 to 11)
  std::string name;               ///< the phase's name, where the map gives one
  /// Why the source's own statement of the class names none, where it is no Laue group or
  /// symmetry code ("its space group 231 is none of 1 to 230"; laue_group is then 0): the
  /// refusal of a point of this phase says so.
  std::string class_text;
};

/// Takes one header line (without its line end) into the blocks, in header order. A
/// header that leaves them empty (no "# Phase" line, no "# Symmetry" line) is one block,
/// phase 1, which the reader of the header adds.
void take_phase_line(std::string_view line, std::vector<phase_block>& blocks);

/// The library's class code of a header symmetry code: 42 (1, 422 tetragonal), 62 (2, 622
/// hexagonal), 43 (3, 432 cubic), 32 (4, 32 trigonal), 22 (5, 222 orthorhombic), 1 (6,
/// triclinic), 2 (7, monoclinic), 4 (8, 4), 3 (9, 3), 6 (10, 6), 23 (11, 23); 0 for any other.
int class_of_symmetry_code(int code);

/// The library's class code of a Laue group numbered as a Channel Text File numbers them
/// (1 -1, 2 2/m, 3 mmm, 4 4/m, 5 4/mmm, 6 -3, 7 -3m, 8 6/m, 9 6/mmm, 10 m-3, 11 m-3m); 0
/// for any other.
int class_of_laue_group(int group);

/// The header symmetry code of a class code (the inverse of class_of_symmetry_code).
int symmetry_code_of_class(int code);

/// The class code of a name of --symmetry (cubic, hexagonal, tetragonal, trigonal,
/// orthorhombic, triclinic, monoclinic, tetragonal-low, trigonal-low, hexagonal-low,
/// cubic-low); 0 for any other.
int class_of_name(std::string_view name);

/// The name of a class code, e.g. "cubic".
const char* class_name(int code);

}  // namespace tjmap
