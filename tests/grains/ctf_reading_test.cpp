// Reading a Channel Text File: the header's grid and phases, the points and the columns the
// grain map carries over, which points may belong to a grain, a file cut short of its grid,
// damaged lines (the message names the file and line), and the same on any number of
// threads.
#include <gtest/gtest.h>

#include "maps/ctf_header.hpp"
#include "maps/map_source.hpp"
#include "grains/ctf_map_fixtures.hpp"
#include "maps/map_layout.hpp"
#include "maps/refusal.hpp"
#include "io/io_error.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::ctf_map_spec;
using test::scratch_dir;

struct ctf_result {
  source_map source;

  std::string failure;  // "io: MESSAGE" or "refused: MESSAGE"; empty when read
};

ctf_result read_ctf(const std::string& text, std::optional<float> min_mad = std::nullopt,
                    int threads = 2) {
  scratch_dir dir;
  dir.write("m_001.ctf", text);
  const std::string path = dir.file("m_001.ctf");
  ctf_result r;
  try {
    read_source_header(path, map_format::ctf, r.source);
    read_source_points(r.source, {std::nullopt, min_mad, 0, {}}, threads);
  } catch (const refusal& e) {
    r.failure = "refused: " + std::string(e.what());
  } catch (const io_error& e) {
    r.failure = "io: " + std::string(e.message());
  }
  const std::size_t at = r.failure.find(path);
  if (at != std::string::npos) r.failure.replace(at, path.size(), "m_001.ctf");
  return r;
}

TEST(CtfMap, HeaderPointsAndColumns) {
  ctf_map_spec s;
  s.nrows = 3;
  s.ncols = 4;
  s.fields = 9;  // lines that end after MAD: BC and BS are 0
  s.grain = [](int r, int c) { return r == 1 && c == 2 ? -1 : 0; };
  const ctf_result r = read_ctf(test::ctf_map_text(s), 0.275f);
  ASSERT_EQ("", r.failure);
  EXPECT_EQ("Grid", r.source.ctf.job_mode);
  EXPECT_EQ(4, r.source.ctf.xcells);
  EXPECT_EQ(3, r.source.ctf.ycells);
  ASSERT_EQ(1u, r.source.ctf.phases.size());
  EXPECT_EQ("Glaucophane", r.source.ctf.phases[0].name);
  EXPECT_EQ(2, r.source.ctf.phases[0].laue_group);
  EXPECT_FLOAT_EQ(103.67f, r.source.ctf.phases[0].lattice[4]);
  const map_points& p = r.source.text.points;
  ASSERT_EQ(12, p.npoints());
  EXPECT_FALSE(p.hexagonal);
  EXPECT_TRUE(r.source.layout.degrees);
  EXPECT_EQ(std::vector<int>{7}, p.phase_class);  // Laue group 2: monoclinic
  // Phase 0 (the point not indexed) and a MAD above 0.275 belong to no grain.
  EXPECT_EQ((point_array<std::uint8_t>{1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0}), p.indexed);
  EXPECT_EQ(0, r.source.columns.phase[6]);
  EXPECT_EQ(1, r.source.columns.phase[7]);
  EXPECT_FLOAT_EQ(0.28f, r.source.columns.fit[3]);
  EXPECT_EQ(0.0f, r.source.columns.iq[3]);
  EXPECT_EQ(0.0f, r.source.columns.sem[3]);
  EXPECT_TRUE(r.source.warnings.empty());
  // The angles are degrees, whatever their size.
  float e[3];
  test::ctf_point_angles(s, 0, 0, e);
  orientation::euler3 radians{e[0], e[1], e[2]};
  orientation::dtorad3(radians, radians);
  orientation::quat q;
  orientation::etoq(radians, q);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(q[std::size_t(i)], p.q[0][std::size_t(i)], 2e-4f);
}

