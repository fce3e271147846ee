/*
 * Runs read_map_reported on small map files and checks the grain number and position stored for a
 * point, the orientation stored for a grain, and the errors for files that do not fit. map_fixture
 * writes the file, passes it on with the grid's shape and keeps one pair of tables from read to
 * read, so a second read also shows whether anything of the first is left over. Grains are
 * numbered in the order in which their orientations first appear, and points share a grain when
 * all three angles compare equal as floats.
 */
#include "input/map_reader.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "io/io_error.hpp"
#include "main/layer_params.hpp"
#include "main/reported_reads.hpp"
#include "support/io_error_of.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;

/// A map file: a short header, then one data line per entry of points.
std::string ang_file(const std::vector<std::string>& points) {
  // Two header lines, to match the default nheader of read() and error(). With another number
  // here, a header line would be read as data or a data line skipped.
  std::string s = "# TEM_PIXperUM 1.000000\n# HEADER: End\n";
  for (const auto& p : points) s += p + "\n";
  return s;
}

// ncolsodd is one more than ncolseven, as the rows of a hexagonal grid (grid 0) alternate in
// length; with grid 1 each row takes ncolseven points. angunits 0 stands for degrees, the default
// 1 for radians.
run_params shape(int nrows, int ncolseven, int grid = 1, int angunits = 1) {
  run_params p;
  p.nrows = nrows;
  p.ncolseven = ncolseven;
  p.ncolsodd = ncolseven + 1;
  p.grid = grid;
  p.angunits = angunits;
  return p;
}

/// The tables a run reads maps into, and one read of a map file into them.
struct map_fixture {
  scratch_dir dir;
  std::unique_ptr<point_map> map = std::make_unique<point_map>();
  std::unique_ptr<grain_table> grains = std::make_unique<grain_table>();

  /// Reads as the driver does, console lines included.
  map_status read(const std::string& content, const run_params& p, int nheader = 2) {
    dir.write("scan_001.ang", content);
    return read_map_reported(dir.file("scan_001.ang"), nheader, map_shape_of(p), *map, *grains);
  }
  std::string error(const std::string& content, const run_params& p, int nheader = 2) {
    return test::io_error_of([&] { read(content, p, nheader); });
  }
  std::vector<int> grain_numbers(int nrows, int ncols) const {
    std::vector<int> g;
    for (int r = 1; r <= nrows; ++r)
      for (int c = 1; c <= ncols; ++c) g.push_back(map->at(r, c).grain);
    return g;
  }
};

