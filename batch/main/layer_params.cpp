/*
 * Translates the run parameters into the separate structures that describe the map's shape, its
 * grid and its page, by copying values and turning integer flags into enums or booleans.
 */
#include "main/layer_params.hpp"

namespace tjmap {

map_shape map_shape_of(const run_params& p) {
  map_shape shape;
  shape.nrows = p.nrows;
  // The row length comes from ncolseven alone; ncolsodd is passed on only in grid_setup_of.
  shape.ncols = p.ncolseven;
  // Only 0 selects hexagonal; every other value counts as square.
  shape.grid = p.grid == 0 ? map_shape::grid_kind::hexagonal : map_shape::grid_kind::square;
  shape.units = p.angunits == 0 ? map_shape::angle_units::degrees : map_shape::angle_units::radians;
  return shape;
}

grid_setup grid_setup_of(const run_params& p) {
  grid_setup setup;
  setup.grid = p.grid;
  setup.xstep = p.xstep;
  setup.ystep = p.ystep;
  setup.nrows = p.nrows;
  setup.ncolsodd = p.ncolsodd;
  setup.ncolseven = p.ncolseven;
  setup.degrees = p.angunits == 0;
  return setup;
}

// With 100 rows, ystep 0.5, yscale 2 and yoffset 50, the legend's height is 100 * 0.5 * 2 + 50 =
// 150.
page_layout page_layout_of(const run_params& p) {
  page_layout layout;
  layout.xscale = p.xscale;
  layout.yscale = p.yscale;
  layout.xoffset = float(p.xoffset);
  layout.yoffset = float(p.yoffset);
  layout.grouped_segments = p.segmode != 0;
  // Ten points right of the map's left edge, at the height of its top row.
  layout.legend = {float(p.xoffset) + 10.0f,
                   ((float(p.nrows) * p.ystep) * p.yscale) + float(p.yoffset)};
  return layout;
}

}  // namespace tjmap
