// Four floats handled at once (SSE on every x86-64, the compiler's generic vectors
// elsewhere): the arithmetic of the array routines runs on four pairs side by side, with
// the same operations in each lane as the scalar forms, and the C library's vector arc
// sine and arc cosine where it has them.
#pragma once

#include <math.h>

#include <cstring>

#include "crystal_classes.hpp"

#if defined(__x86_64__) && defined(ORIENTATION_HAVE_LIBMVEC)
#include <immintrin.h>
// The C library's vector maths (libmvec), four lanes under the SSE calling convention; it
// picks the best implementation for the processor at load time.
extern "C" __m128 _ZGVbN4v_asinf(__m128);
extern "C" __m128 _ZGVbN4v_acosf(__m128);
#endif

namespace orientation::detail {

constexpr int width = 4;
typedef float lanes __attribute__((vector_size(16)));
typedef int lane_mask __attribute__((vector_size(16)));

inline lanes splat(float v) { return lanes{v, v, v, v}; }

inline lanes vabs(lanes v) { return (lanes)((lane_mask)v & 0x7fffffff); }

inline lanes vmax(lanes a, lanes b) { return a > b ? a : b; }
inline lanes vmin(lanes a, lanes b) { return a > b ? b : a; }

inline bool all(lane_mask m) { return m[0] && m[1] && m[2] && m[3]; }
inline bool none(lane_mask m) { return !(m[0] || m[1] || m[2] || m[3]); }

inline lanes vsqrt(lanes v) {
#if defined(__SSE2__)
  __m128 x;
  std::memcpy(&x, &v, sizeof x);
  x = _mm_sqrt_ps(x);
  std::memcpy(&v, &x, sizeof x);
  return v;
#else
  for (int k = 0; k < width; ++k) v[k] = sqrtf(v[k]);
  return v;
#endif
}

inline lanes vasin(lanes v) {
#if defined(__x86_64__) && defined(ORIENTATION_HAVE_LIBMVEC)
  __m128 x;
  std::memcpy(&x, &v, sizeof x);
  x = _ZGVbN4v_asinf(x);
  std::memcpy(&v, &x, sizeof x);
  return v;
#else
  for (int k = 0; k < width; ++k) v[k] = asinf(v[k]);
  return v;
#endif
}

inline lanes vacos(lanes v) {
#if defined(__x86_64__) && defined(ORIENTATION_HAVE_LIBMVEC)
  __m128 x;
  std::memcpy(&x, &v, sizeof x);
  x = _ZGVbN4v_acosf(x);
  std::memcpy(&v, &x, sizeof x);
  return v;
#else
  for (int k = 0; k < width; ++k) v[k] = acosf(v[k]);
  return v;
#endif
}

/// Four quaternions, component by component.
struct quat_lanes {
  lanes w, x, y, z;
};

inline quat_lanes load(const quat* q) {
  return {lanes{q[0][0], q[1][0], q[2][0], q[3][0]}, lanes{q[0][1], q[1][1], q[2][1], q[3][1]},
          lanes{q[0][2], q[1][2], q[2][2], q[3][2]}, lanes{q[0][3], q[1][3], q[2][3], q[3][3]}};
}

/// a * conj(b), lane by lane, with the pairing of times().
inline quat_lanes times_conj(const quat_lanes& a, const quat_lanes& b) {
  const lanes bx = -b.x, by = -b.y, bz = -b.z;
  return {((a.w * b.w) - (a.x * bx)) - ((a.y * by) + (a.z * bz)),
          ((a.w * bx) + (a.x * b.w)) + ((a.y * bz) - (a.z * by)),
          ((a.w * by) + (a.y * b.w)) + ((a.z * bx) - (a.x * bz)),
          ((a.w * bz) + (a.z * b.w)) + ((a.x * by) - (a.y * bx))};
}

/// s * d for one quaternion s in every lane, with the pairing of times().
inline quat_lanes times(const quaternion& s, const quat_lanes& d) {
  return {((s.w * d.w) - (s.x * d.x)) - ((s.y * d.y) + (s.z * d.z)),
          ((s.w * d.x) + (s.x * d.w)) + ((s.y * d.z) - (s.z * d.y)),
          ((s.w * d.y) + (s.y * d.w)) + ((s.z * d.x) - (s.x * d.z)),
          ((s.w * d.z) + (s.z * d.w)) + ((s.x * d.y) - (s.y * d.x))};
}

}  // namespace orientation::detail
