// Warnings about maps that draw but not as meant: each mistake adds one line on standard
// error naming the file, and leaves standard output, the pages and the exit status as
// they are without the warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;

/// A small series of one map, its segment file and "input.txt", as text to be changed
/// by a case before it is written.
struct series {
  int grid = 1;  // as the map is measured, and stated in its header and in input.txt
  int nrows = 4, ncols = 6;
  float xstep = 1, ystep = 1;
  float even_shift = 0;  // how far the even rows start to the right (hexagonal: half a step)
  std::vector<std::string> input;  // the sixteen lines of input.txt
  std::string header, extra_data, segments;
  std::function<std::string(int r, int c)> angles = [](int r, int c) {
    return (r + c) % 3 == 0 ? "0.5 0.7 1.1" : "1.5 0.2 2.9";
  };
  bool no_map = false, no_segments = false;
  bool rows_of_one_length = false;  // hexagonal: the even rows as long as the odd ones

  static series square() {
    series s;
    s.fill();
    return s;
  }
  static series hexagonal() {
    series s;
    s.grid = 0;
    // Rows lie about half the square root of 3 steps apart, as on a hexagonal grid with an xstep
    // of 1.
    s.ystep = 0.866f;
    s.even_shift = 0.5f;
    s.fill();
    return s;
  }

  /// Sets input.txt, the header and six segments inside the map from the grid.
  void fill() {
    // The same short text goes into input.txt and the header, so both state equal steps; "%g"
    // writes 0.866f as 0.866 and not with the digits of its rounding.
    const auto real = [](float v) {
      char t[32];
      std::snprintf(t, sizeof t, "%g", double(v));
      return std::string(t);
    };
    input = {"scan",
             "1",
             "tj",
             "1",
             "1",
             std::to_string(grid),
             real(xstep),
             real(ystep),
             std::to_string(nrows),
             std::to_string(ncols + (grid == 0)),
             std::to_string(ncols),
             "20",
             "20",
             "10",
             "10",
             "1"};
    header = "# GRID: " + std::string(grid == 0 ? "HexGrid" : "SqrGrid") +
             "\n# XSTEP: " + real(xstep) + "\n# YSTEP: " + real(ystep) +
             "\n# NCOLS_ODD: " + std::to_string(ncols + (grid == 0)) +
             "\n# NCOLS_EVEN: " + std::to_string(ncols) + "\n# NROWS: " + std::to_string(nrows) +
             "\n#\n";
    // Each line ends in two points, from x 1 to x 4 at y 0, 1 or 2, inside both the square and the
    // hexagonal map. Six lines fill one group, so none is left over. Assigning rather than
    // appending lets fill() run twice.
    segments = "# segments\n";
    for (int k = 0; k < 6; ++k)
      segments += "0 0 0 0 0 0 1 " + std::to_string(k % 3) + " 4 " + std::to_string(k % 3) + "\n";
  }

  std::string map_text() const {
    std::string s = header;
    for (int r = 1; r <= nrows; ++r) {
      const bool odd = r % 2 == 1;
      const int n = ncols + (grid == 0 && (odd || rows_of_one_length));
      for (int c = 1; c <= n; ++c) {
        char xy[64];
        std::snprintf(xy, sizeof xy, " %.5f %.5f 100 0.9 1 0 1.2\n",
                      double((c - 1) * xstep + (odd ? 0 : even_shift)), double((r - 1) * ystep));
        s += angles(r, c) + xy;
      }
    }
    return s + extra_data;
  }

  void write_to(const scratch_dir& dir) const {
    std::string text;
    for (const auto& line : input) text += line + "\n";
    dir.write("input.txt", text);
    if (!no_map) dir.write("scan_001.ang", map_text());
    if (!no_segments) dir.write("tj_001.txt", segments);
  }
};

struct outcome {
  test::run_result run;
  std::string page;
};

outcome run_series(const series& s) {
  scratch_dir dir;
  s.write_to(dir);
  outcome o{dir.run_tjmap(), ""};
  // A run without a page leaves this text empty, so callers can test for a page without touching
  // the folder.
  if (dir.exists("map_scan_001.ps")) o.page = dir.read("map_scan_001.ps");
  return o;
}

TEST(Warnings, CorrectlySetUpMapsGiveNone) {
  for (const series& s : {series::square(), series::hexagonal()}) {
    const outcome o = run_series(s);
    EXPECT_EQ(o.run.status, 0) << o.run.out;
    EXPECT_EQ(o.run.err, "") << "grid " << s.grid;
    EXPECT_FALSE(o.page.empty());
  }
}

// Takes the series by value, so the one passed in stays as it was and can serve as the base of
// other cases.
series changed(series s, const std::function<void(series&)>& change) {
  change(s);
  return s;
}
series square_with(const std::function<void(series&)>& change) {
  return changed(series::square(), change);
}

