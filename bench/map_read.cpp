// map_read: tjmap's own reading of the first map of "input.txt" in the working folder, as a
// run does it before drawing: count the lines and header lines of the map file, then read
// its points and number its grains. No page is written. Used by bench/init_speed.sh.
#include <cstdio>
#include <exception>
#include <memory>

#include "input/line_counts.hpp"
#include "input/map_reader.hpp"
#include "input/file_names.hpp"
#include "main/layer_params.hpp"
#include "main/process_map.hpp"
#include "input/run_params.hpp"

int main() {
  try {
    const tjmap::run_params params = tjmap::load_runparams();
    const tjmap::map_files files = tjmap::name_map_files(params.nfirst, params);
    const int nlines = tjmap::count_lines(tjmap::open_or_create(files.angfile), files.angfile);
    const int nheader = tjmap::count_header_lines(files.angfile, nlines);
    auto tables = std::make_unique<tjmap::map_tables>();
    tjmap::read_map(files.angfile, nheader, tjmap::map_shape_of(params), tables->map,
                    tables->grains);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "map_read: %s\n", e.what());
    return 1;
  }
  return 0;
}
