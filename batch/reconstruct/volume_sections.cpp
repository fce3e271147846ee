/*
 * Condenses a volume's voxel labels into one tally per section, from which the other functions
 * work without recounting points. grain_extents merges the tallies into each grain's reach and
 * mean z, and view_section turns one tally into a plane map's result. Label 0 means no grain, so
 * grain n sits at index n - 1 of the per-grain arrays.
 */
#include "reconstruct/volume_sections.hpp"

#include <algorithm>

#include "reconstruct/boundary_chains.hpp"
#include "reconstruct/junctions.hpp"
#include "reconstruct/square_grid.hpp"
#include "threads/parallel_for.hpp"

namespace tjmap {

std::vector<section_tally> tally_sections(const voxel_grid& grid, const int* grain_of, long ngrains,
                                          int threads) {
  const long nsections = grid.sections(), size = grid.section_size();
  std::vector<section_tally> tallies(static_cast<std::size_t>(nsections));
  const int workers = int(std::clamp<long>(nsections, 1, std::max(threads, 1)));
  // Per worker, the place of each grain in the tally of its section, -1 where it has none.
  std::vector<std::vector<int>> slots(static_cast<std::size_t>(workers));
  parallel_for(nsections, workers, [&](long k, int w) {
    std::vector<int>& slot = slots[std::size_t(w)];
    // Filled once per worker; later sections rely on each used entry having been put back to -1.
    if (slot.empty()) slot.assign(std::size_t(ngrains) + 1, -1);
    section_tally& tally = tallies[std::size_t(k)];
    const int* g = grain_of + k * size;
    for (long i = 0; i < size; ++i) {
      const int n = g[i];
      if (n == 0) {
        ++tally.nunindexed;
        continue;
      }
      int& s = slot[std::size_t(n)];
      if (s < 0) {
        s = int(tally.grains.size());
        // x and y gather sums here and become means only after the scan.
        tally.grains.push_back({n, i, 0, 0, 0});
      }
      section_grain& grain = tally.grains[std::size_t(s)];
      ++grain.npoints;
      grain.x += grid.x(i);
      grain.y += grid.y(i);
    }
    for (section_grain& grain : tally.grains) {
      // Resetting just the slots used costs the section's grains, not ngrains; a stale slot would
      // point into another section's tally.
      slot[std::size_t(grain.grain)] = -1;
      grain.x /= double(grain.npoints);
      grain.y /= double(grain.npoints);
    }
    std::sort(tally.grains.begin(), tally.grains.end(),
              [](const section_grain& a, const section_grain& b) { return a.grain < b.grain; });
  });
  return tallies;
}

std::vector<grain_extent> grain_extents(const std::vector<section_tally>& tallies, long ngrains,
                                        double zstep) {
  std::vector<grain_extent> extents(static_cast<std::size_t>(ngrains));
  std::vector<long> voxels(static_cast<std::size_t>(ngrains), 0);
  for (std::size_t k = 0; k < tallies.size(); ++k)
    for (const section_grain& grain : tallies[k].grains) {
      grain_extent& e = extents[std::size_t(grain.grain - 1)];
      long& n = voxels[std::size_t(grain.grain - 1)];
      // Tallied grains have at least one point, so n is 0 only at the first section holding the
      // grain.
      if (n == 0) e.first = long(k);
      e.last = long(k);
      // Weighted by points: with zstep 0.5, 2 voxels in section 0 and 6 in section 1 give 3 / 8 =
      // 0.375.
      e.z += double(grain.npoints) * (double(k) * zstep);
      n += grain.npoints;
    }
  for (std::size_t g = 0; g < extents.size(); ++g)
    if (voxels[g] > 0) extents[g].z /= double(voxels[g]);
  return extents;
}

void view_section(const reconstruction& volume, const section_tally& tally, long k,
                  const map_points& plane, int threads, reconstruction& section) {
  const long size = plane.npoints();
  const int* labels = volume.grain_of.data() + k * size;
  section.grain_of.assign(labels, labels + size);
  section.nunindexed = tally.nunindexed;
  section.ndissolved = volume.ndissolved;
  section.grains.clear();
  section.numbers.clear();
  for (const section_grain& grain : tally.grains) {
    // Fields not overwritten below keep their volume-wide values.
    grain_record record = volume.grains[std::size_t(grain.grain - 1)];
    record.first_point = grain.first_point;
    record.npoints = grain.npoints;
    record.x = grain.x;
    record.y = grain.y;
    section.grains.push_back(record);
    // Position no longer gives the number here: if only grains 2 and 5 are present, they sit at 0
    // and 1.
    section.numbers.push_back(grain.grain);
  }
  const square_grid grid(plane);
  std::vector<grid_vertex> vertices;
  // Must precede trace_segments, which takes the vertices collected here.
  section.junctions = find_junctions(grid, section.grain_of.data(), threads, vertices);
  section.segments = trace_segments(grid, section.grain_of.data(), vertices, threads);
}

}  // namespace tjmap
