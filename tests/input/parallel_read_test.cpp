// A large map read on several threads gives what the read on one thread gives: the same
// points bit for bit, the same grains, the same end, the same error and warnings, wherever in the
// file an unusual line stands (the threaded read hands such lines to the free-form reader).
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "input/line_counts.hpp"
#include "input/map_checks.hpp"
#include "input/map_reader.hpp"
#include "input/number_scan.hpp"
#include "io/console.hpp"
#include "support/io_error_of.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;

constexpr int nrows = 300, ncols = 300;  // 90000 data lines, over 5 MB: read in pieces

/// The data lines of a map in varied plain forms: signs, long and short mantissas,
/// integers, tabs, CR LF ends, extra columns; point k of grain k % 50.
std::vector<std::string> data_lines(unsigned seed) {
  std::mt19937 rng(seed);
  const char* forms[] = {"%.5f", "%.7f", "%+.3f", "%.9f", "%.0f", "%.12f", "%g"};
  std::vector<float> angles(150);
  for (float& a : angles) a = std::uniform_real_distribution<float>(-7, 7)(rng);
  std::vector<std::string> lines;
  char v[64];
  for (int k = 0; k < nrows * ncols; ++k) {
    std::string line;
    const int g = k % 50;
    for (int i = 0; i < 3; ++i) {
      std::snprintf(v, sizeof v, forms[rng() % 7], double(angles[std::size_t(3 * g + i)]));
      line += v;
      line += rng() % 4 ? " " : "\t ";
    }
    std::snprintf(v, sizeof v, "%.5f %.4f", (k % ncols) * 0.5, (k / ncols) * 0.4 + 1e-3 * (k % 7));
    line += v;
    line += rng() % 3 ? " 1.0 0.9 1 0 0.25" : " 1";
    if (rng() % 5 == 0) line += "\r";
    lines.push_back(line);
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s = "# header\n# header\n";
  for (const auto& l : lines) s += l + "\n";
  return s;
}

/// What a read left: its status or error, and every point and grain bit for bit.
struct read_result {
  std::string outcome;
  held_console warnings;
  std::vector<std::uint32_t> bits;
};

read_result read_with(const std::string& path, int threads, int grid, bool degrees) {
  auto map = std::make_unique<point_map>();
  auto grains = std::make_unique<grain_table>();
  map_shape shape;
  shape.nrows = grid == 0 ? nrows - 2 : nrows;  // a hexagonal grid drops one point per odd row
  shape.ncols = ncols;
  shape.grid = grid == 0 ? map_shape::grid_kind::hexagonal : map_shape::grid_kind::square;
  shape.units = degrees ? map_shape::angle_units::degrees : map_shape::angle_units::radians;
  read_result r;
  r.outcome = test::io_error_of([&] {
    grid_setup setup;
    setup.grid = grid;
    setup.xstep = 0.5f;
    setup.ystep = 0.4f;
    setup.nrows = shape.nrows;
    setup.ncolsodd = ncols + 1;
    setup.ncolseven = ncols;
    setup.degrees = degrees;
    map_checks checks(path, count_lines(open_for_reading(path), path), setup);
    console_hold hold(r.warnings);
    const map_read read = read_map(path, 2, shape, *map, *grains, &checks, threads);
    r.outcome = read.status == map_status::complete ? "complete " : "grain limit ";
    r.outcome += std::to_string(read.ngrains);
    throw io_error(r.outcome);
  });
  for (int row = 1; row <= shape.nrows; ++row)
    for (int c = 1; c <= shape.ncols; ++c) {
      const map_point& p = map->at(row, c);
      r.bits.push_back(std::uint32_t(p.grain));
      r.bits.push_back(std::bit_cast<std::uint32_t>(p.x));
      r.bits.push_back(std::bit_cast<std::uint32_t>(p.y));
    }
  for (int g = 1; g <= grains->ngrains; ++g)
    for (float a : grains->angles[std::size_t(g)])
      r.bits.push_back(std::bit_cast<std::uint32_t>(a));
  return r;
}

void expect_same_on_one_thread_and_several(const std::string& content, int grid = 1,
                                           bool degrees = false) {
  ASSERT_GT(content.size(), std::size_t(9) << 19);  // large enough to be read on threads
  scratch_dir dir;
  dir.write("scan.ang", content);
  const read_result one = read_with(dir.file("scan.ang"), 1, grid, degrees);
  const read_result several = read_with(dir.file("scan.ang"), 6, grid, degrees);
  EXPECT_EQ(one.outcome, several.outcome);
  EXPECT_EQ(one.warnings.text(), several.warnings.text());
  EXPECT_TRUE(one.bits == several.bits) << one.outcome;
}

TEST(ParallelRead, OrdinaryMapsAreReadAlike) {
  expect_same_on_one_thread_and_several(joined(data_lines(1)));
  expect_same_on_one_thread_and_several(joined(data_lines(2)), 0, true);
}

TEST(ParallelRead, UnusualLinesAnywhereAreReadAlike) {
  const std::vector<std::string> base = data_lines(3);
  // Lines near the start, around the boundaries of the threads' pieces and near the end.
  const int places[] = {0, 7900, 8100, 40001, nrows * ncols - 1};
  const std::string unusual[] = {
      "",                                // a blank line: passed over
      "   \t ",                          // blanks only
      "1.5e0 2.25E-1 3 0.5 0.4",         // exponents
      "1.5d0,2.5 , 3 0.5 0.4",           // D exponent and commas
      "0.1 0.2 0.3 0.4",                 // too few numbers
      "0.1 0.2 zz 0.4 0.5",              // a bad number
      "# 0.1 0.2 0.3 0.4 0.5",           // a comment in the data
      "0.12345678901234567890 1 2 3 4",  // a mantissa too long for the quick conversion
      "nan 1 2 3 4",                     // a NaN: a grain of its own
      "1 2 3 4 5/ 6",                    // a slash after the last value
      "-0 -0.0 +0 3 4",                  // signed zeros
  };
  for (int place : places)
    for (const std::string& line : unusual) {
      SCOPED_TRACE("line " + std::to_string(place) + ": '" + line + "'");
      std::vector<std::string> lines = base;
      lines.insert(lines.begin() + place, line);
      expect_same_on_one_thread_and_several(joined(lines));
    }
}

TEST(ParallelRead, EndsOfTheFileAreReadAlike) {
  const std::vector<std::string> base = data_lines(4);
  std::string whole = joined(base);
  expect_same_on_one_thread_and_several(whole.substr(0, whole.size() - 1));   // no last LF
  expect_same_on_one_thread_and_several(whole.substr(0, whole.size() - 30));  // cut in a line
  std::vector<std::string> shorter(base.begin(), base.end() - 1);
  expect_same_on_one_thread_and_several(joined(shorter));  // one line short
  expect_same_on_one_thread_and_several(whole + "garbage after the last point\n");
}

TEST(ParallelRead, GrainLimitIsMetAtTheSamePoint) {
  std::vector<std::string> lines = data_lines(5);
  for (int k = 0; k < 10000; ++k) {
    char v[96];
    std::snprintf(v, sizeof v, "%.6f 0.5 0.25 1 2", 0.001 * (k + 1));
    lines[std::size_t(30000 + k)] = v;
  }
  expect_same_on_one_thread_and_several(joined(lines));
}

TEST(ParallelRead, GrainLimitIsMetAtTheSamePointInsideAPieceAndAtItsStart) {
  // The threads read pieces of 512 KiB from the line after the first. The lines up to the
  // one whose orientation is one grain too many all have one length, so that line can be
  // put at the first line of a piece, around it and well inside it: grain 1 up to 9998
  // lines before it, then a new orientation on every line.
  const std::vector<std::string> base = data_lines(6);
  constexpr std::size_t width = 43;  // with the line feed
  const std::size_t piece_lines = ((std::size_t(4) << 19) + width - 1) / width;
  const std::size_t first_of_piece = 1 + piece_lines;  // the first line of the fifth piece
  for (std::size_t last : {first_of_piece, first_of_piece - 1, first_of_piece + 1,
                           first_of_piece + 137}) {
    SCOPED_TRACE("one grain too many at line " + std::to_string(last));
    std::vector<std::string> lines = base;
    for (std::size_t k = 0; k <= last; ++k) {
      const std::size_t j = k + 9999 > last ? k + 9999 - last : 0;  // grain j + 1
      char v[96];
      std::snprintf(v, sizeof v, "%.4f %.4f %.4f %10.5f %10.4f", j ? 0.0001 * double(j) : 1.0,
                    0.5, 0.25, (k % ncols) * 0.5, (k / ncols) * 0.4);
      lines[k] = v;
      ASSERT_EQ(lines[k].size() + 1, width);
    }
    for (int grid : {1, 0}) {
      scratch_dir dir;
      dir.write("scan.ang", joined(lines));
      const read_result one = read_with(dir.file("scan.ang"), 1, grid, false);
      const read_result several = read_with(dir.file("scan.ang"), 6, grid, false);
      EXPECT_EQ(one.outcome, "grain limit 9999");
      EXPECT_EQ(one.outcome, several.outcome);
      EXPECT_EQ(one.warnings.text(), several.warnings.text());
      EXPECT_TRUE(one.bits == several.bits);
    }
  }
}

/// The quick conversion gives the float the full conversion gives, bit for bit, or
/// leaves the text to it.
TEST(ParallelRead, QuickConversionAgreesWithTheFullOne) {
  std::mt19937_64 rng(99);
  char text[96];
  int taken = 0;
  for (int i = 0; i < 400000; ++i) {
    const int digits = int(rng() % 24) + 1, point = int(rng() % (digits + 1));
    int n = 0;
    if (rng() % 3 == 0) text[n++] = rng() % 2 ? '-' : '+';
    for (int d = 0; d < digits; ++d) {
      if (d == point && rng() % 4) text[n++] = '.';
      text[n++] = char('0' + (rng() % 10 < 3 ? rng() % 2 * 9 : rng() % 10));
    }
    if (rng() % 5 == 0) n += std::snprintf(text + n, 16, "e%d", int(rng() % 90) - 45);
    const std::size_t len = std::size_t(n);
    text[n] = ' ';
    text[n + 1] = '\0';
    float quick = 0, full = 0;
    const char* stop = scan_plain_real(text, quick);
    if (!stop || stop != text + len) continue;  // left to the full conversion
    ++taken;
    ASSERT_TRUE(parse_real(text, len, full)) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(full), std::bit_cast<std::uint32_t>(quick)) << text;
  }
  EXPECT_GT(taken, 100000);
}

}  // namespace
}  // namespace tjmap
