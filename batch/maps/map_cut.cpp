/*
 * Words the single warning for a map cut short from the counts its map_cut holds.
 */
#include "maps/map_cut.hpp"

namespace tjmap {

std::string cut_short_warning(const map_cut& c) {
  std::string s = c.grid.empty() ? "the file ends in the middle of a row"
                                 : "the file ends before its grid does (" + c.grid + ")";
  s += ": its " + std::to_string(c.rows) + " complete rows are read, " +
       std::to_string(c.points) + " points";
  const std::string points = "the " + std::to_string(c.left_out) + " points after them";
  // When only the stated grid exceeds the file, no branch applies and the sentence ends at the
  // points read.
  if (c.left_out > 0 && c.line_cut)
    s += "; " + points + " and a last line cut off are left out";
  else if (c.left_out > 0)
    s += "; " + points + " are left out";
  else if (c.line_cut)
    s += "; a last line cut off after them is left out";
  return s;
}

}  // namespace tjmap
