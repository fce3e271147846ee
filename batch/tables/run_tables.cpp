#include "tables/run_tables.hpp"

#include <algorithm>

namespace tjmap {

// make_unique_for_overwrite leaves the points uninitialised, so the operating system
// hands out the pages only as rows are written.
point_map::point_map()
    : points_(std::make_unique_for_overwrite<map_point[]>(long(max_rows) * max_cols)) {}

void point_map::set_shape(int nrows, int ncols) {
  nrows_ = nrows;
  ncols_ = ncols;
  stride_ = std::clamp(ncols, 1, max_cols);
}

}  // namespace tjmap
