// The disorientation of one pair of quaternions, as the array routines form it.
//
// For delta = q1 conj(q2), the equivalent misorientations are s delta for the class's
// operators s (their inverses have the same angle). The best one has the largest scalar
// part |w|; its angle is 2 asin(|v| / n), |v| the length of its vector part and n of the
// whole, formed from the vector part itself so that small angles keep their accuracy
// (an arc cosine of w does not), or 2 acos(|w| / n) above a quarter turn, where the arc
// sine loses its own.
#pragma once

#include <math.h>

#include "crystal_classes.hpp"

namespace orientation::detail {

/// The scalar part w and the vector length v of the best equivalent, both >= 0.
struct best_parts {
  float w, v;
};

inline float angle_of(const best_parts& p) {
  const float n = sqrtf((p.w * p.w) + (p.v * p.v));
  return p.v < p.w ? 2.0f * asinf(p.v / n) : 2.0f * acosf(p.w / n);
}

inline void order(float& hi, float& lo) {
  const float a = hi, b = lo;
  hi = a > b ? a : b;
  lo = a > b ? b : a;
}

/// The cubic class in closed form. With the magnitudes of delta's components sorted,
/// a >= b >= c >= d, the 24 operators give |w| = a (the four of one component),
/// (a + b) / sqrt 2 (the twelve of two) or (a + b + c + d) / 2 (the eight of four), each
/// mixing the components in pairs or all together; the magnitudes of the vector part of
/// the best one are then the other rows of that mixing, in `magnitudes`.
inline best_parts cubic_parts(const quaternion& delta, vec3& magnitudes) {
  float a = fabsf(delta.w), b = fabsf(delta.x), c = fabsf(delta.y), d = fabsf(delta.z);
  order(a, b);
  order(c, d);
  order(a, c);
  order(b, d);
  order(b, c);
  const float one = a;
  const float two = (a + b) * r2;
  const float four = ((a + b) + (c + d)) * 0.5f;
  if (one >= two && one >= four) {
    magnitudes = {b, c, d};
    return {one, sqrtf(((b * b) + (c * c)) + (d * d))};
  }
  if (two >= four) {
    const float u = (a - b) * r2, s = (c + d) * r2, t = (c - d) * r2;
    magnitudes = {u, s, t};
    return {two, sqrtf(((u * u) + (s * s)) + (t * t))};
  }
  const float u = ((a + b) - (c + d)) * 0.5f;
  const float s = ((a - b) + (c - d)) * 0.5f;
  const float t = fabsf(((a - b) - (c - d)) * 0.5f);
  magnitudes = {u, s, t};
  return {four, sqrtf(((u * u) + (s * s)) + (t * t))};
}

/// The cubic axis in the triangle [001]-[101]-[111]: the 48 signed permutations of an
/// axis (the 24 turns of it and their inverses) are all its equivalents, so it is the
/// sorted magnitudes, axis(3) >= axis(1) >= axis(2).
inline vec3 cubic_axis(const vec3& magnitudes, float v) {
  if (!(v > 0.0f)) return {0.0f, 0.0f, 1.0f};
  float hi = magnitudes[0], mid = magnitudes[1], lo = magnitudes[2];
  order(hi, mid);
  order(mid, lo);
  order(hi, mid);
  return {mid / v, lo / v, hi / v};
}

/// Any class: the best operator found by its scalar part, the equivalent formed.
inline best_parts class_parts(const crystal_class& k, const quaternion& delta, quaternion& best) {
  best = times(k.ops[closest_operator(k, conj(delta))], delta);
  if (best.w < 0.0f) best = {-best.w, -best.x, -best.y, -best.z};
  return {best.w, sqrtf(((best.x * best.x) + (best.y * best.y)) + (best.z * best.z))};
}

/// The axis of the equivalent best (as gtoaa reads its matrix), turned into the triangle.
inline vec3 class_axis(const crystal_class& k, const quaternion& best, float v) {
  if (!(v > 0.0f)) return {0.0f, 0.0f, 1.0f};
  return into_triangle(k, {-best.x / v, -best.y / v, -best.z / v}).r;
}

inline quaternion quaternion_of(const quat& q) { return {q[0], q[1], q[2], q[3]}; }

/// The angle of the pair under class k (code 3 in closed form).
inline float pair_angle(int code, const crystal_class& k, const quaternion& a,
                        const quaternion& b) {
  const quaternion delta = times(a, conj(b));
  if (code == 3) {
    vec3 magnitudes;
    return angle_of(cubic_parts(delta, magnitudes));
  }
  quaternion best;
  return angle_of(class_parts(k, delta, best));
}

}  // namespace orientation::detail
