#pragma once
// Joining neighbouring points into grains by their disorientation.
#include "reconstruct/grain_forest.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The grains of the points: neighbours of one phase that both may belong to a grain are
/// joined when their disorientation under the phase's class is below threshold (radians),
/// and a grain is a connected set of joined points. Bands of rows are joined on threads
/// of their own, then stitched along their borders. parent has a place per point; the
/// forest comes back flat, every point of a grain pointing at its root, with the sizes.
grain_forest join_points(const map_points& points, float threshold, int threads, int* parent);

}  // namespace tjmap
