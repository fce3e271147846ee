#include "reconstruct/grain_boundaries.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "reconstruct/hexagonal_grid.hpp"
#include "reconstruct/square_grid.hpp"
#include "threads/parallel_parts.hpp"

namespace tjmap {

namespace {

// The rows are summed in blocks of a fixed size, whatever the threads: each pair's sum is
// its sides' lengths in the order of the walk within a block, then the blocks' sums in
// order.
constexpr long rows_per_block = 32;

using side_list = std::vector<boundary_record>;

auto pair_key(const boundary_record& s) { return std::tie(s.grain1, s.grain2); }
bool pair_before(const boundary_record& a, const boundary_record& b) {
  return pair_key(a) < pair_key(b);
}

/// The sums of a block's sides by pair, each pair's in the order its sides come: a table
/// open to the pairs of the block, which are few beside its sides.
class pair_sums {
 public:
  void clear() {
    std::fill(slot_.begin(), slot_.end(), -1);
    sums_.clear();
  }
  void add(int g1, int g2, double length) {
    if (2 * (sums_.size() + 1) > slot_.size()) grow();
    std::size_t s = place(g1, g2);
    for (; slot_[s] >= 0; s = (s + 1) & (slot_.size() - 1)) {
      boundary_record& sum = sums_[std::size_t(slot_[s])];
      if (sum.grain1 == g1 && sum.grain2 == g2) {
        sum.length += length;
        return;
      }
    }
    slot_[s] = int(sums_.size());
    sums_.push_back({g1, g2, length});
  }
  /// The sums, sorted by pair, into out.
  void sorted(side_list& out) {
    std::sort(sums_.begin(), sums_.end(), pair_before);
    out.assign(sums_.begin(), sums_.end());
  }

 private:
  std::size_t place(int g1, int g2) const {
    const std::uint64_t key = (std::uint64_t(std::uint32_t(g1)) << 32) | std::uint32_t(g2);
    return std::size_t((key * 0x9e3779b97f4a7c15ULL) >> 20) & (slot_.size() - 1);
  }
  void grow() {
    slot_.assign(std::max<std::size_t>(1024, 2 * slot_.size()), -1);
    for (std::size_t k = 0; k < sums_.size(); ++k) {
      std::size_t s = place(sums_[k].grain1, sums_[k].grain2);
      while (slot_[s] >= 0) s = (s + 1) & (slot_.size() - 1);
      slot_[s] = int(k);
    }
  }

  std::vector<int> slot_;  // index into sums_, -1 for none
  side_list sums_;
};

/// Calls f(k) for each k < n where a[k] != b[k], k ascending. Neighbouring cells mostly
/// share their grain: stretches that agree are passed over sixteen at a time.
template <class F>
void for_each_difference(const int* a, const int* b, long n, F&& f) {
  constexpr long stretch = 16;
  long k = 0;
  for (; k + stretch <= n; k += stretch) {
    int any = 0;
    for (long j = 0; j < stretch; ++j) any |= a[k + j] ^ b[k + j];
    if (any == 0) continue;
    for (long j = k; j < k + stretch; ++j)
      if (a[j] != b[j]) f(j);
  }
  for (; k < n; ++k)
    if (a[k] != b[k]) f(k);
}

template <plane_grid Grid>
class side_measure {
 public:
  side_measure(const Grid& grid, const int* grain_of) : vertices_(grid, grain_of) {}

  /// The length of the side between the face neighbours a and b, whose ends are among
  /// the vertices between rows v and v + 1 at positions m0 to m1.
  double length(long a, long b, long v, long m0, long m1) const {
    ends e;
    for (long m = m0; m <= m1 && e.inside < 2; ++m) take_end({v, m}, a, b, e);
    return finish(a, b, e);
  }

  /// The same for a side whose ends are at position m between rows v0 and v0 + 1 and
  /// between v0 + 1 and v0 + 2.
  double length_across(long a, long b, long v0, long m) const {
    ends e;
    take_end({v0, m}, a, b, e);
    take_end({v0 + 1, m}, a, b, e);
    return finish(a, b, e);
  }

 private:
  struct ends {
    double x[2], y[2];
    int inside = 0;
  };

