#pragma once
// Grain reconstruction of a volume held in memory: a stack of square sections, the
// voxels joined, dissolved, numbered and described by the rules of a plane map, with
// voxels for points and shared faces for neighbour pairs.
#include "reconstruct/reconstruction.hpp"
#include "reconstruct/voxel_grid.hpp"

namespace tjmap {

/// Reconstructs the grains of the voxels, in the order of grid (voxels holds q, phase,
/// indexed and phase_class per voxel; its x, y and rows are not read: the grid gives
/// them). Grains are numbered by their first voxels in that order (section, row, column);
/// a grain's centroid is of its voxels' x and y. Fills result.grain_of, grains, nunindexed
/// and ndissolved; junctions and segments are left empty (a volume has lines and points
/// instead: volume_junctions.hpp). Every result is the same for any number of threads.
void reconstruct_volume(const voxel_grid& grid, const map_points& voxels,
                        const reconstruction_options& options, reconstruction& result);

}  // namespace tjmap
