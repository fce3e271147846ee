// Reading a raw map: the points, units, phases and which points may belong to a grain;
// damaged lines (the message names the file and line) and refused maps (out of row
// order, phases without a class, a confidence index the lines lack).
#include <gtest/gtest.h>

#include <climits>

#include "maps/map_header.hpp"
#include "maps/map_layout.hpp"
#include "maps/map_source.hpp"
#include "grains/raw_map_fixtures.hpp"
#include "maps/refusal.hpp"
#include "io/io_error.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::raw_map_spec;
using test::scratch_dir;

struct read_result {
  source_map source;

  std::string failure;  // "io: MESSAGE" or "refused: MESSAGE"; empty when read
};

read_result read_map(const std::string& text, std::optional<float> min_ci = std::nullopt,
                     int symmetry = 0, int threads = 2) {
  scratch_dir dir;
  dir.write("m_001.ang", text);
  const std::string path = dir.file("m_001.ang");
  read_result r;
  try {
    read_source_header(path, map_format::ang, r.source);
    read_source_points(r.source, {min_ci, std::nullopt, symmetry}, threads);
  } catch (const refusal& e) {
    r.failure = "refused: " + std::string(e.what());
  } catch (const io_error& e) {
    r.failure = "io: " + std::string(e.message());
  }
  // Messages name the file as given; the scratch folder differs from run to run.
  const std::size_t at = r.failure.find(path);
  if (at != std::string::npos) r.failure.replace(at, path.size(), "m_001.ang");
  return r;
}

const std::string head = "# Phase 1\n# Symmetry 43\n";

TEST(RawMap, PointsRowsAndIndexedPoints) {
  raw_map_spec s;
  s.hexagonal = true;
  s.nrows = 3;
  s.ncols = 4;
  s.grain = [](int r, int c) { return r == 1 && c == 2 ? -1 : 0; };
  const read_result r = read_map(test::raw_map_text(s));
  ASSERT_EQ("", r.failure);
  const map_points& p = r.source.text.points;
  EXPECT_TRUE(p.hexagonal);
  EXPECT_EQ((std::vector<long>{0, 5, 9, 14}), p.row_start);
  EXPECT_EQ((std::vector<int>{0, 1, 0}), p.row_offset);
  EXPECT_EQ(14, p.npoints());
  EXPECT_EQ(0, p.indexed[7]);  // the unindexed marker
  EXPECT_EQ(13, std::count(p.indexed.begin(), p.indexed.end(), 1));
  EXPECT_EQ(std::vector<int>{3}, p.phase_class);
  EXPECT_FALSE(r.source.layout.degrees);
  EXPECT_FLOAT_EQ(1.0f, r.source.layout.xstep);
  // The quaternion of the angles.
  orientation::quat q;
  orientation::etoq({0.348f, 0.2508f, 0.5492f}, q);
  EXPECT_EQ(q, p.q[0]);
}

TEST(RawMap, DegreesWithTheirOwnMarkerAndZeroAngles) {
  raw_map_spec s;
  s.degrees = true;
  s.nrows = 2;
  s.ncols = 3;
  s.grain = [](int r, int c) { return r == 0 && c == 1 ? -1 : 0; };
  std::string text = test::raw_map_text(s);
  text += "0 0 45 0 2\n0 0 45 1 2\n0 0 45 2 2\n";  // phi1 = Phi = 0: what tjmap leaves undrawn
  const read_result r = read_map(text);
  ASSERT_EQ("", r.failure);
  EXPECT_TRUE(r.source.layout.degrees);
  EXPECT_EQ((point_array<std::uint8_t>{1, 0, 1, 1, 1, 1, 0, 0, 0}), r.source.text.points.indexed);
}

TEST(RawMap, MinimumConfidenceIndex) {
  raw_map_spec s;
  s.nrows = 1;
  s.ncols = 4;
  s.ci = [](int, int c) { return 0.1f * float(c); };
  const read_result r = read_map(test::raw_map_text(s), 0.15f);
  ASSERT_EQ("", r.failure);
  EXPECT_EQ((point_array<std::uint8_t>{0, 0, 1, 1}), r.source.text.points.indexed);
}

