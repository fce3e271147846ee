/*
 * Finds the boundaries between the grains of each three-grain junction and combines their Sigmas
 * and special flags. A boundary's index in r.boundaries also picks its character, so the two
 * vectors must run in step.
 */
#include "grains/junction_character.hpp"

#include <algorithm>
#include <tuple>

namespace tjmap {
namespace {

/// The place of the boundary between grains g1 < g2 in boundaries, -1 for none.
long boundary_of(const std::vector<boundary_record>& boundaries, int g1, int g2) {
  // The binary search needs boundaries sorted by grain1, then grain2.
  const auto at = std::lower_bound(boundaries.begin(), boundaries.end(), std::tie(g1, g2),
                                   [](const boundary_record& b, const std::tuple<int&, int&>& key) {
                                     return std::tie(b.grain1, b.grain2) < key;
                                   });
  // lower_bound stops at the first pair not below the key, which may be another boundary or the
  // end.
  if (at == boundaries.end() || at->grain1 != g1 || at->grain2 != g2) return -1;
  return long(at - boundaries.begin());
}

bool perfect_square(int n) {
  int root = 0;
  while ((root + 1) * (root + 1) <= n) ++root;
  return root * root == n;
}

}  // namespace

std::vector<junction_character> characterize_junctions(
    const reconstruction& r, const std::vector<boundary_character>& boundaries) {
  std::vector<junction_character> out(r.junctions.size());
  for (std::size_t k = 0; k < r.junctions.size(); ++k) {
    const std::vector<int>& g = r.junctions[k].grains;
    junction_character& jc = out[k];
    if (g.size() != 3) continue;
    jc.triple = true;
    const int pairs[3][2] = {{g[0], g[1]}, {g[0], g[2]}, {g[1], g[2]}};
    int product = 1;
    for (int p = 0; p < 3; ++p) {
      const long b = boundary_of(r.boundaries, pairs[p][0], pairs[p][1]);
      // A pair with no measured boundary keeps Sigma -1 and adds nothing to j or the product.
      if (b < 0 || !boundaries[std::size_t(b)].measured) continue;
      const boundary_character& bc = boundaries[std::size_t(b)];
      jc.sigma[p] = bc.sigma;
      jc.j += bc.special;
      product *= bc.sigma;
    }
    // Sigmas 3, 3 and 9, all special, give 81 = 9 * 9 and pass; 3, 3 and 3 give 27 and fail.
    jc.sigma_rule = jc.j == 3 && perfect_square(product);
  }
  return out;
}

}  // namespace tjmap
