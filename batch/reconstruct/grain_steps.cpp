/*
 * Chains the steps that make grains, on whichever grid it is given. The parent links live in
 * result.grain_of, which changes in place from forest to grain numbers, so each step relies on the
 * ones before it.
 */
#include "reconstruct/grain_steps.hpp"

#include "reconstruct/dissolving.hpp"
#include "reconstruct/grain_joining.hpp"
#include "reconstruct/grain_means.hpp"
#include "reconstruct/grain_numbering.hpp"
#include "reconstruct/hexagonal_grid.hpp"
#include "reconstruct/square_grid.hpp"
#include "reconstruct/voxel_grid.hpp"

namespace tjmap {

template <cell_grid Grid>
void make_grains(const Grid& grid, const map_points& points, const reconstruction_options& options,
                 int threads, reconstruction& result) {
  // The grain of every point is first a forest over the points, in the same place; every
  // place is written before it is read.
  result.grain_of.resize(points.npoints());
  // number_grains adds to this count, so a reused result must start from zero.
  result.nunindexed = 0;
  // Emptied so that number(g) gives g + 1.
  result.numbers.clear();
  grain_forest forest =
      join_points(grid, points, options.threshold, threads, result.grain_of.data());
  dissolved_grains dissolved =
      dissolve_small_grains(grid, points, forest, options.min_points, threads);
  result.ndissolved = dissolved.ndissolved;
  // Numbering looks up only a point's direct parent, which must therefore already be its root.
  flatten(forest, points.npoints(), threads);
  number_grains(points, forest, result, threads);
  // The sizes have been overwritten with grain numbers and are not read again.
  forest.size.reset();
  describe_grains(grid, points, dissolved.taken_in.get(), result, threads);
}

template void make_grains(const square_grid&, const map_points&, const reconstruction_options&, int,
                          reconstruction&);
template void make_grains(const hexagonal_grid&, const map_points&, const reconstruction_options&,
                          int, reconstruction&);
template void make_grains(const voxel_grid&, const map_points&, const reconstruction_options&, int,
                          reconstruction&);

}  // namespace tjmap
