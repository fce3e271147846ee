// The tjmap binary run on a small series, its pages rendered by Ghostscript.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/gs_raster.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::colour;

constexpr colour white{255, 255, 255};
constexpr colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
constexpr colour green_key{12, 255, 0};  // weights 0.047, 1, 0

// Square grid, 20 rows of 30 points one unit apart, placed at page (100 + x, 100 + y);
// angles in degrees; grouped segments.
const char* input_txt =
    "scan      angname\n1         segmode\ntj        segname\n1         nfirst\n"
    "2         nlast\n1         grid\n1.0       xstep\n1.0       ystep\n20        nrows\n"
    "30        ncolsodd\n30        ncolseven\n100       xoffset\n100       yoffset\n"
    "1.0       xscale\n1.0       yscale\n0         angunits\n";

/// A map whose point (x, y) has the angles angles(x, y), in the layout of .ang files.
template <class Angles>
std::string ang_file(Angles angles) {
  std::string text = "# GRID: SqrGrid\n# XSTEP: 1.0\n# NROWS: 20\n#\n";
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const auto [phi1, Phi, phi2] = angles(x, y);
      char line[120];
      std::snprintf(line, sizeof line,
                    "%9.4f %9.4f %9.4f %10.5f %10.5f  250.0  0.900  1  1200 0.80\n", phi1, Phi,
                    phi2, double(x), double(y));
      text += line;
    }
  return text;
}

struct triple {
  double phi1, Phi, phi2;
};

TEST(EndToEnd, PagesOfARunShowTheirGrainsSegmentsAndLegend) {
  if (!test::have_ghostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  test::scratch_dir dir;
  dir.write("input.txt", input_txt);
  // Map 1: x < 10 red (Phi = 0), 10 to 19 the green key, from 20 not drawn (phi1 = Phi = 0).
  dir.write("scan_001.ang", ang_file([](int x, int) {
              return x < 10 ? triple{30, 0, 10} : x < 20 ? triple{0, 45, 0} : triple{0, 0, 70};
            }));
  // Map 2: one grain at [111], blue.
  dir.write("scan_002.ang", ang_file([](int, int) { return triple{10, 54.7356, 45}; }));
  // Seven horizontal segments right of the map: one group of six and one left over.
  std::string segments = "# triple junctions\n# x1 y1 x2 y2 in columns 7 to 10\n";
  for (int k = 1; k <= 7; ++k)
    segments +=
        "1 2 3 0 0 0 50.0 " + std::to_string(2 * k) + " 80.0 " + std::to_string(2 * k) + "\n";
  dir.write("tj_001.txt", segments);
  // No tj_002.txt: created empty, map 2 drawn without segments.

  const auto run = dir.run_tjmap();
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  ASSERT_TRUE(dir.exists("map_scan_001.ps") && dir.exists("map_scan_002.ps")) << run.out;

  const auto first = test::render_page(dir, "map_scan_001.ps");
  ASSERT_EQ(first.status, 0) << first.log;
  EXPECT_EQ(first.log.find("Error"), std::string::npos) << first.log;
  const auto& one = first.image;
  EXPECT_EQ(one.at(105.5, 110.5), red);
  EXPECT_TRUE(one.near(115.5, 110.5, green_key, 0));
  EXPECT_EQ(one.at(125.5, 110.5), white);
  const colour group[] = {red, green, blue, red, green, blue};
  for (int k = 1; k <= 6; ++k)
    EXPECT_TRUE(one.near(165, 100 + 2 * k, group[k - 1])) << "segment " << k;
  EXPECT_FALSE(one.near(165, 114, red, 0) || one.near(165, 114, green, 0) ||
               one.near(165, 114, blue, 0))
      << "the seventh segment is drawn";
  // Legend at x = 110, baselines at 20 * 1 * 1 + 100 + 32, + 17, + 2.
  EXPECT_GT(one.count(110, 152, 150, 164, red), 20);
  EXPECT_GT(one.count(110, 137, 160, 149, green), 20);
  EXPECT_GT(one.count(110, 122, 150, 134, blue), 20);

  const auto second = test::render_page(dir, "map_scan_002.ps");
  ASSERT_EQ(second.status, 0) << second.log;
  EXPECT_EQ(second.log.find("Error"), std::string::npos) << second.log;
  EXPECT_EQ(second.image.at(125.5, 110.5), blue);
  EXPECT_EQ(second.image.count(140, 100, 200, 120, red), 0) << "map 1's segments on map 2";
  EXPECT_GT(second.image.count(110, 152, 150, 164, red), 20) << "no legend";
}

}  // namespace
}  // namespace tjmap
