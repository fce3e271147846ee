#include "maps/h5_source.hpp"

#include <algorithm>
#include <cmath>

#include "hdf5/h5_map.hpp"
#include "maps/h5_phases.hpp"
#include "maps/map_source.hpp"
#include "maps/refusal.hpp"
#include "text/number_format.hpp"
#include "threads/parallel_for.hpp"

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

/// Where a point's values come from: the stored columns, or none (the grain map's value is
/// made from the point instead).
struct column_sources {
  const float* iq = nullptr;   ///< else 0
  const float* ci = nullptr;   ///< else 1, or -1 where not indexed
  const float* sem = nullptr;  ///< else 0
  const float* mad = nullptr;  ///< the fit (Oxford: radians)
  bool mad_radians = false;
  bool phase_zero_unindexed = false;  ///< phase 0 is a point not indexed
};

column_sources sources_of(const h5_map& h) {
  column_sources c;
  auto values = [&](const char* name) { return h.extra(name)->values.data(); };
  switch (h.layout) {
    case h5_layout::oxford:
      c.iq = values("Band Contrast");
      c.sem = values("Band Slope");
      c.mad = values("MAD");
      c.mad_radians = true;
      c.phase_zero_unindexed = true;
      break;
    case h5_layout::edax:
      c.iq = values("IQ");
      c.ci = values("CI");
      c.sem = values("SEM Signal");
      c.mad = values("Fit");
      break;
    case h5_layout::bruker:
      c.mad = values("MAD");
      c.phase_zero_unindexed = true;
      break;
  }
  return c;
}

/// The points and the columns of their grain map, as the layout takes them: q the angles
/// in radians (0 0 0 for NaN angles), the phase as stored, indexed 0 where the layout's
/// rules leave the point out of every grain.
void take_points(const h5_map& h, const source_options& o, int threads, map_points& pts,
                 ang_columns& columns) {
  const long n = h.npoints();
  pts.resize_points(std::size_t(n));
  columns.resize(std::size_t(n));
  const column_sources src = sources_of(h);
  const float to_degrees = 180.0f / orientation::const1;  // as radtod3
  const bool min_ci = o.min_ci.has_value(), min_mad = o.min_mad.has_value();
  const float ci_floor = o.min_ci.value_or(0.0f), mad_ceiling = o.min_mad.value_or(0.0f);
  const long chunk = 1L << 16;
  parallel_for((n + chunk - 1) / chunk, threads, [&](long c, int) {
    const long end = std::min(n, (c + 1) * chunk);
    for (long i = c * chunk; i < end; ++i) {
      const std::size_t k = std::size_t(i);
      const float a = h.phi1[k], b = h.Phi[k], e = h.phi2[k];
      const bool no_angles = std::isnan(a) || std::isnan(b) || std::isnan(e);
      pts.q[k] = no_angles ? orientation::quat{0, 0, 0, 0} : orientation::quat{a, b, e, 0};
      pts.x[k] = h.x[k];
      pts.y[k] = h.y[k];
      const int stored = h.phase[k];
      const std::uint8_t phase = stored >= 0 && stored < int(phase_none) ? std::uint8_t(stored)
                                                                          : phase_unreadable;
      pts.phase[k] = phase;
      const bool unindexed = no_angles || (src.phase_zero_unindexed && stored == 0);
      const float fit = src.mad_radians ? src.mad[k] * to_degrees : src.mad[k];
      bool in_grain = !unindexed;
      if (min_ci && src.ci[k] < ci_floor) in_grain = false;
      if (min_mad && fit > mad_ceiling) in_grain = false;
      pts.indexed[k] = in_grain;
      columns.iq[k] = src.iq ? src.iq[k] : 0.0f;
      columns.ci[k] = src.ci ? src.ci[k] : unindexed ? -1.0f : 1.0f;
      columns.phase[k] = phase == phase_unreadable ? 0 : phase;
      columns.sem[k] = src.sem ? src.sem[k] : 0.0f;
      columns.fit[k] = fit;
    }
  });
}

}  // namespace

void check_h5_options(const std::string& path, const source_options& o) {
  if (!o.min_ci && !o.min_mad) return;
  const h5_layout kind = with_scan_choice(path, o, [&] { return read_h5_layout(path, o.scan); });
  check_layout_options(path, kind, o);
}

void read_h5_source(source_map& m, const source_options& o, int threads) {
  const h5_map h = with_scan_choice(m.path, o, [&] { return read_h5_map(m.path, o.scan, threads); });
  check_layout_options(m.path, h.layout, o);
  if (h.npoints() > 0x7fffffffL)
    throw refusal(m.path + ": " + std::to_string(h.npoints()) +
                  " points: a map is reconstructed with fewer than 2^31 points");
  m.text.path = m.path;
  map_points& pts = m.text.points;
  take_points(h, o, threads, pts, m.columns);

  const h5_phase_blocks phases = h5_blocks(h, o.symmetry);
  ang_header grid;
  grid.grid = h.grid == h5_grid::hexagonal ? 0 : 1;
  grid.xstep = float(h.xstep);
  grid.ystep = float(h.ystep);
  layout_rules rules;
  rules.path = m.path;
  rules.name = [&pts](long i) { return h5_point_name(pts, i); };
  rules.phase_value = "stored";
  m.layout = lay_out_points(pts, rules, grid, phases.blocks, phases.symmetry, threads);

  m.warnings = h.warnings;
  m.warnings.insert(m.warnings.end(), phases.warnings.begin(), phases.warnings.end());
  m.source_kind = h5_source_kind(h);
  m.phases = h5_source_phases(h, phases, m.layout, o.symmetry);
  m.columns_text = h5_columns_text(h.layout);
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