TEST(RawMap, PhasesFromTheHeaderBlocks) {
  const std::string two = "# Phase 1\n# Symmetry 43\n# Phase 2\n# Symmetry 62\n";
  const std::string lines = "0.1 0.2 0.3 0 0 1 1 2\n0.1 0.2 0.3 1 0 1 1 1\n";
  read_result r = read_map(two + lines);
  ASSERT_EQ("", r.failure);
  EXPECT_EQ((point_array<std::uint8_t>{1, 0}), r.source.text.points.phase);
  EXPECT_EQ((std::vector<int>{3, 2}), r.source.text.points.phase_class);
  EXPECT_EQ((std::vector<int>{1, 2}), r.source.layout.phase_numbers);
  // One block: phase 0 is that block; no Symmetry line: cubic, said.
  r = read_map("# Phase 4\n0.1 0.2 0.3 0 0 1 1 0\n0.1 0.2 0.3 1 0 1 1 4\n");
  ASSERT_EQ("", r.failure);
  EXPECT_EQ((point_array<std::uint8_t>{0, 0}), r.source.text.points.phase);
  EXPECT_EQ(std::vector<int>{3}, r.source.text.points.phase_class);
  EXPECT_EQ(std::vector<std::string>{"phase 4 has no Symmetry line: cubic"}, r.source.layout.notes);
  // Every Laue class: the header's codes of the lower symmetries.
  std::string six;
  int k = 0;
  for (int code : {1, 2, 3, 4, 6, 23})
    six += "# Phase " + std::to_string(++k) + "\n# Symmetry " + std::to_string(code) + "\n";
  r = read_map(six + "0.1 0.2 0.3 0 0 1 1 1\n0.1 0.2 0.3 1 0 1 1 6\n");
  ASSERT_EQ("", r.failure);
  EXPECT_EQ((std::vector<int>{6, 7, 9, 8, 10, 11}), r.source.text.points.phase_class);
  // --symmetry overrides every class, and gives phases without a block one.
  r = read_map(two + lines + "0.1 0.2 0.3 2 0 1 1 7\n", std::nullopt, 5);
  ASSERT_EQ("", r.failure);
  EXPECT_EQ((std::vector<int>{5, 5, 5}), r.source.text.points.phase_class);
  EXPECT_EQ((std::vector<int>{1, 2, 7}), r.source.layout.phase_numbers);
}

TEST(RawMap, AMapCutShortIsReadUpToItsLastCompleteRow) {
  // Three rows of four points, then what is left of a fourth row: lines that end at a line
  // feed, a last line cut off, or both; with --min-ci a last line cut before its seventh
  // value. A damaged line before the last is the read error it is.
  const std::string rows = head +
                           "0.1 0.2 0.3 0 0 1 0.9\n0.1 0.2 0.3 1 0 1 0.9\n0.1 0.2 0.3 2 0 1 0.9\n"
                           "0.1 0.2 0.3 3 0 1 0.9\n0.1 0.2 0.3 0 1 1 0.9\n0.1 0.2 0.3 1 1 1 0.9\n"
                           "0.1 0.2 0.3 2 1 1 0.9\n0.1 0.2 0.3 3 1 1 0.9\n0.1 0.2 0.3 0 2 1 0.9\n"
                           "0.1 0.2 0.3 1 2 1 0.9\n0.1 0.2 0.3 2 2 1 0.9\n0.1 0.2 0.3 3 2 1 0.9\n";
  const std::string two = "0.1 0.2 0.3 0 3 1 0.9\n0.1 0.2 0.3 1 3 1 0.9\n";
  const std::string read = "the file ends in the middle of a row: its 3 complete rows are read, "
                           "12 points";
  const struct {
    std::string text;
    std::optional<float> min_ci;
    std::string failure, warning;
  } cases[] = {
      {rows, {}, "", ""},
      {rows.substr(0, rows.size() - 1), {}, "", ""},  // whole, without a last line feed
      {rows + two, {}, "", read + "; the 2 points after them are left out"},
      {rows + two + "0.1 0.2 0.", {}, "",
       read + "; the 2 points after them and a last line cut off are left out"},
      {rows + "0.1 0.2 0.3 0 3e", {}, "", read + "; a last line cut off after them is left out"},
      {rows + two + "0.1 0.2 0.3 2 3 1", 0.5f, "",
       read + "; the 2 points after them and a last line cut off are left out"},
      {rows + "0.1 0.2\n" + two, {}, "io: m_001.ang: line 15: 2 numbers, expected 5 (φ1 Φ φ2 x y)",
       ""},
      {rows + two + "0.1 0.2\n", {}, "io: m_001.ang: line 17: 2 numbers, expected 5 (φ1 Φ φ2 x y)",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(rows.size() - 1));
    const read_result r = read_map(c.text, c.min_ci);
    EXPECT_EQ(c.failure, r.failure);
    if (!c.failure.empty()) continue;
    EXPECT_EQ(12, r.source.text.points.npoints());
    EXPECT_EQ(3, r.source.layout.nrows);
    EXPECT_EQ(c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning},
              r.source.warnings);
  }
}

