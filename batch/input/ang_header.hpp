#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/file_io.hpp"

namespace tjmap {

/// What the header of an orientation map file states about its grid. A value the header
/// does not state, or states in a form that cannot be read, is empty.
struct ang_header {
  int nheader = 0;                ///< header lines at the top of the file
  std::optional<int> grid;        ///< "# GRID: HexGrid" gives 0, "SqrGrid" gives 1
  std::string grid_text;          ///< the GRID value as written, when it names neither
  std::optional<int> ncols_odd;   ///< "# NCOLS_ODD:"
  std::optional<int> ncols_even;  ///< "# NCOLS_EVEN:"
  std::optional<int> nrows;       ///< "# NROWS:"
  std::optional<float> xstep;     ///< "# XSTEP:"
  std::optional<float> ystep;     ///< "# YSTEP:"
};

/// Reads the header lines of the map file at path (as count_header_lines finds them, and
/// no further) and takes the grid values from lines of the form "# KEY: VALUE". The first
/// line that states a key decides it; of a very long line only its beginning is looked
/// at. Throws io_error naming the file when it cannot be opened or read.
ang_header read_ang_header(const std::string& path);

/// A map file's lines and its header, from one reading.
struct map_lines {
  int nlines = 0;
  ang_header header;
};

/// Counts the lines of the open map file fd (named path) as count_file_lines does, on
/// `threads` threads, and takes its header lines into the header as they pass.
map_lines count_map_lines(owned_fd fd, const std::string& path, int threads = 1);

/// Takes one header line (without its line end) into header when it states a grid value.
void take_header_line(std::string_view line, ang_header& header);

}  // namespace tjmap
