// Storage positions of g(i,j) in a gmatrix, column by column: (i - 1) + 3 * (j - 1).
#pragma once

namespace orientation::detail {

constexpr int g11 = 0, g21 = 1, g31 = 2, g12 = 3, g22 = 4, g32 = 5, g13 = 6, g23 = 7, g33 = 8;

}  // namespace orientation::detail
