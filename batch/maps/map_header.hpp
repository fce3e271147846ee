#pragma once
// The header of a raw map, read once: how many lines it has, the grid values it states
// and its phase blocks.

#include <string>
#include <vector>

#include "maps/phase_blocks.hpp"
#include "input/ang_header.hpp"
#include "io/file_io.hpp"

namespace tjmap {

struct map_header {
  int nheader = 0;                  ///< header lines at the top of the file
  ang_header grid;                  ///< the grid values it states
  std::vector<phase_block> phases;  ///< its phase blocks (at least one)
  long long data_start = 0;         ///< the byte at which the line after the header starts
};

/// Reads the header lines of the map file at path, as count_header_lines finds them, and
/// no further. Throws io_error naming the file when it cannot be opened or read, and
/// tjmap's read error when a header line holds a carriage return without a line feed
/// after it (refuse_lone_cr_in_header).
map_header read_map_header(const std::string& path);

/// The line (from 1) of the first carriage return without a line feed after it in the
/// first `size` bytes of the open file, read through a bounded buffer; 0 for none (one
/// at the very end of the file ends its line).
long first_lone_cr_line(const owned_fd& fd, const std::string& path, long long size);

/// Throws tjmap's read error, "PATH: line N: a carriage return without a line feed ...",
/// for the first such carriage return in the nheader header lines of the map at path.
void refuse_lone_cr_in_header(const std::string& path, int nheader);

}  // namespace tjmap