TEST(Warnings, EachMistakeIsOneLineNamingItsFile) {
  // Each case is the clean square series but for one mistake. Where the mistake changes
  // nothing tjmap reads (a header, lines after the map, a missing file against an empty
  // one), the page is compared with the run without it.
  struct row {
    const char* name;
    series with;
    const series* same_page_as;  // a run that must give the same page, or none
    const char* file;
    const char* says;
  };
  const series clean = series::square();
  series empty_segments = clean;
  empty_segments.segments.clear();
  const std::vector<row> rows = {
      {"grid in the header", square_with([](series& s) { s.header = "# GRID: HexGrid\n"; }), &clean,
       "scan_001.ang", "the header says GRID HexGrid but line 6 of input.txt gives grid 1"},
      {"nrows in the header", square_with([](series& s) { s.header = "# NROWS: 40\n"; }), &clean,
       "scan_001.ang", "NROWS 40 but line 9 of input.txt gives nrows 4"},
      {"ncols in the header", square_with([](series& s) { s.header = "# NCOLS_EVEN: 7\n"; }),
       &clean, "scan_001.ang", "NCOLS_EVEN 7 but line 11 of input.txt gives ncolseven 6"},
      {"odd columns in the header", square_with([](series& s) { s.header = "# NCOLS_ODD: 5\n"; }),
       &clean, "scan_001.ang", "NCOLS_ODD 5 but line 10"},
      {"xstep in the header", square_with([](series& s) { s.header = "# XSTEP: 1.001\n"; }), &clean,
       "scan_001.ang", "XSTEP 1.001 but line 7 of input.txt gives xstep 1"},
      {"ystep in the header", square_with([](series& s) { s.header = "# YSTEP: 2\n"; }), &clean,
       "scan_001.ang", "YSTEP 2 but line 8"},
      {"data left unread",
       square_with([](series& s) { s.extra_data = "0.5 0.7 1.1 0 4\n\n0.5 0.7 1.1 1 4\n"; }),
       &clean, "scan_001.ang",
       "2 data lines after the 24 points read were not drawn: nrows x ncolseven is smaller"},
      {"rows longer than ncolseven", square_with([](series& s) {
         s.header.clear();
         s.input[8] = "8";
         s.input[10] = "3";
       }),
       nullptr, "scan_001.ang",
       "point (2, 1) at x 3, y 0: y does not change where row 2 begins: the rows of the file "
       "are 6 points long, not 3"},
      {"rows shorter than ncolseven", square_with([](series& s) {
         s.header.clear();
         s.input[10] = "8";
         s.extra_data =
             "0.5 0.7 1.1 0 4\n0.5 0.7 1.1 1 4\n0.5 0.7 1.1 2 4\n"
             "0.5 0.7 1.1 3 4\n0.5 0.7 1.1 4 4\n0.5 0.7 1.1 5 4\n"
             "0.5 0.7 1.1 0 5\n0.5 0.7 1.1 1 5\n";
       }),
       nullptr, "scan_001.ang",
       "point (1, 7) at x 0, y 1: y changes inside row 1: the rows of the file are 6 points "
       "long, not 8"},
      {"x in other units", square_with([](series& s) {
         s.header.clear();
         s.input[6] = "0.5";
       }),
       nullptr, "scan_001.ang", "x advances by 1 from the point before, not by xstep 0.5"},
      {"square map read as hexagonal", square_with([](series& s) {
         s.header.clear();
         s.input[5] = "0";
         s.extra_data = "0.5 0.7 1.1 0 4\n0.5 0.7 1.1 1 4\n";
       }),
       nullptr, "scan_001.ang",
       "y changes inside row 1: the rows of the file are 6 points long, not 7"},
      {"degrees that look like radians", square_with([](series& s) { s.input[15] = "0"; }), nullptr,
       "scan_001.ang",
       "no angle exceeds 2 pi (the largest is 2.9): the angles look "
       "like radians, but line 16 of input.txt (angunits) says degrees"},
      {"radians that look like degrees", square_with([](series& s) {
         s.angles = [](int r, int c) { return r * c == 4 ? "120 35 200" : "0.5 0.7 1.1"; };
       }),
       nullptr, "scan_001.ang", "an angle of 200 exceeds 4 pi: the angles look like degrees"},
      {"unindexed points", square_with([](series& s) {
         s.angles = [](int, int c) {
           return c == 2 ? "12.56637 12.56637 12.56637" : "0.5 0.7 1.1";
         };
       }),
       nullptr, "scan_001.ang",
       "4 points are unindexed (4 pi in all three angles) and are drawn as a coloured grain"},
      {"segments not filling a group",
       square_with([](series& s) { s.segments += "0 0 0 0 0 0 1 1 2 2\n0 0 0 0 0 0 1 1 2 2\n"; }),
       &clean, "tj_001.txt",
       "2 segment lines at the end are not drawn: they do not fill a group of six"},
      {"segments off the map", square_with([](series& s) {
         s.segments = "# segments\n";
         for (int k = 0; k < 6; ++k)
           s.segments += "0 0 0 0 0 0 1 1 " + std::to_string(k == 2 ? 8 : 2) + " 2\n";
       }),
       nullptr, "tj_001.txt",
       "1 of the 6 segments have an end outside the map (x 0 to 5, y 0 to 3)"},
      {"hexagonal rows not shifted",
       changed(series::hexagonal(), [](series& s) { s.even_shift = 0; }), nullptr, "scan_001.ang",
       "point (2, 1) at x 0, y 0.866: row 2 starts 0 to the right of row 1, not 0.5: the rows "
       "are not shifted by half a step by turns, as on a hexagonal grid"},
      {"missing segment file", square_with([](series& s) { s.no_segments = true; }),
       &empty_segments, "tj_001.txt",
       "does not exist: the map is drawn without segments"},
  };
  const outcome base = run_series(clean);
  ASSERT_EQ(base.run.err, "");
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const outcome o = run_series(r.with);
    // Exactly one warning line, naming the file, and nothing else on standard error.
    EXPECT_EQ(std::count(o.run.err.begin(), o.run.err.end(), '\n'), 1) << o.run.err;
    EXPECT_EQ(o.run.err.rfind(std::string(r.file) + ": warning: ", 0), 0u) << o.run.err;
    EXPECT_NE(o.run.err.find(r.says), std::string::npos) << o.run.err;
    EXPECT_EQ(o.run.status, 0) << o.run.out;
    EXPECT_EQ(o.run.out.find("warning"), std::string::npos);
    EXPECT_FALSE(o.page.empty());
    if (r.same_page_as) {
      const outcome without = run_series(*r.same_page_as);
      EXPECT_EQ(o.run.out.substr(o.run.out.find("finding")),
                without.run.out.substr(without.run.out.find("finding")));
      EXPECT_EQ(o.page, without.page);
    }
  }
}

