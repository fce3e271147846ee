#include "input/ang_header.hpp"

#include <gtest/gtest.h>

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
  // A very long header line, then the grid lines, then a key line after the data begin.
  dir.write("m.ang", "# " + std::string(10000, 'x') + "\r\n# GRID: SqrGrid\r\n# NROWS: 3\r\n"
                     "1 2 3 0 0\r\n# NCOLS_EVEN: 9\r\n");
  const std::string path = dir.file("m.ang");
  const int nheader = count_header_lines(path, 1000);
  ASSERT_EQ(3, nheader);
  const ang_header h = read_ang_header(path, nheader);
  EXPECT_EQ(3, h.nheader);
  EXPECT_EQ(1, h.grid);
  EXPECT_EQ(3, h.nrows);
  EXPECT_FALSE(h.ncols_even);
  EXPECT_THROW(read_ang_header(dir.file("missing.ang"), 2), io_error);
}

}  // namespace
}  // namespace tjmap
