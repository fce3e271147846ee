#pragma once
// What the layers below the driver are told of the run parameters.

#include "input/map_checks.hpp"
#include "input/map_shape.hpp"
#include "input/run_params.hpp"
#include "render/page_layout.hpp"

namespace tjmap {

/// The shape of every map of the run: nrows rows of ncolseven points, grid and angle units.
map_shape map_shape_of(const run_params& params);

/// The grid of the maps as the parameters state it, for the warnings about a map.
grid_setup grid_setup_of(const run_params& params);

/// Where the maps go on their pages, and how their segments are drawn.
page_layout page_layout_of(const run_params& params);

}  // namespace tjmap
