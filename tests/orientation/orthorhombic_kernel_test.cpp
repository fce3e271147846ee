// The orthorhombic class's closed forms in the whole-map kernels against the operator
// search they replace, bit for bit: the operator closest_orthorhombic picks is the one
// closest_operators picks, and orthorhombic_axis gives class_axis's axis, on random
// quaternions and on ones full of ties (equal magnitudes, zeros of either sign), so that
// disorientations, disorientations_below and mean_orientation of the class are what the
// search made them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "pair_kernels.hpp"

namespace {

using namespace orientation::detail;

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Four lanes of quaternions: random, or with components drawn from a few values that tie
// in magnitude, signed zeros among them.
quat_lanes some_lanes(std::mt19937& rng, bool ties) {
  const float values[] = {0.0f, -0.0f, 0.5f, -0.5f, r2, -r2, 1.0f, -1.0f, 0.25f};
  std::normal_distribution<float> normal(0.0f, 1.0f);
  std::uniform_int_distribution<int> pick(0, 8);
  quat_lanes q;
  for (lanes* c : {&q.w, &q.x, &q.y, &q.z})
    for (int j = 0; j < width; ++j) (*c)[j] = ties ? values[pick(rng)] : normal(rng);
  return q;
}

TEST(OrthorhombicKernel, PicksTheOperatorTheSearchPicksAndGivesItsAxis) {
  const crystal_class& k = classes[4];
  std::mt19937 rng(12);
  for (int trial = 0; trial < 200000; ++trial) {
    const quat_lanes delta = some_lanes(rng, trial % 2 == 1);
    const quat_lanes fast = closest_orthorhombic(conj(delta));
    const quat_lanes search = closest_operators(k, conj(delta));
    const quat_lanes best = times(fast, delta);
    const lanes v = vsqrt(((best.x * best.x) + (best.y * best.y)) + (best.z * best.z));
    for (int j = 0; j < width; ++j) {
      ASSERT_EQ(bits(fast.w[j]), bits(search.w[j])) << trial;
      ASSERT_EQ(bits(fast.x[j]), bits(search.x[j])) << trial;
      ASSERT_EQ(bits(fast.y[j]), bits(search.y[j])) << trial;
      ASSERT_EQ(bits(fast.z[j]), bits(search.z[j])) << trial;
      const orientation::vec3 a = orthorhombic_axis(best, v, j), b = class_axis(k, best, v, j);
      for (int c = 0; c < 3; ++c) ASSERT_EQ(bits(a[c]), bits(b[c])) << trial << " lane " << j;
    }
  }
}

TEST(OrthorhombicKernel, ComponentsThatAreNotFiniteTakeTheSearch) {
  const crystal_class& k = classes[4];
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  const quat_lanes d = {{nan, 0.5f, inf, 0.1f},
                        {0.2f, nan, 0.3f, -inf},
                        {0.9f, 0.1f, 0.2f, 0.3f},
                        {0.1f, 0.7f, -inf, 0.4f}};
  const quat_lanes fast = closest_orthorhombic(d), search = closest_operators(k, d);
  for (int j = 0; j < width; ++j) {
    EXPECT_EQ(bits(fast.w[j]), bits(search.w[j]));
    EXPECT_EQ(bits(fast.x[j]), bits(search.x[j]));
    EXPECT_EQ(bits(fast.y[j]), bits(search.y[j]));
    EXPECT_EQ(bits(fast.z[j]), bits(search.z[j]));
  }
  const quat_lanes best = {{0.5f, 0.5f, 0.5f, 0.5f},
                           {nan, inf, 0.0f, 1e-30f},
                           {0.5f, 0.5f, -0.0f, 0.5f},
                           {0.5f, 0.5f, 0.5f, 0.5f}};
  const lanes v = {1.0f, 1.0f, 1.0f, 1e-38f};
  for (int j = 0; j < width; ++j) {
    const orientation::vec3 a = orthorhombic_axis(best, v, j), b = class_axis(k, best, v, j);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(bits(a[c]), bits(b[c])) << "lane " << j;
  }
}

}  // namespace
