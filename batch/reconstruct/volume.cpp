/*
 * Clears what a volume leaves empty in a possibly reused result, settles a volume of no voxels
 * here, and hands any other to make_grains with at least one thread.
 */
#include "reconstruct/volume.hpp"

#include <algorithm>

#include "reconstruct/grain_steps.hpp"

namespace tjmap {

void reconstruct_volume(const voxel_grid& grid, const map_points& voxels,
                        const reconstruction_options& options, reconstruction& result) {
  result.junctions.clear();
  result.segments.clear();
  if (voxels.npoints() == 0) {
    result.grain_of.clear();
    result.grains.clear();
    result.nunindexed = 0;
    result.ndissolved = 0;
    return;
  }
  make_grains(grid, voxels, options, std::max(options.threads, 1), result);
}

}  // namespace tjmap
