// disg and disgfz against their first, unpruned form (search_reference.hpp), bit for bit:
// angle, axis and matrix, including not-a-number axes and untouched outputs, on random
// pairs, on pairs that tie (symmetry-equivalent, identical, turned about a table axis)
// and on tables with zero operators, for every class.
#include <orientation/orientation.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "matrix_access.hpp"
#include "search_reference.hpp"

namespace {

using namespace orientation;

using search = void (*)(const symoptab&, int, const euler3&, const euler3&, gmatrix&, vec3&,
                        float&);

struct result {
  gmatrix g;
  vec3 axis;
  float angle;
};

result run(search f, const symoptab& t, int count, const euler3& e1, const euler3& e2) {
  result r;
  r.g.fill(42.0f);
  r.axis.fill(42.0f);
  r.angle = -1.0f;
  f(t, count, e1, e2, r.g, r.axis, r.angle);
  return r;
}

bool same_bits(const result& a, const result& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Euler angles of operator n of the table applied to the orientation e, then turned by
// w about the axis r (w = 0 for none).
euler3 moved(const symoptab& t, int n, const euler3& e, const vec3& r, float w) {
  gmatrix g, s, sg, turn, out;
  etog(e, g);
  symop(t, n, s);
  mtom(s, g, sg);
  aatog(r, w, turn);
  mtom(turn, sg, out);
  euler3 back;
  gtoe(out, back);
  return back;
}

// Pairs of every kind that matters to the record test.
std::vector<std::pair<euler3, euler3>> pairs_for(const symoptab& t, int count, std::mt19937& rng) {
  std::uniform_real_distribution<float> turn(0.0f, const1 + const1), half(0.0f, const1);
  std::uniform_int_distribution<int> op(1, count);
  std::uniform_real_distribution<float> small(0.0f, 0.03f);
  const vec3 table_axes[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0.70710677f, 0.70710677f, 0}};
  std::vector<std::pair<euler3, euler3>> pairs;
  for (int n = 0; n < 400; ++n) {
    const euler3 e1 = {turn(rng), half(rng), turn(rng)};
    pairs.push_back({e1, {turn(rng), half(rng), turn(rng)}});                       // random
    pairs.push_back({e1, e1});                                                      // identical
    pairs.push_back({e1, moved(t, op(rng), e1, {0, 0, 1}, 0.0f)});                  // equivalent
    pairs.push_back({e1, moved(t, op(rng), e1, {0.3f, 0.5f, 0.81f}, small(rng))});  // near
    pairs.push_back({e1, moved(t, op(rng), e1, table_axes[n % 4], small(rng) * 20)});
    pairs.push_back({{turn(rng), 0.0f, 0.0f}, {turn(rng), 0.0f, 0.0f}});  // about z only
  }
  return pairs;
}

TEST(SearchEquivalence, SameBitsAsTheUnprunedSearches) {
  std::mt19937 rng(1414);
  for (int code = 0; code <= 5; ++code) {
    symoptab t;
    int count = 24;  // code 0 leaves 24: every slot a zero matrix
    get_symop(code, t, count);
    // The class's own count, and (for the smaller classes) zero slots searched as well.
    for (int n : {count, count == 24 ? 1 : count + 2}) {
      for (const auto& [e1, e2] : pairs_for(t, count, rng)) {
        const std::string where = "class " + std::to_string(code) + " count " + std::to_string(n);
        ASSERT_TRUE(same_bits(run(disg, t, n, e1, e2), run(reference::disg, t, n, e1, e2)))
            << "disg " << where << " " << e1[0] << " " << e1[1] << " " << e1[2] << " / " << e2[0]
            << " " << e2[1] << " " << e2[2];
        ASSERT_TRUE(same_bits(run(disgfz, t, n, e1, e2), run(reference::disgfz, t, n, e1, e2)))
            << "disgfz " << where << " " << e1[0] << " " << e1[1] << " " << e1[2] << " / " << e2[0]
            << " " << e2[1] << " " << e2[2];
      }
    }
  }
}

TEST(SearchEquivalence, HandMadeTablesWithTiesAndZeros) {
  using orientation::test::from_rows;
  using orientation::test::identity;
  const gmatrix half_x = from_rows({1, 0, 0}, {0, -1, 0}, {0, 0, -1});
  const gmatrix quarter = from_rows({1, 1, 0}, {0, 0, 1}, {1, 0, 0});
  const gmatrix nudged = from_rows({1, 1, 0}, {0, 0, 1}, {1, 0, 1e-4f});
  symoptab t{};
  const gmatrix ops[] = {identity, half_x, quarter, nudged, identity, half_x};
  for (int n = 0; n < 6; ++n)
    for (int k = 0; k < 9; ++k) t[9 * n + k] = ops[n][k];
  const euler3 zero = {0, 0, 0};
  const euler3 others[] = {zero,         {0.2f, const1 - 0.3f, 0.0f}, {const1, 0, 0}, {3.1f, 0, 0},
                           {0.5f, 0, 0}, {0.1f, 0.2f, 0.3f}};
  for (int n = -1; n <= 8; ++n)
    for (const auto& e : others) {
      ASSERT_TRUE(same_bits(run(disg, t, n, zero, e), run(reference::disg, t, n, zero, e))) << n;
      ASSERT_TRUE(same_bits(run(disgfz, t, n, zero, e), run(reference::disgfz, t, n, zero, e)))
          << n;
      ASSERT_TRUE(same_bits(run(disg, t, n, e, e), run(reference::disg, t, n, e, e))) << n;
      ASSERT_TRUE(same_bits(run(disgfz, t, n, e, e), run(reference::disgfz, t, n, e, e))) << n;
    }
}

}  // namespace
