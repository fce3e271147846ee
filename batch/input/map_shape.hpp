#pragma once

namespace tjmap {

/// The layout of the points in a map file, as the map reader needs it.
struct map_shape {
  enum class grid_kind { hexagonal, square };
  enum class angle_units { degrees, radians };

  int nrows = 0;  ///< rows of the map
  int ncols = 0;  ///< points taken from every row
  grid_kind grid = grid_kind::square;
  angle_units units = angle_units::radians;
};

}  // namespace tjmap
