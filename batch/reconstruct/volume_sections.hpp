#pragma once
// The grains of a volume as each of its sections shows them: the volume's grains present
// in a section, with their points, centroids and first points there, and a section as a
// reconstruction of a plane map of its own whose grains are the volume's, with the
// junctions and segments of its grid.
#include <vector>

#include "reconstruct/reconstruction.hpp"
#include "reconstruct/voxel_grid.hpp"

namespace tjmap {

/// A grain of the volume as one section holds it.
struct section_grain {
  int grain = 0;         ///< its number in the volume
  long first_point = 0;  ///< its first point in the section (from 0 at the section's first)
  long npoints = 0;      ///< its points in the section
  double x = 0, y = 0;   ///< the centroid of those points, summed in file order
};

/// What one section holds of the volume's grains.
struct section_tally {
  std::vector<section_grain> grains;  ///< ascending by number
  long nunindexed = 0;                ///< its points of no grain
};

/// The tally of every section of the grid, whose grain_of is every voxel's grain (0 for
/// none, else 1 to ngrains); sections on `threads` threads.
std::vector<section_tally> tally_sections(const voxel_grid& grid, const int* grain_of, long ngrains,
                                          int threads);

/// Where each grain of the volume lies across the sections.
struct grain_extent {
  long first = 0, last = 0;  ///< the first and last sections (from 0) that hold it
  double z = 0;              ///< the mean of its voxels' z, section k at z = k * zstep
};

/// The extent of every grain (at index number - 1), from the tallies of all sections;
/// the z of a grain summed over its sections in order.
std::vector<grain_extent> grain_extents(const std::vector<section_tally>& tallies, long ngrains,
                                        double zstep);

/// Section k of the volume reconstruction as a plane map's reconstruction on the square
/// grid of plane (a section's points, whose x and y are every section's): grain_of its
/// points' grains, grains the volume's grains present there (their records with the
/// first point, points and centroid of the section, numbered by numbers), nunindexed,
/// and the junctions and segments of those grains on the section's grid, traced on
/// `threads` threads. ndissolved is the volume's.
void view_section(const reconstruction& volume, const section_tally& tally, long k,
                  const map_points& plane, int threads, reconstruction& section);

}  // namespace tjmap
