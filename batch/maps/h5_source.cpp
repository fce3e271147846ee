#include "maps/h5_source.hpp"

#include <algorithm>
#include <cmath>

#include "hdf5/h5_blocks.hpp"
#include "hdf5/h5_map.hpp"
#include "maps/h5_phases.hpp"
#include "maps/map_source.hpp"
#include "maps/phase_codes.hpp"
#include "maps/refusal.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

const char* layout_words(h5_layout kind) {
  switch (kind) {
    case h5_layout::oxford:
      return "an Oxford .h5oina map";
    case h5_layout::edax:
      return "an EDAX OIM map";
    case h5_layout::bruker:
      return "a Bruker Esprit map";
  }
  return "";
}

void check_layout_options(const std::string& path, h5_layout kind, const source_options& o) {
  if (kind != h5_layout::edax && o.min_ci)
    throw refusal(path + ": --min-ci takes the confidence index of an EDAX OIM map; " +
                  layout_words(kind) +
                  " has none: --min-mad X leaves out the points whose MAD is above X degrees");
  if (kind == h5_layout::edax && o.min_mad)
    throw refusal(path +
                  ": --min-mad takes the MAD of an Oxford or Bruker map; an EDAX OIM map has "
                  "none: --min-ci X leaves out the points whose confidence index is below X");
}

/// read(), with a file of several scans that the request does not settle refused.
template <typename Read>
auto with_scan_choice(const std::string& path, const source_options& o, Read&& read) {
  try {
    return read();
  } catch (const h5_scan_choice& e) {
    if (o.scan) throw refusal(e.what());
    std::string scans;
    for (const std::string& s : e.scans()) scans += (scans.empty() ? "" : ", ") + s;
    throw refusal(path + ": holds " + std::to_string(e.scans().size()) + " scans (" + scans +
                  "): name the one to read with --scan NAME");
  }
}

/// Where a point's values come from: the stored columns of a block, or none (the grain
/// map's value is made from the point instead).
struct column_sources {
  int iq = -1, ci = -1, sem = -1;  ///< the block's extra column, or -1: 0 (CI: 1, or -1)
  int mad = 0;                     ///< the fit (Oxford: radians)
  bool mad_radians = false;
  bool phase_zero_unindexed = false;  ///< phase 0 is a point not indexed
};

column_sources sources_of(h5_layout kind) {
  // The extras' order: Oxford Band Contrast, Band Slope, MAD; EDAX IQ, CI, SEM Signal, Fit;
  // Bruker MAD.
  switch (kind) {
    case h5_layout::oxford:
      return {0, -1, 1, 2, true, true};
    case h5_layout::edax:
      return {0, 1, 2, 3, false, false};
    case h5_layout::bruker:
      break;
  }
  return {-1, -1, -1, 0, false, true};
}

/// The points of a block and the columns of their grain map, as the layout takes them: q
/// the angles in radians (0 0 0 for NaN angles), the phase as stored, indexed 0 where the
/// layout's rules leave the point out of every grain.
void take_block(const std::string& path, const h5_block& b, const column_sources& src,
                const source_options& o, map_points& pts, ang_columns& columns, map_piece& piece) {
  phase_codes codes;
  const float to_degrees = 180.0f / orientation::const1;  // as radtod3
  for (long j = 0; j < b.count; ++j) {
    const std::size_t i = std::size_t(j), k = std::size_t(b.first + j);
    const float p1 = b.phi1[i], p = b.Phi[i], p2 = b.phi2[i];
    const bool no_angles = std::isnan(p1) || std::isnan(p) || std::isnan(p2);
    pts.q[k] = no_angles ? orientation::quat{0, 0, 0, 0} : orientation::quat{p1, p, p2, 0};
    pts.x[k] = b.x[i];
    pts.y[k] = b.y[i];
    const int stored = b.phase[i];
    // The phase byte is the place of the stored id among those of the block, as a text
    // map's piece keeps it; the layout makes the map's phases of them.
    pts.phase[k] = codes.code(float(stored), b.first + j + 1, j);
    const bool unindexed = no_angles || (src.phase_zero_unindexed && stored == 0);
    const float mad = b.extras[std::size_t(src.mad)][i];
    const float fit = src.mad_radians ? mad * to_degrees : mad;
    const float ci = src.ci >= 0 ? b.extras[std::size_t(src.ci)][i] : unindexed ? -1.0f : 1.0f;
    bool in_grain = !unindexed;
    if (o.min_ci && ci < *o.min_ci) in_grain = false;
    if (o.min_mad && fit > *o.min_mad) in_grain = false;
    pts.indexed[k] = in_grain;
    columns.iq[k] = src.iq >= 0 ? b.extras[std::size_t(src.iq)][i] : 0.0f;
    columns.ci[k] = ci;
    columns.phase[k] = pts.phase[k] == phase_unreadable ? 0 : std::int32_t(stored);
    columns.sem[k] = src.sem >= 0 ? b.extras[std::size_t(src.sem)][i] : 0.0f;
    columns.fit[k] = fit;
  }
  if (codes.too_many_line != 0)
    refuse_too_many_phases(path, "point " + std::to_string(codes.too_many_line),
                           codes.too_many_id);
  piece.phase_ids = std::move(codes.ids);
}

}  // namespace

