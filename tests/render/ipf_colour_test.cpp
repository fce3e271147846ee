/*
 * Checks the colour computed from an orientation's angles, and the setrgbcolor text line written
 * from its weights. Reference directions are compared as finished lines, so a wrong weight and
 * wrong formatting both fail there. Random angles test the weights directly, and non-finite input
 * is followed from angles to line.
 */
#include "render/ipf_colour.hpp"
#include "render/postscript_lines.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "render/fixed_field.hpp"

namespace tjmap {
namespace {

orientation::euler3 radians(float phi1, float Phi, float phi2) {
  orientation::euler3 e{};
  orientation::dtorad3(orientation::euler3{phi1, Phi, phi2}, e);
  return e;
}

// The string is cut at the returned end pointer, so the buffer needs no terminating zero.
std::string colour_line(const rgb_weights& w) {
  char buf[colour_line_size];
  char* end = put_colour_line(buf, w);
  return std::string(buf, end);
}

TEST(IpfColour, ReferenceDirectionsGetTheirColours) {
  struct reference {
    float phi1, Phi, phi2;  // degrees
    const char* line;
  };
  // For example, Phi = 54.7356 with phi2 = 45 tilts by arccos(1/sqrt(3)), the angle between a cube
  // axis and the body diagonal, and gives pure blue.
  const reference cases[] = {
      {0, 0, 0, "  1.000  0.000  0.000 setrgbcolor\n"},
      {123, 0, 77, "  1.000  0.000  0.000 setrgbcolor\n"},
      {0, 45, 0, "  0.047  1.000  0.000 setrgbcolor\n"},
      {0, 54.7356f, 45, "  0.000  0.000  1.000 setrgbcolor\n"},
      {0, 30, 0, "  0.680  1.000  0.000 setrgbcolor\n"},
      {0, 30, 20, "  1.000  0.454  0.291 setrgbcolor\n"},
      {0, 20, 45, "  1.000  0.000  0.332 setrgbcolor\n"},
      // Related to (0, 45, 0) by cubic symmetry.
      {0, 90, 45, "  0.047  1.000  0.000 setrgbcolor\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(colour_line(ipf_colour(radians(c.phi1, c.Phi, c.phi2))), c.line)
        << c.phi1 << ", " << c.Phi << ", " << c.phi2;
}

TEST(IpfColour, DependsOnPhiAndPhi2OnlyAndItsLargestWeightIsOne) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831855f);
  for (int i = 0; i < 20000; ++i) {
    // Halving keeps Phi in 0 to pi; phi1 is drawn afresh in each call below, so only it differs.
    const float Phi = angle(rng) / 2, phi2 = angle(rng);
    const rgb_weights w = ipf_colour({angle(rng), Phi, phi2});
    const rgb_weights other = ipf_colour({angle(rng), Phi, phi2});
    // Compares bits, so even 0 against -0 would fail.
    ASSERT_EQ(std::memcmp(&w, &other, sizeof w), 0) << Phi << ", " << phi2;
    for (float c : {w.red, w.green, w.blue}) {
      ASSERT_GE(c, 0.0f);
      ASSERT_LE(c, 1.0f);
    }
    // fmax skips a NaN, but the range checks above have already failed on one.
    ASSERT_EQ(std::fmax(w.red, std::fmax(w.green, w.blue)), 1.0f) << Phi << ", " << phi2;
  }
}

TEST(IpfColour, NonFiniteAnglesGiveABlackLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const orientation::euler3 e :
       {orientation::euler3{0.1f, nan, 0.2f}, orientation::euler3{0.1f, 0.5f, inf}}) {
    const rgb_weights w = ipf_colour(e);
    EXPECT_FALSE(std::isfinite(w.red) && std::isfinite(w.green) && std::isfinite(w.blue));
    EXPECT_EQ(colour_line(w), "  0.000  0.000  0.000 setrgbcolor\n");
  }
  // One weight alone that is not finite is enough.
  EXPECT_EQ(colour_line({1.0f, nan, 0.0f}), "  0.000  0.000  0.000 setrgbcolor\n");
  // The finite counterpart keeps its colour, 0.0468 rounding to 0.047.
  EXPECT_EQ(colour_line({1.0f, 0.0468f, 0.0f}), "  1.000  0.047  0.000 setrgbcolor\n");
}

}  // namespace
}  // namespace tjmap
