// Euler angles to unit quaternions and back.
//
// With s = (phi1 + phi2) / 2, d = (phi1 - phi2) / 2, C = cos(Phi / 2), S = sin(Phi / 2),
// the quaternion of etog(e) is (C cos s, -S cos d, -S sin d, -C sin s): so Phi follows
// from the lengths of (x, y) and (w, z), s from (w, -z) and d from (-x, -y).
#include <orientation/orientation.hpp>

#include <math.h>

#include "crystal_classes.hpp"
#include "turn.hpp"

namespace orientation {

using namespace detail;

void etoq(const euler3& e, quat& q) {
  const quaternion r = of_euler(e);
  if (r.w < 0.0f)
    q = {-r.w, -r.x, -r.y, -r.z};
  else
    q = {r.w, r.x, r.y, r.z};
}

void qtoe(const quat& q, euler3& e) {
  // One sign for both signs of a rotation: the first nonzero of w, -z, -x, -y positive.
  const bool flip = q[0] != 0.0f   ? q[0] < 0.0f
                    : q[3] != 0.0f ? q[3] > 0.0f
                    : q[1] != 0.0f ? q[1] > 0.0f
                                   : q[2] > 0.0f;
  const float w = flip ? -q[0] : q[0], x = flip ? -q[1] : q[1];
  const float y = flip ? -q[2] : q[2], z = flip ? -q[3] : q[3];
  if (x == 0.0f && y == 0.0f) {
    // Phi = 0: a turn about the third axis by phi1 + phi2, all of it in phi1.
    e = {into_turn(2.0f * atan2f(-z, w)), 0.0f, 0.0f};
    return;
  }
  if (w == 0.0f && z == 0.0f) {
    // Phi = pi: only phi1 - phi2 is determined, all of it in phi1.
    e = {into_turn(2.0f * atan2f(-y, -x)), const1, 0.0f};
    return;
  }
  const float big_phi = 2.0f * atan2f(sqrtf((x * x) + (y * y)), sqrtf((w * w) + (z * z)));
  const float s = atan2f(-z, w), d = atan2f(-y, -x);
  e = {into_turn(s + d), big_phi, into_turn(s - d)};
}

}  // namespace orientation
