/*
 * Builds the part of an h5_map that needs no points from a scan's header. read_scan_header takes
 * the layout's dataset names, has read_grid fill and check the counts, steps and grid kind, then
 * reads the phases, whose warnings go into the same map.
 */
#include "hdf5/scan_reader.hpp"

#include <cmath>

#include "hdf5/header_phases.hpp"
#include "hdf5/layouts.hpp"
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
  // Written as !(v > 0) so that NaN, for which every comparison is false, is refused along with
  // zero and negative steps.
  if (!(v > 0) || !std::isfinite(v)) d.fail(short_number(v) + " is no step (above 0)");
  // A single-precision 0.1 widens to about 0.1000000015, an error that would grow with each column
  // the step is multiplied by.
  return d.holds_single() ? decimal_of_single(float(v)) : v;
}

h5_grid grid_kind(const dataset& d) {
  const std::string t = d.text();
  if (t == "SqrGrid" || t == "isometric") return h5_grid::square;
  if (t == "HexGrid") return h5_grid::hexagonal;
  d.fail("'" + escaped_text(t) + "' is no grid type of a map (SqrGrid, HexGrid or isometric)");
}

/// The header's grid.
void read_grid(const file& f, const std::string& header, const layout_names& names, h5_map& m) {
  auto head = [&](const std::string& name) { return f.open(header + "/" + name); };
  m.columns = grid_count(head(names.columns));
  m.rows = grid_count(head(names.rows));
  m.xstep = grid_step(head(names.xstep));
  m.ystep = grid_step(head(names.ystep));
  if (!names.grid_type.empty()) m.grid = grid_kind(head(names.grid_type));
  // Dividing avoids forming the product before it is known to fit; grid_count has made rows at
  // least 1. With 2^21 rows, up to 2^19 columns pass.
  if (m.columns > (1L << 40) / m.rows)
    f.fail(header + "/" + names.rows, "the grid is too large to be read");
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

}  // namespace tjmap::h5
