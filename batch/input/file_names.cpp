/*
 * Joins the run's base names to one shared map number as strings only, opening no file.
 */
#include "input/file_names.hpp"

#include "text/number_format.hpp"

namespace tjmap {

map_files name_map_files(int n, const run_params& params) {
  map_files files;
  files.mapnum = three_digits(n);
  // For angname a.b and n 7 the stem is a.b_007, giving a.b_007.ang and map_a.b_007.ps.
  const std::string stem = params.angname + "_" + files.mapnum;
  files.angfile = stem + ".ang";
  files.segfile = params.segname + "_" + files.mapnum + ".txt";
  files.psfile = "map_" + stem + ".ps";
  return files;
}

}  // namespace tjmap
