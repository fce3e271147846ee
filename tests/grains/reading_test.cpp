// Reading a raw map: the points, units, phases and which points may belong to a grain;
// damaged lines (the message names the file and line) and refused maps (out of row
// order, phases without a class, a confidence index the lines lack).
#include <gtest/gtest.h>

#include <algorithm>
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
    read_source_points(r.source, {min_ci, std::nullopt, symmetry, {}}, threads);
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

TEST(RawMap, DamagedAnglesAndUnitsDecidedByAFewPoints) {
  // 200 points of two grains in radians; the points given get other first angles.
  auto map_with = [](const std::vector<std::pair<int, std::string>>& changed) {
    raw_map_spec s;
    s.nrows = 20;
    std::string text = test::raw_map_text(s);
    for (const auto& [point, angle] : changed) {
      std::size_t at = text.find("\n", text.find("# NROWS")) + 3;  // after "#\n"
      for (int i = 0; i < point; ++i) at = text.find('\n', at) + 1;
      text.replace(at, text.find(' ', at) - at, angle);
    }
    return text;
  };
  const std::string damaged_one = "1 point has an angle that is no finite number of at most 720, ";
  const struct {
    std::vector<std::pair<int, std::string>> changed;
    bool degrees;
    long in_no_grain;
    std::vector<std::string> warnings;
  } cases[] = {
      {{}, false, 0, {}},
      {{{33, "nan"}}, false, 1,
       {damaged_one + "point 34 (line 44) at x 3, y 3 (nan): it belongs to no grain"}},
      {{{33, "1e30"}}, false, 1,
       {damaged_one + "point 34 (line 44) at x 3, y 3 (1e+30): it belongs to no grain"}},
      {{{5, "-inf"}, {33, "720.5"}, {34, "inf"}}, false, 3,
       {"3 points have an angle that is no finite number of at most 720, the first point 6 "
        "(line 16) at x 5, y 0 (-inf): they belong to no grain"}},
      // One stray angle above 2 pi makes the map degrees, as the rule has it, and is told.
      {{{33, "6.303"}}, true, 0,
       {"the angles are read as degrees because 1 point of the 200 that may belong to a grain "
        "has an angle above 2 pi + 0.01, point 34 (line 44) at x 3, y 3 (6.303): if the map "
        "is in radians, such points are damaged"}},
      {{{33, "6.303"}, {34, "7"}}, true, 0, {}},  // 1 % of the points: not told
  };
  for (const auto& c : cases) {
    const read_result r = read_map(map_with(c.changed));
    ASSERT_EQ("", r.failure);
    EXPECT_EQ(c.degrees, r.source.layout.degrees);
    const auto& indexed = r.source.text.points.indexed;
    EXPECT_EQ(c.in_no_grain, std::count(indexed.begin(), indexed.end(), 0));
    EXPECT_EQ(c.warnings, r.source.warnings);
  }
  // A map in degrees, and the marker of degrees: no damaged angle, nothing told.
  raw_map_spec s;
  s.degrees = true;
  s.grain = [](int r, int c) { return r == 1 && c == 1 ? -1 : 0; };
  const read_result r = read_map(test::raw_map_text(s));
  ASSERT_EQ("", r.failure);
  EXPECT_TRUE(r.source.layout.degrees);
  EXPECT_EQ(std::vector<std::string>{}, r.source.warnings);
  const auto& indexed = r.source.text.points.indexed;
  EXPECT_EQ(1, std::count(indexed.begin(), indexed.end(), 0));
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

/// A map of one orientation whose points name the phases given, one a line, in one row.
std::string phase_lines(const std::string& header, const std::vector<std::string>& phases) {
  std::string t = header;
  for (std::size_t i = 0; i < phases.size(); ++i)
    t += "0.1 0.2 0.3 " + std::to_string(i) + " 0 1 1 " + phases[i] + "\n";
  return t;
}

TEST(RawMap, EveryPhaseIdIsAPhaseOfItsOwn) {
  std::string many_blocks;  // 300 blocks, every one cubic
  for (int k = 1; k <= 300; ++k)
    many_blocks += "# Phase " + std::to_string(k) + "\n# Symmetry 43\n";
  const struct {
    std::string text;
    int symmetry;
    std::vector<int> numbers;  // of the points' phases, point by point
  } cases[] = {
      {phase_lines(head, {"1", "300", "1"}), 3, {1, 300, 1}},
      {phase_lines(head, {"1", "-1", "254", "255", "16777216"}), 3, {1, -1, 254, 255, 16777216}},
      {phase_lines(head, {"1.0", "2e2"}), 6, {1, 200}},
      // More blocks than a point's byte tells apart: the blocks that points use.
      {phase_lines(many_blocks, {"1", "300", "251", "1"}), 0, {1, 300, 251, 1}},
      {phase_lines(many_blocks, {"1", "300", "400"}), 3, {1, 300, 400}},
  };
  for (const auto& c : cases) {
    const read_result r = read_map(c.text, std::nullopt, c.symmetry);
    ASSERT_EQ("", r.failure) << c.text;
    const map_points& p = r.source.text.points;
    std::vector<int> numbers;
    for (long i = 0; i < p.npoints(); ++i)
      numbers.push_back(r.source.layout.phase_numbers.at(p.phase[std::size_t(i)]));
    EXPECT_EQ(c.numbers, numbers) << c.text;
    EXPECT_EQ(p.phase_class.size(), r.source.layout.phase_numbers.size());
  }
}

TEST(RawMap, PhasesBeyondWhatAPointsByteHolds) {
  // 255 distinct phases on the lines of one piece, and on two pieces of which neither
  // names as many: lines of 64 bytes, 16384 to a piece, of phases 1 to 200, then 101 to 300.
  std::vector<std::string> ids;
  for (int k = 1; k <= 255; ++k) ids.push_back(std::to_string(k * 10));
  std::string spread = head;
  for (int i = 0; i < 2 * 16384; ++i) {
    std::string line = "0.1 0.2 0.3 " + std::to_string(i) + " 0 1 1 " +
                       std::to_string(i < 16384 ? 1 + i % 200 : 101 + i % 200);
    spread += line + std::string(63 - line.size(), ' ') + "\n";
  }
  const struct {
    std::string text;
    int symmetry;
    std::string failure;
  } cases[] = {
      {phase_lines(head, ids), 3,
       "refused: m_001.ang: line 257 names phase 2550: the map names more than 254 distinct "
       "phases, and a map is reconstructed with at most 254 (a point's phase is kept in one "
       "byte)"},
      {spread, 3,
       "refused: m_001.ang: point 16539 (line 16541) at x 16538, y 0 names phase 239: the map "
       "names more than 254 distinct phases, and a map is reconstructed with at most 254 (a "
       "point's phase is kept in one byte)"},
      // A phase that is no whole number is told, whatever gives the classes.
      {phase_lines(head, {"1", "1.5"}), 3,
       "refused: m_001.ang: point 2 (line 4) at x 1, y 0: its phase, the eighth value, is no "
       "whole number from -16777216 to 16777216"},
      {phase_lines(head, {"1", "16777218"}), 3,
       "refused: m_001.ang: point 2 (line 4) at x 1, y 0: its phase, the eighth value, is no "
       "whole number from -16777216 to 16777216"},
      {phase_lines(head, {"1", "300"}), 0,
       "refused: m_001.ang: phase 300 of point 2 (line 4) at x 1, y 0 has no \"# Phase 300\" "
       "block in the header: give its class with --symmetry"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.failure, read_map(c.text, std::nullopt, c.symmetry).failure);
  // The same on any number of threads.
  EXPECT_EQ(read_map(spread, std::nullopt, 3, 1).failure, read_map(spread, std::nullopt, 3, 8).failure);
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
       "whole number from -16777216 to 16777216"},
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

TEST(RawMap, FaultsInLaterPiecesNameTheirLine) {
  // A map of several pieces: the line of a fault far into the file is told as the free-form
  // reader and the line counter tell it, on one thread and on many.
  raw_map_spec s;
  s.nrows = 200;
  s.ncols = 500;
  const std::string good = test::raw_map_text(s);
  const std::size_t header_lines = 2 + std::size_t(std::count(good.begin(), good.end(), '\n')) -
                                   std::size_t(s.nrows * s.ncols) - 2;
  // The start of data line k (from 0), counted in the text.
  auto line_start = [&](const std::string& text, long k) {
    std::size_t at = 0;
    for (long n = 0; n < long(header_lines) + k; ++n) at = text.find('\n', at) + 1;
    return at;
  };
  const long k = 91234;  // a data line in a piece well after the first
  const std::string line = std::to_string(long(header_lines) + k + 1);
  std::string cr = good, bad = good, header_cr = good;
  cr[line_start(cr, k) + 3] = '\r';
  bad[line_start(bad, k)] = 'x';
  header_cr[3] = '\r';
  header_cr[line_start(header_cr, k) + 3] = '\r';
  const struct {
    const std::string& text;
    std::string failure;
  } cases[] = {
      {cr, "io: m_001.ang: line " + line +
               ": a carriage return without a line feed after it (old Mac line ends); lines "
               "must end in a line feed, or CR LF"},
      {bad, "io: m_001.ang: line " + line + ": expected a number, found 'x"},
      {header_cr,
       "io: m_001.ang: line 1: a carriage return without a line feed after it (old Mac line "
       "ends); lines must end in a line feed, or CR LF"},
  };
  for (const auto& c : cases) {
    const read_result one = read_map(c.text, {}, 0, 1), many = read_map(c.text, {}, 0, 8);
    EXPECT_EQ(c.failure, one.failure.substr(0, c.failure.size()));
    EXPECT_EQ(one.failure, many.failure);
  }
}

}  // namespace
}  // namespace tjmap
