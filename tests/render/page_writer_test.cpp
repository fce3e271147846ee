#include "render/page_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "io/io_error.hpp"
#include "page_fixture.hpp"
#include "render/page_file.hpp"
#include "support/io_error_of.hpp"

namespace tjmap {
namespace {

using test::page_fixture;
using test::scratch_dir;

constexpr float deg = 3.1415927f / 180.0f;
const std::string red_dot_prefix =
    "1 setlinecap\n1 setlinewidth\n  1.000  0.000  0.000 setrgbcolor\n";

TEST(PageWriter, WritesEveryDrawnPointRowByRowThenTheOverlayAndShowpage) {
  page_fixture f;
  f.params.xscale = 2;
  f.params.xoffset = 50;
  f.shape(2, 3);
  f.grain(1, 0.0f, 0.0f, 0.5f);           // phi1 = Phi = 0: not drawn although phi2 is not 0
  f.grain(2, 0.3f, 0.0f, 0.0f);           // Phi = 0 alone: drawn, pure red
  f.grain(3, 0.0f, 45 * deg, 0.0f);       // phi1 = 0 alone: drawn
  f.grain(4, 0.1f, std::nanf(""), 0.2f);  // angles read as NaN: drawn in black
  f.point(1, 1, 3, 36.728f, 78.9f);       // X = 36.728 * 2 + 50 = 123.456
  f.point(1, 2, 1, 5.0f, 5.0f);
  f.point(1, 3, 2, 10.5f, -3.75f);
  f.point(2, 1, 4, 1.0f, 2.0f);
  f.point(2, 2, 2, 61703.0f, std::nanf(""));  // too large and not finite: asterisks
  f.point(2, 3, 1, 5.0f, 5.0f);
  f.segment(1, 2, 3, 4);

  scratch_dir dir;
  EXPECT_EQ(f.page(dir),
            "%!PS\n"
            "1 setlinecap\n1 setlinewidth\n"
            "  0.047  1.000  0.000 setrgbcolor\n"
            "newpath   123.456   78.900 moveto 0 0 rlineto stroke\n" +
                red_dot_prefix +
                "newpath    71.000   -3.750 moveto 0 0 rlineto stroke\n"
                "1 setlinecap\n1 setlinewidth\n"
                "  0.000  0.000  0.000 setrgbcolor\n"
                "newpath    52.000    2.000 moveto 0 0 rlineto stroke\n" +
                red_dot_prefix +
                "newpath ****************** moveto 0 0 rlineto stroke\n"
                "   52.00    2.00 newpath moveto\n"
                "   56.00    4.00 lineto\n"
                "0 setgray\n0 1 0 setrgbcolor\nstroke\n"
                "showpage\n");
}

TEST(PageWriter, APageWithoutDrawnPointsHoldsHeaderOverlayAndShowpage) {
  scratch_dir dir;
  page_fixture all_skipped;
  all_skipped.shape(3, 3);
  all_skipped.grain(1, 0.0f, 0.0f, 1.0f);
  page_fixture no_rows;
  no_rows.params.nrows = -1;
  no_rows.params.ncolseven = 5;
  for (page_fixture* f : {&all_skipped, &no_rows}) {
    f->numbered_segments(1);
    EXPECT_EQ(f->page(dir),
              "%!PS\n"
              "    1.00    1.00 newpath moveto\n"
              "    1.50    1.00 lineto\n"
              "0 setgray\n0 1 0 setrgbcolor\nstroke\n"
              "showpage\n");
  }
}

TEST(PageWriter, ReplacesAnOlderLongerPage) {
  scratch_dir dir;
  dir.write("map_t.ps", std::string(100000, 'x'));
  page_fixture f;
  EXPECT_EQ(f.page(dir), "%!PS\nshowpage\n");
}

TEST(PageWriter, FailuresNameThePageFileAndLeaveNoPartOfIt) {
  page_fixture f;
  const std::string missing_dir = "/nonexistent-dir/map_t.ps";
  std::string message = test::io_error_of([&] { f.write(missing_dir); });
  EXPECT_NE(message.find(missing_dir), std::string::npos) << message;

  // A page name that cannot be replaced (a folder of that name): the bytes were all
  // written, the rename fails, the temporary file goes.
  scratch_dir dir;
  std::filesystem::create_directory(dir.path() / "map_t.ps");
  message = test::io_error_of([&] { f.write(dir.file("map_t.ps")); });
  EXPECT_EQ(0u, message.find(dir.file("map_t.ps") + ": cannot replace the page file: ")) << message;
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "map_t.ps"));
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ("map_t.ps", e.path().filename().string());  // no temporary beside it
}

