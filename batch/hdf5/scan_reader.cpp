#include "hdf5/scan_reader.hpp"

#include <algorithm>
#include <cmath>

#include <orientation/orientation.hpp>

#include "hdf5/header_phases.hpp"
#include "hdf5/layouts.hpp"
#include "hdf5/map_grid.hpp"
#include "hdf5/short_number.hpp"

namespace tjmap::h5 {

namespace {

/// A count of the header's grid: a whole number from 1 on.
long grid_count(const dataset& d) {
  const long v = d.whole_number();
  if (v < 1 || v > (1L << 31)) d.fail(std::to_string(v) + " is no count of grid points");
  return v;
}

/// A step of the header's grid: above 0.
double grid_step(const dataset& d) {
  const double v = d.number();
  if (!(v > 0) || !std::isfinite(v)) d.fail(short_number(v) + " is no step (above 0)");
  return d.holds_single() ? decimal_of_single(float(v)) : v;
}

h5_grid grid_kind(const dataset& d) {
  const std::string t = d.text();
  if (t == "SqrGrid" || t == "isometric") return h5_grid::square;
  if (t == "HexGrid") return h5_grid::hexagonal;
  d.fail("'" + t + "' is no grid type of a map (SqrGrid, HexGrid or isometric)");
}

/// The per-point datasets and how many values each must hold.
class point_data {
 public:
  point_data(const file& f, std::string data, int threads)
      : f_(f), data_(std::move(data)), threads_(threads) {}
  int threads() const { return threads_; }

  void expect(long n, std::string why) {
    n_ = n;
    why_ = std::move(why);
  }
  long count() const { return n_; }

  dataset open(const names& n) const {
    std::vector<std::string> paths;
    for (const std::string& name : n) paths.push_back(data_ + name);
    dataset d = f_.open_first(paths);
    d.expect_points(n_, 1, why_);
    return d;
  }
  dataset open_rows(const std::string& name, int width) const {
    dataset d = f_.open(data_ + name);
    d.expect_points(n_, width, why_);
    return d;
  }
  const std::string& path() const { return data_; }

