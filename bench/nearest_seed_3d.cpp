/*
 * Finds the nearest of a fixed set of seeds in a box without comparing them all. The constructor
 * sorts the seed indices by bucket into one flat array, and find reads that array in growing
 * shells around the query point, changing no member.
 */
#include "nearest_seed_3d.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tjbench {

// Needs at least one seed, as the volume is divided by their number.
nearest_seed_3d::nearest_seed_3d(const std::vector<space_point>& seeds, const std::int64_t size[3])
    : seeds_(seeds) {
  double volume = 1;
  // A side of 0, as with a single section, counts as 1 so that the product does not vanish.
  for (int a = 0; a < 3; ++a) volume *= double(std::max<std::int64_t>(size[a], 1));
  // A box of 100 x 100 x 100 with 10 seeds gives a cube root of 46.4, so cells of 47 and 100 / 47
  // + 1 = 3 buckets a side.
  cell_ =
      std::max<std::int64_t>(1, std::int64_t(std::ceil(std::cbrt(volume / double(seeds.size())))));
  for (int a = 0; a < 3; ++a) n_[a] = int(size[a] / cell_) + 1;  // coordinates up to size
  const std::size_t nbuckets = std::size_t(n_[0]) * std::size_t(n_[1]) * std::size_t(n_[2]);
  auto bucket_of = [&](const space_point& s) {
    return (std::size_t(s.z / cell_) * std::size_t(n_[1]) + std::size_t(s.y / cell_)) *
               std::size_t(n_[0]) +
           std::size_t(s.x / cell_);
  };
  start_.assign(nbuckets + 1, 0);
  for (const space_point& s : seeds_) ++start_[bucket_of(s) + 1];
  // Turns counts into starts: buckets of 2, 0 and 1 seeds are held as 0, 2, 0, 1 and become 0, 2,
  // 2, 3.
  for (std::size_t b = 0; b < nbuckets; ++b) start_[b + 1] += start_[b];
  members_.resize(seeds_.size());
  std::vector<int> fill(start_.begin(), start_.end() - 1);
  for (int i = 0; i < int(seeds_.size()); ++i)
    members_[std::size_t(fill[bucket_of(seeds_[std::size_t(i)])]++)] = i;
}

int nearest_seed_3d::find(space_point p) const {
  const int b[3] = {int(p.x / cell_), int(p.y / cell_), int(p.z / cell_)};
  std::int64_t best_d2 = std::numeric_limits<std::int64_t>::max();
  int best = -1;
  const int last = std::max({n_[0], n_[1], n_[2]});
  for (int k = 0; k <= last; ++k) {
    // The buckets of shell k: those at Chebyshev distance k from p's own.
    auto scan = [&](int x, int y, int z) {
      const std::size_t bucket =
          (std::size_t(z) * std::size_t(n_[1]) + std::size_t(y)) * std::size_t(n_[0]) +
          std::size_t(x);
      for (int m = start_[bucket]; m < start_[bucket + 1]; ++m) {
        const int i = members_[std::size_t(m)];
        const space_point& s = seeds_[std::size_t(i)];
        const std::int64_t dx = s.x - p.x, dy = s.y - p.y, dz = s.z - p.z;
        const std::int64_t d2 = dx * dx + dy * dy + dz * dz;
        if (d2 < best_d2 || (d2 == best_d2 && i < best)) best_d2 = d2, best = i;
      }
    };
    for (int z = std::max(b[2] - k, 0); z <= std::min(b[2] + k, n_[2] - 1); ++z)
      for (int y = std::max(b[1] - k, 0); y <= std::min(b[1] + k, n_[1] - 1); ++y) {
        // On the shell's z and y faces the whole row of x belongs to it; elsewhere just the two
        // ends do, as the buckets between were scanned in earlier shells.
        if (z == b[2] - k || z == b[2] + k || y == b[1] - k || y == b[1] + k) {
          for (int x = std::max(b[0] - k, 0); x <= std::min(b[0] + k, n_[0] - 1); ++x)
            scan(x, y, z);
        } else {
          if (b[0] - k >= 0) scan(b[0] - k, y, z);
          if (k > 0 && b[0] + k < n_[0]) scan(b[0] + k, y, z);
        }
      }
    // Every seed outside shells 0..k lies farther than k cells from p.
    const std::int64_t reach = std::int64_t(k) * cell_;
    // Equality is enough: an unscanned seed is strictly farther, so none can tie and win by a
    // lower index.
    if (best >= 0 && best_d2 <= reach * reach) break;
  }
  return best;
}

}  // namespace tjbench
