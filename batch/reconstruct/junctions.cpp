/*
 * Finds the vertices where at least three grains meet and makes a record of place and grains for
 * each. Pairs of adjacent rows are shared out among threads, each part collecting its own vertices
 * and records. The parts are then joined in order and sorted by coordinates only if needed, with
 * vertices and records kept in step.
 */
#include "reconstruct/junctions.hpp"

#include <algorithm>
#include <iterator>
#include <numeric>

#include "reconstruct/hexagonal_grid.hpp"
#include "threads/parallel_parts.hpp"
#include "reconstruct/square_grid.hpp"

namespace tjmap {

namespace {

// The interior test matters because 0 would count as a grain: around 0, 4, 7 there are three
// distinct values but no junction.
bool is_junction(const vertex_cells& c) { return c.interior() && c.distinct_grains() >= 3; }

/// The junctions between rows v and v + 1, in order of position.
template <plane_grid Grid>
void junctions_between(const grid_vertices<Grid>& vertices, const int* grain_of, long v,
                       std::vector<grid_vertex>& out) {
  vertex_cells c;
  vertices.grid().for_each_vertex_between(v, grain_of, [&](grid_vertex at) {
    vertices.look(at, c);
    if (is_junction(c)) out.push_back(at);
  });
}

}  // namespace

template <plane_grid Grid>
std::vector<junction_record> find_junctions(const Grid& grid, const int* grain_of, int threads,
                                            std::vector<grid_vertex>& found) {
  const grid_vertices<Grid> vertices(grid, grain_of);
  // A junction needs cells in two rows, so a map of one row gives no pairs.
  const long nrowpairs = std::max(0L, long(grid.nrows()) - 1);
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
      // Sorting brings equal grains together for unique: 7, 2, 7, 4 becomes 2, 4, 7.
      std::sort(junction.grains.begin(), junction.grains.end());
      junction.grains.erase(std::unique(junction.grains.begin(), junction.grains.end()),
                            junction.grains.end());
    }
  });
  std::vector<junction_record> junctions;
  found.clear();
  // Joining by part index keeps the vertex order whatever the number of threads.
  for (int k = 0; k < nparts; ++k) {
    found.insert(found.end(), parts[k].at.begin(), parts[k].at.end());
    std::move(parts[k].junctions.begin(), parts[k].junctions.end(), std::back_inserter(junctions));
  }
  // In vertex order, which on a regular grid is already the order of y, then x.
  auto before = [&](std::size_t a, std::size_t b) {
    if (junctions[a].y != junctions[b].y) return junctions[a].y < junctions[b].y;
    return junctions[a].x < junctions[b].x;
  };
  // Only a strict step backwards counts as unsorted; equal coordinates pass.
  bool sorted = true;
  for (std::size_t k = 1; k < junctions.size() && sorted; ++k) sorted = !before(k, k - 1);
  if (sorted) return junctions;
  std::vector<std::size_t> order(junctions.size());
  std::iota(order.begin(), order.end(), 0);
  // Stability leaves junctions with equal coordinates in vertex order.
  std::stable_sort(order.begin(), order.end(), before);
  std::vector<junction_record> in_order(junctions.size());
  std::vector<grid_vertex> at(junctions.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    in_order[k] = std::move(junctions[order[k]]);
    // The vertices take the same permutation, so found[k] still belongs to junction k.
    at[k] = found[order[k]];
  }
  found.swap(at);
  return in_order;
}

template std::vector<junction_record> find_junctions(const square_grid&, const int*, int,
                                                     std::vector<grid_vertex>&);
template std::vector<junction_record> find_junctions(const hexagonal_grid&, const int*, int,
                                                     std::vector<grid_vertex>&);

}  // namespace tjmap
