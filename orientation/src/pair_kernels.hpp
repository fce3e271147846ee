// The disorientation of pairs of quaternions, four pairs at a time.
//
// For delta = q1 conj(q2), the equivalent misorientations are s delta for the class's
// operators s (their inverses have the same angle). The best one has the largest scalar
// part |w|; its angle is 2 asin(|v| / n), |v| the length of its vector part and n of the
// whole, formed from the vector part itself so that small angles keep their accuracy
// (an arc cosine of w does not), or 2 acos(|w| / n) above a quarter turn, where the arc
// sine loses its own. Every pair goes through the same lanes whatever its place in an
// array, so that a pair's result never depends on how the array was cut.
#pragma once

#include "crystal_classes.hpp"
#include "lanes.hpp"

namespace orientation::detail {

/// The scalar part w and the vector length v of the best equivalent, both >= 0.
struct best_parts {
  lanes w, v;
};

inline lanes angle_of(const best_parts& p) {
  const lanes n = vsqrt((p.w * p.w) + (p.v * p.v));
  const lane_mask small = p.v < p.w;
  if (all(small)) return 2.0f * vasin(p.v / n);
  if (none(small)) return 2.0f * vacos(p.w / n);
  return small ? 2.0f * vasin(p.v / n) : 2.0f * vacos(p.w / n);
}

inline void order(lanes& hi, lanes& lo) {
  const lanes a = hi, b = lo;
  hi = vmax(a, b);
  lo = vmin(a, b);
}

/// The best of the 24 cubic operators for d in closed form. With the magnitudes of d's
/// components sorted, a >= b >= c >= d, they give |w| = a (the four of one component),
/// (a + b) / sqrt 2 (the twelve of two) or (a + b + c + d) / 2 (the eight of four), each
/// mixing the components in pairs or all together; by_one and by_two tell which is best.
struct cubic_choice {
  lanes a, b, c, d;          ///< the sorted magnitudes
  lanes one, two, four;      ///< the three candidates for |w|
  lane_mask by_one, by_two;  ///< one is best; else two is; else four

