#pragma once
// The header of a raw map, read once: how many lines it has, the grid values it states
// and its phase blocks.

#include <string>
#include <vector>

#include "maps/phase_blocks.hpp"
#include "input/ang_header.hpp"

namespace tjmap {

struct map_header {
  int nheader = 0;                  ///< header lines at the top of the file
  ang_header grid;                  ///< the grid values it states
  std::vector<phase_block> phases;  ///< its phase blocks (at least one)
};

/// Reads the header lines of the map file at path, as count_header_lines finds them, and
/// no further. Throws io_error naming the file when it cannot be opened or read.
map_header read_map_header(const std::string& path);

}  // namespace tjmap
