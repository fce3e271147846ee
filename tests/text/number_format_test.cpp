// Each form of text/number_format.hpp against the printf format it stands for, over
// random bit patterns, exact ties and the edge values: the forms replaced printf and
// to_chars calls whose bytes the tools' files and messages carry.
#include "text/number_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tjmap {
namespace {

std::string printf_text(const char* format, int a, int b, double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, a, b, v);
  return buf;
}

/// Random bit patterns (infinities and NaNs among them), values with few binary decimals
/// (exact ties of rounding to a few decimals), and the edge values.
std::vector<float> sample_floats() {
  std::mt19937 rng(7);
  std::vector<float> v = {0.0f,
                          -0.0f,
                          0.5f,
                          1.5f,
                          2.5f,
                          -0.125f,
                          0.0625f,
                          1e-7f,
                          123456.789f,
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::quiet_NaN()};
  for (int k = 0; k < 40000; ++k) {
    v.push_back(std::bit_cast<float>(std::uint32_t(rng())));
    v.push_back(float(int(rng() % 2000001) - 1000000) / 1024.0f);
    // Decimals as the maps write them, and the floats beside them: near the ties of
    // rounding to five decimals.
    const float decimal = float(int(rng() % 20000001) - 10000000) / 100000.0f;
    v.insert(v.end(), {decimal, std::nextafter(decimal, 1e30f), std::nextafter(decimal, -1e30f)});
  }
  return v;
}

TEST(NumberFormat, FixedFormsWriteWhatPercentFWrites) {
  std::mt19937 rng(11);
  for (float v : sample_floats()) {
    const int decimals = int(rng() % 11), width = int(rng() % 14);
    const std::string expected = printf_text("%*.*f", width, decimals, double(v));
    char out[512];
    char* end = put_fixed_right(out, v, width, decimals);
    ASSERT_EQ(std::string(out, end), expected) << v;
    const std::string plain = printf_text("%*.*f", 0, decimals, double(v));
    ASSERT_EQ(fixed_text(v, decimals), plain) << v;
    std::string appended = "x";
    append_fixed(appended, v, decimals);
    ASSERT_EQ(appended, "x" + plain) << v;
  }
  // Doubles beyond any float, as the grain table's areas may be.
  for (double v : {1e300, -2.5e-300, 0.1 + 0.2, 1e21 + 0.5}) {
    std::string t;
    append_fixed(t, v, 6);
    EXPECT_EQ(t, printf_text("%*.*f", 0, 6, v));
  }
}

TEST(NumberFormat, GeneralFormsWriteWhatPercentGWrites) {
  for (float v : sample_floats()) {
    ASSERT_EQ(general_text(v), printf_text("%*.*g", 0, 6, double(v))) << v;
    for (int digits : {5, 7})
      ASSERT_EQ(general_text(v, digits), printf_text("%*.*g", 0, digits, double(v)));
  }
}

TEST(NumberFormat, ShortestTextReadsBackAsTheSameFloat) {
  for (float v : sample_floats()) {
    if (!std::isfinite(v)) continue;
    const std::string t = shortest_text(v);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(std::strtof(t.c_str(), nullptr)),
              std::bit_cast<std::uint32_t>(v))
        << t;
  }
  const struct {
    float v;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {100.0f, "100"}, {1e30f, "1e+30"}, {-0.0f, "-0"}, {0.3f, "0.3"}};
  for (const auto& c : cases) EXPECT_EQ(shortest_text(c.v), c.text);
  EXPECT_EQ(shortest_text(-42), "-42");
  EXPECT_EQ(shortest_text(3000000000L), "3000000000");
  std::string t;
  append_integer(t, -9223372036854775807L - 1);
  EXPECT_EQ(t, "-9223372036854775808");
}

TEST(NumberFormat, MapNumbersHaveThreeDigits) {
  EXPECT_EQ(three_digits(0), "000");
  EXPECT_EQ(three_digits(7), "007");
  EXPECT_EQ(three_digits(42), "042");
  EXPECT_EQ(three_digits(999), "999");
}

}  // namespace
}  // namespace tjmap
