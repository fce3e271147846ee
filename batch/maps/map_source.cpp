/*
 * Dispatches reading of a map by format in two steps, which must run in order: the header is read
 * into a source_map, then the points are read using what that header holds. HDF5 is handed over
 * whole in both steps. For the text formats, the points are parsed into m.text, checked, and laid
 * out in place under rules filled in per format, after which the warnings are gathered. Failures
 * leave as exceptions, so m may then be partly filled.
 */
#include "maps/map_source.hpp"

#include "maps/ang_map.hpp"
#include "maps/ctf_map.hpp"
#include "maps/h5_source.hpp"
#include "maps/refusal.hpp"
#include "io/file_io.hpp"
#include "input/binary_check.hpp"
#include "io/io_error.hpp"
#include "text/case_insensitive.hpp"
#include "text/file_text.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

/// The checks of a map's points before they are laid out.
void check_points(const std::string& path, const text_map& map, int nheader) {
  if (map.points.npoints() == 0)
    throw io_error(path + ": no data line after its " + std::to_string(nheader) + " header lines");
  // The largest count let through is 2147483647, which is 2^31 - 1.
  if (map.points.npoints() > 0x7fffffffL)
    throw refusal(path + ": " + std::to_string(map.points.npoints()) +
                  " points: a map is reconstructed with fewer than 2^31 points");
}

}  // namespace

std::string source_map::point_name(long i) const {
  if (format == map_format::hdf5) return h5_point_name(text.points, i);
  const long line = line_of_point(text, i);
  std::string s = "point " + std::to_string(i + 1);
  // The index counts from 0 and the message from 1, so i = 6 reads "point 7"; a line of 0 or less
  // is left out.
  if (line > 0) s += " (line " + std::to_string(line) + ")";
  return s + " at x " + general_text(float(text.points.x[std::size_t(i)])) + ", y " +
         general_text(float(text.points.y[std::size_t(i)]));
}

void read_source_header(const std::string& path, map_format format, source_map& m,
                        const source_options& o) {
  m.path = path;
  m.format = format;
  // A FIFO or a device is refused before it is read, and a text map must be text.
  const owned_fd file = open_map_for_reading(path);
  // An HDF5 file is binary by nature, so only the text formats go through this check.
  if (format != map_format::hdf5) refuse_binary(file, path);
  if (format == map_format::ang) {
    m.ang = read_map_header(path);
    return;
  }
  if (format == map_format::hdf5) {
    read_h5_source_header(m, o);
    return;
  }
  m.ctf = read_ctf_header(path);
  // A header without a JobMode passes as a grid, and the word is matched in any case.
  if (!m.ctf.job_mode.empty() && !equal_ignoring_case(m.ctf.job_mode, "grid"))
    throw refusal(path + ": its JobMode is " + escaped_text(m.ctf.job_mode) +
                  ", not Grid: its points lie at scattered places, not on a grid, and "
                  "grains are reconstructed on a grid only");
}

void read_source_points(source_map& m, const source_options& o, int threads,
                        piece_progress* progress) {
  if (m.format == map_format::hdf5) {
    read_h5_source(m, o, threads, progress);
    return;
  }
  layout_rules rules;
  rules.path = m.path;
  // The name is looked up in m when a message needs it, so m.text must hold the points before the
  // layout runs.
  rules.name = [&m](long i) { return m.point_name(i); };
  if (m.format == map_format::ang) {
    read_ang_map(m.text, m.path, m.ang.nheader, m.ang.data_start, o.min_ci, threads, progress);
    check_points(m.path, m.text, m.ang.nheader);
    rules.max_angle = m.text.max_angle;
    rules.pieces = &m.text.pieces;
    rules.cut.line_cut = m.text.last_line_cut;
    m.layout = lay_out_points(m.text.points, rules, m.ang.grid, m.ang.phases, o.symmetry, threads);
    if (m.layout.cut.cut()) m.warnings.push_back(cut_short_warning(m.layout.cut));
    m.warnings.insert(m.warnings.end(), m.layout.warnings.begin(), m.layout.warnings.end());
    return;
  }
  const ctf_header& h = m.ctf;
  ctf_map ctf = read_ctf_map(m.path, h, o.min_mad, threads);
  // Moved into m before the check and the layout, because rules.name and rules.pieces both refer
  // to m.text.
  m.text = std::move(ctf.map);
  m.columns = std::move(ctf.columns);
  check_points(m.path, m.text, h.nheader);
  rules.max_angle = m.text.max_angle;
  rules.degrees = true;
  rules.grid_from_shift = true;
  rules.phase_value = "first";
  rules.phase_lines = true;
  rules.pieces = &m.text.pieces;
  rules.cut = ctf.cut;
  m.layout = lay_out_points(m.text.points, rules, h.grid(), h.blocks(), o.symmetry, threads);
  // A header grid of more points than the file holds, whose rows the coordinates lay out
  // whole and all: the file is not cut short, the header's XCells or YCells is wrong (and
  // its warning tells which).
  map_cut& cut = m.layout.cut;
  // With YCells 3 and three rows laid out, no cut line and no point left out, the cut is cleared;
  // with two rows it stays. This must come before the cut warning is made below.
  if (cut.cut() && !cut.line_cut && cut.left_out == 0 && h.ycells && m.layout.nrows >= *h.ycells)
    cut = map_cut{};
  if (m.layout.cut.cut()) m.warnings.push_back(cut_short_warning(m.layout.cut));
  for (std::string& w : ctf_grid_warnings(h, m.text.points.npoints(), m.layout))
    m.warnings.push_back(std::move(w));
  m.warnings.insert(m.warnings.end(), m.layout.warnings.begin(), m.layout.warnings.end());
  m.source_kind = "a Channel Text File";
  for (const ctf_phase& p : h.phases) {
    source_phase s;
    s.name = p.name;
    s.info = "Laue group " + std::to_string(p.laue_group) + " of the source";
    // Laue group 11 gives class 3, cubic. A group outside 1 to 11 gives 0, which remains only for
    // a phase that no point eligible for a grain uses, since the layout has refused the others.
    s.class_code = o.symmetry != 0 ? o.symmetry : class_of_laue_group(p.laue_group);
    s.lattice = p.lattice;
    m.phases.push_back(s);
  }
  m.columns_text = "IQ (the source's BC) CI (1; -1 for phase 0, not indexed) Phase SEM (BS) Fit (MAD)";
}

}  // namespace tjmap
