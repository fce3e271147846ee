// The standard disorientation of two orientations of one phase: the smallest angle over
// all symmetry-equivalent misorientations and their inverses, with its axis brought into
// the class's standard triangle.
//
// Rotations are handled as unit quaternions q = (w, x, y, z) whose matrix
//   R(q) = [1 - 2(y2 + z2), 2(xy - wz), 2(xz + wy); ...]
// is the library's gmatrix: R(q1 q2) = R(q1) R(q2), and gtoaa reads the axis of R(q) as
// -(x, y, z) / |(x, y, z)| with the angle 2 atan2(|(x, y, z)|, |w|). The angle formed this
// way keeps its accuracy at small angles, where an arc cosine of the trace does not.
#include <orientation/orientation.hpp>

#include <math.h>

#include "crystal_classes.hpp"

namespace orientation {

using namespace detail;

void disorientation(int code, const euler3& e1, const euler3& e2, gmatrix& g, vec3& axis,
                    float& angle, int& status) {
  if (!known_class(code)) {
    status = 1;
    return;
  }
  const crystal_class& k = classes[code - 1];
  const quaternion* s = k.ops;

  // Every candidate S_i D S_j^T (D = G1 G2^T) is S_j (S_k D) S_j^T with S_k = S_j^T S_i:
  // a turn of S_k D, with its angle. So the smallest angle is that of the best S_k D, whose
  // w is S_k . conj(delta); the turns S_m (S_k D) S_m^T and their inverses then carry its
  // axis over all the class's equivalent directions, one of them in the triangle.
  const quaternion delta = times(of_euler(e1), conj(of_euler(e2)));
  if (delta.x == 0.0f && delta.y == 0.0f && delta.z == 0.0f) {
    // The same rotation (times() cancels exactly for identical triples): no misorientation.
    g = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    axis = {0.0f, 0.0f, 1.0f};
    angle = 0.0f;
    status = 0;
    return;
  }
  const int best_k = closest_operator(k, conj(delta));
  quaternion q = times(s[best_k], delta);
  if (q.w < 0.0f) q = {-q.w, -q.x, -q.y, -q.z};

  const float vlen = sqrtf(((q.x * q.x) + (q.y * q.y)) + (q.z * q.z));
  const float omega = 2.0f * atan2f(vlen, q.w);
  vec3 r = {0.0f, 0.0f, 1.0f};  // an angle of 0 (equivalent orientations): about [001]
  if (vlen > 0.0f) r = {-q.x / vlen, -q.y / vlen, -q.z / vlen};

  // S_m M S_m^T has the axis S_m r, its inverse -S_m r: take the image that lies deepest
  // inside the triangle, the first one at a tie.
  const triangle_image image = into_triangle(k, r);
  const int best_m = image.m;
  const bool inverse = image.inverse;
  const vec3 best_r = image.r;
  quaternion chosen = times(times(s[best_m], q), conj(s[best_m]));
  if (inverse) chosen = conj(chosen);

  matrix_of(chosen, g);
  axis = best_r;
  angle = omega;
  status = 0;
}

}  // namespace orientation
