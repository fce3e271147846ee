#pragma once
// Small helpers shared by the orientation tests: 1-based element access in the
// column-by-column layout, and the bit pattern of a float.

#include <orientation/orientation.hpp>

#include <bit>
#include <cstdint>

namespace orientation::test {

/// g(i,j), row i and column j counted from 1.
inline float& at(gmatrix& g, int i, int j) { return g[(i - 1) + 3 * (j - 1)]; }
inline float at(const gmatrix& g, int i, int j) { return g[(i - 1) + 3 * (j - 1)]; }

inline std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

inline constexpr gmatrix identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

/// A matrix from its three rows, as the operator tables are written.
inline gmatrix from_rows(const vec3& r1, const vec3& r2, const vec3& r3) {
  return {r1[0], r2[0], r3[0], r1[1], r2[1], r3[1], r1[2], r2[2], r3[2]};
}

}  // namespace orientation::test
