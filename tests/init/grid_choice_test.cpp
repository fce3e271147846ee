#include "maps/grid_choice.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "text/number_format.hpp"

namespace tjmap {
namespace {

/// The survey of a regular map: nrows rows alternating a and b points (the last holds
/// last), row 2 shifted by shift, steps xstep and ystep.
grid_survey regular_map(long nrows, long a, long b, long last, float xstep, float ystep,
                        float shift = 0) {
  grid_survey s;
  s.nrows = nrows;
  s.row1_length = a;
  s.row2_length = nrows > 1 ? b : 0;
  s.last_row_length = last;
  // Of the nrows - 1 full rows before the last, (nrows - 1) / 2 hold b points and the rest hold a.
  // Five rows of 5 and 4 by turns, ending in 5, give 2 * 4 + 2 * 5 + 5 = 23.
  s.npoints = (nrows - 1) / 2 * b + (nrows - 1 - (nrows - 1) / 2) * a + last;
  s.row1_x_first = 0;
  s.row1_x_last = float(a - 1) * xstep;
  s.row2_x_first = shift;
  s.row1_y = 0;
  s.last_row_y = float(nrows - 1) * ystep;
  return s;
}

ang_header full_header(int grid, int nrows, int odd, int even, float xstep, float ystep) {
  ang_header h;
  h.grid = grid;
  h.nrows = nrows;
  h.ncols_odd = odd;
  h.ncols_even = even;
  h.xstep = xstep;
  h.ystep = ystep;
  return h;
}

struct expected_grid {
  int grid, nrows, odd, even;
  float xstep, ystep;
  std::size_t nwarnings;
};

void expect_grid(const expected_grid& e, const grid_choice& c, const char* what) {
  EXPECT_EQ(e.grid, c.grid.value) << what;
  EXPECT_EQ(e.nrows, c.nrows.value) << what;
  EXPECT_EQ(e.odd, c.ncolsodd.value) << what;
  EXPECT_EQ(e.even, c.ncolseven.value) << what;
  // The tolerance has to stay below 2e-5: steps of 0.49988 beside a header's 0.4999 differ by just
  // that, and a wider one could not tell which was taken.
  EXPECT_NEAR(e.xstep, c.xstep.value, 1e-5f) << what;
  EXPECT_NEAR(e.ystep, c.ystep.value, 1e-5f) << what;
  EXPECT_EQ(e.nwarnings, c.warnings.size()) << what;
}

TEST(GridChoice, TheCoordinatesDecideAndTheHeaderFillsIn) {
  struct choice_case {
    const char* what;
    ang_header header;
    grid_survey survey;
    expected_grid expected;
  };
  const float h = 0.17321f;
  const choice_case cases[] = {
      {"square, header agrees", full_header(1, 3, 4, 4, 0.5f, 0.5f),
       regular_map(3, 4, 4, 4, 0.5f, 0.5f), {1, 3, 4, 4, 0.5f, 0.5f, 0}},
      {"hexagonal, no header", ang_header{},
       regular_map(5, 5, 4, 5, 0.2f, h, 0.1f), {0, 5, 5, 4, 0.2f, h, 0}},
      {"hexagonal header over square data", full_header(0, 4, 40, 40, 0.25f, 0.25f),
       regular_map(4, 40, 40, 40, 0.25f, 0.25f), {1, 4, 40, 40, 0.25f, 0.25f, 1}},
      {"header states a larger map at a finer step", full_header(1, 160, 140, 140, 0.1f, 0.1f),
       regular_map(40, 35, 35, 35, 0.4f, 0.4f), {1, 40, 35, 35, 0.4f, 0.4f, 5}},
      {"a file cut off in its last row", full_header(1, 4, 40, 40, 0.25f, 0.25f),
       regular_map(3, 40, 40, 8, 0.25f, 0.25f), {1, 2, 40, 40, 0.25f, 0.25f, 1}},
      {"a hexagonal file cut off in an odd row", ang_header{},
       regular_map(3, 5, 4, 4, 0.2f, h, 0.1f), {0, 2, 5, 4, 0.2f, h, 1}},
      {"steps within 1% of the header's: the header's text",
       full_header(1, 3, 4, 4, 0.4999f, 0.4999f),
       regular_map(3, 4, 4, 4, 0.49988f, 0.49988f), {1, 3, 4, 4, 0.4999f, 0.4999f, 0}},
      {"one row: the step along it stands for both", ang_header{},
       regular_map(1, 6, 0, 6, 2.0f, 0), {1, 1, 6, 6, 2.0f, 2.0f, 0}},
      {"two rows, the second cut off", ang_header{},
       regular_map(2, 40, 8, 8, 0.25f, 0.25f), {1, 1, 40, 40, 0.25f, 0.25f, 1}},
      {"rows of 4 and 6 by turns: 4 a row", ang_header{},
       regular_map(4, 4, 6, 6, 1, 1), {1, 4, 4, 4, 1, 1, 1}},
      // Rows shifted by half a step by turns and all equally long: hexagonal, and tjmap,
      // which reads one point more in odd rows, is given a point fewer a row (a warning).
      {"hexagonal rows all equally long", ang_header{},
       regular_map(4, 6, 6, 6, 0.2f, h, 0.1f), {0, 4, 6, 5, 0.2f, h, 1}},
      {"the same, the header counting them", full_header(0, 4, 6, 6, 0.2f, h),
       regular_map(4, 6, 6, 6, 0.2f, h, 0.1f), {0, 4, 6, 5, 0.2f, h, 1}},
      {"the same, cut off in its last row", ang_header{},
       regular_map(4, 6, 6, 2, 0.2f, h, 0.1f), {0, 3, 6, 5, 0.2f, h, 2}},
  };
  for (const auto& c : cases) expect_grid(c.expected, choose_grid(c.header, c.survey), c.what);
}

TEST(GridChoice, AStepThatIsNoStepNeverAgrees) {
  // Infinity is within 1 % of any step by the test of the difference: it is no step.
  for (const float stated : {INFINITY, -INFINITY, NAN, 0.0f, -0.5f}) {
    const grid_choice c = choose_grid(full_header(1, 3, 4, 4, stated, 0.5f),
                                      regular_map(3, 4, 4, 4, 0.5f, 0.5f));
    SCOPED_TRACE(stated);
    EXPECT_EQ(0.5f, c.xstep.value);
    ASSERT_EQ(1u, c.warnings.size());
    EXPECT_EQ("the header states XSTEP " + shortest_text(stated) +
                  ", the coordinates give 0.5: the coordinates are used",
              c.warnings[0]);
    // Where the coordinates cannot tell the step, one that is no step is not taken either.
    const grid_choice one_row =
        choose_grid(full_header(1, 1, 6, 6, 2.0f, stated), regular_map(1, 6, 0, 6, 2.0f, 0));
    EXPECT_EQ(2.0f, one_row.ystep.value);
    EXPECT_EQ("the other step (a single row, the header's YSTEP " + shortest_text(stated) +
                  " is no step)",
              one_row.ystep.from);
    grid_survey unordered = regular_map(3, 4, 4, 4, 0.5f, 0.5f);
    unordered.y_turns = true;
    EXPECT_EQ(0.5f, choose_grid(full_header(1, 3, 4, 4, stated, 0.5f), unordered).xstep.value);
  }
  EXPECT_FALSE(steps_agree(INFINITY, INFINITY));
  EXPECT_TRUE(steps_agree(0.4999f, 0.5f));
}

TEST(GridChoice, AMapCutShortIsGivenItsCompleteRowsWithOneWarning) {
  // Cut in its last row; cut in a line that began a row; both; with a header of the file's
  // rows that states more of them, also at a row's end. The header's larger NROWS is the
  // cut's to tell.
  grid_survey in_row = regular_map(3, 40, 40, 8, 0.25f, 0.25f);
  grid_survey line_alone = regular_map(3, 40, 40, 40, 0.25f, 0.25f);
  line_alone.line_cut = true;
  grid_survey both = in_row;
  both.line_cut = true;
  const ang_header none, stated = full_header(1, 4, 40, 40, 0.25f, 0.25f);
  const std::string row = "the file ends in the middle of a row";
  const std::string grid =
      "the file ends before its grid does (NROWS 4, NCOLS_ODD 40, NCOLS_EVEN 40, 160 points)";
  const struct {
    ang_header header;
    grid_survey survey;
    int nrows;
    std::string warning;
  } cases[] = {
      {none, in_row, 2,
       row + ": its 2 complete rows are read, 80 points; the 8 points after them are left out"},
      {none, line_alone, 3,
       row + ": its 3 complete rows are read, 120 points; a last line cut off after them is left "
             "out"},
      {none, both, 2,
       row + ": its 2 complete rows are read, 80 points; the 8 points after them and a last "
             "line cut off are left out"},
      {stated, in_row, 2,
       grid + ": its 2 complete rows are read, 80 points; the 8 points after them are left out"},
      {stated, regular_map(3, 40, 40, 40, 0.25f, 0.25f), 3,
       grid + ": its 3 complete rows are read, 120 points"},
  };
  for (const auto& c : cases) {
    const grid_choice g = choose_grid(c.header, c.survey);
    EXPECT_EQ(c.nrows, g.nrows.value);
    EXPECT_EQ(std::vector<std::string>{c.warning}, g.warnings);
    EXPECT_EQ(c.warning, cut_short_warning(g.cut));
  }
}

TEST(GridChoice, PointsOutOfRowOrderTakeTheHeaderWhenItHoldsThem) {
  grid_survey s = regular_map(3, 189, 189, 189, 0.25f, 0.25f);
  s.y_turns = true;
  // Replaces the 567 points regular_map counted; 189 * 201 = 37989 is exactly what the header's
  // 201 rows of 189 need.
  s.npoints = 189 * 201;
  expect_grid({1, 201, 189, 189, 0.25f, 0.25f, 1},
              choose_grid(full_header(1, 201, 189, 189, 0.25f, 0.25f), s), "header holds them");
  // A header that asks for more points than there are is not used: rows of row 1's length.
  s.row1_length = 182;
  // 202 rows of 189 would need 38178 points, more than the 37989 there are. Rows of 182 go 208
  // times into 37989, and the 133 points left over make no row.
  expect_grid({1, 208, 182, 182, 0.25f, 0.25f, 1},
              choose_grid(full_header(1, 202, 189, 189, 0.25f, 0.25f), s), "header too large");
}

TEST(GridChoice, SaysWhereEachValueCameFrom) {
  ang_header header;
  header.grid = 0;
  header.nrows = 160;
  const grid_choice c = choose_grid(header, regular_map(5, 5, 4, 5, 0.2f, 0.17321f, 0.1f));
  EXPECT_EQ("the header; the coordinates agree", c.grid.from);
  EXPECT_EQ("the coordinates (the header states 160)", c.nrows.from);
  EXPECT_EQ("the coordinates (the header does not state NCOLS_ODD)", c.ncolsodd.from);
  // Values the header leaves out give no warning, so NROWS is the only one. The assertion stops
  // the test before warnings[0] is read from an empty list.
  ASSERT_EQ(1u, c.warnings.size());
  EXPECT_EQ("the header states NROWS 160, the coordinates give 5: the coordinates are used",
            c.warnings[0]);
  // On a hexagonal grid the 3 odd rows of 5 count one point more each: 25 + 3 = 28.
  EXPECT_EQ(long(5 * 5 + 3), points_read(0, 5, 5));
}

}  // namespace
}  // namespace tjmap
