/*
 * Gives each unknown angle triple the next grain number, writing the grain table and the index
 * together.
 */
#include "input/grain_numbering.hpp"

namespace tjmap {

grain_numbering::grain_numbering(grain_table& grains, const orientation::euler3& first)
    : grains_(grains) {
  grains_.angles[1] = first;
  grains_.ngrains = 1;
  index_.insert(first, 1);
}

int grain_numbering::number_other(const orientation::euler3& e) {
  int g = index_.find(e);
  if (g == 0) {
    // Returns before previous_ changes, so it still names a recorded grain.
    if (grains_.ngrains == max_grains) return 0;
    g = ++grains_.ngrains;
    grains_.angles[g] = e;
    index_.insert(e, g);
  }
  previous_ = g;
  return g;
}

}  // namespace tjmap
