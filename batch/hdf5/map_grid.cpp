#include "hdf5/map_grid.hpp"

#include <cmath>

#include "hdf5/short_number.hpp"

namespace tjmap::h5 {

grid_rows square_rows(long n, long columns, double xstep, double ystep) {
  grid_rows rows;
  rows.xstep = xstep;
  rows.ystep = ystep;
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
    if (!std::isnan(row_y) && std::fabs(v - row_y) > 0.5 * ystep) rows.start.push_back(i);
    if (std::isnan(row_y) || rows.start.back() == i) row_y = v;
  }
  rows.start.push_back(n);
  return rows;
}

namespace {

/// Calls at(i, offset) for each point with its offset from the grid's origin.
template <typename At>
void each_offset(axis a, const grid_rows& rows, At&& at) {
  for (long r = 0; r < rows.count(); ++r) {
    const double shift = rows.hexagonal && r % 2 == 1 ? 0.5 * rows.xstep : 0.0;
    const long begin = rows.start[std::size_t(r)], end = rows.start[std::size_t(r) + 1];
    for (long i = begin; i < end; ++i) {
      const double offset =
          a == axis::x ? shift + double(i - begin) * rows.xstep : double(r) * rows.ystep;
      if (!at(i, offset)) return;
    }
  }
}

}  // namespace

stray_point place_on_grid(std::vector<double>& v, axis a, const grid_rows& rows, bool single) {
  double origin = 0;
  each_offset(a, rows, [&](long i, double offset) {
    const double s = v[std::size_t(i)];
    if (!std::isfinite(s)) return true;
    origin = (single ? decimal_of_single(float(s)) : s) - offset;
    return false;
  });
  const double half = 0.5 * (a == axis::x ? rows.xstep : rows.ystep);
  stray_point stray;
  each_offset(a, rows, [&](long i, double offset) {
    double& c = v[std::size_t(i)];
    const double g = origin + offset;
    if (stray.point < 0 && std::fabs(c - g) > half) stray = {i, c, g};
    c = g;
    return true;
  });
  return stray;
}

}  // namespace tjmap::h5
