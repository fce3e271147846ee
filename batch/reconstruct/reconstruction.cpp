#include "reconstruct/reconstruction.hpp"

#include <algorithm>
#include <vector>

#include "reconstruct/boundary_chains.hpp"
#include "reconstruct/grain_boundaries.hpp"
#include "reconstruct/grain_steps.hpp"
#include "reconstruct/hexagonal_grid.hpp"
#include "reconstruct/junctions.hpp"
#include "reconstruct/square_grid.hpp"

namespace tjmap {

namespace {

/// Every step on the points as the cells of grid; result.grain_of is sized.
template <plane_grid Grid>
void reconstruct_on(const Grid& grid, const map_points& points,
                    const reconstruction_options& options, int threads, reconstruction& result) {
  make_grains(grid, points, options, threads, result);
  std::vector<grid_vertex> vertices;
  result.junctions = find_junctions(grid, result.grain_of.data(), threads, vertices);
  result.segments = trace_segments(grid, result.grain_of.data(), vertices, threads);
  result.boundaries = find_boundaries(grid, result.grain_of.data(), threads);
}

}  // namespace

reconstruction reconstruct(const map_points& points, const reconstruction_options& options) {
  reconstruction result;
  reconstruct(points, options, result);
  return result;
}

void reconstruct(const map_points& points, const reconstruction_options& options,
                 reconstruction& result) {
  const int threads = std::max(options.threads, 1);
  // The grain of every point is first a forest over the points, in the same place; every
  // place is written before it is read.
  result.grain_of.resize(points.npoints());
  result.nunindexed = 0;
  if (points.npoints() == 0) {
    result.grains.clear();
    result.ndissolved = 0;
    result.junctions.clear();
    result.segments.clear();
    result.boundaries.clear();
    return;
  }
  if (points.hexagonal)
    reconstruct_on(hexagonal_grid(points), points, options, threads, result);
  else
    reconstruct_on(square_grid(points), points, options, threads, result);
}

}  // namespace tjmap
