#include "input/ang_header.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "input/line_counts.hpp"
#include "io/io_error.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;

TEST(AngHeader, TakesTheGridValuesOfKeyLines) {
  ang_header h;
  for (const char* line : {"# TEM_PIXperUM 1.000000", "# GRID: HexGrid\r", "#  XSTEP:  0.200000",
                           "# YSTEP: 0.173205", "# NCOLS_ODD: 104", "#NCOLS_EVEN:103",
                           "# NROWS: 231   ", "# NROWS: 5", "# Phase 1", "# WorkDistance: 9"})
    take_header_line(line, h);
  EXPECT_EQ(0, h.grid);
  EXPECT_EQ(0.2f, h.xstep);
  EXPECT_EQ(0.173205f, h.ystep);
  EXPECT_EQ(104, h.ncols_odd);
  EXPECT_EQ(103, h.ncols_even);
  EXPECT_EQ(231, h.nrows);  // the first line that states a key decides it
}

TEST(AngHeader, GridNamesAndValuesThatCannotBeRead) {
  struct grid_case {
    const char* line;
    std::optional<int> grid;
    std::string text;
  };
  const grid_case cases[] = {
      {"# GRID: SqrGrid", 1, ""},
      {"# GRID: SqrGrid#", 1, ""},  // a stray character after the name
      {"# GRID: hexgrid", 0, ""},
      {"# GRID: Triangles", std::nullopt, "Triangles"},
      {"# GRID:", std::nullopt, "(empty)"},
  };
  for (const auto& c : cases) {
    ang_header h;
    take_header_line(c.line, h);
    EXPECT_EQ(c.grid, h.grid) << c.line;
    EXPECT_EQ(c.text, h.grid_text) << c.line;
  }
  ang_header h;
  take_header_line("# NROWS: many", h);
  take_header_line("# XSTEP: 0.5um", h);
  EXPECT_FALSE(h.nrows);
  EXPECT_FALSE(h.xstep);
}

TEST(AngHeader, ReadsOnlyTheHeaderLinesOfAFile) {
  scratch_dir dir;
  // A very long header line, then the grid lines, then a key line after the data begin;
  // the same with a byte-order mark before the first key line, and with a zero byte in
  // a key line (nothing after it is looked at).
  const std::string header_lines = "# GRID: SqrGrid\r\n# NROWS: 3\r\n";
  const std::string data = "1 2 3 0 0\r\n# NCOLS_EVEN: 9\r\n";
  struct header_case {
    const char* what;
    std::string text;
    int nheader;
    std::optional<int> nrows;
  };
  const header_case cases[] = {
      {"long first line", "# " + std::string(10000, 'x') + "\r\n" + header_lines + data, 3, 3},
      {"byte-order mark", "\xEF\xBB\xBF" + header_lines + data, 2, 3},
      {"zero byte", std::string("# GRID: SqrGrid\n# NR\0OWS: 3\n# NROWS: 4\n", 39) + data, 3, 4},
      {"header only, no last line feed", "# GRID: SqrGrid\n# NROWS: 5", 2, 5},
  };
  for (const auto& c : cases) {
    dir.write("m.ang", c.text);
    const std::string path = dir.file("m.ang");
    const ang_header alone = read_ang_header(path);
    const map_lines counted = count_map_lines(open_for_reading(path), path);
    for (const ang_header& h : {alone, counted.header}) {
      EXPECT_EQ(c.nheader, h.nheader) << c.what;
      EXPECT_EQ(1, h.grid) << c.what;
      EXPECT_EQ(c.nrows, h.nrows) << c.what;
      EXPECT_FALSE(h.ncols_even) << c.what;
    }
    EXPECT_EQ(count_lines(open_for_reading(path), path), counted.nlines) << c.what;
  }
  EXPECT_THROW(read_ang_header(dir.file("missing.ang")), io_error);
}

TEST(AngHeader, AHeaderLongerThanAStretchIsReadWholeOnThreads) {
  // Counted on threads, the file's first stretch holds only part of the header.
  scratch_dir dir;
  std::string text = "# GRID: HexGrid\n";
  const std::string filler = "# " + std::string(200, 'h') + "\n";
  while (text.size() < (24u << 20)) text += filler;
  text += "# NROWS: 7\n1 2 3 0 0\n";
  dir.write("big.ang", text);
  const std::string path = dir.file("big.ang");
  const map_lines one = count_map_lines(open_for_reading(path), path, 1);
  const map_lines several = count_map_lines(open_for_reading(path), path, 4);
  EXPECT_EQ(one.nlines, several.nlines);
  EXPECT_EQ(one.nlines - 1, several.header.nheader);
  EXPECT_EQ(0, several.header.grid);
  EXPECT_EQ(7, several.header.nrows);
  EXPECT_EQ(one.header.nheader, several.header.nheader);
}

}  // namespace
}  // namespace tjmap
