// The coincidence-site-lattice character of boundaries of a cubic phase, four pairs at a
// time.
//
// Each pair's misorientation is reduced to its cubic disorientation P in closed form (the
// cubic kernel of disorientations): its angle tells a low-angle boundary, and P itself, the
// best equivalent's |w| with the magnitudes of its vector part sorted, which lies in the
// fundamental zone, is set against the few points of each Sigma's misorientations near
// that zone (csl_lattice.hpp). |P . X| screens them; the deviation from a point that passes
// is the angle of P X^-1, formed as disorientations forms angles (from the vector part at
// small angles), in degrees.
#include <orientation/orientation.hpp>

#include <math.h>

#include <limits>

#include "csl_lattice.hpp"
#include "pair_kernels.hpp"

namespace orientation {

using namespace detail;

namespace {

constexpr float low_angle = 15.0f;  // degrees: up to this a boundary is of Sigma 1

/// The angle of P X^-1 in each lane, in degrees.
lanes deviation_from(const quat_lanes& p, const csl_point& x, float to_degrees) {
  const quat_lanes d = times(p, quat_lanes{splat(x.w), splat(-x.x), splat(-x.y), splat(-x.z)});
  const best_parts parts = {vabs(d.w), vsqrt(((d.x * d.x) + (d.y * d.y)) + (d.z * d.z))};
  return angle_of(parts) * to_degrees;
}

}  // namespace

void csl_sigmas(int criterion, int max_sigma, int n, const quat* q1, const quat* q2, int* sigma,
                float* deviation, int& status) {
  if (n < 0 || (criterion != csl_brandon && criterion != csl_palumbo_aust) || max_sigma < 3 ||
      max_sigma > 29) {
    status = 1;
    return;
  }
  const csl_table& table = cubic_csl;
  // Each Sigma's largest deviation (degrees), and the |P . X| below which a point is
  // farther than that: the cosine of half of it, less a margin far above the rounding of P.
  const float exponent = criterion == csl_brandon ? 0.5f : 5.0f / 6.0f;
  float limit[csl_table::max_groups], cut[csl_table::max_groups];
  for (int i = 0; i < table.ngroups; ++i) {
    limit[i] = 15.0f / powf(float(table.groups[i].sigma), exponent);
    cut[i] = cosf(limit[i] * (const1 / 360.0f)) - 1e-5f;
  }
  const float to_degrees = 180.0f / const1;  // as radtod3
  const lanes none_found = splat(std::numeric_limits<float>::quiet_NaN());
  in_groups(n, q1, q2, [&](int first, int count, const quat_lanes& a, const quat_lanes& b) {
    lanes m[3];
    const best_parts parts = cubic_parts(times(a, conj(b)), m);
    const lanes angle = angle_of(parts) * to_degrees;
    const lane_mask low = angle <= low_angle;
    lane_mask found = low & 1;
    lanes dev = low ? angle : none_found;
    lane_mask open = ~low;
    if (!none(open)) {
      order(m[0], m[1]);
      order(m[1], m[2]);
      order(m[0], m[1]);
      const quat_lanes p = {parts.w, m[0], m[1], m[2]};
      for (int i = 0; i < table.ngroups && table.groups[i].sigma <= max_sigma; ++i) {
        const csl_sigma_group& g = table.groups[i];
        // The smallest deviation over the Sigma's points, the a and b forms together.
        lanes best = splat(std::numeric_limits<float>::infinity());
        for (int k = g.first; k < g.first + g.count; ++k) {
          const csl_point& x = table.points[k];
          const lanes cosine = ((p.w * x.w) + (p.x * x.x)) + ((p.y * x.y) + (p.z * x.z));
          const lane_mask near = open & (cosine >= cut[i]);
          if (none(near)) continue;
          const lanes d = deviation_from(p, x, to_degrees);
          best = (near & (d < best)) ? d : best;
        }
        const lane_mask met = open & (best <= limit[i]);
        found = met ? lane_mask{g.sigma, g.sigma, g.sigma, g.sigma} : found;
        dev = met ? best : dev;
        open &= ~met;
        if (none(open)) break;
      }
    }
    for (int j = 0; j < count; ++j) {
      sigma[first + j] = found[j];
      deviation[first + j] = dev[j];
    }
  });
  status = 0;
}

}  // namespace orientation
