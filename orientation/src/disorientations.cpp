// Disorientations of whole arrays of quaternion pairs, four pairs at a time.
#include <orientation/orientation.hpp>

#include "pair_kernels.hpp"

namespace orientation {

using namespace detail;

// A bad code or a negative n sets status to 1 before any output is written; n = 0 succeeds. Angles
// are in radians, and a null axis skips the axis work.
void disorientations(int code, int n, const quat* q1, const quat* q2, float* angle, vec3* axis,
                     int& status) {
  if (!known_class(code) || n < 0) {
    status = 1;
    return;
  }
  // Class codes start at 1, so the check above must come before this lookup.
  const crystal_class& k = classes[code - 1];
  if (code == class_cubic) {
    in_groups(n, q1, q2, [&](int first, int count, const quat_lanes& a, const quat_lanes& b) {
      lanes m[3];
      const best_parts p = cubic_parts(times(a, conj(b)), m);
      const lanes w = angle_of(p);
      // Only the first count lanes are the caller's pairs: with n = 6 the second group has count
      // 2, and storing all four lanes would overrun the array.
      for (int j = 0; j < count; ++j) angle[first + j] = w[j];
      if (axis)
        for (int j = 0; j < count; ++j) axis[first + j] = cubic_axis(m, p.v, j);
    });
  } else {
    in_groups(n, q1, q2, [&](int first, int count, const quat_lanes& a, const quat_lanes& b) {
      quat_lanes best;
      // The equivalent left in best is what the axis is later read from, lane by lane.
      const best_parts p = class_parts(code, k, times(a, conj(b)), best);
      const lanes w = angle_of(p);
      for (int j = 0; j < count; ++j) angle[first + j] = w[j];
      if (axis)
        for (int j = 0; j < count; ++j)
          axis[first + j] =
              code == class_orthorhombic ? orthorhombic_axis(best, p.v, j) : class_axis(k, best, p.v, j);
    });
  }
  status = 0;
}

void disorientations_below(int code, int n, const quat* q1, const quat* q2, float threshold,
                           unsigned char* below, int& status) {
  if (!known_class(code) || n < 0) {
    status = 1;
    return;
  }
  const crystal_class& k = classes[code - 1];
  in_groups(n, q1, q2, [&](int first, int count, const quat_lanes& a, const quat_lanes& b) {
    const lanes w = pair_angles(code, k, a, b);
    // The test is strict: an angle equal to the threshold gives 0, as does a NaN.
    for (int j = 0; j < count; ++j) below[first + j] = w[j] < threshold;
  });
  status = 0;
}

}  // namespace orientation
