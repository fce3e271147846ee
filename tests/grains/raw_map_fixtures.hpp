#pragma once
// Small raw maps made for the tests of tjmap-grains: a grid of points whose grains are
// known by construction (the caller says which grain each point is in), each grain one
// orientation with a small noise on every point, in the text forms that maps come in.

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace tjmap::test {

struct raw_map_spec {
  bool hexagonal = false;
  int nrows = 8;
  int ncols = 10;     ///< points of a row (odd rows of a hexagonal grid: one more)
  float step = 1.0f;  ///< xstep; ystep is step (square) or step * sqrt(3) / 2
  int columns = 10;   ///< values per data line, 5 to 10
  bool degrees = false;
  const char* line_end = "\n";
  bool last_line_feed = true;
  const char* separator = " ";  ///< before every value but the first
  int origin = 0;               ///< added to every x and y, as text: the same map elsewhere
  std::string phase_header = "# Phase 1\n# Symmetry 43\n";
  /// Grain of the point at row r, column c (from 0); a grain below 0 is unindexed.
  std::function<int(int, int)> grain = [](int, int c) { return c < 5 ? 0 : 1; };
  /// Phase (the eighth value) of the point.
  std::function<int(int, int)> phase = [](int, int) { return 1; };
  /// Confidence index (the seventh value) of the point.
  std::function<float(int, int)> ci = [](int, int) { return 0.9f; };
  /// Euler angles (radians) of grain g, when given (else grain_angles), and the largest
  /// noise (radians) on each angle of a point.
  std::function<void(int, float[3])> angles;
  float noise = 0.002f;
};

/// The Euler angles (radians) of grain g: grains far apart from one another.
inline void grain_angles(int g, float e[3]) {
  e[0] = std::fmod(0.35f + 1.3f * float(g), 6.0f);
  e[1] = std::fmod(0.25f + 0.45f * float(g), 3.0f);
  e[2] = std::fmod(0.55f + 0.9f * float(g), 6.0f);
}

inline std::string raw_map_text(const raw_map_spec& s) {
  const float ystep = s.hexagonal ? s.step * 0.8660254f : s.step;
  std::string t;
  t += "# TEM_PIXperUM          1.000000\n";
  t += s.phase_header;
  char buf[128];
  std::snprintf(buf, sizeof buf,
                "# GRID: %s\n# XSTEP: %g\n# YSTEP: %g\n# NCOLS_ODD: %d\n# NCOLS_EVEN: %d\n"
                "# NROWS: %d\n#\n",
                s.hexagonal ? "HexGrid" : "SqrGrid", double(s.step), double(ystep),
                s.hexagonal ? s.ncols + 1 : s.ncols, s.ncols, s.nrows);
  t += buf;
  const float unit = s.degrees ? 57.29578f : 1.0f;
  for (int r = 0; r < s.nrows; ++r) {
    const bool odd = r % 2 == 0;  // rows counted from 1: row 1 is odd
    const int n = s.hexagonal && odd ? s.ncols + 1 : s.ncols;
    const float x0 = s.hexagonal && !odd ? 0.5f * s.step : 0.0f;
    for (int c = 0; c < n; ++c) {
      const int g = s.grain(r, c);
      float e[3] = {12.566371f, 12.566371f, 12.566371f};
      if (g >= 0) {
        if (s.angles)
          s.angles(g, e);
        else
          grain_angles(g, e);
        // A small noise, different on every point.
        for (int i = 0; i < 3; ++i)
          e[i] += s.noise * float(((r * 31 + c * 17 + i * 7) % 11) - 5) / 5.0f;
        for (float& a : e) a *= unit;
      } else if (s.degrees) {
        for (float& a : e) a = 720.0f;
      }
      const float values[10] = {e[0],
                                e[1],
                                e[2],
                                x0 + float(c) * s.step,
                                float(r) * ystep,
                                812.5f,
                                s.ci(r, c),
                                float(s.phase(r, c)),
                                2112.0f,
                                0.75f};
      for (int i = 0; i < s.columns; ++i) {
        if (i > 0) t += s.separator;
        std::snprintf(buf, sizeof buf,
                      i < 3              ? "%.5f"
                      : i == 7 || i == 8 ? "%.0f"
                                         : "%.5f",
                      double(values[i]));
        if ((i == 3 || i == 4) && s.origin != 0) {
          // The same decimals after a larger whole part: the shift is exact in the text.
          const std::string text = buf;
          const std::size_t point = text.find('.');
          t += std::to_string(std::stol(text.substr(0, point)) + s.origin) + text.substr(point);
          continue;
        }
        t += buf;
      }
      const bool last = r == s.nrows - 1 && c == n - 1;
      if (!last || s.last_line_feed) t += s.line_end;
    }
  }
  return t;
}

}  // namespace tjmap::test
