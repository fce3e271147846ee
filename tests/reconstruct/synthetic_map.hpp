#pragma once
// Maps of points made in memory whose grains are known by construction: tiny grids drawn
// as text, one character per cell, and Voronoi tessellations with orientation noise.
#include <orientation/orientation.hpp>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "reconstruct/reconstruction.hpp"

namespace tjmap::synthetic {

inline constexpr int cubic = orientation::class_cubic;

/// splitmix64: the same numbers everywhere.
class random_stream {
 public:
  explicit random_stream(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  double uniform() { return double(next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

/// A grid of rows of the given lengths, every point indexed, phase 0 (cubic), orientation
/// the identity. Square: x = c step, y = r step. Hexagonal: odd rows (from 0) shifted by
/// half a step, rows sqrt(3)/2 steps apart.
inline map_points make_grid(bool hexagonal, const std::vector<int>& row_lengths, float step = 1) {
  map_points m;
  m.hexagonal = hexagonal;
  m.phase_class = {cubic};
  m.row_start.push_back(0);
  const float ystep = hexagonal ? step * std::sqrt(3.0f) / 2 : step;
  for (std::size_t r = 0; r < row_lengths.size(); ++r) {
    const int offset = hexagonal ? int(r % 2) : 0;
    m.row_offset.push_back(offset);
    for (int c = 0; c < row_lengths[r]; ++c) {
      m.x.push_back(float(offset + 2 * c) * step / 2);
      m.y.push_back(float(r) * ystep);
    }
    m.row_start.push_back(long(m.x.size()));
  }
  m.q.assign(m.x.size(), orientation::quat{1, 0, 0, 0});
  m.phase.assign(m.x.size(), 0);
  m.indexed.assign(m.x.size(), 1);
  return m;
}

inline orientation::quat quat_of(float phi1, float Phi, float phi2) {
  orientation::quat q;
  orientation::etoq({phi1, Phi, phi2}, q);
  return q;
}

/// The cubic disorientation of two orientations, radians.
inline float disorientation(const orientation::quat& a, const orientation::quat& b,
                            int code = cubic) {
  float angle = 0;
  int status = 0;
  orientation::disorientations(code, 1, &a, &b, &angle, nullptr, status);
  return angle;
}

/// Orientation k of a fixed list whose members are at least 15 degrees apart under
/// cubic symmetry.
inline orientation::quat distinct_orientation(int k) {
  static const std::vector<orientation::quat> list = [] {
    std::vector<orientation::quat> l;
    random_stream random(7);
    while (l.size() < 64) {
      const orientation::quat q =
          quat_of(float(random.uniform() * 6.28), float(0.2 + random.uniform() * 2.7),
                  float(random.uniform() * 6.28));
      bool apart = true;
      for (const auto& p : l) apart = apart && disorientation(p, q) > 15 * float(M_PI) / 180;
      if (apart) l.push_back(q);
    }
    return l;
  }();
  return list.at(k);
}

/// The character whose orientation (as from_text gives it) is q, '?' for none; of the two
/// characters of one orientation, the one from 64 on (the letters a drawing uses).
inline char character_of(const orientation::quat& q) {
  for (int k = 127; k >= 0; --k)
    if (disorientation(q, distinct_orientation(k % 64)) < 1e-3f) return char(k);
  return '?';
}

/// A tiny map drawn as text: row r of the map is rows[r], one character per cell (on a
/// hexagonal grid odd rows are shifted right by half a step). '.' is a point that belongs
/// to no grain; every other character is an orientation of its own, so neighbouring
/// cells of one character join and of different characters do not (letters, or digits,
/// not both: 'A' and 'a' differ, '1' and 'q' are one orientation).
inline map_points from_text(bool hexagonal, const std::vector<std::string>& rows) {
  std::vector<int> lengths;
  for (const auto& row : rows) lengths.push_back(int(row.size()));
  map_points m = make_grid(hexagonal, lengths);
  long i = 0;
  for (const auto& row : rows)
    for (char c : row) {
      if (c == '.')
        m.indexed[i] = 0;
      else
        m.q[i] = distinct_orientation((unsigned char)c % 64);
      ++i;
    }
  return m;
}

/// q turned by up to noise radians about a random axis: the quaternion (cos a/2, sin a/2
/// axis) times q.
inline orientation::quat turned(const orientation::quat& q, float noise, random_stream& random) {
  const double a = random.uniform() * noise;
  double ax[3], norm = 0;
  for (double& v : ax) v = random.uniform() - 0.5, norm += v * v;
  norm = std::sqrt(norm);
  const double w = std::cos(a / 2), s = std::sin(a / 2) / norm;
  const double x = ax[0] * s, y = ax[1] * s, z = ax[2] * s;
  return {float(w * q[0] - x * q[1] - y * q[2] - z * q[3]),
          float(w * q[1] + x * q[0] + y * q[3] - z * q[2]),
          float(w * q[2] - x * q[3] + y * q[0] + z * q[1]),
          float(w * q[3] + x * q[2] - y * q[1] + z * q[0])};
}

/// A Voronoi tessellation on a grid: the truth is the seed nearest each point.
struct tessellation {
  map_points points;
  std::vector<int> seed_of;                  ///< per point
  std::vector<orientation::quat> seed_mean;  ///< per seed, the orientation before noise
};

/// nseeds grains (at most 63), seed s with distinct_orientation(s + 1), every point turned by up to
/// noise radians about a random axis.
inline tessellation voronoi(bool hexagonal, int nrows, int ncols, int nseeds, float noise,
                            std::uint64_t seed) {
  tessellation t;
  std::vector<int> lengths;
  for (int r = 0; r < nrows; ++r) lengths.push_back(hexagonal && r % 2 ? ncols - 1 : ncols);
  t.points = make_grid(hexagonal, lengths);
  random_stream random(seed);
  std::vector<std::array<double, 2>> centres;
  for (int s = 0; s < nseeds; ++s) {
    centres.push_back({random.uniform() * ncols, random.uniform() * nrows * 0.866});
    t.seed_mean.push_back(distinct_orientation(s + 1));
  }
  for (long i = 0; i < t.points.npoints(); ++i) {
    int best = 0;
    double best_d = 1e300;
    for (int s = 0; s < nseeds; ++s) {
      const double dx = t.points.x[i] - centres[s][0], dy = t.points.y[i] - centres[s][1];
      if (dx * dx + dy * dy < best_d) best_d = dx * dx + dy * dy, best = s;
    }
    t.seed_of.push_back(best);
    t.points.q[i] = turned(t.seed_mean[best], noise, random);
  }
  return t;
}

}  // namespace tjmap::synthetic
