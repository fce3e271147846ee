#include "render/fixed_field.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace tjmap {
namespace {

std::string fixed(float v, fixed_field f) {
  char buf[32];
  char* end = f.width == 7   ? put_fixed<colour_field>(buf, v)
              : f.width == 9 ? put_fixed<position_field>(buf, v)
                             : put_fixed<segment_field>(buf, v);
  return std::string(buf, end);
}

/// What C's printf writes for the same field, or asterisks when that is too wide.
std::string printf_fixed(float v, fixed_field f) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%*.*f", f.width, f.decimals, double(v));
  return n > f.width ? std::string(std::size_t(f.width), '*') : std::string(buf, std::size_t(n));
}

TEST(FixedField, WritesSignsRoundingAndOverflowAsTheFieldRulesSay) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct field_case {
    float value;
    fixed_field field;
    const char* expected;
  };
  const field_case cases[] = {
      // Halfway values round to even, from the exact binary value.
      {12.125f, segment_field, "   12.12"},
      {12.375f, segment_field, "   12.38"},
      {0.375f, segment_field, "    0.38"},
      {0.125f, segment_field, "    0.12"},
      {0.0625f, colour_field, "  0.062"},
      {1.005f, segment_field, "    1.00"},  // the float lies just below 1.005
      {0.0468f, colour_field, "  0.047"},
      {1.0f, colour_field, "  1.000"},
      {0.0f, colour_field, "  0.000"},
      {123.456f, position_field, "  123.456"},
      {78.9f, position_field, "   78.900"},
      {71.0f, position_field, "   71.000"},
      // A minus sign on every negative value, also when it rounds to zero.
      {-3.75f, position_field, "   -3.750"},
      {-0.0004f, colour_field, " -0.000"},
      {-0.004f, segment_field, "   -0.00"},
      {-0.0f, colour_field, " -0.000"},
      // The widest values that fit, and the first that do not.
      {999.999f, colour_field, "999.999"},
      {999.9995f, colour_field, "*******"},  // rounds up to 1000.000
      {-99.999f, colour_field, "-99.999"},
      {-99.9996f, colour_field, "*******"},
      {99999.99f, segment_field, "99999.99"},
      {-9999.99f, segment_field, "-9999.99"},
      {-10000.0f, segment_field, "********"},
      {99999.992f, position_field, "99999.992"},  // the largest float below 100000
      {123456.0f, position_field, "*********"},
      {-9999.999f, position_field, "-9999.999"},
      {-12345.0f, position_field, "*********"},
      {3e38f, position_field, "*********"},
      // Not finite: asterisks.
      {std::nanf(""), position_field, "*********"},
      {inf, colour_field, "*******"},
      {-inf, segment_field, "********"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fixed(c.value, c.field), c.expected)
        << "value " << c.value << " width " << c.field.width;
}

TEST(FixedField, AgreesWithPrintfOnRandomFloats) {
  std::mt19937 rng(20221006);
  const fixed_field fields[] = {colour_field, position_field, segment_field};
  std::uniform_int_distribution<std::uint32_t> bits;
  std::uniform_real_distribution<float> exponent(-14.0f, 18.0f);
  std::uniform_int_distribution<int> ticks(-2000000, 2000000);
  for (int i = 0; i < 300000; ++i) {
    float v;
    switch (i % 3) {
      case 0:  // any magnitude that matters for the fields, either sign
        v = std::ldexp(1.0f, int(exponent(rng))) * (1.0f + float(bits(rng) % 1000) / 1000.0f);
        if (bits(rng) & 1) v = -v;
        break;
      case 1:  // multiples of 1/16 and 1/8: exact halfway cases at 3 and 2 decimals
        v = float(ticks(rng)) / ((i & 4) ? 16.0f : 8.0f);
        break;
      default: {  // raw bit patterns, non-finite ones left out
        const std::uint32_t b = bits(rng);
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) continue;
      }
    }
    for (const fixed_field f : fields)
      ASSERT_EQ(fixed(v, f), printf_fixed(v, f)) << "value " << v << " width " << f.width;
  }
}

}  // namespace
}  // namespace tjmap