TEST(CtfMap, EveryLaueGroupAndAHexagonalGridOfEquallyLongRows) {
  ctf_map_spec s;
  s.hexagonal = true;
  s.nrows = 4;
  s.ncols = 5;
  s.phases.clear();
  for (int group = 1; group <= 11; ++group)
    s.phases.push_back("1;1;1\t90;90;90\tP" + std::to_string(group) + "\t" + std::to_string(group) +
                       "\t0");
  s.phase = [](int r, int c) { return 1 + (r * 5 + c) % 11; };
  const ctf_result r = read_ctf(test::ctf_map_text(s));
  ASSERT_EQ("", r.failure);
  const map_points& p = r.source.text.points;
  EXPECT_EQ((std::vector<int>{6, 7, 5, 8, 1, 9, 4, 10, 2, 11, 3}), p.phase_class);
  EXPECT_TRUE(p.hexagonal);
  EXPECT_EQ((std::vector<long>{0, 5, 10, 15, 20}), p.row_start);
  EXPECT_EQ((std::vector<int>{0, 1, 0, 1}), p.row_offset);
  EXPECT_EQ(5, r.source.layout.row1_length);
  EXPECT_EQ(5, r.source.layout.row2_length);
  // The header's YStep is the step along the rows; the coordinates win.
  EXPECT_NEAR(0.86603f, r.source.layout.ystep, 1e-5f);
  ASSERT_EQ(1u, r.source.warnings.size());
  EXPECT_EQ("the header states YStep 1, the coordinates give 0.86603: the coordinates are used",
            r.source.warnings[0]);
}

TEST(CtfMap, HundredsOfPhaseLines) {
  ctf_map_spec s;
  s.nrows = 2;
  s.ncols = 4;
  s.phases.clear();
  for (int k = 1; k <= 300; ++k)
    s.phases.push_back("1;1;1\t90;90;90\tP" + std::to_string(k) + "\t" +
                       std::to_string(k == 300 ? 9 : 11) + "\t0");
  s.phase = [](int, int c) { return c < 2 ? 1 : 300; };
  const ctf_result r = read_ctf(test::ctf_map_text(s));
  ASSERT_EQ("", r.failure);
  const map_points& p = r.source.text.points;
  for (long i = 0; i < p.npoints(); ++i) {
    const int number = r.source.layout.phase_numbers.at(p.phase[std::size_t(i)]);
    EXPECT_EQ(i % 4 < 2 ? 1 : 300, number);
    EXPECT_EQ(number, r.source.columns.phase[std::size_t(i)]);
    EXPECT_EQ(i % 4 < 2 ? 3 : 2, p.phase_class.at(p.phase[std::size_t(i)]));  // cubic, hexagonal
  }
  EXPECT_EQ(300u, r.source.phases.size());  // the grain map describes every phase line
}

TEST(CtfMap, AFileCutShortKeepsItsCompleteRows) {
  ctf_map_spec s;
  s.nrows = 6;
  s.ncols = 4;
  s.lines = 14;  // three rows and a half
  const std::string cut = test::ctf_map_text(s);
  auto without = [](std::string t, const std::string& line) {
    t.erase(t.find(line), line.size());
    return t;
  };
  const std::string grid = "the file ends before its grid does (XCells 4 x YCells 6, 24 points)";
  const std::string row = "the file ends in the middle of a row";
  const std::string read = ": its 3 complete rows are read, 12 points";
  const struct {
    std::string text;
    std::string failure, warning;
  } cases[] = {
      {cut, "", grid + read + "; the 2 points after them are left out"},
      // Whatever follows the last complete row: a line cut off, a damaged line.
      {cut + "1\t2.0000\t3.0000\t8\t0\t12.5", "",
       grid + read + "; the 2 points after them and a last line cut off are left out"},
      {cut + "1\tx\r\n", "", grid + read + "; the 3 points after them are left out"},
      // A damaged line before it is a read error.
      {[&] {
         std::string t = cut;
         t.replace(t.find("\r\n1\t1.0000\t1.0000"), 4, "\r\n1\tz");
         return t;
       }(),
       "io: m_001.ctf: line 21: expected a number as value 2 (X), found 'z1.0000'", ""},
      // A file cut in the middle of the last line of a row loses that row.
      {[&] {
         ctf_map_spec t = s;
         t.lines = 16;
         const std::string text = test::ctf_map_text(t);
         return text.substr(0, text.size() - 20);
       }(),
       "", grid + read + "; the 3 points after them and a last line cut off are left out"},
      // Without a grid in the header, the rule is the coordinates': the same rows.
      {without(without(cut, "XCells\t4\r\n"), "YCells\t6\r\n"), "",
       row + read + "; the 2 points after them are left out"},
      {without(without(cut, "XCells\t4\r\n"), "YCells\t6\r\n") + "1\t2.0000\t3.0", "",
       row + read + "; the 2 points after them and a last line cut off are left out"},
  };
  for (const auto& c : cases) {
    const ctf_result r = read_ctf(c.text);
    EXPECT_EQ(c.failure, r.failure) << c.text;
    if (!c.failure.empty()) continue;
    EXPECT_EQ(12, r.source.text.points.npoints());
    EXPECT_EQ(3, r.source.layout.nrows);
    EXPECT_EQ(std::vector<std::string>{c.warning}, r.source.warnings);
  }
  // A wrong XCells loses no complete row: the coordinates' rows are kept.
  std::string wide = cut;
  wide.replace(wide.find("XCells\t4"), 8, "XCells\t5");
  const ctf_result r = read_ctf(wide);
  ASSERT_EQ("", r.failure);
  EXPECT_EQ(12, r.source.text.points.npoints());
  EXPECT_EQ((std::vector<std::string>{
                "the file ends before its grid does (XCells 5 x YCells 6, 30 points)" + read +
                    "; the 2 points after them are left out",
                "the header states XCells 5, the coordinates give 4 points a row: the "
                "coordinates are used"}),
            r.source.warnings);
}