  explicit cubic_choice(const lanes (&m)[4]) : a(m[0]), b(m[1]), c(m[2]), d(m[3]) {
    order(a, b);
    order(c, d);
    order(a, c);
    order(b, d);
    order(b, c);
    one = a;
    two = (a + b) * r2;
    four = ((a + b) + (c + d)) * 0.5f;
    by_one = (one >= two) & (one >= four);
    by_two = ~by_one & (two >= four);
  }
};

/// The cubic class in closed form (cubic_choice): the best |w|, and the magnitudes of the
/// vector part of the best equivalent, the other rows of its mixing, in m.
inline best_parts cubic_parts(const quat_lanes& delta, lanes m[3]) {
  const lanes magnitudes[4] = {vabs(delta.w), vabs(delta.x), vabs(delta.y), vabs(delta.z)};
  const cubic_choice k(magnitudes);
  const lanes &a = k.a, &b = k.b, &c = k.c, &d = k.d;
  const lanes m0 = k.by_one ? b : k.by_two ? (a - b) * r2 : ((a + b) - (c + d)) * 0.5f;
  const lanes m1 = k.by_one ? c : k.by_two ? (c + d) * r2 : ((a - b) + (c - d)) * 0.5f;
  const lanes m2 = k.by_one ? d : k.by_two ? (c - d) * r2 : vabs(((a - b) - (c - d)) * 0.5f);
  m[0] = m0, m[1] = m1, m[2] = m2;
  return {k.by_one ? k.one : k.by_two ? k.two : k.four, vsqrt(((m0 * m0) + (m1 * m1)) + (m2 * m2))};
}

/// The cubic axis in the triangle [001]-[101]-[111]: the 48 signed permutations of an
/// axis (the 24 turns of it and their inverses) are all its equivalents, so it is the
/// sorted magnitudes, axis(3) >= axis(1) >= axis(2); (0, 0, 1) for an angle of 0.
inline vec3 cubic_axis(const lanes m[3], const lanes& v, int lane) {
  const float len = v[lane];
  if (!(len > 0.0f)) return {0.0f, 0.0f, 1.0f};
  float hi = m[0][lane], mid = m[1][lane], lo = m[2][lane];
  const auto swap_down = [](float& x, float& y) {
    if (y > x) {
      const float t = x;
      x = y;
      y = t;
    }
  };
  swap_down(hi, mid);
  swap_down(mid, lo);
  swap_down(hi, mid);
  return {mid / len, lo / len, hi / len};
}

/// The operator of the class with the largest |s . d| in each lane, the first at a tie.
inline quat_lanes closest_operators(const crystal_class& k, const quat_lanes& d) {
  lanes best = splat(-1.0f);
  lane_mask index = {0, 0, 0, 0};
  for (int i = 0; i < k.count; ++i) {
    const quaternion& o = k.ops[i];
    const lanes w = vabs(((o.w * d.w) + (o.x * d.x)) + ((o.y * d.y) + (o.z * d.z)));
    const lane_mask better = w > best;
    best = better ? w : best;
    index = better ? lane_mask{i, i, i, i} : index;
  }
  quat_lanes s;
  for (int j = 0; j < width; ++j) {
    const quaternion& o = k.ops[index[j]];
    s.w[j] = o.w, s.x[j] = o.x, s.y[j] = o.y, s.z[j] = o.z;
  }
  return s;
}

/// The cubic operator with the largest |s . d| in each lane, in closed form (up to its
/// sign, which the callers set): with the components' magnitudes ranked, it is the unit
/// along the largest (|s . d| = a), the pair of the two largest, each signed as its
/// component, over sqrt 2 ((a + b) / sqrt 2), or all four signed, over 2 (their sum / 2),
/// whichever is largest (cubic_choice).
inline quat_lanes closest_cubic(const quat_lanes& d) {
  const lanes c[4] = {d.w, d.x, d.y, d.z};
  lanes m[4];
  for (int i = 0; i < 4; ++i) m[i] = vabs(c[i]);
  // rank[i]: how many components come before i (larger, or equal and earlier).
  lane_mask rank[4];
  for (int i = 0; i < 4; ++i) {
    rank[i] = lane_mask{0, 0, 0, 0};
    for (int j = 0; j < 4; ++j)
      if (j != i) rank[i] -= j < i ? (m[j] >= m[i]) : (m[j] > m[i]);
  }
  const cubic_choice k(m);
  const lanes size = k.by_one ? splat(1.0f) : k.by_two ? splat(r2) : splat(0.5f);
  lanes s[4];
  for (int i = 0; i < 4; ++i) {
    const lane_mask in = k.by_one ? rank[i] == 0 : k.by_two ? rank[i] <= 1 : rank[i] >= 0;
    s[i] = in ? (c[i] < 0.0f ? -size : size) : splat(0.0f);
  }
  return {s[0], s[1], s[2], s[3]};
}

/// The orthorhombic operator with the largest |s . d| in each lane, in closed form: for the
/// operators 1 and the half turns about y, z and x (the table's order), |s . d| is exactly
/// the magnitude of d's w, y, z or x, so the first largest of those, tried in that order as
/// closest_operators tries them, picks the very operator it picks. A group with a component
/// that is not finite goes through closest_operators, whose products (0 times infinity)
/// carry it differently.
inline quat_lanes closest_orthorhombic(const quat_lanes& d) {
  const lanes m[4] = {vabs(d.w), vabs(d.y), vabs(d.z), vabs(d.x)};
  const lanes huge = splat(__builtin_huge_valf());
  if (!all(((m[0] < huge) & (m[1] < huge)) & ((m[2] < huge) & (m[3] < huge))))
    return closest_operators(classes[4], d);
  lanes best = splat(-1.0f);
  lane_mask index = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const lane_mask better = m[i] > best;
    best = better ? m[i] : best;
    index = better ? lane_mask{i, i, i, i} : index;
  }
  const lanes one = splat(1.0f), zero = splat(0.0f);
  return {index == 0 ? one : zero, index == 3 ? one : zero, index == 1 ? one : zero,
          index == 2 ? one : zero};
}

