#include "reconstruct/junctions.hpp"

#include <algorithm>
#include <iterator>
#include <numeric>

#include "reconstruct/parallel_parts.hpp"

namespace tjmap {

namespace {

bool is_junction(const vertex_cells& c) { return c.interior() && c.distinct_grains() >= 3; }

/// The junctions between rows v and v + 1, in order of position.
void junctions_between(const grid_vertices& vertices, const int* grain_of, long v,
                       std::vector<grid_vertex>& out) {
  const grid_cells& cells = vertices.cells();
  vertex_cells c;
  auto differ = [&](long j) {  // point j and the next one of its row are in two grains
    return j >= 0 && j + 1 < cells.row_end(v + 1) && grain_of[j] != grain_of[j + 1];
  };
  // Every vertex with all its cells has one of them in row v: a corner to the right of
  // each point of row v (square grid), or on a hexagonal grid one below each point and
  // one between each two points of the row. Three grains meet only where two cells of
  // one row beside each other differ, which passes over most vertices at a glance.
  for (long i = cells.row_begin(v); i < cells.row_end(v); ++i) {
    const long p = cells.position(v, i);
    const bool next_differs = i + 1 < cells.row_end(v) && grain_of[i] != grain_of[i + 1];
    if (cells.hexagonal()) {
      if (differ(cells.at(v + 1, p - 1))) {
        vertices.look({v, p}, c);
        if (is_junction(c)) out.push_back({v, p});
      }
      if (next_differs) {
        vertices.look({v, p + 1}, c);
        if (is_junction(c)) out.push_back({v, p + 1});
      }
    } else if (i + 1 < cells.row_end(v) && (next_differs || differ(cells.at(v + 1, p)))) {
      vertices.look({v, p + 1}, c);
      if (is_junction(c)) out.push_back({v, p + 1});
    }
  }
}

}  // namespace

std::vector<junction_record> find_junctions(const map_points& points, const int* grain_of,
                                            int threads, std::vector<grid_vertex>& found) {
  const grid_vertices vertices(points, grain_of);
  const long nrowpairs = std::max(0L, points.nrows() - 1);
  struct part {
    std::vector<grid_vertex> at;
    std::vector<junction_record> junctions;
  };
  std::vector<part> parts(std::max(threads, 1));
  const int nparts = run_parts(threads, nrowpairs, [&](int k, long v0, long v1) {
    part& mine = parts[k];
    for (long v = v0; v < v1; ++v) junctions_between(vertices, grain_of, v, mine.at);
    mine.junctions.resize(mine.at.size());
    vertex_cells c;
    for (std::size_t j = 0; j < mine.at.size(); ++j) {
      junction_record& junction = mine.junctions[j];
      vertices.look(mine.at[j], c);
      vertices.position(c, junction.x, junction.y);
      junction.grains.assign(c.grain, c.grain + c.ncells);
      std::sort(junction.grains.begin(), junction.grains.end());
      junction.grains.erase(std::unique(junction.grains.begin(), junction.grains.end()),
                            junction.grains.end());
    }
  });
  std::vector<junction_record> junctions;
  found.clear();
  for (int k = 0; k < nparts; ++k) {
    found.insert(found.end(), parts[k].at.begin(), parts[k].at.end());
    std::move(parts[k].junctions.begin(), parts[k].junctions.end(), std::back_inserter(junctions));
  }
  // In vertex order, which on a regular grid is already the order of y, then x.
  auto before = [&](std::size_t a, std::size_t b) {
    if (junctions[a].y != junctions[b].y) return junctions[a].y < junctions[b].y;
    return junctions[a].x < junctions[b].x;
  };
  bool sorted = true;
  for (std::size_t k = 1; k < junctions.size() && sorted; ++k) sorted = !before(k, k - 1);
  if (sorted) return junctions;
  std::vector<std::size_t> order(junctions.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), before);
  std::vector<junction_record> in_order(junctions.size());
  std::vector<grid_vertex> at(junctions.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    in_order[k] = std::move(junctions[order[k]]);
    at[k] = found[order[k]];
  }
  found.swap(at);
  return in_order;
}

}  // namespace tjmap
