// The C entry points give bit for bit the results of the C++ routines they forward to,
// for every routine, and keep their in-place and untouched-output behaviour.
#include <orientation/orientation.h>
#include <orientation/orientation.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace {

using orientation::euler3;
using orientation::gmatrix;
using orientation::symoptab;
using orientation::vec3;

// Compares bit patterns because == would let +0 and -0 pass as equal and would fail two identical
// NaNs. N comes from the C++ array alone; the bare pointer carries no length, so c must point to
// at least N floats.
template <std::size_t N>
void expect_same_bits(const std::array<float, N>& cpp, const float* c, const char* what) {
  for (std::size_t k = 0; k < N; ++k)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(cpp[k]), std::bit_cast<std::uint32_t>(c[k]))
        << what << " element " << k;
}

void expect_same_bits(float cpp, float c, const char* what) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(cpp), std::bit_cast<std::uint32_t>(c)) << what;
}

// Inputs chosen so that swapped or misrouted arguments give different results.
struct inputs {
  euler3 e1, e2;
  vec3 a, b;
  // theta and phi go to anglestov; omega is the angle aatog turns through about b.
  float theta, phi, omega;
  int code;
};

// The third case is the degenerate one: the middle Euler angle of e1 is zero, a is the zero vector
// and the three scalar angles are zero, so normalize, cross and angtween get input without a
// direction. No particular value is expected there, only the same bits from both sides.
const inputs cases[] = {
    {{0.3f, 0.7f, 1.9f},
     {2.1f, 0.4f, 5.0f},
     {1.0f, 2.0f, -0.5f},
     {-0.3f, 0.8f, 2.5f},
     0.6f,
     2.2f,
     1.1f,
     3},
    {{45.0f, 90.0f, 10.0f},
     {0.0f, 3.1f, 0.2f},
     {0.0f, 0.0f, -4.0f},
     {3.0f, -1.0f, 0.25f},
     1.4f,
     5.5f,
     2.8f,
     2},
    {{6.0f, 0.0f, 0.0f},
     {1.0f, 1.0f, 1.0f},
     {0.0f, 0.0f, 0.0f},
     {1e-3f, 2e-3f, -7.0f},
     0.0f,
     0.0f,
     0.0f,
     4},
};

