#pragma once
// Small Channel Text Files (".ctf") made for the tests of tjmap-grains, in the layout the
// instruments write: a few header lines, one line per phase, the column line, then one
// tab-separated point a line, angles in degrees, phase 0 for a point not indexed. The
// same points can be written as an ".ang" map in degrees, to compare the two readings.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grains/raw_map_fixtures.hpp"

namespace tjmap::test {

struct ctf_map_spec {
  bool hexagonal = false;  ///< alternate rows shifted by half a step, every row ncols long
  bool even_rows_shorter = false;  ///< hexagonal: even rows hold a point fewer
  int nrows = 8;
  int ncols = 10;
  float step = 1.0f;  ///< XStep; rows lie step (square) or step * sqrt(3) / 2 apart
  int fields = 11;    ///< values per line: 9 (up to MAD) to 11 (up to BS)
  std::string job_mode = "Grid";
  /// The phase lines: lattice lengths, angles, name, Laue group, space group.
  std::vector<std::string> phases = {"9.541;17.74;5.295\t90;103.67;90\tGlaucophane\t2\t12"};
  const char* line_end = "\r\n";
  long lines = -1;  ///< data lines written, -1: every point
  /// Grain of the point at row r, column c (from 0); below 0: not indexed (phase 0).
  std::function<int(int, int)> grain = [](int, int c) { return c < 5 ? 0 : 1; };
  std::function<int(int, int)> phase = [](int, int) { return 1; };
  std::function<float(int, int)> mad = [](int r, int c) {
    return 0.25f + 0.01f * float((r + c) % 50);
  };
};

/// The Euler angles of point (r, c), degrees: its grain's with a small noise; 0 0 0 for a
/// point not indexed.
inline void ctf_point_angles(const ctf_map_spec& s, int r, int c, float e[3]) {
  const int g = s.grain(r, c);
  e[0] = e[1] = e[2] = 0;
  if (g < 0) return;
  grain_angles(g, e);
  for (int i = 0; i < 3; ++i)
    e[i] = (e[i] + 0.002f * float(((r * 31 + c * 17 + i * 7) % 11) - 5) / 5.0f) * 57.29578f;
}

inline float ctf_ystep(const ctf_map_spec& s) { return s.hexagonal ? s.step * 0.8660254f : s.step; }

inline std::string ctf_map_text(const ctf_map_spec& s) {
  const std::string end = s.line_end;
  char buf[256];
  std::string t = "Channel Text File" + end + "Prj\ttest.cpr" + end + "Author\t[Unknown]" + end;
  t += "JobMode\t" + s.job_mode + end;
  std::snprintf(buf, sizeof buf, "XCells\t%d%sYCells\t%d%sXStep\t%g%sYStep\t%g%s", s.ncols,
                end.c_str(), s.nrows, end.c_str(), double(s.step), end.c_str(), double(s.step),
                end.c_str());
  t += buf;
  t += "AcqE1\t0" + end + "AcqE2\t0" + end + "AcqE3\t0" + end;
  t += "Euler angles refer to Sample Coordinate system (CS0)!\tMag\t100\tCoverage\t100" + end;
  t += "Phases\t" + std::to_string(s.phases.size()) + end;
  for (const std::string& p : s.phases) t += p + end;
  t += "Phase\tX\tY\tBands\tError\tEuler1\tEuler2\tEuler3\tMAD\tBC\tBS" + end;
  const float ystep = ctf_ystep(s);
  long written = 0;
  for (int r = 0; r < s.nrows; ++r)
    for (int c = 0; c < s.ncols - (s.even_rows_shorter && r % 2 == 1 ? 1 : 0); ++c) {
      if (s.lines >= 0 && written == s.lines) return t;
      const bool indexed = s.grain(r, c) >= 0;
      float e[3];
      ctf_point_angles(s, r, c, e);
      const float x = (s.hexagonal && r % 2 == 1 ? 0.5f * s.step : 0.0f) + float(c) * s.step;
      std::snprintf(buf, sizeof buf, "%d\t%.4f\t%.4f\t%d\t%d\t%.4f\t%.4f\t%.4f\t%.4f\t%d\t%d",
                    indexed ? s.phase(r, c) : 0, double(x), double(float(r) * ystep),
                    indexed ? 8 : 0, indexed ? 0 : 3, double(e[0]), double(e[1]), double(e[2]),
                    indexed ? double(s.mad(r, c)) : 0.0, 100 + (r * 7 + c) % 150,
                    120 + (r + c * 3) % 130);
      std::string line = buf;
      for (int f = 11; f > s.fields; --f) line.resize(line.rfind('\t'));
      t += line + end;
      ++written;
    }
  return t;
}

/// The same points as an ".ang" map in degrees (the angle and coordinate texts of the
/// ".ctf" lines), each phase line a "# Phase K" block with the given "# Symmetry" code.
inline std::string ctf_points_as_ang(const ctf_map_spec& s, const std::vector<int>& symmetry) {
  std::string t;
  for (std::size_t k = 0; k < symmetry.size(); ++k)
    t += "# Phase " + std::to_string(k + 1) + "\n# Symmetry " + std::to_string(symmetry[k]) + "\n";
  char buf[256];
  const float ystep = ctf_ystep(s);
  for (int r = 0; r < s.nrows; ++r)
    for (int c = 0; c < s.ncols; ++c) {
      float e[3];
      ctf_point_angles(s, r, c, e);
      const float x = (s.hexagonal && r % 2 == 1 ? 0.5f * s.step : 0.0f) + float(c) * s.step;
      std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.4f %.4f 100 0.5 %d\n", double(e[0]),
                    double(e[1]), double(e[2]), double(x), double(float(r) * ystep),
                    s.grain(r, c) >= 0 ? s.phase(r, c) : 1);
      t += buf;
    }
  return t;
}

}  // namespace tjmap::test
