// Disorientations of whole arrays of quaternion pairs.
#include <orientation/orientation.hpp>

#include "pair_kernels.hpp"

namespace orientation {

using namespace detail;

void disorientations(int code, int n, const quat* q1, const quat* q2, float* angle, vec3* axis,
                     int& status) {
  if (code < 1 || code > 5 || n < 0) {
    status = 1;
    return;
  }
  const crystal_class& k = classes[code - 1];
  if (code == 3) {
    for (int i = 0; i < n; ++i) {
      vec3 magnitudes;
      const best_parts p =
          cubic_parts(times(quaternion_of(q1[i]), conj(quaternion_of(q2[i]))), magnitudes);
      angle[i] = angle_of(p);
      if (axis) axis[i] = cubic_axis(magnitudes, p.v);
    }
  } else {
    for (int i = 0; i < n; ++i) {
      quaternion best;
      const best_parts p =
          class_parts(k, times(quaternion_of(q1[i]), conj(quaternion_of(q2[i]))), best);
      angle[i] = angle_of(p);
      if (axis) axis[i] = class_axis(k, best, p.v);
    }
  }
  status = 0;
}

void disorientations_below(int code, int n, const quat* q1, const quat* q2, float threshold,
                           unsigned char* below, int& status) {
  if (code < 1 || code > 5 || n < 0) {
    status = 1;
    return;
  }
  const crystal_class& k = classes[code - 1];
  for (int i = 0; i < n; ++i)
    below[i] = pair_angle(code, k, quaternion_of(q1[i]), quaternion_of(q2[i])) < threshold;
  status = 0;
}

}  // namespace orientation
