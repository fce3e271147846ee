#pragma once

#include <optional>
#include <string>

namespace tjmap {

/// The sixteen run parameters, one per line of "input.txt", in file order.
struct run_params {
  std::string angname;  ///< base name of the orientation map files
  int segmode = 0;      ///< 0: every segment green; otherwise groups of six and a legend
  std::string segname;  ///< base name of the segment files
  int nfirst = 0;       ///< first map number, 0 to 999
  int nlast = 0;        ///< last map number, 0 to 999
  int grid = 1;         ///< 0 = hexagonal, 1 = square
  float xstep = 0;      ///< step along a row; read and not used
  float ystep = 0;      ///< step between rows (places the legend)
  int nrows = 0;        ///< rows of the map, at most 3000
  int ncolsodd = 0;     ///< columns of odd rows of a hexagonal grid; only checked
  int ncolseven = 0;    ///< points taken from every row, at most 3000
  int xoffset = 0;      ///< page x offset, PostScript points
  int yoffset = 0;      ///< page y offset, PostScript points
  float xscale = 1;     ///< page x scale, points per map unit
  float yscale = 1;     ///< page y scale, points per map unit
  int angunits = 1;     ///< 0: angles in degrees; anything else: radians
};

/// Name of the parameter file, read from the working directory.
inline constexpr const char* input_file_name = "input.txt";

/// Reads the sixteen values from the parameter file at path, one per line in free form.
/// Throws io_error naming the file when it is missing, ends early or holds a bad value.
run_params load_runparams(const std::string& path = input_file_name);

/// The message of the first failed check, or nothing when every check passes.
std::optional<std::string> check_runparams(const run_params& params);

}  // namespace tjmap
