#include "reconstruct/boundary_chains.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "reconstruct/hexagonal_grid.hpp"
#include "threads/parallel_parts.hpp"
#include "reconstruct/square_grid.hpp"

namespace tjmap {

namespace {

/// The lowest-numbered grain around the vertex other than g1 and g2.
int other_grain(const vertex_cells& c, int g1, int g2) {
  int lowest = 0;
  for (int k = 0; k < c.ncells; ++k) {
    const int g = c.grain[k];
    if (g != g1 && g != g2 && (lowest == 0 || g < lowest)) lowest = g;
  }
  return lowest;
}

/// Follows the boundary that leaves junction start in direction dir to the vertex where
/// its chain ends. Every chain between two junctions is followed from both ends; only the
/// walk from the end that comes first (by vertex, then direction) gives the segment, so
/// the length is always summed in the same order. Returns false for no segment.
template <plane_grid Grid>
bool follow(const grid_vertices<Grid>& vertices, grid_vertex start, int dir, segment_record& seg) {
  vertex_cells c;
  vertices.look(start, c);
  if (!c.boundary(dir)) return false;
  const int g1 = std::min(c.grain[c.sides[dir].a], c.grain[c.sides[dir].b]);
  const int g2 = std::max(c.grain[c.sides[dir].a], c.grain[c.sides[dir].b]);
  double x0, y0;
  vertices.position(c, x0, y0);
  const int start_other = other_grain(c, g1, g2);

  double px = x0, py = y0, length = 0;
  grid_vertex at = start;
  int d = dir;
  for (;;) {
    at = {at.v + c.sides[d].dv, at.m + c.sides[d].dm};
    const int from = opposite(d);
    vertices.look(at, c);
    if (!c.interior()) return false;
    double x, y;
    vertices.position(c, x, y);
    length += std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
    px = x;
    py = y;
    if (c.distinct_grains() >= 3) {
      if (std::tie(at.v, at.m, from) < std::tie(start.v, start.m, dir)) return false;
      break;
    }
    // Two grains: the chain goes on where exactly two boundary sides meet.
    int nboundary = 0;
    d = -1;
    for (int k = 0; k < 4; ++k) {
      if (!c.boundary(k)) continue;
      ++nboundary;
      if (k != from) d = k;
    }
    if (nboundary != 2) return false;
  }
  seg.grain1 = g1;
  seg.grain2 = g2;
  seg.length = length;
  const int end_other = other_grain(c, g1, g2);
  if (std::tie(y0, x0) <= std::tie(py, px)) {
    seg.x1 = x0, seg.y1 = y0, seg.end1grain = start_other;
    seg.x2 = px, seg.y2 = py, seg.end2grain = end_other;
  } else {
    seg.x1 = px, seg.y1 = py, seg.end1grain = end_other;
    seg.x2 = x0, seg.y2 = y0, seg.end2grain = start_other;
  }
  return true;
}

auto sort_key(const segment_record& s) {
  return std::tie(s.grain1, s.grain2, s.y1, s.x1, s.y2, s.x2, s.length, s.end1grain, s.end2grain);
}

}  // namespace

template <plane_grid Grid>
std::vector<segment_record> trace_segments(const Grid& grid, const int* grain_of,
                                           const std::vector<grid_vertex>& junctions, int threads) {
  const grid_vertices<Grid> vertices(grid, grain_of);
  std::vector<std::vector<segment_record>> found(std::max(threads, 1));
  run_chunks(threads, long(junctions.size()), 32, [&](int worker, long j0, long j1) {
    segment_record seg;
    for (long j = j0; j < j1; ++j)
      for (int d = 0; d < 4; ++d)
        if (follow(vertices, junctions[j], d, seg)) found[worker].push_back(seg);
  });
  // Each worker's segments sorted on its own thread, then merged: the order is total (what
  // compares equal is equal), so the result does not depend on who found what.
  auto less = [](const segment_record& a, const segment_record& b) {
    return sort_key(a) < sort_key(b);
  };
  run_parts(threads, long(found.size()), [&](int, long w0, long w1) {
    for (long w = w0; w < w1; ++w) std::sort(found[w].begin(), found[w].end(), less);
  });
  std::vector<segment_record> segments, merged;
  for (auto& part : found) {
    merged.clear();
    merged.reserve(segments.size() + part.size());
    std::merge(segments.begin(), segments.end(), part.begin(), part.end(),
               std::back_inserter(merged), less);
    segments.swap(merged);
    std::vector<segment_record>().swap(part);
  }
  return segments;
}

template std::vector<segment_record> trace_segments(const square_grid&, const int*,
                                                    const std::vector<grid_vertex>&, int);
template std::vector<segment_record> trace_segments(const hexagonal_grid&, const int*,
                                                    const std::vector<grid_vertex>&, int);

}  // namespace tjmap
