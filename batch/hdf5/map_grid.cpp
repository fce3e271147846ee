/*
 * Cuts a run of points into rows and computes each point's offset from the grid's origin. Both row
 * builders close `start` with the point count, the end mark that grid_offsets needs to stop in the
 * last row.
 */
#include "hdf5/map_grid.hpp"

#include <algorithm>
#include <cmath>

namespace tjmap::h5 {

long grid_rows::row_of(long i) const {
  // With starts 0, 4, 8, the first start above point 4 is at index 2, so the point is in row 1.
  return long(std::upper_bound(start.begin(), start.end(), i) - start.begin()) - 1;
}

grid_rows square_rows(long n, long columns, double xstep, double ystep) {
  grid_rows rows;
  rows.xstep = xstep;
  rows.ystep = ystep;
  // columns must be at least 1, or s would not advance.
  for (long s = 0; s < n; s += columns) rows.start.push_back(s);
  rows.start.push_back(n);
  return rows;
}

grid_rows hexagonal_rows(const std::vector<double>& y, double xstep, double ystep) {
  grid_rows rows;
  rows.hexagonal = true;
  rows.xstep = xstep;
  rows.ystep = ystep;
  const long n = long(y.size());
  if (n > 0) rows.start.push_back(0);
  double row_y = NAN;
  for (long i = 0; i < n; ++i) {
    const double v = y[std::size_t(i)];
    if (std::isnan(v)) continue;
    // With ystep 1 and a row begun at y 2, 2.4 stays in the row and 2.6 opens the next.
    if (!std::isnan(row_y) && std::fabs(v - row_y) > 0.5 * ystep) rows.start.push_back(i);
    if (std::isnan(row_y) || rows.start.back() == i) row_y = v;
  }
  rows.start.push_back(n);
  return rows;
}

void grid_offsets(const grid_rows& rows, axis a, long first, long count, double* out) {
  long r = rows.row_of(first);
  for (long i = first; i < first + count; ++i) {
    while (i >= rows.start[std::size_t(r) + 1]) ++r;
    const long begin = rows.start[std::size_t(r)];
    const double shift = rows.hexagonal && r % 2 == 1 ? 0.5 * rows.xstep : 0.0;
    out[i - first] = a == axis::x ? shift + double(i - begin) * rows.xstep : double(r) * rows.ystep;
  }
}

}  // namespace tjmap::h5
