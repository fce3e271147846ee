#pragma once
// What each triple junction is: the Sigmas of the boundaries between its three grains and
// how many of them are special (J0 to J3).

#include <vector>

#include "grains/boundary_character.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// One junction of reconstruction::junctions. For three grains, the boundaries between
/// grains 1 and 2, 1 and 3, 2 and 3 (ascending); for four, nothing but triple = false.
struct junction_character {
  bool triple = false;
  int sigma[3] = {-1, -1, -1};  ///< as the boundary table's; -1 for no Sigma: two grains that
                                ///< share no side, or of two phases
  int j = 0;                    ///< how many of the three are special
  bool sigma_rule = false;      ///< j = 3: the product of the three Sigmas is a perfect square
};

/// The character of each of r.junctions, in its order; boundaries is of r.boundaries.
std::vector<junction_character> characterize_junctions(
    const reconstruction& r, const std::vector<boundary_character>& boundaries);

}  // namespace tjmap
