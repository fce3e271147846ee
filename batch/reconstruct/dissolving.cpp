#include "reconstruct/dissolving.hpp"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "reconstruct/hexagonal_grid.hpp"
#include "threads/parallel_parts.hpp"
#include "reconstruct/square_grid.hpp"
#include "reconstruct/voxel_grid.hpp"

namespace tjmap {

namespace {

constexpr std::uint8_t visited = 1, taken = 2;  // the marks of a point

/// The roots of the grains of fewer than min_points points, ordered by size, then index
/// (which is the first point), in buckets of one size each, ascending.
struct small_grains {
  std::vector<int> order;
  struct bucket {
    long size, begin, end;  // order[begin, end) are the grains of that size
  };
  std::vector<bucket> buckets;
};

small_grains find_small_grains(long npoints, const grain_forest& forest, long min_points,
                               int threads) {
  // Sorted by size, then index: counted per part of the points for sizes below a bound,
  // and each part's roots written straight to their places; the few grains of larger
  // sizes (each of at least that many points) are sorted by comparison after them.
  constexpr long counted_sizes = 1 << 16;
  const long nsizes = std::min(min_points, counted_sizes);
  const int nparts = int(std::max(1L, std::min<long>(std::max(threads, 1), npoints)));
  std::vector<std::vector<long>> place(nparts, std::vector<long>(nsizes, 0));
  std::vector<std::vector<int>> large(nparts);
  auto is_small = [&](long i) { return forest.parent[i] == i && forest.size[i] < min_points; };
  run_parts(threads, npoints, [&](int k, long begin, long end) {
    for (long i = begin; i < end; ++i) {
      if (!is_small(i)) continue;
      if (forest.size[i] < nsizes)
        ++place[k][forest.size[i]];
      else
        large[k].push_back(int(i));
    }
  });
  small_grains small;
  long count = 0;
  for (long z = 1; z < nsizes; ++z) {
    const long first = count;
    for (int k = 0; k < nparts; ++k) {
      const long n = place[k][z];
      place[k][z] = count;
      count += n;
    }
    if (count > first) small.buckets.push_back({z, first, count});
  }
  const long counted = count;
  for (const auto& l : large) count += long(l.size());
  small.order.resize(count);
  run_parts(threads, npoints, [&](int k, long begin, long end) {
    for (long i = begin; i < end; ++i)
      if (is_small(i) && forest.size[i] < nsizes) small.order[place[k][forest.size[i]]++] = int(i);
  });
  long at = counted;
  for (const auto& l : large) {
    std::copy(l.begin(), l.end(), small.order.begin() + at);
    at += long(l.size());
  }
  auto size_of = [&forest](int r) { return long(forest.size[r]); };
  std::stable_sort(small.order.begin() + counted, small.order.end(),
                   [&](int a, int b) { return size_of(a) < size_of(b); });
  for (long k = counted; k < count;) {
    long e = k;
    while (e < count && size_of(small.order[e]) == size_of(small.order[k])) ++e;
    small.buckets.push_back({size_of(small.order[k]), k, e});
    k = e;
  }
  return small;
}

/// One merge after another, in the order the sizes and first points give.
template <cell_grid Grid>
class dissolver {
 public:
  dissolver(const Grid& grid, const map_points& points, grain_forest& forest, long min_points)
      : points_(points), grid_(grid), forest_(forest), min_points_(min_points) {}

  long run(const small_grains& small, std::uint8_t* marks) {
    marks_ = marks;
    // Grains that reach a size below min_points by a merge wait in grown[size]: a merge
    // only makes sizes larger than the one being dissolved, so the grains of a size are
    // all known when its turn comes.
    std::map<long, std::vector<int>> grown;
    std::vector<int> later;
    for (std::size_t next = 0; next < small.buckets.size() || !grown.empty();) {
      long s = next < small.buckets.size() ? small.buckets[next].size : grown.begin()->first;
      if (!grown.empty()) s = std::min(s, grown.begin()->first);
      const int *a = nullptr, *a_end = nullptr;
      if (next < small.buckets.size() && small.buckets[next].size == s) {
        a = small.order.data() + small.buckets[next].begin;
        a_end = small.order.data() + small.buckets[next].end;
        ++next;
      }
      later.clear();
      if (!grown.empty() && grown.begin()->first == s) {
        later.swap(grown.begin()->second);
        grown.erase(grown.begin());
        std::sort(later.begin(), later.end());
      }
      auto b = later.begin();
      while (a != a_end || b != later.end()) {
        const int g = (b == later.end() || (a != a_end && *a < *b)) ? *a++ : *b++;
        if (forest_.parent[g] != g || forest_.size[g] != s) continue;  // merged or grown
        const int merged = dissolve(g);
        if (merged >= 0 && forest_.size[merged] < min_points_)
          grown[forest_.size[merged]].push_back(merged);
      }
    }
    return ndissolved_;
  }