 private:
  const file& f_;
  std::string data_;
  int threads_ = 1;
  long n_ = 0;
  std::string why_;
};

/// The n x 3 angles of one dataset, a bounded block at a time, into the three arrays.
void read_euler_rows(const dataset& d, long n, int threads, h5_map& m) {
  if (const std::optional<number_run> run = d.run_as(H5T_NATIVE_FLOAT, 3LL * n)) {
    // Straight from the file: each block of values converted, then spread over the arrays.
    std::vector<std::vector<float>> rows(std::size_t(std::max(1, threads)));
    read_run(d.raw_file(), d.path(), *run, 3LL * n, threads,
             [&](long long first, const char* raw, long long count, int w) {
               std::vector<float>& v = rows[std::size_t(w)];
               v.resize(std::size_t(count));
               detail::convert(run->kind, raw, std::size_t(count), v.data());
               for (long long i = 0; i < count; i += 3) {
                 const std::size_t k = std::size_t((first + i) / 3);
                 m.phi1[k] = v[std::size_t(i)];
                 m.Phi[k] = v[std::size_t(i) + 1];
                 m.phi2[k] = v[std::size_t(i) + 2];
               }
             },
             3);  // each block whole rows
    return;
  }
  std::vector<float> block(std::size_t(std::min(n, block_points)) * 3);
  for (long first = 0; first < n; first += block_points) {
    const long count = std::min(block_points, n - first);
    d.read_block(H5T_NATIVE_FLOAT, first, count, 3, block.data());
    for (long i = 0; i < count; ++i) {
      const std::size_t k = std::size_t(first + i);
      m.phi1[k] = block[std::size_t(i) * 3];
      m.Phi[k] = block[std::size_t(i) * 3 + 1];
      m.phi2[k] = block[std::size_t(i) * 3 + 2];
    }
  }
}

void to_radians(h5_map& m) {
  for (std::size_t k = 0; k < m.phi1.size(); ++k) {
    orientation::euler3 e{m.phi1[k], m.Phi[k], m.phi2[k]};
    orientation::dtorad3(e, e);
    m.phi1[k] = e[0];
    m.Phi[k] = e[1];
    m.phi2[k] = e[2];
  }
}

/// Puts the stored coordinates of d (in v) on the grid, warning once where they stray.
void place(std::vector<double>& v, axis a, const grid_rows& rows, const dataset& d,
           std::vector<std::string>& warnings) {
  const stray_point s = place_on_grid(v, a, rows, d.holds_single());
  if (s.point < 0) return;
  const auto r =
      std::upper_bound(rows.start.begin(), rows.start.end(), s.point) - rows.start.begin() - 1;
  warnings.push_back(d.name() + ": point " + std::to_string(s.point + 1) + " (row " +
                     std::to_string(r + 1) + ", column " +
                     std::to_string(s.point - rows.start[std::size_t(r)] + 1) + ") is at " +
                     short_number(s.stored) + ", more than half a step from the grid's " +
                     short_number(s.grid) + ": the map takes the grid's coordinates");
}

/// The header's grid.
void read_grid(const file& f, const std::string& header, const layout_names& names, h5_map& m) {
  auto head = [&](const std::string& name) { return f.open(header + "/" + name); };
  m.columns = grid_count(head(names.columns));
  m.rows = grid_count(head(names.rows));
  m.xstep = grid_step(head(names.xstep));
  m.ystep = grid_step(head(names.ystep));
  if (!names.grid_type.empty()) m.grid = grid_kind(head(names.grid_type));
  if (m.columns > (1L << 40) / m.rows)
    f.fail(header + "/" + names.rows, "the grid is too large to be read");
}

/// How many points the per-point datasets must hold.
void expect_points(point_data& data, const layout_names& names, const h5_map& m, const file& f) {
  if (m.grid == h5_grid::hexagonal) {
    // The rows of a hexagonal grid alternate in length: the points are as many as the
    // first angle holds, and the y coordinates cut them into rows.
    const std::string first = names.euler.empty() ? names.phi1.front() : names.euler;
    const dataset d = f.open(data.path() + first);
    if (d.dims().empty()) d.fail("holds one value where one per point is expected");
    data.expect(long(d.dims()[0]), "as many as " + first + " holds");
  } else {
    data.expect(m.columns * m.rows, "the header's " + std::to_string(m.columns) + " x " +
                                        std::to_string(m.rows) + " grid");
  }
}

void read_angles(const point_data& data, const layout_names& names, h5_map& m) {
  const long n = data.count();
  m.phi1.resize(std::size_t(n));
  m.Phi.resize(std::size_t(n));
  m.phi2.resize(std::size_t(n));
  if (!names.euler.empty()) {
    read_euler_rows(data.open_rows(names.euler, 3), n, data.threads(), m);
  } else {
    data.open(names.phi1).read_points(H5T_NATIVE_FLOAT, n, m.phi1, data.threads());
    data.open(names.Phi).read_points(H5T_NATIVE_FLOAT, n, m.Phi, data.threads());
    data.open(names.phi2).read_points(H5T_NATIVE_FLOAT, n, m.phi2, data.threads());
  }
  if (names.degrees) to_radians(m);
}

/// The coordinates as stored, then the grid's in their place.
void read_coordinates(const point_data& data, const layout_names& names, h5_map& m) {
  const long n = data.count();
  const dataset xd = data.open(names.x), yd = data.open(names.y);
  xd.read_points(H5T_NATIVE_DOUBLE, n, m.x, data.threads());
  yd.read_points(H5T_NATIVE_DOUBLE, n, m.y, data.threads());
  const bool hexagonal = m.grid == h5_grid::hexagonal;
  const grid_rows rows = hexagonal ? hexagonal_rows(m.y, m.xstep, m.ystep)
                                   : square_rows(n, m.columns, m.xstep, m.ystep);
  if (hexagonal && rows.count() != m.rows)
    m.warnings.push_back(yd.name() + ": the points lie in " + std::to_string(rows.count()) +
                         " rows (a row ends where y changes), where " + names.rows + " is " +
                         std::to_string(m.rows));
  place(m.x, axis::x, rows, xd, m.warnings);
  place(m.y, axis::y, rows, yd, m.warnings);
}

void read_extras(const point_data& data, const layout_names& names, h5_map& m) {
  for (const extra_dataset& e : names.extras) {
    h5_column& c = m.extras.emplace_back();
    c.name = e.column;
    data.open(e.datasets).read_points(H5T_NATIVE_FLOAT, data.count(), c.values, data.threads());
  }
}

}  // namespace

h5_map read_scan_header(const file& f, const std::string& scan, h5_layout kind) {
  const layout_names& names = names_of(kind);
  const std::string header = scan + "/EBSD/Header";
  h5_map m;
  m.layout = kind;
  m.scan = scan;
  read_grid(f, header, names, m);
  m.phases_group = header + "/" + names.phases;
  m.phases = read_phases(f, m.phases_group, kind, m.warnings);
  return m;
}

void read_scan_points(const file& f, h5_map& m, int threads) {
  const layout_names& names = names_of(m.layout);
  point_data data(f, m.scan + "/EBSD/Data/", threads);
  expect_points(data, names, m, f);
  read_angles(data, names, m);
  data.open(names.phase).read_points(H5T_NATIVE_INT, data.count(), m.phase, threads);
  read_coordinates(data, names, m);
  read_extras(data, names, m);
}

}  // namespace tjmap::h5
