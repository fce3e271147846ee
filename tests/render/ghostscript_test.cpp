// Pages rendered by Ghostscript: valid PostScript, dots in the colours of their grains,
// segments and legend where the parameters put them.
#include <gtest/gtest.h>

#include <cmath>

#include "page_fixture.hpp"
#include "support/gs_raster.hpp"

namespace tjmap {
namespace {

using test::colour;
using test::page_fixture;
using test::scratch_dir;

constexpr colour white{255, 255, 255}, black{0, 0, 0};
constexpr colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
constexpr colour green_key{12, 255, 0};  // weights 0.047, 1, 0

// A 40 x 60 map of dots one unit apart at page (100 + c, 100 + r): columns 1-20 a pure
// red grain, 21-40 a green one, 41-60 a grain that is not drawn, except a black patch of
// NaN angles in rows 1-5 of columns 41-45.
page_fixture striped_map() {
  page_fixture f;
  f.params.xoffset = 100;
  f.params.yoffset = 100;
  f.params.ystep = 1;
  f.shape(40, 60);
  f.grain(1, 0.3f, 0.0f, 0.0f);
  f.grain(2, 0.0f, 3.1415927f / 4, 0.0f);
  f.grain(3, 0.0f, 0.0f, 1.0f);
  f.grain(4, std::nanf(""), 0.5f, 0.5f);
  for (int r = 1; r <= 40; ++r)
    for (int c = 1; c <= 60; ++c) {
      const int g = c <= 20 ? 1 : c <= 40 ? 2 : (r <= 5 && c <= 45) ? 4 : 3;
      f.point(r, c, g, float(c), float(r));
    }
  return f;
}

TEST(Ghostscript, DrawsDotsInTheirGrainsColoursAndGroupedSegmentsWithTheLegend) {
  if (!test::have_ghostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  page_fixture f = striped_map();
  f.params.segmode = 1;
  // Seven horizontal segments right of the map at map y 5, 10, ... 35; the seventh is not
  // in a whole group and is not drawn.
  for (int k = 1; k <= 7; ++k) f.segment(200.0f, 5.0f * k, 260.0f, 5.0f * k);

  scratch_dir dir;
  f.write(dir.file("map_t.ps"));
  const auto r = test::render_page(dir, "map_t.ps");
  ASSERT_EQ(r.status, 0) << r.log;
  EXPECT_EQ(r.log.find("Error"), std::string::npos) << r.log;
  const auto& img = r.image;
  ASSERT_GT(img.width, 400);

  EXPECT_EQ(img.at(110.5, 120.5), red);
  EXPECT_TRUE(img.near(130.5, 120.5, green_key, 0));
  EXPECT_EQ(img.at(150.5, 120.5), white);  // grain at phi1 = Phi = 0
  EXPECT_EQ(img.at(143.5, 102.5), black);  // NaN angles
  EXPECT_EQ(img.at(90.5, 120.5), white);   // left of the map

  const colour group[] = {red, green, blue, red, green, blue};
  for (int k = 1; k <= 6; ++k)
    EXPECT_TRUE(img.near(330, 100 + 5 * k, group[k - 1])) << "segment " << k;
  EXPECT_FALSE(img.near(330, 135, red) || img.near(330, 135, green) || img.near(330, 135, blue))
      << "the seventh segment is drawn";

  // Legend at x = xoffset + 10, baselines at 40 * 1 * 1 + 100 + 32, + 17, + 2.
  EXPECT_GT(img.count(110, 172, 150, 184, red), 20);
  EXPECT_GT(img.count(110, 157, 160, 169, green), 20);
  EXPECT_GT(img.count(110, 142, 150, 154, blue), 20);
  EXPECT_EQ(img.count(60, 142, 110, 190, red) + img.count(60, 142, 110, 190, blue), 0);
}

TEST(Ghostscript, DrawsModeZeroSegmentsGreenOverTheDots) {
  if (!test::have_ghostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  page_fixture f = striped_map();
  f.segment(2.0f, 20.0f, 18.0f, 20.0f);   // across the red stripe
  f.segment(50.0f, 60.0f, 50.0f, 80.0f);  // vertical, above the map

  scratch_dir dir;
  f.write(dir.file("map_t.ps"));
  const auto r = test::render_page(dir, "map_t.ps");
  ASSERT_EQ(r.status, 0) << r.log;
  EXPECT_EQ(r.log.find("Error"), std::string::npos) << r.log;
  EXPECT_TRUE(r.image.near(110, 120, green));
  EXPECT_EQ(r.image.at(110.5, 125.5), red);
  EXPECT_TRUE(r.image.near(150, 170, green));
  EXPECT_EQ(r.image.count(100, 142, 200, 200, red), 0) << "no legend in mode 0";
}

}  // namespace
}  // namespace tjmap
