#include "hdf5/point_blocks.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <orientation/orientation.hpp>

#include "hdf5/layouts.hpp"
#include "hdf5/map_grid.hpp"
#include "hdf5/short_number.hpp"
#include "threads/parallel_for.hpp"

namespace tjmap::h5 {
namespace {

/// A per-point dataset read by blocks, as T, and where its values lie in the file when
/// they may be read straight from it.
template <typename T>
struct column {
  column(dataset data, hid_t mem_type, int row_width, long n)
      : d(std::move(data)),
        mem(mem_type),
        width(row_width),
        run(d.run_as(mem, (long long)n * width)) {}

  void read(long first, long count, std::vector<char>& raw, std::vector<T>& out) const {
    out.resize(std::size_t(count) * std::size_t(width));
    d.read_values(mem, run, first, count, width, raw, out.data());
  }

  dataset d;
  hid_t mem;
  int width;
  std::optional<number_run> run;
};

/// The per-point datasets of a scan, opened and checked to hold a value (or a row) for
/// each of its points, in the order a missing one is told.
struct point_columns {
  std::vector<column<float>> angles;  ///< one n x 3 dataset, or phi1, Phi, phi2
  std::optional<column<int>> phase;
  std::optional<column<double>> x, y;
  std::vector<column<float>> extras;
  long n = 0;

