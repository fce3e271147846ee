#pragma once
// The rows of a hexagonal grid as tjmap reads them: it takes one point more from each odd
// row than from each even row and drops that last point of the odd row undrawn. A grid
// whose rows are all equally long (as some instruments write them) would lose a point a
// row and drift against tjmap's rows, so its grain map ends each odd row with one point
// more: a point of no grain (0 0 0), one step beyond the row's last point, which tjmap
// reads and drops. Every point of the map is then drawn in its place.

#include <string>
#include <string_view>
#include <vector>

#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// True when the points lie on a hexagonal grid of two rows or more, all of one length:
/// the grain map pads its odd rows.
bool pads_odd_rows(const map_points& points);

/// The rows of the points, walked in order: after(i) tells whether point i ends an odd row
/// (the 1st, 3rd, ... row), after which the padding point goes. Points are asked in
/// rising order from `first` on.
class odd_row_ends {
 public:
  odd_row_ends(const map_points& points, long first);
  bool after(long i) {
    while (row_ + 1 < nrows_ && i >= start_[row_ + 1]) ++row_;
    return row_ % 2 == 0 && i + 1 == start_[row_ + 1];
  }

 private:
  const long* start_;
  long nrows_;
  long row_ = 0;
};

/// The padding points of a grain map that rewrites the map's own text: each a copy of the
/// line of the odd row's last point with the angles of no grain and its x one step on.
struct odd_row_pads {
  std::vector<long> after;  ///< the points they follow, ascending
  std::vector<double> x;    ///< their x
  int ncols_odd = 0;        ///< the odd rows' length with them
};

/// The padding points of the points (none unless pads_odd_rows), xstep apart from the
/// points they follow.
odd_row_pads odd_row_pads_of(const map_points& points, float xstep);

/// Writes at o the padding line made from a rewritten line's text after its angles,
/// [tail, tail_end) (from the blanks before x to the line end, if any): a line feed first
/// when the line had none (the file's last line), then angles (the text of no grain), the
/// tail with x replaced by the text of x in as many decimals as the line's own, keeping
/// the columns where the widths allow. Returns the position after it; it takes at most
/// 32 bytes more than angles and the tail.
char* put_pad_line(char* o, std::string_view angles, const char* tail, const char* tail_end,
                   double x);

/// The header text with the value of its first readable "# NCOLS_ODD:" line replaced by
/// ncols_odd (as it is if it states none).
std::string header_with_ncols_odd(std::string_view header, int ncols_odd);

}  // namespace tjmap