TEST(Warnings, HexagonalRowsOfOneLengthAreToldAsSuch) {
  // Every row of the file 7 points long, tjmap's rows 7 and 6 by turns.
  series s = series::hexagonal();
  s.rows_of_one_length = true;
  const outcome o = run_series(s);
  EXPECT_EQ(o.run.status, 0) << o.run.err;
  EXPECT_NE(o.run.err.find("scan_001.ang: warning: point (3, 1) at x 6.5, y 0.866: y does not "
                           "change where row 3 begins: the rows of the file are 7 points long, "
                           "not 7 and 6 by turns\n"),
            std::string::npos)
      << o.run.err;
}

TEST(Warnings, MissingFilesAreReadAsEmptyButNeverCreated) {
  // A missing map is an error where an empty one fails, with the same console; a missing
  // segment file gives no segments. Neither is created.
  series missing = series::square(), empty = series::square();
  missing.no_map = missing.no_segments = true;
  scratch_dir a, b;
  missing.write_to(a);
  empty.write_to(b);
  b.write("scan_001.ang", "");
  b.write("tj_001.txt", "");
  const auto with = a.run_tjmap(), without = b.run_tjmap();
  EXPECT_EQ(with.out, without.out);
  EXPECT_EQ(with.status, without.status);
  EXPECT_EQ(with.status, 1);
  EXPECT_EQ(with.err, "scan_001.ang: cannot open: No such file or directory\n");
  EXPECT_FALSE(a.exists("scan_001.ang"));
  EXPECT_FALSE(a.exists("tj_001.txt"));
  missing.no_map = false;
  scratch_dir c;
  missing.write_to(c);
  EXPECT_EQ(0, c.run_tjmap().status);
  EXPECT_FALSE(c.exists("tj_001.txt"));
}

TEST(Warnings, TheGrainLimitIsExplained) {
  series s = series::square();
  s.nrows = 100;
  s.ncols = 101;
  // Rebuilds input.txt, header and segments for the new size. It also sets the angle unit back to
  // 1, so the change to degrees has to come after it.
  s.fill();
  // Columns stay below 1000, so r * 1000 + c differs at each of the 100 x 101 = 10100 points: (2,
  // 3) gives 2003. That is more orientations than the limit admits.
  s.angles = [](int r, int c) { return "0.5 0.7 " + std::to_string(r * 1000 + c); };
  s.input[15] = "0";  // degrees: the angles are that large
  scratch_dir dir;
  s.write_to(dir);
  const auto run = dir.run_tjmap();
  EXPECT_NE(run.out.find("there are too many grains"), std::string::npos) << run.out;
  EXPECT_FALSE(dir.exists("map_scan_001.ps"));
  // Compared whole: the explanation must be the only line on standard error, while the limit
  // message itself goes to standard output.
  EXPECT_EQ(run.err,
            "scan_001.ang: warning: more than 9999 distinct orientations usually means "
            "raw measurements: average them into grains (one orientation per grain) "
            "before drawing\n");
}

}  // namespace
}  // namespace tjmap
