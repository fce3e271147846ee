#include "input/file_names.hpp"

namespace tjmap {

map_files name_map_files(int n, const run_params& params) {
  map_files files;
  files.mapnum = {char('0' + n / 100), char('0' + n % 100 / 10), char('0' + n % 10)};
  const std::string stem = params.angname + "_" + files.mapnum;
  files.angfile = stem + ".ang";
  files.segfile = params.segname + "_" + files.mapnum + ".txt";
  files.psfile = "map_" + stem + ".ps";
  return files;
}

}  // namespace tjmap