/// The operator of the class of code with the largest |s . d| in each lane: the
/// orthorhombic class in closed form, the others by trying each operator.
inline quat_lanes closest_of(int code, const crystal_class& k, const quat_lanes& d) {
  return code == class_orthorhombic ? closest_orthorhombic(d) : closest_operators(k, d);
}

/// Any class but the cubic one: the best operator found by its scalar part, the equivalent
/// s delta formed.
inline best_parts class_parts(int code, const crystal_class& k, const quat_lanes& delta,
                              quat_lanes& best) {
  best = times(closest_of(code, k, conj(delta)), delta);
  return {vabs(best.w), vsqrt(((best.x * best.x) + (best.y * best.y)) + (best.z * best.z))};
}

/// The axis of the equivalent best in one lane (as gtoaa reads its matrix, the sign
/// taken with w >= 0), turned into the triangle; (0, 0, 1) for an angle of 0.
inline vec3 class_axis(const crystal_class& k, const quat_lanes& best, const lanes& v, int lane) {
  const float len = v[lane];
  if (!(len > 0.0f)) return {0.0f, 0.0f, 1.0f};
  const float f = best.w[lane] < 0.0f ? 1.0f : -1.0f;
  return into_triangle(
             k, {(f * best.x[lane]) / len, (f * best.y[lane]) / len, (f * best.z[lane]) / len})
      .r;
}

/// The orthorhombic triangle is the positive octant, and the operators' turns of an axis and
/// their inverses change the signs of its components: of an axis with no zero component,
/// the image with all three positive lies deepest, every other one below zero somewhere, so
/// it is the magnitudes, what class_axis finds by trying them. An axis with a zero (or a
/// component that is not finite) goes through class_axis, which settles its ties.
inline vec3 orthorhombic_axis(const quat_lanes& best, const lanes& v, int lane) {
  const float len = v[lane];
  if (len > 0.0f) {
    const float f = best.w[lane] < 0.0f ? 1.0f : -1.0f;
    const float r[3] = {(f * best.x[lane]) / len, (f * best.y[lane]) / len,
                        (f * best.z[lane]) / len};
    const float huge = __builtin_huge_valf();
    bool plain = true;
    for (float c : r) plain = plain && fabsf(c) > 0.0f && fabsf(c) < huge;
    if (plain) return {fabsf(r[0]), fabsf(r[1]), fabsf(r[2])};
  }
  return class_axis(classes[4], best, v, lane);
}

/// The angles of four pairs under the class of code (the cubic and orthorhombic ones in
/// closed form).
inline lanes pair_angles(int code, const crystal_class& k, const quat_lanes& a,
                         const quat_lanes& b) {
  const quat_lanes delta = times(a, conj(b));
  if (code == class_cubic) {
    lanes m[3];
    return angle_of(cubic_parts(delta, m));
  }
  quat_lanes best;
  return angle_of(class_parts(code, k, delta, best));
}

/// Runs body(first, count, a, b) over the pairs four at a time; the last, short group
/// is copied into a group padded with identical identity pairs, so every pair is worked
/// on in the same lanes' arithmetic wherever it lies.
template <class Body>
void in_groups(int n, const quat* q1, const quat* q2, Body&& body) {
  int i = 0;
  for (; i + width <= n; i += width) body(i, width, load(q1 + i), load(q2 + i));
  if (i < n) {
    quat a[width], b[width];
    for (int k = 0; k < width; ++k) {
      a[k] = i + k < n ? q1[i + k] : quat{1, 0, 0, 0};
      b[k] = i + k < n ? q2[i + k] : quat{1, 0, 0, 0};
    }
    body(i, n - i, load(a), load(b));
  }
}

}  // namespace orientation::detail
