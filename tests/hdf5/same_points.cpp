/*
 * Builds one synthetic map twice in a single pass over its points. Each step of the loop appends
 * one entry to the stored columns and one line to the ".ang" text, so entry i and data line i
 * describe the same point. The two forms part just where the layout demands it: units, NaN, phase
 * 0 and the unindexed marker. write_layout then hands the stored half to the writer of the same
 * layout, which must be the one the map was made for.
 */
#include "same_points.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <orientation/orientation.hpp>

#include "grains/raw_map_fixtures.hpp"

namespace tjmap::test {
namespace {

/// The shortest text that reads back as v: the ".ang" reader reads it back exactly.
std::string exact(float v) {
  // to_chars writes no terminating null, so the string is built from the start and the end pointer
  // it returns.
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string fixed5(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f", v);
  return buf;
}

}  // namespace

same_points make_same_points(h5_layout layout, const same_points_spec& s) {
  same_points p;
  map_values& m = p.stored;
  m.columns = s.columns;
  m.rows = s.rows;
  m.xstep = s.xstep;
  m.ystep = s.ystep;
  m.hexagonal = s.hexagonal;
  // The column counts match the switch below and the indices the writers read, up to extras[3] for
  // EDAX.
  m.extras.resize(layout == h5_layout::edax ? 4 : layout == h5_layout::oxford ? 3 : 1);
  std::string& t = p.ang;
  t = "# Phase 1\n# Symmetry 43\n# Phase 2\n# Symmetry 62\n";
  t += std::string("# GRID: ") + (s.hexagonal ? "HexGrid" : "SqrGrid") + "\n";
  t += "# XSTEP: " + exact(float(s.xstep)) + "\n# YSTEP: " + exact(float(s.ystep)) + "\n";
  t += "# NCOLS_ODD: " + std::to_string(s.columns) +
       "\n# NCOLS_EVEN: " + std::to_string(s.hexagonal ? s.columns - 1 : s.columns) +
       "\n# NROWS: " + std::to_string(s.rows) + "\n#\n";
  for (long r = 0; r < s.rows; ++r) {
    const bool shifted = s.hexagonal && r % 2 == 1;
    for (long c = 0; c < (shifted ? s.columns - 1 : s.columns); ++c) {
      const bool outside = s.outside(r, c);
      const int g = outside ? -1 : s.grain(r, c);
      const bool indexed = g >= 0;
      // Angles in radians with a small noise on every point; a point not indexed has
      // those of another grain, which only the layout's rule keeps out of every grain.
      float e[3];
      grain_angles(indexed ? g : 5, e);
      // The noise is a fixed pattern within 0.002 rad, the same on every run: r = 0, c = 1, i = 0
      // gives 17 % 11 - 5 = 1, so 0.0004.
      for (int i = 0; i < 3; ++i)
        e[i] += 0.002f * float(((r * 31 + c * 17 + i * 7) % 11) - 5) / 5.0f;
      orientation::euler3 stored{e[0], e[1], e[2]}, radians = stored;
      if (layout == h5_layout::bruker) {
        orientation::radtod3(radians, stored);
        orientation::dtorad3(stored, radians);  // as the reader turns them back
      }
      const double x = (shifted ? 0.5 * s.xstep : 0.0) + double(c) * s.xstep;
      const double y = double(r) * s.ystep;
      const bool nan = layout == h5_layout::oxford && outside;
      if (nan) stored = {NAN, NAN, NAN};
      m.phi1.push_back(stored[0]);
      m.Phi.push_back(stored[1]);
      m.phi2.push_back(stored[2]);
      m.x.push_back(nan ? NAN : float(x));
      m.y.push_back(nan ? NAN : float(y));
      const int phase = s.phase(r, c);
      const bool phase_zero = !indexed && layout != h5_layout::edax;
      m.phase.push_back(phase_zero ? 0 : phase);
      const float ci = indexed ? 0.8f : 0.05f;
      // Both stay at or below 249, so write_oxford's narrowing to 8 bits loses nothing.
      const float iq = float(100 + (r * 7 + c) % 150), sem = float(120 + (r + c * 3) % 130);
      const float mad = 0.5f + 0.01f * float((r + c) % 50);
      switch (layout) {
        case h5_layout::oxford:
          m.extras[0].push_back(iq);
          m.extras[1].push_back(sem);
          m.extras[2].push_back(mad * (orientation::const1 / 180.0f));
          break;
        case h5_layout::edax:
          m.extras[0].push_back(iq);
          m.extras[1].push_back(ci);
          m.extras[2].push_back(sem);
          m.extras[3].push_back(mad);
          break;
        case h5_layout::bruker:
          m.extras[0].push_back(mad);
          break;
      }
      // The marker replaces the angles after the stored ones were pushed, so it reaches the ".ang"
      // text alone. An unindexed EDAX point has phase_zero false and keeps its angles.
      if (phase_zero) radians = {12.566371f, 12.566371f, 12.566371f};
      t += exact(radians[0]) + " " + exact(radians[1]) + " " + exact(radians[2]) + " " + fixed5(x) +
           " " + fixed5(y) + " " + exact(iq) + " " + exact(ci) + " " + std::to_string(phase) + " " +
           exact(sem) + " " + exact(mad) + "\n";
    }
  }
  return p;
}

void write_layout(h5_writer& w, h5_layout layout, const map_values& m, bool other_names) {
  switch (layout) {
    case h5_layout::oxford:
      write_oxford(w, m);
      break;
    case h5_layout::edax:
      write_edax(w, m, "Scan 1", other_names);
      break;
    case h5_layout::bruker:
      write_bruker(w, m);
      break;
  }
}

}  // namespace tjmap::test