  /// Takes the vertex as an end when a and b are around it, and all its cells are there.
  void take_end(grid_vertex at, long a, long b, ends& e) const {
    vertex_cells c;
    vertices_.grid().cells_around(at, c);
    bool has_a = false, has_b = false, all = true;
    for (int k = 0; k < c.ncells; ++k) {
      has_a = has_a || c.cell[k] == a;
      has_b = has_b || c.cell[k] == b;
      all = all && c.cell[k] >= 0;
    }
    if (!(has_a && has_b && all)) return;
    vertices_.position(c, e.x[e.inside], e.y[e.inside]);
    ++e.inside;
  }

  double finish(long a, long b, const ends& e) const {
    const Grid& grid = vertices_.grid();
    if (e.inside == 2)
      return std::sqrt((e.x[1] - e.x[0]) * (e.x[1] - e.x[0]) + (e.y[1] - e.y[0]) * (e.y[1] - e.y[0]));
    if (e.inside == 1) {
      const double mx = (grid.x(a) + grid.x(b)) / 2, my = (grid.y(a) + grid.y(b)) / 2;
      return 2 * std::sqrt((e.x[0] - mx) * (e.x[0] - mx) + (e.y[0] - my) * (e.y[0] - my));
    }
    const double dx = grid.x(b) - grid.x(a), dy = grid.y(b) - grid.y(a);
    return std::sqrt(dx * dx + dy * dy);
  }

  grid_vertices<Grid> vertices_;
};

}  // namespace

template <plane_grid Grid>
std::vector<boundary_record> find_boundaries(const Grid& grid, const int* grain_of, int threads) {
  const side_measure<Grid> measure(grid, grain_of);
  const long nrows = grid.nrows();
  const long nblocks = (nrows + rows_per_block - 1) / rows_per_block;
  std::vector<side_list> block_sums(std::size_t(std::max(nblocks, 0L)));
  std::vector<pair_sums> sums(std::size_t(std::max(threads, 1)));
  run_chunks(threads, nblocks, 1, [&](int worker, long b0, long b1) {
    pair_sums& mine = sums[std::size_t(worker)];
    for (long b = b0; b < b1; ++b) {
      mine.clear();
      auto add = [&](long a, long c, double length) {
        const int ga = grain_of[a], gc = grain_of[c];
        mine.add(std::min(ga, gc), std::max(ga, gc), length);
      };
      auto in_grains = [&](long a, long c) { return grain_of[a] != 0 && grain_of[c] != 0; };
      for (long r = b * rows_per_block; r < std::min(nrows, (b + 1) * rows_per_block); ++r) {
        // In the order of the joining: the row's own pairs, then its links back.
        const long begin = grid.row_begin(r);
        for_each_difference(grain_of + begin, grain_of + begin + 1,
                            std::max(0L, grid.row_end(r) - begin - 1), [&](long k) {
                              const long i = begin + k;
                              if (!in_grains(i, i + 1)) return;
                              const long m = grid.position(r, i) + 1;
                              add(i, i + 1, measure.length_across(i, i + 1, r - 1, m));
                            });
        grid.for_each_link_back(r, [&](row_link link) {
          const linked_pairs p = pairs_of_link(grid, r, link);
          for_each_difference(grain_of + p.first, grain_of + p.second, p.count, [&](long k) {
            const long i = p.first + k, j = p.second + k;
            if (!in_grains(i, j)) return;
            const long pi = grid.position(link.row, i), pj = grid.position(r, j);
            add(i, j, measure.length(i, j, link.row, std::min(pi, pj) - 1, std::max(pi, pj) + 1));
          });
        });
      }
      mine.sorted(block_sums[std::size_t(b)]);
    }
  });
  // The blocks' sums of each pair added in block order.
  side_list all, boundaries;
  std::size_t n = 0;
  for (const side_list& s : block_sums) n += s.size();
  all.reserve(n);
  for (side_list& s : block_sums) {
    all.insert(all.end(), s.begin(), s.end());
    side_list().swap(s);
  }
  std::stable_sort(all.begin(), all.end(), pair_before);
  for (const boundary_record& s : all) {
    if (boundaries.empty() || pair_key(boundaries.back()) != pair_key(s))
      boundaries.push_back(s);
    else
      boundaries.back().length += s.length;
  }
  return boundaries;
}

template std::vector<boundary_record> find_boundaries(const square_grid&, const int*, int);
template std::vector<boundary_record> find_boundaries(const hexagonal_grid&, const int*, int);

}  // namespace tjmap
