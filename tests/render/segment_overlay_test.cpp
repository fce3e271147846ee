/*
 * Checks the PostScript text that segments add to a page, byte for byte. A test sets parameters
 * and segments on a page_fixture, and overlay() then renders the page and strips its fixed head
 * and tail, so that only the overlay is compared. With segmode left alone each segment is drawn by
 * itself in green. The nonzero modes tried here draw whole groups of six, between a line width and
 * a legend. Those tests rely on legend_params and legend_sample agreeing with each other.
 */
#include "render/segment_overlay.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "page_fixture.hpp"

namespace tjmap {
namespace {

using test::page_fixture;
using test::scratch_dir;

// The overlay as it stands between "%!PS" and "showpage" of a page without dots.
std::string overlay(const page_fixture& f) {
  scratch_dir dir;
  const std::string page = f.page(dir);
  const std::string head = "%!PS\n", tail = "showpage\n";
  EXPECT_EQ(page.substr(0, head.size()), head);
  EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
  return page.substr(head.size(), page.size() - head.size() - tail.size());
}

const std::string legend_sample =
    "0.1 setlinewidth \n"
    "/Helvetica 12 selectfont\n"
    "1 0 0 setrgbcolor\n"
    "   40.00  372.00 moveto\n"
    "(first  ) show\n"
    "0 1 0 setrgbcolor\n"
    "   40.00  357.00 moveto\n"
    "(second ) show\n"
    "0 0 1 setrgbcolor\n"
    "   40.00  342.00 moveto\n"
    "(third  ) show\n";

/// Parameters that place the legend at x 40, y 340, whatever xscale is.
void legend_params(page_fixture& f) {
  // The legend's base height comes to 100 * 2 * 1.5 + 40 = 340, and the baselines in legend_sample
  // lie 32, 17 and 2 above it. A change to these values needs new sample text.
  f.params.nrows = 100;
  f.params.ncolseven = 0;
  f.params.ystep = 2;
  f.params.yscale = 1.5f;
  f.params.yoffset = 40;
  f.params.xoffset = 30;
  f.params.xscale = 7;
}

TEST(SegmentOverlay, ModeZeroDrawsEverySegmentGreen) {
  page_fixture f;
  f.segment(12.5f, 340.25f, 20.0f, 345.5f);
  f.segment(-1.0f, 0.004f, 1.0e6f, 0.0f);
  // Coordinates take eight columns with two decimals: 0.004 rounds to 0.00, and 1.0e6 would need
  // ten characters, so asterisks fill its field.
  EXPECT_EQ(overlay(f),
            "   12.50  340.25 newpath moveto\n"
            "   20.00  345.50 lineto\n"
            "0 setgray\n0 1 0 setrgbcolor\nstroke\n"
            "   -1.00    0.00 newpath moveto\n"
            "********    0.00 lineto\n"
            "0 setgray\n0 1 0 setrgbcolor\nstroke\n");
}

TEST(SegmentOverlay, PositionsUseScalesAndOffsets) {
  page_fixture f;
  f.params.xscale = 2;
  f.params.xoffset = 50;
  f.params.yscale = 2;
  f.params.yoffset = 60;
  f.segment(10.25f, 3.5f, 11.75f, 4.0f);
  EXPECT_EQ(overlay(f).substr(0, 32 + 24),
            "   70.50   67.00 newpath moveto\n"
            "   73.50   68.00 lineto\n");
}

TEST(SegmentOverlay, GroupedModeWithoutCompleteGroupWritesWidthAndLegend) {
  for (int nsegments : {0, 5}) {
    page_fixture f;
    legend_params(f);
    f.params.segmode = 1;
    f.numbered_segments(nsegments);
    EXPECT_EQ(overlay(f), "1.0 setlinewidth \n" + legend_sample) << nsegments;
  }
}

TEST(SegmentOverlay, GroupedModeDrawsWholeGroupsOfSixInRedGreenBlue) {
  // Segment k runs from (k, k) to (k + 0.5, k); on the page x * 7 + 30, y * 1.5 + 40.
  std::string groups;
  const char* colours[] = {"1 0 0", "0 1 0", "0 0 1"};
  for (int k = 1; k <= 12; ++k) {
    char line[80];
    std::snprintf(line, sizeof line, "%8.2f%8.2f newpath moveto\n%8.2f%8.2f lineto\n", k * 7 + 30.0,
                  k * 1.5 + 40, (k + 0.5) * 7 + 30, k * 1.5 + 40);
    groups += line + std::string(colours[(k - 1) % 3]) + " setrgbcolor\nstroke\n";
  }
  // Half the text is exactly six segments, because every coordinate here fits its eight columns
  // and the colour strings are equally long.
  const std::string one_group = groups.substr(0, groups.size() / 2);

  struct group_case {
    int segmode;
    int nsegments;
    std::string drawn;
  };
  // A seventh or thirteenth segment starts a group that is never filled, so it must leave no
  // trace.
  const group_case cases[] = {
      {1, 6, one_group}, {1, 7, one_group}, {-1, 7, one_group}, {2, 7, one_group}, {1, 13, groups},
  };
  for (const auto& c : cases) {
    page_fixture f;
    legend_params(f);
    f.params.segmode = c.segmode;
    f.numbered_segments(c.nsegments);
    EXPECT_EQ(overlay(f), "1.0 setlinewidth \n" + c.drawn + legend_sample)
        << "segmode " << c.segmode << ", " << c.nsegments << " segments";
  }
}

}  // namespace
}  // namespace tjmap