 private:
  /// Merges grain g into its neighbour of most pairs; returns the merged grain's root, or
  /// -1 when g has no neighbouring grain (and stays).
  int dissolve(int g) {
    // The points of g, found from its first point through its neighbours (a grain and
    // those it took in are connected); the grain of every neighbour outside it, once per
    // neighbour pair.
    members_.clear();
    around_.clear();
    members_.emplace_back(g, grid_.row_of(g));
    marks_[g] |= visited;
    for (std::size_t k = 0; k < members_.size(); ++k) {
      const auto [i, r] = members_[k];
      grid_.for_each_neighbour(r, i, [&](long j, long rj) {
        if (!points_.indexed[j]) return;
        const int h = forest_.root(int(j));
        if (h != g) {
          around_.push_back(h);
        } else if (!(marks_[j] & visited)) {
          marks_[j] |= visited;
          members_.emplace_back(int(j), rj);
        }
      });
    }
    for (auto [i, r] : members_) marks_[i] &= std::uint8_t(~visited);
    if (around_.empty()) return -1;

    std::sort(around_.begin(), around_.end());
    int target = -1;
    long best_pairs = 0;
    for (std::size_t k = 0; k < around_.size();) {
      std::size_t e = k;
      while (e < around_.size() && around_[e] == around_[k]) ++e;
      const int h = around_[k];
      const long pairs = long(e - k);
      // Ascending roots: on a tie of pairs and size the first one found stays.
      if (pairs > best_pairs || (pairs == best_pairs && forest_.size[h] > forest_.size[target])) {
        target = h;
        best_pairs = pairs;
      }
      k = e;
    }
    for (auto [i, r] : members_) marks_[i] |= taken;
    ++ndissolved_;
    return forest_.link(g, target);
  }

  const map_points& points_;
  const Grid grid_;  // a copy: a few pointers, read in the loop over neighbours
  grain_forest& forest_;
  long min_points_;
  std::uint8_t* marks_ = nullptr;
  long ndissolved_ = 0;
  std::vector<std::pair<int, long>> members_;  // points of the grain, with their rows
  std::vector<int> around_;                    // grains of the neighbour pairs outside it
};

}  // namespace

template <cell_grid Grid>
dissolved_grains dissolve_small_grains(const Grid& grid, const map_points& points,
                                       grain_forest& forest, long min_points, int threads) {
  dissolved_grains result;
  const long n = points.npoints();
  min_points = std::min(min_points, n + 1);
  if (min_points <= 1) return result;
  const small_grains small = find_small_grains(n, forest, min_points, threads);
  if (small.order.empty()) return result;
  result.taken_in.reset(new std::uint8_t[n]);
  std::uint8_t* marks = result.taken_in.get();
  run_parts(threads, n, [marks](int, long begin, long end) {
    std::fill(marks + begin, marks + end, std::uint8_t(0));
  });
  result.ndissolved = dissolver(grid, points, forest, min_points).run(small, marks);
  if (result.ndissolved == 0) {
    result.taken_in.reset();
    return result;
  }
  // The marks become 0 or 1: taken in or not.
  run_parts(threads, n, [marks](int, long begin, long end) {
    for (long i = begin; i < end; ++i) marks[i] >>= 1;
  });
  return result;
}

template dissolved_grains dissolve_small_grains(const square_grid&, const map_points&,
                                                grain_forest&, long, int);
template dissolved_grains dissolve_small_grains(const hexagonal_grid&, const map_points&,
                                                grain_forest&, long, int);
template dissolved_grains dissolve_small_grains(const voxel_grid&, const map_points&,
                                                grain_forest&, long, int);

}  // namespace tjmap