TEST(RawMap, DamagedAndRefusedMaps) {
  const struct {
    std::string text;
    std::optional<float> min_ci;
    std::string failure;
  } cases[] = {
      {head + "0.1 0.2 0.3 0 0\n0.1 0.2 0.3 1\n",
       {},
       "io: m_001.ang: line 4: 4 numbers, expected 5 (φ1 Φ φ2 x y)"},
      {head + "0.1 0.2 0.3 0 0\n0.1 0.2 # 1 0\n",
       {},
       "io: m_001.ang: line 4: expected a number, found '#'"},
      {head + "0.1 0.2 0.3 0 0\r0.1 0.2 0.3 1 0\n",
       {},
       "io: m_001.ang: line 3: a carriage return without a line feed after it (old Mac line "
       "ends); lines must end in a line feed, or CR LF"},
      {head + "0.1 0.2 0.3 0 0 1 zz\n", 0.5f,
       "io: m_001.ang: line 3: expected a number as value 7, found 'zz'"},
      {head + "0.1 0.2 0.3 0 0 1 0.5\n0.1 0.2 0.3 1 0 1\n", 0.2f,
       "refused: m_001.ang: line 4: 6 values: --min-ci needs the confidence index, the "
       "seventh value of every data line"},
      {head + "0.1 0.2 0.3 0 0\n0.1 0.2 0.3 1 0\n0.1 0.2 0.3 0 1\n0.1 0.2 0.3 1 0.5\n",
       {},
       "refused: m_001.ang: point 4 (line 6) at x 1, y 0.5 is out of row order: the points "
       "must come row by row, y rising from row to row and x along each row"},
      {head + "0.1 0.2 0.3 1 0\n0.1 0.2 0.3 0 0\n",
       {},
       "refused: m_001.ang: point 2 (line 4) at x 0, y 0 is out of row order: the points "
       "must come row by row, y rising from row to row and x along each row"},
      {"# Phase 1\n# Symmetry 43\n# Phase 2\n# Symmetry 43\n"
       "0.1 0.2 0.3 0 0 1 1 1\n12.566371 12.566371 12.566371 1 0 1 1 5\n"
       "0.1 0.2 0.3 2 0 1 1 3\n",
       {},
       "refused: m_001.ang: phase 3 of point 3 (line 7) at x 2, y 0 has no \"# Phase 3\" "
       "block in the header: give its class with --symmetry"},
      {"# Phase 1\n# Symmetry 5\n0.1 0.2 0.3 0 0\n",
       {},
       "refused: m_001.ang: phase 1 (used by point 1 (line 3) at x 0, y 0): its \"# Symmetry "
       "5\" is none of 43 cubic, 62 hexagonal, 42 tetragonal, 32 trigonal, 22 orthorhombic, "
       "1 triclinic, 2 monoclinic, 4 and 3 and 6 (the four-fold, three-fold and six-fold "
       "alone), 23 (cubic without its four-folds): give its class with --symmetry"},
      {head + "0.1 0.2 0.3 0 0 1 1 1.5\n",
       {},
       "refused: m_001.ang: point 1 (line 3) at x 0, y 0: its phase, the eighth value, is no "
       "whole number from 0 to 253"},
      // A phase whose code names no class is not looked at when no point uses it.
      {"# Phase 1\n# Symmetry 43\n# Phase 2\n# Symmetry 99\n0.1 0.2 0.3 0 0 1 1 1\n"
       "0 0 0 1 0 1 1 2\n",
       {},
       ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.failure, read_map(c.text, c.min_ci).failure) << c.text;
}

TEST(RawMap, SameOnOneThreadAndOnMany) {
  raw_map_spec s;
  s.nrows = 200;
  s.ncols = 500;
  s.grain = [](int r, int c) { return (r * 7 + c) % 13 == 0 ? -1 : c / 50; };
  const std::string text = test::raw_map_text(s) + "\n\n";
  const read_result one = read_map(text, 0.5f, 0, 1), many = read_map(text, 0.5f, 0, 8);
  ASSERT_EQ("", one.failure);
  EXPECT_EQ(100000, one.source.text.points.npoints());
  EXPECT_EQ(one.source.text.points.q, many.source.text.points.q);
  EXPECT_EQ(one.source.text.points.indexed, many.source.text.points.indexed);
  EXPECT_EQ(one.source.text.points.row_start, many.source.text.points.row_start);
  EXPECT_EQ(one.source.text.pieces.size(), many.source.text.pieces.size());
}

}  // namespace
}  // namespace tjmap