TEST(MapReader, NumbersGrainsInOrderOfFirstAppearance) {
  map_fixture f;
  testing::internal::CaptureStdout();
  const auto status = f.read(ang_file({"0.5 1.0 1.5  10.0 20.0  7 8 extra",  // A
                                       "2 2 2  11 20",                       // B
                                       "0.5 1 1.5  12 20",                   // A again
                                       "3 3 3  10 21",                       // C
                                       "2 2 2  11 21",                       // B
                                       "0.5 1.0 1.6  12 21"}),               // D
                             shape(2, 3));
  EXPECT_EQ("finding grains ...\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(map_status::complete, status);
  EXPECT_EQ((std::vector<int>{1, 2, 1, 3, 2, 4}), f.grain_numbers(2, 3));
  EXPECT_EQ(4, f.grains->ngrains);
  // Angles are indexed by grain number, from 1. D differs from A in the third angle alone, 1.6
  // against 1.5, and is still a grain of its own.
  EXPECT_EQ((orientation::euler3{0.5f, 1.0f, 1.5f}), f.grains->angles[1]);
  EXPECT_EQ((orientation::euler3{3, 3, 3}), f.grains->angles[3]);
  EXPECT_EQ((orientation::euler3{0.5f, 1.0f, 1.6f}), f.grains->angles[4]);
  EXPECT_EQ(12.0f, f.map->at(1, 3).x);
  EXPECT_EQ(21.0f, f.map->at(2, 2).y);
}

TEST(MapReader, ExactEqualityOfAngles) {
  struct equality_case {
    const char* what;
    std::vector<std::string> points;  // one row
    std::vector<int> grains;
  };
  // These are the results of == on floats: 0 and -0 are equal, and a NaN is unequal even to
  // itself, so each point with one starts a new grain. 1.0000001 is read as the float next above
  // 1, which a comparison with a tolerance would merge with 1.
  const equality_case cases[] = {
      {"0 equals -0", {"0 0 0 1 1", "-0 0 -0.0 2 1", "0 -0 0 3 1"}, {1, 1, 1}},
      {"0 equals -0 after another grain", {"0 0 0 1 1", "5 5 5 2 1", "-0 -0 -0 3 1"}, {1, 2, 1}},
      {"-0 first", {"-0 1 1 1 1", "5 5 5 2 1", "0 1 1 3 1"}, {1, 2, 1}},
      {"last bit differs", {"1 1 1 1 1", "1 1 1.0000001 2 1", "1 1 1 3 1"}, {1, 2, 1}},
      {"NaN equals nothing",
       {"1 1 1 1 1", "NaN 1 1 2 1", "NaN 1 1 3 1", "1 1 1 4 1"},
       {1, 2, 3, 1}},
      // The first line seeds grain 1, which its own point cannot find again.
      {"NaN in the first line", {"1 nan 1 1 1", "2 2 2 2 1", "1 nan 1 3 1"}, {2, 3, 4}},
      {"integers and reals alike", {"1 2 3 1 1", "1.0 2.00 3e0 2 1", "1 2 3 3 1"}, {1, 1, 1}},
  };
  map_fixture f;
  for (const auto& c : cases) {
    const int n = int(c.points.size());
    ASSERT_EQ(map_status::complete, f.read(ang_file(c.points), shape(1, n))) << c.what;
    EXPECT_EQ(c.grains, f.grain_numbers(1, n)) << c.what;
  }
}

TEST(MapReader, HexagonalGridDropsTheLastPointOfOddRows) {
  // Rows of 2 points; rows 1 and 3 carry a third, whose orientation makes no grain.
  const std::vector<std::string> hex = {
      "1 1 1 0 0", "2 2 2 1 0", "9 9 9 2 0",  // row 1
      "3 3 3 0 1", "1 1 1 1 1",               // row 2
      "4 4 4 0 2", "2 2 2 1 2", "8 8 8 2 2",  // row 3
  };
  map_fixture f;
  ASSERT_EQ(map_status::complete, f.read(ang_file(hex), shape(3, 2, 0)));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 1, 4, 2}), f.grain_numbers(3, 2));
  EXPECT_EQ(4, f.grains->ngrains);
  // The dropped third point of row 1 is still read from the file. If it were not, (2, 1) would
  // hold that point's x of 2 and y of 0.
  EXPECT_EQ(0.0f, f.map->at(2, 1).x);
  EXPECT_EQ(1.0f, f.map->at(2, 1).y);

  // The same lines on a square grid are six points.
  ASSERT_EQ(map_status::complete, f.read(ang_file(hex), shape(3, 2, 1)));
  // Here the first six lines fill the grid, with 9 9 9 among them as grain 3, and the last two
  // lines play no part.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 1, 5}), f.grain_numbers(3, 2));

  // One line short: the dropped point of row 3 is missing.
  const std::vector<std::string> short_hex(hex.begin(), hex.end() - 1);
  EXPECT_EQ(f.dir.file("scan_001.ang") + ": end of file after line 9, before point (3, 3)",
            f.error(ang_file(short_hex), shape(3, 2, 0)));
}

TEST(MapReader, DegreesAreConvertedBeforeComparing) {
  map_fixture f;
  // 90 degrees and the radians it converts to are one orientation in the same units only.
  ASSERT_EQ(map_status::complete,
            f.read(ang_file({"180 90 45 0 0", "180.0 90 45 1 0", "180 90 45.0001 2 0"}),
                   shape(1, 3, 1, 0)));
  orientation::euler3 expected;
  orientation::dtorad3({180, 90, 45}, expected);
  // Bits are compared, so the reader has to convert with the same rounding as dtorad3; a value
  // merely close to it fails.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(expected[k]),
              std::bit_cast<std::uint32_t>(f.grains->angles[1][k]));
  EXPECT_EQ((std::vector<int>{1, 1, 2}), f.grain_numbers(1, 3));

  for (int radians : {1, 2, -1}) {
    ASSERT_EQ(map_status::complete, f.read(ang_file({"3 2 1 0 0"}), shape(1, 1, 1, radians)));
    EXPECT_EQ((orientation::euler3{3, 2, 1}), f.grains->angles[1]) << radians;
  }
}

