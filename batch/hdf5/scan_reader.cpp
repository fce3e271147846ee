#include "hdf5/scan_reader.hpp"

#include <algorithm>
#include <cmath>

#include <orientation/orientation.hpp>

#include "hdf5/header_phases.hpp"
#include "hdf5/layouts.hpp"
#include "hdf5/map_grid.hpp"
#include "hdf5/short_number.hpp"
#include "text/file_text.hpp"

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
  return v;
}

h5_grid grid_kind(const dataset& d) {
  const std::string t = d.text();
  if (t == "SqrGrid" || t == "isometric") return h5_grid::square;
  if (t == "HexGrid") return h5_grid::hexagonal;
  d.fail("'" + escaped_text(t) + "' is no grid type of a map (SqrGrid, HexGrid or isometric)");
}

/// The per-point datasets and how many values each must hold.
class point_data {
 public:
  point_data(const file& f, std::string data) : f_(f), data_(std::move(data)) {}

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
  bool has_any(const names& n) const {
    return std::any_of(n.begin(), n.end(), [&](const std::string& name) {
      return f_.kind(data_ + name) != object_kind::none;
    });
  }
  const std::string& path() const { return data_; }

 private:
  const file& f_;
  std::string data_;
  long n_ = 0;
  std::string why_;
};

/// The n x 3 angles of one dataset, a bounded block at a time, into the three arrays.
void read_euler_rows(const dataset& d, long n, h5_map& m) {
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
  const stray_point s = place_on_grid(v, a, rows);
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
    read_euler_rows(data.open_rows(names.euler, 3), n, m);
  } else {
    data.open(names.phi1).read_points(H5T_NATIVE_FLOAT, n, m.phi1);
    data.open(names.Phi).read_points(H5T_NATIVE_FLOAT, n, m.Phi);
    data.open(names.phi2).read_points(H5T_NATIVE_FLOAT, n, m.phi2);
  }
  if (names.degrees) to_radians(m);
}

/// The coordinates as stored, then the grid's in their place.
void read_coordinates(const point_data& data, const layout_names& names, h5_map& m) {
  const long n = data.count();
  const dataset xd = data.open(names.x), yd = data.open(names.y);
  xd.read_points(H5T_NATIVE_DOUBLE, n, m.x);
  yd.read_points(H5T_NATIVE_DOUBLE, n, m.y);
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
    if (!data.has_any(e.datasets)) {
      m.warnings.push_back(data.path() + e.datasets.front() + ": missing: the map has no " +
                           e.column + " values");
      continue;
    }
    h5_column& c = m.extras.emplace_back();
    c.name = e.column;
    data.open(e.datasets).read_points(H5T_NATIVE_FLOAT, data.count(), c.values);
  }
}

}  // namespace

h5_map read_scan(const file& f, const std::string& scan, h5_layout kind) {
  const layout_names& names = names_of(kind);
  const std::string header = scan + "/EBSD/Header";
  h5_map m;
  m.layout = kind;
  m.scan = scan;
  read_grid(f, header, names, m);
  point_data data(f, scan + "/EBSD/Data/");
  expect_points(data, names, m, f);
  read_angles(data, names, m);
  data.open(names.phase).read_points(H5T_NATIVE_INT, data.count(), m.phase);
  read_coordinates(data, names, m);
  read_extras(data, names, m);
  m.phases = read_phases(f, header, kind, m.warnings);
  return m;
}

}  // namespace tjmap::h5