void check_h5_options(const std::string& path, const source_options& o) {
  if (!o.min_ci && !o.min_mad) return;
  const h5_layout kind = with_scan_choice(path, o, [&] { return read_h5_layout(path, o.scan); });
  check_layout_options(path, kind, o);
}

void read_h5_source_header(source_map& m, const source_options& o) {
  m.h5 = with_scan_choice(m.path, o, [&] { return read_h5_header(m.path, o.scan); });
  const h5_map& h = m.h5;
  check_layout_options(m.path, h.layout, o);
  m.source_kind = h5_source_kind(h);
  m.phases = h5_source_phases(h, h5_blocks(h, o.symmetry), o.symmetry);
  m.columns_text = h5_columns_text(h.layout);
  const bool hexagonal = h.grid == h5_grid::hexagonal;
  m.grid = stated_grid{
      hexagonal, float(h.xstep), float(h.ystep), h.columns, hexagonal ? h.columns - 1 : h.columns,
      h.rows};
}

void read_h5_source(source_map& m, const source_options& o, int threads, piece_progress* progress) {
  h5_map& h = m.h5;
  map_points& pts = m.text.points;
  m.text.path = m.path;
  const column_sources src = sources_of(h.layout);
  read_h5_blocks(
      m.path, h, threads,
      [&](long n) {
        if (n > 0x7fffffffL)
          throw refusal(m.path + ": " + std::to_string(n) +
                        " points: a map is reconstructed with fewer than 2^31 points");
        // Sized without zeroing: each block's part is first touched by the worker that
        // reads it.
        pts.resize_points(std::size_t(n));
        m.columns.resize(std::size_t(n));
        m.text.pieces.clear();
        for (long first = 0; first < n; first += h5_block_points) {
          map_piece& pc = m.text.pieces.emplace_back();
          pc.first_point = first;
          pc.npoints = std::min(h5_block_points, n - first);
        }
        if (progress) progress->pieces_cut(long(m.text.pieces.size()));
      },
      [&](const h5_block& b, int) {
        take_block(m.path, b, src, o, pts, m.columns, m.text.pieces[std::size_t(b.index)]);
        if (progress) progress->parsed(b.index, true);
      });

  const h5_phase_blocks phases = h5_blocks(h, o.symmetry);
  ang_header grid;
  grid.grid = h.grid == h5_grid::hexagonal ? 0 : 1;
  grid.xstep = float(h.xstep);
  grid.ystep = float(h.ystep);
  layout_rules rules;
  rules.path = m.path;
  rules.name = [&pts](long i) { return h5_point_name(pts, i); };
  rules.phase_value = "stored";
  rules.pieces = &m.text.pieces;
  m.layout = lay_out_points(pts, rules, grid, phases.blocks, phases.symmetry, threads);
  m.warnings = h.warnings;
  m.warnings.insert(m.warnings.end(), phases.warnings.begin(), phases.warnings.end());
}

std::string h5_point_name(const map_points& pts, long i) {
  std::string s = "point " + std::to_string(i + 1);
  const std::vector<long>& rows = pts.row_start;
  if (rows.size() >= 2 && rows.back() == pts.npoints()) {
    const long r = long(std::upper_bound(rows.begin(), rows.end(), i) - rows.begin()) - 1;
    s += " (row " + std::to_string(r + 1) + ", column " +
         std::to_string(i - rows[std::size_t(r)] + 1) + ")";
  }
  return s + " at x " + general_text(float(pts.x[std::size_t(i)])) + ", y " +
         general_text(float(pts.y[std::size_t(i)]));
}

}  // namespace tjmap
