/*
 * Runs the reconstruction as a fixed chain of stages over one shared array, result.grain_of.
 * Joining builds the forest there, dissolving and flattening rework it, and numbering leaves grain
 * numbers in its place. Records, junctions and segments are made last because they read those
 * numbers.
 */
#include "reconstruct/reconstruction.hpp"

#include "reconstruct/dissolving.hpp"
#include "reconstruct/grain_joining.hpp"
#include "reconstruct/grain_records.hpp"
#include "reconstruct/junctions.hpp"

namespace tjmap {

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
  // Ends an empty map here with the remaining fields emptied, so a reused result keeps nothing of
  // an earlier map.
  if (points.npoints() == 0) {
    result.grains.clear();
    result.ndissolved = 0;
    result.junctions.clear();
    result.segments.clear();
    return;
  }
  grain_forest forest = join_points(points, options.threshold, threads, result.grain_of.data());
  dissolved_grains dissolved = dissolve_small_grains(points, forest, options.min_points, threads);
  result.ndissolved = dissolved.ndissolved;
  flatten(forest, points.npoints(), threads);
  number_grains(points, forest, result, threads);
  forest.size.reset();
  describe_grains(points, dissolved.taken_in.get(), result, threads);
  dissolved.taken_in.reset();
  std::vector<grid_vertex> vertices;
  result.junctions = find_junctions(points, result.grain_of.data(), threads, vertices);
  // Takes the vertices in the order find_junctions left them, which matches result.junctions.
  result.segments = trace_segments(points, result.grain_of.data(), vertices, threads);
}

}  // namespace tjmap
