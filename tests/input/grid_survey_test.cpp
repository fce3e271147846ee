#include "input/grid_survey.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/io_error.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;

/// Data lines of rows of the given lengths, y = row index * ystep, x = c * step (+ half
/// a step on even rows when shifted); angle a of point k is 0.1 + k % distinct / 1000.
std::string rows_of(std::initializer_list<int> lengths, float step, float ystep, bool shifted,
                    int distinct = 1000000) {
  std::string s;
  int r = 0, k = 0;
  for (int n : lengths) {
    for (int c = 0; c < n; ++c, ++k) {
      const float x = float(c) * step + (shifted && r % 2 == 1 ? step / 2 : 0.0f);
      s += std::to_string(0.1 + (k % distinct) / 1000.0) + " 0.5 0.7 " + std::to_string(x) +
           " " + std::to_string(float(r) * ystep) + " 1 2 3\n";
    }
    ++r;
  }
  return s;
}

grid_survey survey(const scratch_dir& dir, const std::string& content, int nheader = 0,
                   int cap = 10000) {
  dir.write("m.ang", content);
  return survey_grid(dir.file("m.ang"), nheader, cap);
}

TEST(GridSurvey, SquareGridRowsStepsAndExtent) {
  scratch_dir dir;
  const auto s = survey(dir, "# h\n# h\n" + rows_of({4, 4, 4}, 0.5f, 0.25f, false), 2);
  EXPECT_EQ(12, s.npoints);
  EXPECT_EQ(3, s.nrows);
  EXPECT_EQ(4, s.row1_length);
  EXPECT_EQ(4, s.row2_length);
  EXPECT_EQ(4, s.last_row_length);
  EXPECT_TRUE(s.regular());
  EXPECT_FLOAT_EQ(0.5f, s.xstep());
  EXPECT_FLOAT_EQ(0.25f, s.ystep());
  EXPECT_FLOAT_EQ(0.0f, s.row2_shift());
  EXPECT_EQ(0.0f, s.xmin);
  EXPECT_FLOAT_EQ(1.5f, s.xmax);
  EXPECT_FLOAT_EQ(0.5f, s.ymax);
  EXPECT_EQ(12, s.ndistinct);
}

TEST(GridSurvey, HexagonalRowsAlternateAndShift) {
  scratch_dir dir;
  const auto s = survey(dir, rows_of({5, 4, 5, 4, 5}, 0.2f, 0.17321f, true));
  EXPECT_EQ(5, s.nrows);
  EXPECT_EQ(5, s.row1_length);
  EXPECT_EQ(4, s.row2_length);
  EXPECT_TRUE(s.regular());
  EXPECT_NEAR(0.1f, s.row2_shift(), 1e-6f);
  EXPECT_NEAR(0.2f, s.xstep(), 1e-6f);
  EXPECT_NEAR(0.17321f, s.ystep(), 1e-6f);
}

TEST(GridSurvey, ShortLastRowIsRegularButABrokenMiddleRowIsNot) {
  scratch_dir dir;
  auto s = survey(dir, rows_of({4, 4, 4, 2}, 1, 1, false));
  EXPECT_TRUE(s.regular());
  EXPECT_EQ(2, s.last_row_length);

  s = survey(dir, rows_of({4, 4, 3, 4}, 1, 1, false));
  EXPECT_FALSE(s.regular());
  EXPECT_EQ(3, s.irregular_row);
  EXPECT_EQ(3, s.irregular_length);

  s = survey(dir, rows_of({4, 4, 4, 5}, 1, 1, false));  // a last row longer than its turn
  EXPECT_FALSE(s.regular());

  // y going back: the rows are not in order.
  s = survey(dir, "1 1 1 0 0\n1 1 1 0 1\n1 1 1 0 0.5\n");
  EXPECT_TRUE(s.y_turns);
  EXPECT_FALSE(s.regular());
}

TEST(GridSurvey, AnglesUnindexedPointsAndDistinctOrientations) {
  scratch_dir dir;
  // Degrees, with the unindexed marker on some points (once on a single angle).
  auto s = survey(dir,
                  "12.56637 12.56637 12.56637 0 0\n"
                  "0 12.56637 12.56637 1 0\n"
                  "120.5 45 12.56637 2 0\n"
                  "120.5 45 12.56637 3 0\n"
                  "nan 1 1 4 0\n"
                  "nan 1 1 5 0\n");
  EXPECT_EQ(4, s.nunindexed);
  EXPECT_EQ(120.5f, s.max_angle);
  EXPECT_EQ(5, s.ndistinct);  // a triple holding a NaN equals nothing

  s = survey(dir, rows_of({30, 30}, 1, 1, false, 25), 0, 10);
  EXPECT_EQ(10, s.ndistinct);  // counted up to the cap
  EXPECT_EQ(10, s.distinct_cap);
  s = survey(dir, rows_of({30, 30}, 1, 1, false, 25), 0, 100);
  EXPECT_EQ(25, s.ndistinct);
}

TEST(GridSurvey, ReadsAsTjmapDoesAndNamesTheLineItCannotRead) {
  scratch_dir dir;
  // Commas, CRLF, blank lines and extra values read as tjmap reads them.
  auto s = survey(dir, "# h\r\n1,1,1,0,0\r\n\r\n1 1 1 1 0 extra\r\n1 1 1 2 0\r\n", 1);
  EXPECT_EQ(3, s.npoints);
  EXPECT_EQ(1, s.nrows);
  EXPECT_EQ(0, survey(dir, "# only a header\n", 1).npoints);
  try {
    survey(dir, "1 1 1 0 0\n# late\n");
    FAIL() << "no error";
  } catch (const io_error& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("m.ang: line 2")) << e.what();
  }
  try {  // a point split over two lines, as tjmap refuses it
    survey(dir, "1 1 1 0 0\n1 1 1\n1 0\n");
    FAIL() << "no error";
  } catch (const io_error& e) {
    EXPECT_EQ(dir.file("m.ang") + ": line 2: 3 numbers, expected 5 (φ1 Φ φ2 x y)", e.what());
  }
}

TEST(GridSurvey, ALastLineCutOffEndsThePoints) {
  // The last line, without a line feed, that cannot be read: a line cut off, no point. With
  // a line feed, or before the last line, it is the read error it is to tjmap.
  scratch_dir dir;
  const std::string rows = rows_of({4, 4}, 1, 1, false);
  for (const char* tail : {"0.1 0.2", "0.1 0.2 0.3 1 2e", "   0.5 0.2 0.3 1 "}) {
    const auto s = survey(dir, rows + tail);
    EXPECT_TRUE(s.line_cut) << tail;
    EXPECT_EQ(8, s.npoints) << tail;
  }
  const auto whole = survey(dir, rows + "0.1 0.2 0.3 0 2");
  EXPECT_FALSE(whole.line_cut);
  EXPECT_EQ(9, whole.npoints);
  for (const std::string& text : {rows + "0.1 0.2\n", "0.1 0.2\n" + rows + "0.1 0.2"})
    EXPECT_THROW(survey(dir, text), io_error) << text;
}

}  // namespace
}  // namespace tjmap