// 2500 points a row, four rows: point i has orientation (i, 0, 0) unless it repeats one.
std::string many_grains(int distinct) {
  std::string s = "#\n#\n";
  for (int i = 1; i <= 10000; ++i) {
    // With distinct = 9999, point 10000 repeats orientation 1 and so lands in grain 1; at 2500
    // points a row it is (4, 2500).
    const int k = i <= distinct ? i : 1;
    s += std::to_string(k) + " 0 0 " + std::to_string(i) + " 0\n";
  }
  return s;
}

TEST(MapReader, GrainLimit) {
  map_fixture f;
  ASSERT_EQ(map_status::complete, f.read(many_grains(9999), shape(4, 2500)));
  EXPECT_EQ(9999, f.grains->ngrains);
  EXPECT_EQ(9999, f.map->at(4, 2499).grain);
  EXPECT_EQ(1, f.map->at(4, 2500).grain);

  testing::internal::CaptureStdout();
  // The limit of 10000 is itself out of reach: 9999 grains are accepted and the ten-thousandth
  // stops the read. This comes back as a status with a console message, not as an exception.
  const auto status = f.read(many_grains(10000), shape(4, 2500));
  EXPECT_EQ(
      "finding grains ...\n"
      "there are too many grains (limit is 10000): redimension grain matrix, edit this check,  "
      "and recompile\n",
      testing::internal::GetCapturedStdout());
  EXPECT_EQ(map_status::grain_limit, status);
}

TEST(MapReader, LaterMapNumbersOnlyItsOwnGrains) {
  map_fixture f;
  ASSERT_EQ(map_status::complete,
            f.read(ang_file({"1 0 0 0 0", "2 0 0 1 0", "3 0 0 2 0", "4 0 0 3 0"}), shape(1, 4)));
  // Orientation 4 was grain 4 of the first map; here it is the second to appear.
  ASSERT_EQ(map_status::complete, f.read(ang_file({"9 0 0 0 0", "4 0 0 1 0"}), shape(1, 2)));
  // Entries above the current ngrains may be left from the first map, so the search must not go
  // past it. Finding orientation 4 in its old place would give the second point grain 4 instead of
  // 2.
  EXPECT_EQ(2, f.grains->ngrains);
  EXPECT_EQ((std::vector<int>{1, 2}), f.grain_numbers(1, 2));
  EXPECT_EQ((orientation::euler3{4, 0, 0}), f.grains->angles[2]);
}

TEST(MapReader, NoRowsStoresOnlyTheFirstDataLine) {
  map_fixture f;
  ASSERT_EQ(map_status::complete, f.read(ang_file({"1 2 3 4.5 5.5"}), shape(0, 5)));
  EXPECT_EQ(1, f.grains->ngrains);
  EXPECT_EQ(1, f.map->at(1, 1).grain);
  EXPECT_EQ(4.5f, f.map->at(1, 1).x);
  EXPECT_EQ(5.5f, f.map->at(1, 1).y);
}

TEST(MapReader, ErrorsNameTheFileAndThePoint) {
  map_fixture f;
  const std::string name = f.dir.file("scan_001.ang");
  struct error_case {
    const char* what;
    std::string content;
    int nheader;
    std::string message;
  };
  const error_case cases[] = {
      {"empty file", "", 0, name + ": end of file after line 0, before the first data line"},
      {"header only", "# a\n# b\n", 2,
       name + ": end of file after line 2, before the first data line"},
      {"too short", ang_file({"1 1 1 0 0", "1 1 1 1 0", "1 1 1 0 1"}), 2,
       name + ": end of file after line 5, before point (2, 2)"},
      {"short last line", ang_file({"1 1 1 0 0", "1 1 1 1 0", "1 1 1 0 1", "1 1 1"}), 2,
       name + ": line 6: 3 numbers, expected 5 (φ1 Φ φ2 x y)"},
      {"short line in the middle", ang_file({"1 1 1 0 0", "1 1 1 1", "1 1 1 0 1", "1 1 1 1 1"}), 2,
       name + ": line 4: 4 numbers, expected 5 (φ1 Φ φ2 x y)"},
      {"comment among the data", ang_file({"1 1 1 0 0", "# again", "1 1 1 0 1"}), 2,
       name + ": line 4: expected a number, found '#'"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.message, f.error(c.content, shape(2, 2), c.nheader)) << c.what;
}

}  // namespace
}  // namespace tjmap