TEST(CApi, EveryRoutineAgreesWithTheCppRoutine) {
  for (const inputs& in : cases) {
    SCOPED_TRACE(in.code);

    // Only types are brought in by the using declarations above, so an unqualified routine name is
    // the C entry point and a qualified one the C++ routine.
    expect_same_bits(orientation::acos2(in.a[1] / 3.0f), acos2(in.a[1] / 3.0f), "acos2");

    euler3 cpp_e{};
    float c_e[3];
    orientation::dtorad3(in.e1, cpp_e);
    dtorad3(in.e1.data(), c_e);
    expect_same_bits(cpp_e, c_e, "dtorad3");
    orientation::radtod3(in.e1, cpp_e);
    radtod3(in.e1.data(), c_e);
    expect_same_bits(cpp_e, c_e, "radtod3");

    // Both sides of the later calls take g1 and g2 from the C++ results, so a difference in etog
    // is reported here and does not spread to mtom, trans, mtov, gtoe or gtoaa.
    gmatrix g1{}, g2{};
    float c_g1[9], c_g2[9];
    orientation::etog(in.e1, g1);
    orientation::etog(in.e2, g2);
    etog(in.e1.data(), c_g1);
    etog(in.e2.data(), c_g2);
    expect_same_bits(g1, c_g1, "etog");
    expect_same_bits(g2, c_g2, "etog");

    orientation::gtoe(g1, cpp_e);
    gtoe(g1.data(), c_e);
    expect_same_bits(cpp_e, c_e, "gtoe");

    gmatrix cpp_m{};
    float c_m[9];
    // A matrix product depends on the order of its factors, so two different matrices reveal
    // swapped arguments.
    orientation::mtom(g1, g2, cpp_m);
    mtom(g1.data(), g2.data(), c_m);
    expect_same_bits(cpp_m, c_m, "mtom");
    orientation::trans(g1, cpp_m);
    trans(g1.data(), c_m);
    expect_same_bits(cpp_m, c_m, "trans");

    vec3 cpp_v{};
    float c_v[3];
    orientation::mtov(g1, in.a, cpp_v);
    mtov(g1.data(), in.a.data(), c_v);
    expect_same_bits(cpp_v, c_v, "mtov");
    orientation::normalize(in.a, cpp_v);
    normalize(in.a.data(), c_v);
    expect_same_bits(cpp_v, c_v, "normalize");
    orientation::cross(in.a, in.b, cpp_v);
    cross(in.a.data(), in.b.data(), c_v);
    expect_same_bits(cpp_v, c_v, "cross");
    orientation::anglestov(in.theta, in.phi, cpp_v);
    anglestov(in.theta, in.phi, c_v);
    expect_same_bits(cpp_v, c_v, "anglestov");

    float cpp_s = 0.0f, c_s = 0.0f;
    orientation::vlen(in.b, cpp_s);
    vlen(in.b.data(), &c_s);
    expect_same_bits(cpp_s, c_s, "vlen");
    orientation::angtween(in.a, in.b, cpp_s);
    angtween(in.a.data(), in.b.data(), &c_s);
    expect_same_bits(cpp_s, c_s, "angtween");

    // vtoangles may also change its input vector, turning one that points down into the upper
    // hemisphere, as b of the third case does with its -7. Each side therefore gets its own copy
    // of b, and the copies are compared too.
    vec3 cpp_turned = in.b;
    float c_turned[3] = {in.b[0], in.b[1], in.b[2]};
    std::array<float, 2> cpp_p{};
    float c_p[2];
    orientation::vtoangles(cpp_turned, cpp_p);
    vtoangles(c_turned, c_p);
    expect_same_bits(cpp_turned, c_turned, "vtoangles vector");
    expect_same_bits(cpp_p, c_p, "vtoangles angles");

    orientation::aatog(in.b, in.omega, cpp_m);
    aatog(in.b.data(), in.omega, c_m);
    expect_same_bits(cpp_m, c_m, "aatog");
    orientation::gtoaa(g1, cpp_v, cpp_s);
    gtoaa(g1.data(), c_v, &c_s);
    expect_same_bits(cpp_v, c_v, "gtoaa axis");
    expect_same_bits(cpp_s, c_s, "gtoaa angle");

    // 216 floats are room for 24 operators of nine elements each.
    symoptab cpp_table{};
    float c_table[216];
    int cpp_count = 0, c_count = 0;
    orientation::get_symop(in.code, cpp_table, cpp_count);
    get_symop(in.code, c_table, &c_count);
    expect_same_bits(cpp_table, c_table, "get_symop table");
    EXPECT_EQ(cpp_count, c_count);
    orientation::symop(cpp_table, 2, cpp_m);
    symop(c_table, 2, c_m);
    expect_same_bits(cpp_m, c_m, "symop");

    vec3 cpp_axis{};
    float c_axis[3];
    orientation::disg(cpp_table, cpp_count, in.e1, in.e2, cpp_m, cpp_axis, cpp_s);
    disg(c_table, c_count, in.e1.data(), in.e2.data(), c_m, c_axis, &c_s);
    expect_same_bits(cpp_m, c_m, "disg g");
    expect_same_bits(cpp_axis, c_axis, "disg axis");
    expect_same_bits(cpp_s, c_s, "disg angle");

    // Seed the outputs alike: disgfz may record nothing and leave them as they were.
    cpp_m.fill(9.0f);
    cpp_axis.fill(9.0f);
    std::copy(cpp_m.begin(), cpp_m.end(), c_m);
    std::copy(cpp_axis.begin(), cpp_axis.end(), c_axis);
    // The angles need no seeding: they are left from disg, where they were just compared, and
    // disgfz sets an angle even when it finds no operator to try.
    orientation::disgfz(cpp_table, cpp_count, in.e1, in.e2, cpp_m, cpp_axis, cpp_s);
    disgfz(c_table, c_count, in.e1.data(), in.e2.data(), c_m, c_axis, &c_s);
    expect_same_bits(cpp_m, c_m, "disgfz g");
    expect_same_bits(cpp_axis, c_axis, "disgfz axis");
    expect_same_bits(cpp_s, c_s, "disgfz angle");

    // Starting both at -1 shows a status that only one side writes.
    int cpp_status = -1, c_status = -1;
    orientation::disorientation(in.code, in.e1, in.e2, cpp_m, cpp_axis, cpp_s, cpp_status);
    disorientation(in.code, in.e1.data(), in.e2.data(), c_m, c_axis, &c_s, &c_status);
    expect_same_bits(cpp_m, c_m, "disorientation g");
    expect_same_bits(cpp_axis, c_axis, "disorientation axis");
    expect_same_bits(cpp_s, c_s, "disorientation angle");
    EXPECT_EQ(cpp_status, c_status);
  }
}

TEST(CApi, SamePointerForInputAndOutputGivesTheSeparateResult) {
  const float d[3] = {30.0f, 135.0f, 271.0f};
  float separate[3], shared[3] = {d[0], d[1], d[2]};
  dtorad3(d, separate);
  dtorad3(shared, shared);
  expect_same_bits(std::to_array(separate), shared, "dtorad3 in place");
  radtod3(d, separate);
  // The in-place call above has overwritten the input, so it is restored before the next
  // conversion.
  shared[0] = d[0], shared[1] = d[1], shared[2] = d[2];
  radtod3(shared, shared);
  expect_same_bits(std::to_array(separate), shared, "radtod3 in place");

  float v[3] = {3.0f, -4.0f, 12.0f};
  float u[3];
  // The separate result must come first, since the in-place call destroys v. The length is 13,
  // from 9 + 16 + 144 = 169.
  normalize(v, u);
  normalize(v, v);
  expect_same_bits(std::to_array(u), v, "normalize in place");

  // Not promised by the C++ routines, but safe here: the output overwrites an input.
  float a[3] = {1.0f, 2.0f, 3.0f}, b[3] = {-2.0f, 0.5f, 4.0f}, c[3];
  cross(a, b, c);
  // The right result is (6.5, -10, 4.5). Were 6.5 stored in a[0] before the second element is
  // worked out, that element would become 3 * -2 - 6.5 * 4 = -32 instead of -10.
  cross(a, b, a);
  expect_same_bits(std::to_array(c), a, "cross into its first argument");
}