TEST(CtfMap, TheCoordinatesDecideTheGridAndNoPointIsLost) {
  ctf_map_spec s;  // 8 rows of 10 points
  auto with_cells = [](std::string text, const std::string& x, const std::string& y) {
    text.replace(text.find("XCells\t10"), 9, "XCells\t" + x);
    text.replace(text.find("YCells\t8"), 8, "YCells\t" + y);
    return text;
  };
  ctf_map_spec cut = s;
  cut.lines = 55;  // five rows and a half
  ctf_map_spec hex = s;  // rows of 10 and 9 points by turns: 76 points
  hex.hexagonal = true;
  hex.even_rows_shorter = true;
  ctf_map_spec hex_cut = hex;
  hex_cut.lines = 42;  // five rows and a half
  auto hex_text = [](const ctf_map_spec& shape) {
    std::string text = test::ctf_map_text(shape);
    return text.replace(text.find("YStep\t1"), 7, "YStep\t0.866025");
  };
  const std::string xcells_says = "the header states XCells ";
  const struct {
    std::string text;
    long npoints, nrows;
    std::vector<std::string> warnings;
  } cases[] = {
      {with_cells(test::ctf_map_text(s), "11", "8"), 80, 8,
       {xcells_says + "11, the coordinates give 10 points a row: the coordinates are used"}},
      {with_cells(test::ctf_map_text(s), "1000", "8"), 80, 8,
       {xcells_says + "1000, the coordinates give 10 points a row: the coordinates are used"}},
      {with_cells(test::ctf_map_text(s), "9", "8"), 80, 8,
       {xcells_says + "9, the coordinates give 10 points a row: the coordinates are used"}},
      // A file cut short loses its last row, cut off, whatever XCells says.
      {with_cells(test::ctf_map_text(cut), "11", "8"), 50, 5,
       {"the file ends before its grid does (XCells 11 x YCells 8, 88 points): its 5 complete "
        "rows are read, 50 points; the 5 points after them are left out",
        xcells_says + "11, the coordinates give 10 points a row: the coordinates are used"}},
      {with_cells(test::ctf_map_text(cut), "10", "8"), 50, 5,
       {"the file ends before its grid does (XCells 10 x YCells 8, 80 points): its 5 complete "
        "rows are read, 50 points; the 5 points after them are left out"}},
      // A hexagonal grid of shorter even rows is fewer points than XCells x YCells.
      {with_cells(hex_text(hex), "10", "8"), 76, 8, {}},
      {with_cells(hex_text(hex_cut), "10", "8"), 38, 4,
       {"the file ends before its grid does (XCells 10 x YCells 8, 80 points): its 4 complete "
        "rows are read, 38 points; the 4 points after them are left out"}},
      // A step that is no step never agrees with the coordinates.
      {[&] {
         std::string t = test::ctf_map_text(s);
         return t.replace(t.find("XStep\t1"), 7, "XStep\tinf");
       }(),
       80, 8, {"the header states XStep inf, the coordinates give 1: the coordinates are used"}},
      // Whole rows, fewer than YCells: the file ends early, as the header tells its rows.
      {with_cells(test::ctf_map_text(s), "10", "9"), 80, 8,
       {"the file ends before its grid does (XCells 10 x YCells 9, 90 points): its 8 complete "
        "rows are read, 80 points"}},
  };
  for (const auto& c : cases) {
    const ctf_result r = read_ctf(c.text);
    ASSERT_EQ("", r.failure);
    EXPECT_EQ(c.npoints, r.source.text.points.npoints());
    EXPECT_EQ(c.nrows, r.source.layout.nrows);
    EXPECT_EQ(10, r.source.layout.row1_length);
    EXPECT_EQ(c.warnings, r.source.warnings);
    EXPECT_EQ(1.0f, r.source.layout.xstep);
  }
}

