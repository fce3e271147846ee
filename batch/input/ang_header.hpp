#pragma once

#include <optional>
#include <string>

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

/// Reads the first nheader lines of the map file at path (its header lines, as
/// count_header_lines finds them) and takes the grid values from lines of the form
/// "# KEY: VALUE". The first line that states a key decides it. Lines are read through a
/// bounded buffer; of a very long line only its beginning is looked at. Throws io_error
/// naming the file when it cannot be opened or read.
ang_header read_ang_header(const std::string& path, int nheader);

/// Takes one header line (without its line end) into header when it states a grid value.
void take_header_line(std::string_view line, ang_header& header);

}  // namespace tjmap