TEST(CApi, CallerKeepsItsValuesWhereNothingIsWritten) {
  float table[216];
  int count = 0;
  // The table is a real one, so in the loop below only the count n keeps the searches from finding
  // anything.
  get_symop(3, table, &count);
  const float e1[3] = {0.1f, 0.2f, 0.3f}, e2[3] = {0.4f, 0.5f, 0.6f};
  for (int n : {0, -3}) {
    float g[9], axis[3], angle = 0.0f;
    // Elements of a rotation matrix and of a unit axis lie between -1 and 1, so -5 cannot be
    // mistaken for a result.
    std::fill(g, g + 9, -5.0f);
    std::fill(axis, axis + 3, -5.0f);
    disg(table, n, e1, e2, g, axis, &angle);
    // The angle is written even with no operators: each search returns the bound it starts from,
    // 3.1415 for disg and half of pi for disgfz. Only g and axis keep their marks, through both
    // calls.
    EXPECT_EQ(angle, 3.1415f);
    disgfz(table, n, e1, e2, g, axis, &angle);
    EXPECT_EQ(angle, 0.5f * ORIENTATION_PI);
    for (float x : g) EXPECT_EQ(x, -5.0f);
    for (float x : axis) EXPECT_EQ(x, -5.0f);
  }
  float g[9], axis[3], angle = -5.0f;
  int status = 0;
  std::fill(g, g + 9, -5.0f);
  std::fill(axis, axis + 3, -5.0f);
  // Code 12 is refused through the status, which starts at 0 so that the nonzero value has to come
  // from the call. Here the angle keeps its mark as well, unlike in the searches above.
  disorientation(12, e1, e2, g, axis, &angle, &status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(angle, -5.0f);
  for (float x : g) EXPECT_EQ(x, -5.0f);
  for (float x : axis) EXPECT_EQ(x, -5.0f);
}

TEST(CApi, CslSigmasPassesTheArraysThrough) {
  // Pairs of every kind: turns of up to 60 degrees about assorted axes from assorted starts.
  float q1[4 * 40], q2[4 * 40];
  // The two orientations of pair i differ only in the first Euler angle, by 0.026 * i radians:
  // nothing for pair 0, about 58 degrees for pair 39. Quaternion i takes the four floats from 4 *
  // i on.
  for (int i = 0; i < 40; ++i) {
    const euler3 e1 = {0.1f * i, 0.05f * i, 0.3f}, e2 = {0.1f * i + 0.026f * i, 0.05f * i, 0.3f};
    orientation::quat a, b;
    orientation::etoq(e1, a);
    orientation::etoq(e2, b);
    std::copy(a.begin(), a.end(), q1 + 4 * i);
    std::copy(b.begin(), b.end(), q2 + 4 * i);
  }
  // 5 is neither of the named criteria, so the status of a refused call is compared too; the
  // zeroed arrays stay comparable if nothing is written to them.
  for (int criterion : {orientation::csl_brandon, orientation::csl_palumbo_aust, 5}) {
    std::array<int, 40> cpp_sigma{}, c_sigma{};
    std::array<float, 40> cpp_dev{}, c_dev{};
    int cpp_status = -1, c_status = -1;
    // The cast relies on a quat being four adjacent floats, the layout the loop above fills in.
    orientation::csl_sigmas(criterion, 29, 40, reinterpret_cast<const orientation::quat*>(q1),
                            reinterpret_cast<const orientation::quat*>(q2), cpp_sigma.data(),
                            cpp_dev.data(), cpp_status);
    csl_sigmas(criterion, 29, 40, q1, q2, c_sigma.data(), c_dev.data(), &c_status);
    EXPECT_EQ(cpp_status, c_status);
    EXPECT_EQ(cpp_sigma, c_sigma);
    // A pair that matches no Sigma gets a NaN deviation, which == would report as different even
    // when both sides agree.
    expect_same_bits(cpp_dev, c_dev.data(), "csl_sigmas deviation");
  }
  // C callers pass their own constants, which reach the C++ routine as plain integers, so the two
  // sets must have equal values.
  EXPECT_EQ(ORIENTATION_CSL_BRANDON, orientation::csl_brandon);
  EXPECT_EQ(ORIENTATION_CSL_PALUMBO_AUST, orientation::csl_palumbo_aust);
}

}  // namespace