  bool direct() const {
    auto runs = [](const auto& cs) {
      return std::all_of(cs.begin(), cs.end(), [](const auto& c) { return c.run.has_value(); });
    };
    return runs(angles) && runs(extras) && phase->run && x->run && y->run;
  }
};

/// The number of points the datasets must hold, and the words a length that differs is
/// told with.
std::pair<long, std::string> expected_points(const file& f, const std::string& data,
                                             const layout_names& names, const h5_map& m) {
  if (m.grid == h5_grid::hexagonal) {
    // The rows of a hexagonal grid alternate in length: the points are as many as the
    // first angle holds, and the y coordinates cut them into rows.
    const std::string first = names.euler.empty() ? names.phi1.front() : names.euler;
    const dataset d = f.open(data + first);
    if (d.dims().empty()) d.fail("holds one value where one per point is expected");
    return {long(d.dims()[0]), "as many as " + first + " holds"};
  }
  return {m.columns * m.rows,
          "the header's " + std::to_string(m.columns) + " x " + std::to_string(m.rows) + " grid"};
}

point_columns open_columns(const file& f, const std::string& data, const layout_names& names,
                           const h5_map& m) {
  point_columns c;
  const auto [n, why] = expected_points(f, data, names, m);
  c.n = n;
  auto open = [&, why = why](const std::vector<std::string>& list, int width) {
    std::vector<std::string> paths;
    for (const std::string& name : list) paths.push_back(data + name);
    dataset d = f.open_first(paths);
    d.expect_points(c.n, width, why);
    return d;
  };
  if (!names.euler.empty()) {
    c.angles.emplace_back(open({names.euler}, 3), H5T_NATIVE_FLOAT, 3, n);
  } else {
    for (const std::vector<std::string>* a : {&names.phi1, &names.Phi, &names.phi2})
      c.angles.emplace_back(open(*a, 1), H5T_NATIVE_FLOAT, 1, n);
  }
  c.phase.emplace(open(names.phase, 1), H5T_NATIVE_INT, 1, n);
  c.x.emplace(open(names.x, 1), H5T_NATIVE_DOUBLE, 1, n);
  c.y.emplace(open(names.y, 1), H5T_NATIVE_DOUBLE, 1, n);
  for (const extra_dataset& e : names.extras)
    c.extras.emplace_back(open(e.datasets, 1), H5T_NATIVE_FLOAT, 1, n);
  return c;
}

/// The rows the points lie in: the header's, or on a hexagonal grid those the stored y
/// coordinates cut (with a warning where they are not the header's number).
grid_rows rows_of(const point_columns& c, const layout_names& names, h5_map& m) {
  if (m.grid != h5_grid::hexagonal) return square_rows(c.n, m.columns, m.xstep, m.ystep);
  std::vector<double> y(std::size_t(c.n)), block;
  std::vector<char> raw;
  for (long first = 0; first < c.n; first += h5_block_points) {
    const long count = std::min(h5_block_points, c.n - first);
    c.y->read(first, count, raw, block);
    std::copy(block.begin(), block.end(), y.begin() + first);
  }
  grid_rows rows = hexagonal_rows(y, m.xstep, m.ystep);
  if (rows.count() != m.rows)
    m.warnings.push_back(c.y->d.name() + ": the points lie in " + std::to_string(rows.count()) +
                         " rows (a row ends where y changes), where " + names.rows + " is " +
                         std::to_string(m.rows));
  return rows;
}

/// The grid's origin along axis a: its first finite stored coordinate, less the point's
/// offset (a value stored in single precision taken as the decimal it stands for).
double origin_of(const column<double>& c, const grid_rows& rows, axis a, long n) {
  std::vector<char> raw;
  std::vector<double> stored;
  for (long first = 0; first < n; first += h5_block_points) {
    const long count = std::min(h5_block_points, n - first);
    c.read(first, count, raw, stored);
    for (long i = 0; i < count; ++i) {
      const double s = stored[std::size_t(i)];
      if (!std::isfinite(s)) continue;
      double offset = 0;
      grid_offsets(rows, a, first + i, 1, &offset);
      return (c.d.holds_single() ? decimal_of_single(float(s)) : s) - offset;
    }
  }
  return 0;
}

/// The coordinates of one axis on the grid, and where they stray from it.
struct axis_grid {
  const column<double>* stored;
  axis a;
  double origin, half_step;
  std::vector<stray_point> strays;  ///< per block: its first stray point
};

/// One worker's buffers.
struct block_buffers {
  std::vector<char> raw;
  std::vector<float> rows, phi1, Phi, phi2;
  std::vector<int> phase;
  std::vector<double> stored, x, y;
  std::array<std::vector<float>, 4> extras;
};

/// Puts the block's points on the grid along one axis (into grid), telling its first
/// stray point.
void place_block(axis_grid& g, const grid_rows& rows, const h5_block& b, block_buffers& buf,
                 std::vector<double>& grid) {
  g.stored->read(b.first, b.count, buf.raw, buf.stored);
  grid.resize(std::size_t(b.count));
  grid_offsets(rows, g.a, b.first, b.count, grid.data());
  stray_point& stray = g.strays[std::size_t(b.index)];
  for (long i = 0; i < b.count; ++i) {
    double& c = grid[std::size_t(i)];
    c += g.origin;
    const double s = buf.stored[std::size_t(i)];
    if (stray.point < 0 && std::fabs(s - c) > g.half_step) stray = {b.first + i, s, c};
  }
}

/// The warning of the first point of the axis that strays from the grid, if any.
void warn_of_strays(const axis_grid& g, const grid_rows& rows, std::vector<std::string>& warnings) {
  for (const stray_point& s : g.strays) {
    if (s.point < 0) continue;
    const long r = rows.row_of(s.point);
    warnings.push_back(g.stored->d.name() + ": point " + std::to_string(s.point + 1) + " (row " +
                       std::to_string(r + 1) + ", column " +
                       std::to_string(s.point - rows.start[std::size_t(r)] + 1) + ") is at " +
                       short_number(s.stored) + ", more than half a step from the grid's " +
                       short_number(s.grid) + ": the map takes the grid's coordinates");
    return;
  }
}

void read_angles(const point_columns& c, bool degrees, h5_block& b, block_buffers& buf) {
  if (c.angles.size() == 1) {
    c.angles[0].read(b.first, b.count, buf.raw, buf.rows);
    for (std::vector<float>* a : {&buf.phi1, &buf.Phi, &buf.phi2}) a->resize(std::size_t(b.count));
    for (std::size_t i = 0; i < std::size_t(b.count); ++i) {
      buf.phi1[i] = buf.rows[3 * i];
      buf.Phi[i] = buf.rows[3 * i + 1];
      buf.phi2[i] = buf.rows[3 * i + 2];
    }
  } else {
    c.angles[0].read(b.first, b.count, buf.raw, buf.phi1);
    c.angles[1].read(b.first, b.count, buf.raw, buf.Phi);
    c.angles[2].read(b.first, b.count, buf.raw, buf.phi2);
  }
  if (degrees)
    for (std::size_t i = 0; i < std::size_t(b.count); ++i) {
      orientation::euler3 e{buf.phi1[i], buf.Phi[i], buf.phi2[i]};
      orientation::dtorad3(e, e);
      buf.phi1[i] = e[0];
      buf.Phi[i] = e[1];
      buf.phi2[i] = e[2];
    }
  b.phi1 = buf.phi1.data();
  b.Phi = buf.Phi.data();
  b.phi2 = buf.phi2.data();
}

}  // namespace

void read_scan_blocks(const file& f, h5_map& m, int threads,
                      const std::function<void(long n)>& sized,
                      const std::function<void(const h5_block&, int worker)>& take) {
  const layout_names& names = names_of(m.layout);
  const point_columns c = open_columns(f, m.scan + "/EBSD/Data/", names, m);
  const long n = c.n;
  const grid_rows rows = rows_of(c, names, m);
  axis_grid gx{&*c.x, axis::x, origin_of(*c.x, rows, axis::x, n), 0.5 * m.xstep, {}};
  axis_grid gy{&*c.y, axis::y, origin_of(*c.y, rows, axis::y, n), 0.5 * m.ystep, {}};
  const long nblocks = (n + h5_block_points - 1) / h5_block_points;
  gx.strays.resize(std::size_t(nblocks));
  gy.strays.resize(std::size_t(nblocks));
  sized(n);

  // The library reads in order on one thread; a file read straight from is read on many.
  const int workers = c.direct() ? std::max(1, threads) : 1;
  std::vector<block_buffers> buffers(static_cast<std::size_t>(workers));
  parallel_for(nblocks, workers, [&](long k, int w) {
    block_buffers& buf = buffers[std::size_t(w)];
    h5_block b;
    b.index = k;
    b.first = k * h5_block_points;
    b.count = std::min(h5_block_points, n - b.first);
    read_angles(c, names.degrees, b, buf);
    c.phase->read(b.first, b.count, buf.raw, buf.phase);
    b.phase = buf.phase.data();
    place_block(gx, rows, b, buf, buf.x);
    place_block(gy, rows, b, buf, buf.y);
    b.x = buf.x.data();
    b.y = buf.y.data();
    for (std::size_t e = 0; e < c.extras.size(); ++e) {
      c.extras[e].read(b.first, b.count, buf.raw, buf.extras[e]);
      b.extras[e] = buf.extras[e].data();
    }
    take(b, w);
  });
  warn_of_strays(gx, rows, m.warnings);
  warn_of_strays(gy, rows, m.warnings);
}

}  // namespace tjmap::h5