TEST(CtfMap, DamagedLinesAndHeaders) {
  ctf_map_spec s;
  s.nrows = 2;
  s.ncols = 3;
  const std::string good = test::ctf_map_text(s);
  // Replaces the first match only. The check reports a text the fixture no longer writes; without
  // it the case would run on an undamaged map.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const std::size_t at = t.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) t.replace(at, from.size(), to);
    return t;
  };
  const struct {
    std::string text, failure;
  } cases[] = {
      {with("\t0.2700\t102\t126\r\n", "\r\n"),
       "io: m_001.ctf: line 18: 8 values, expected at least 9 (Phase X Y Bands Error Euler1 "
       "Euler2 Euler3 MAD)"},
      {with("1\t1.0000\t0.0000\t8\t", "1\t1.0000\t0.0000\tmany\t"),
       "io: m_001.ctf: line 17: expected a number as value 4 (Bands), found 'many'"},
      {with("1\t1.0000\t0.0000\t8\t", "1\t1.0000\t0.0000\t\t"),
       "io: m_001.ctf: line 17: expected a number as value 4 (Bands), found ''"},
      {with("Phase\tX\tY\tBands", "Phase\tX\tY\tBC"),
       "io: m_001.ctf: line 15: the columns are Phase\tX\tY\tBC\tError\tEuler1\tEuler2\tEuler3"
       "\tMAD\tBC\tBS, not Phase X Y Bands Error Euler1 Euler2 Euler3 MAD BC BS"},
      {with("\tGlaucophane\t2\t", "\tGlaucophane\tmonoclinic\t"),
       "io: m_001.ctf: line 14: a phase line holds the lattice lengths (a;b;c), the angles "
       "(alpha;beta;gamma), the name and the Laue group, separated by tabs"},
      {with("\tGlaucophane\t2\t", "\tGlaucophane\t12\t"),
       "refused: m_001.ctf: phase 1 (Glaucophane), used by point 1 (line 16) at x 0, y 0: its "
       "Laue group 12 is none of 1 to 11: give its class with --symmetry"},
      {with("\r\n1\t1.0000\t0.0000", "\r\n3\t1.0000\t0.0000"),
       "refused: m_001.ctf: phase 3 of point 2 (line 17) at x 1, y 0 has no phase line in the "
       "header (it lists 1): give its class with --symmetry"},
      {"Channel Text File\nJobMode\tGrid\n",
       "io: m_001.ctf: no column line (Phase X Y Bands "
       "Error Euler1 Euler2 Euler3 MAD BC BS) after the "
       "header: not a Channel Text File"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.failure, read_ctf(c.text).failure) << c.text;
}

TEST(CtfMap, SameOnOneThreadAndOnMany) {
  ctf_map_spec s;
  s.nrows = 300;
  s.ncols = 400;  // about 8 MB: several pieces
  s.grain = [](int r, int c) { return (r * 7 + c) % 13 == 0 ? -1 : c / 50; };
  const std::string text = test::ctf_map_text(s) + "\r\n\r\n";
  const ctf_result one = read_ctf(text, 0.5f, 1), many = read_ctf(text, 0.5f, 8);
  ASSERT_EQ("", one.failure);
  ASSERT_EQ("", many.failure);
  EXPECT_EQ(120000, one.source.text.points.npoints());
  EXPECT_GT(one.source.text.pieces.size(), 4u);
  EXPECT_EQ(one.source.text.points.q, many.source.text.points.q);
  EXPECT_EQ(one.source.text.points.x, many.source.text.points.x);
  EXPECT_EQ(one.source.text.points.indexed, many.source.text.points.indexed);
  EXPECT_EQ(one.source.columns.fit, many.source.columns.fit);
  EXPECT_EQ(one.source.columns.sem, many.source.columns.sem);
}

}  // namespace
}  // namespace tjmap
