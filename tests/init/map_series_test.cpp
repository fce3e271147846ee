/*
 * Checks how map files are named, grouped into series and matched with segment files. The name
 * tests work on strings alone, while the range and segment tests fill a scratch directory first
 * and then query it by folder, base and number. Folders carry their trailing slash throughout, the
 * form in which parse_map_name returns them.
 */
#include "maps/series.hpp"

#include <gtest/gtest.h>

#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;

TEST(MapSeries, NamesThatFitAndSuggestionsForThoseThatDoNot) {
  const auto m = parse_map_name("data/run.2_scan_007.ang");
  ASSERT_TRUE(m);
  EXPECT_EQ("data/", m->folder);
  EXPECT_EQ("run.2_scan", m->base);
  EXPECT_EQ(7, m->number);
  EXPECT_EQ("", parse_map_name("a_999.ang")->folder);

  struct bad_case {
    const char* name;
    const char* suggestion;
  };
  // A suggestion drops the folder, pads or trims the number to three digits, and falls back to 000
  // without a number and to "map" without a base.
  const bad_case cases[] = {
      {"scan_7.ang", "scan_007.ang"},     {"scan7.ang", "scan_007.ang"},
      {"scan_0007.ang", "scan_007.ang"},  {"scan.ang", "scan_000.ang"},
      {"scan_007.txt", "scan_007.ang"},   {"_007.ang", "map_007.ang"},
      {"dir/scan-12.ang", "scan_012.ang"}, {"scan_007.ang.bak", "scan_007.ang"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(parse_map_name(c.name)) << c.name;
    EXPECT_EQ(c.suggestion, suggested_map_name(c.name)) << c.name;
  }
  // The grains program's Channel Text Files, by the same rule with their own extension.
  EXPECT_FALSE(parse_map_name("scan_007.ctf"));
  const auto ctf = parse_map_name("d/scan_007.ctf", ".ctf");
  ASSERT_TRUE(ctf);
  EXPECT_EQ("scan", ctf->base);
  EXPECT_EQ(".ctf", ctf->extension);
  EXPECT_EQ("scan_007.ctf", suggested_map_name("scan_7.ctf.bak", ".ctf"));
}

TEST(MapSeries, TheRunOfConsecutiveNumbersAroundTheNamedMap) {
  scratch_dir dir;
  for (const char* f : {"s_002.ang", "s_003.ang", "s_004.ang", "s_006.ang", "t_005.ang",
                        "s_005.txt", "s_001.ang.bak"})
    dir.write(f, "");
  std::filesystem::create_directory(dir.path() / "s_005.ang");  // a folder is no map
  const std::string folder = dir.path().string() + "/";
  // From 3 the run reaches down to 2 and up to 4. It stops at 5, where only another base, another
  // extension and a directory exist, so 6 lands in beyond.
  auto range = find_map_range({folder, "s", 3});
  EXPECT_EQ(2, range.nfirst);
  EXPECT_EQ(4, range.nlast);
  EXPECT_EQ(std::vector<int>{6}, range.beyond);
  range = find_map_range({folder, "s", 6});
  EXPECT_EQ(6, range.nfirst);
  EXPECT_EQ(6, range.nlast);
  EXPECT_EQ((std::vector<int>{2, 3, 4}), range.beyond);
  // A series of another extension counts only its own files.
  for (const char* f : {"s_007.ctf", "s_008.ctf"}) dir.write(f, "");
  range = find_map_range({folder, "s", 8, ".ctf"});
  EXPECT_EQ(7, range.nfirst);
  EXPECT_EQ(8, range.nlast);
  EXPECT_TRUE(range.beyond.empty());
}

TEST(MapSeries, SegmentBasesPresentForEveryMapOrSome) {
  scratch_dir dir;
  // x_2.txt has no three-digit number, so x must appear in none of the lists.
  for (const char* f : {"seg_002.txt", "seg_003.txt", "tj_002.txt", "tj_003.txt",
                        "odd_003.txt", "seg_004.txt", "x_2.txt"})
    dir.write(f, "1 2 3 4 5 6 7 8 9 10\n");
  dir.write("left_002.txt", "");  // empty, as a run of tjmap leaves them
  dir.write("left_003.txt", "");
  const std::string folder = dir.path().string() + "/";
  // Over maps 2 to 3, odd has only 003 and is therefore partial.
  auto b = find_segment_bases(folder, 2, 3);
  EXPECT_EQ((std::vector<std::string>{"seg", "tj"}), b.complete);
  EXPECT_EQ(std::vector<std::string>{"left"}, b.empty);
  EXPECT_EQ(std::vector<std::string>{"odd"}, b.partial);
  // Moving the range to 3 to 4 drops tj from complete, as it has no 004.
  b = find_segment_bases(folder, 3, 4);
  EXPECT_EQ(std::vector<std::string>{"seg"}, b.complete);
  EXPECT_TRUE(find_segment_bases(folder, 7, 9).complete.empty());
}

}  // namespace
}  // namespace tjmap
