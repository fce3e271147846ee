// Four floats handled at once (SSE on every x86-64, the compiler's generic vectors
// elsewhere): the arithmetic of the array routines runs on four pairs side by side, with
// the same operations in each lane as the scalar forms, and the C library's vector arc
// sine and arc cosine where it has them.
#pragma once

#include <math.h>

#include <cstring>

#include "crystal_classes.hpp"

#if defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(__x86_64__) && defined(ORIENTATION_HAVE_LIBMVEC)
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

#if defined(__x86_64__) && defined(ORIENTATION_HAVE_LIBMVEC)
/// f applied to the four lanes at once.
inline lanes through(lanes v, __m128 (*f)(__m128)) {
  __m128 x;
  std::memcpy(&x, &v, sizeof x);
  x = f(x);
  std::memcpy(&v, &x, sizeof x);
  return v;
}
inline lanes vasin(lanes v) { return through(v, _ZGVbN4v_asinf); }
inline lanes vacos(lanes v) { return through(v, _ZGVbN4v_acosf); }
#else
/// f applied to each lane.
inline lanes each(lanes v, float (*f)(float)) {
  for (int k = 0; k < width; ++k) v[k] = f(v[k]);
  return v;
}
inline lanes vasin(lanes v) { return each(v, asinf); }
inline lanes vacos(lanes v) { return each(v, acosf); }
#endif

/// Four quaternions, component by component.
struct quat_lanes {
  lanes w, x, y, z;
};

inline quat_lanes load(const quat* q) {
  return {lanes{q[0][0], q[1][0], q[2][0], q[3][0]}, lanes{q[0][1], q[1][1], q[2][1], q[3][1]},
          lanes{q[0][2], q[1][2], q[2][2], q[3][2]}, lanes{q[0][3], q[1][3], q[2][3], q[3][3]}};
}

inline quat_lanes conj(const quat_lanes& q) { return {q.w, -q.x, -q.y, -q.z}; }

}  // namespace orientation::detail
