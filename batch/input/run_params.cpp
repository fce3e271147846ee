#include "input/run_params.hpp"

#include <type_traits>

#include "input/free_form_reader.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {
namespace {

/// Reads one parameter; each read consumes its line, so a description may follow it.
template <typename T>
void read_param(free_form_reader& in, T& value, const char* field, int line) {
  bool found;
  if constexpr (std::is_same_v<T, std::string>)
    found = in.read_text(value);
  else if constexpr (std::is_same_v<T, float>)
    found = in.read_real(value);
  else
    found = in.read_int(value);
  if (!found) throw in.end_of_file("parameter " + std::to_string(line) + " of 16 (" + field + ")");
}

}  // namespace

run_params load_runparams(const std::string& path) {
  free_form_reader in(path);
  run_params p;
  read_param(in, p.angname, "angname", 1);
  read_param(in, p.segmode, "segmode", 2);
  read_param(in, p.segname, "segname", 3);
  read_param(in, p.nfirst, "nfirst", 4);
  read_param(in, p.nlast, "nlast", 5);
  read_param(in, p.grid, "grid", 6);
  read_param(in, p.xstep, "xstep", 7);
  read_param(in, p.ystep, "ystep", 8);
  read_param(in, p.nrows, "nrows", 9);
  read_param(in, p.ncolsodd, "ncolsodd", 10);
  read_param(in, p.ncolseven, "ncolseven", 11);
  read_param(in, p.xoffset, "xoffset", 12);
  read_param(in, p.yoffset, "yoffset", 13);
  read_param(in, p.xscale, "xscale", 14);
  read_param(in, p.yscale, "yscale", 15);
  read_param(in, p.angunits, "angunits", 16);
  return p;
}

// The messages number the lines of "input.txt" from zero: "line 3" is the first map
// number, the fourth line of the file.
std::optional<std::string> check_runparams(const run_params& p) {
  if (p.nfirst < 0 || p.nfirst > 999)
    return "line 3 of input is out of bounds, must be integer between 000 and 999";
  if (p.nlast < 0 || p.nlast > 999)
    return "line 4 of input is out of bounds, must be integer between 000 and 999";
  if (p.grid != 0 && p.grid != 1)
    return "line 5 of input is not a valid grid: use only 0 = HEX, 1 = SQR";
  if (p.nrows > max_rows)
    return "Number of rows exceeds size limit of " + std::to_string(max_rows) +
           ": redimension map, edit this check,  and recompile";
  if (p.ncolsodd > max_cols)
    return "Number of columns exceeds size limit of " + std::to_string(max_cols) +
           ": redimension map, edit this check, and recompile";
  // Every row stores ncolseven points; the map holds max_cols per row.
  if (p.ncolseven > max_cols)
    return "line 10 of input is out of bounds, number of columns must not exceed size limit of " +
           std::to_string(max_cols);
  return std::nullopt;
}

}  // namespace tjmap
