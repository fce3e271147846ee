#pragma once
// Orientations drawn for the speed programs' maps and volumes: uniform ones, and a
// grain's own turned by a little noise.
#include <orientation/orientation.hpp>

#include <cmath>

#include "random_stream.hpp"

namespace tjbench {

inline double uniform(random_stream& rng) { return double(rng.next() >> 11) * 0x1.0p-53; }

inline orientation::quat random_orientation(random_stream& rng) {
  orientation::quat q;
  orientation::etoq({float(uniform(rng) * 2 * M_PI), float(std::acos(1 - 2 * uniform(rng))),
                     float(uniform(rng) * 2 * M_PI)},
                    q);
  return q;
}

/// The quaternion q turned by up to max_angle radians about a random axis.
inline orientation::quat turned(const orientation::quat& q, double max_angle, random_stream& rng) {
  const double a = uniform(rng) * max_angle;
  double ax[3], norm = 0;
  for (double& v : ax) v = uniform(rng) - 0.5, norm += v * v;
  const double w = std::cos(a / 2), s = std::sin(a / 2) / std::sqrt(norm);
  const double x = ax[0] * s, y = ax[1] * s, z = ax[2] * s;
  return {float(w * q[0] - x * q[1] - y * q[2] - z * q[3]),
          float(w * q[1] + x * q[0] + y * q[3] - z * q[2]),
          float(w * q[2] - x * q[3] + y * q[0] + z * q[1]),
          float(w * q[3] + x * q[2] - y * q[1] + z * q[0])};
}

}  // namespace tjbench