TEST(PageWriter, NumbersTooWideForTheirFieldsAreReportedOnce) {
  struct overflow_case {
    const char* what;
    float xscale, yscale, x, y;  // the one point's place
    float segment_x;             // the first end of the one segment
    const char* expected;        // the report, empty when everything fits
    bool grouped;
  };
  const float nan = std::nanf("");
  const overflow_case cases[] = {
      {"all fit", 1, 1, 3, 4, 5, "", false},
      {"x scale 1e30", 1e30f, 1, 3, 4, 5, "x = 3.0000002e+30 of the dot of point (1, 2)", false},
      {"x scale NaN", nan, 1, 3, 4, 5, "x = nan of the dot of point (1, 2)", false},
      {"y of 1e38", 1, 1, 3, 1e38f, 5, "y = 1e+38 of the dot of point (1, 2)", false},
      {"largest x that fits", 1, 1, 99989, 4, 5, "", false},
      {"segment end at 100000", 1, 1, 3, 4, 100000, "x = 100010 of the first end of segment line 1",
       false},
      {"the first overflow wins", 1e30f, 1e30f, 3, 4, 5,
       "x = 3.0000002e+30 of the dot of point (1, 2)", false},
      {"legend above the page", 1, 1e6f, 0, 0, 5, "y = 2000032 of the legend entry 'first'", true},
  };
  for (const auto& c : cases) {
    page_fixture f;
    f.shape(1, 2);
    f.params.xoffset = 10;
    f.params.xscale = c.xscale;
    f.params.yscale = c.yscale;
    f.params.ystep = 2;
    f.params.segmode = c.grouped ? 1 : 0;
    f.grain(1, 0, 0, 0);  // point (1, 1) is not drawn
    f.grain(2, 0.3f, 0.5f, 0.1f);
    f.point(1, 2, 2, c.x, c.y);
    f.segment(c.segment_x, 1, 2, 2);
    scratch_dir dir;
    const page_report report = f.write(dir.file("map_t.ps"));
    EXPECT_EQ(c.expected, report.first_overflow) << c.what;
    // The page is written as it is, asterisks and all.
    EXPECT_EQ(*c.expected != 0, dir.read("map_t.ps").find("********") != std::string::npos)
        << c.what;
  }
}

TEST(PageWriter, AWriteFailureOfAGivenDescriptorNamesThePage) {
  // A page handed a descriptor that fails every write, under its own name.
  scratch_dir dir;
  page_file page(dir.file("map_t.ps"), create_for_writing("/dev/full", "cannot create"));
  page.line("%!PS");
  EXPECT_EQ(dir.file("map_t.ps") + ": cannot write the page file: No space left on device",
            test::io_error_of([&] { page.close(); }));
}

TEST(PageWriter, LargePagesGoOutWholeThroughTheBuffer) {
  // More than one buffer's worth of dots: 4 rows x 3000 points of 115 bytes each.
  page_fixture f;
  f.shape(4, 3000);
  f.grain(1, 0.3f, 0.0f, 0.0f);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3000; ++c) f.point(r, c, 1, float(c), float(r));
  scratch_dir dir;
  const std::string page = f.page(dir);
  ASSERT_EQ(page.size(), 5 + 4 * 3000 * 115 + 9);
  EXPECT_EQ(page.substr(5 + (3 * 3000 + 2999) * 115),
            red_dot_prefix + "newpath  3000.000    4.000 moveto 0 0 rlineto stroke\nshowpage\n");
}

TEST(PageWriter, LargePageOnSeveralThreadsHasTheSameBytes) {
  // Enough points to be formatted in pieces on threads; grains drawn and skipped, wide
  // and negative positions, a NaN colour, rows of odd lengths against the piece size.
  for (const auto& [nrows, ncols] : {std::pair{1000, 333}, std::pair{37, 3000}}) {
    page_fixture f;
    f.shape(nrows, ncols);
    f.params.xscale = 3.5f;
    f.params.yscale = -2.25f;
    f.params.xoffset = -40;
    for (int g = 1; g <= 500; ++g) f.grain(g, 0.01f * float(g % 7), 0.003f * float(g % 11), 0.5f);
    f.grain(501, std::nanf(""), 0.5f, 0.5f);
    for (int r = 1; r <= nrows; ++r)
      for (int c = 1; c <= ncols; ++c)
        f.point(r, c, 1 + (r * 7 + c * 13) % 501, float(c) * (c % 97 == 0 ? 9000.0f : 0.5f),
                float(r) * 0.4f);
    f.numbered_segments(20);
    scratch_dir dir;
    f.write(dir.file("one.ps"), 1);
    f.write(dir.file("several.ps"), 6);
    const std::string one = dir.read("one.ps"), several = dir.read("several.ps");
    EXPECT_GT(one.size(), std::size_t(10) << 20);
    EXPECT_TRUE(one == several) << nrows << " x " << ncols;
  }
}

}  // namespace
}  // namespace tjmap
