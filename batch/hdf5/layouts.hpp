#pragma once
// The names each vendor layout gives its datasets below a scan's EBSD group, and the
// layout that a scan's content shows.

#include <optional>
#include <string>
#include <vector>

#include "hdf5/h5_file.hpp"
#include "hdf5/h5_map.hpp"

namespace tjmap::h5 {

/// A dataset's name and its other names, in the order they are looked for.
using names = std::vector<std::string>;

/// A per-point column beside the orientations.
struct extra_dataset {
  std::string column;  ///< the name the map gives it
  names datasets;      ///< below Data
};

struct layout_names {
  h5_layout kind = h5_layout::oxford;
  // Below Header.
  std::string columns, rows, xstep, ystep;
  std::string grid_type;  ///< "" where the grid is always square
  std::string phases;     ///< the group of the phase groups
  // Below Data.
  std::string euler;      ///< the n x 3 angles; "" where each angle has its dataset
  names phi1, Phi, phi2;  ///< where euler is ""
  bool degrees = false;   ///< the angles are stored in degrees
  names phase, x, y;
  std::vector<extra_dataset> extras;

  /// The names the map gives the extras, in their order.
  std::vector<std::string> extras_columns() const {
    std::vector<std::string> c;
    for (const extra_dataset& e : extras) c.push_back(e.column);
    return c;
  }
};

const layout_names& names_of(h5_layout kind);

/// The layout that the datasets below the scan's EBSD group show; none when they show
/// none of the three.
std::optional<h5_layout> layout_of(const file& f, const std::string& scan);

}  // namespace tjmap::h5
