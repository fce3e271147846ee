/*
 * Checks how name_map_files builds a map's names from its number and the two base names of the run
 * parameters. It works on strings alone, so no file is needed. The number is padded with zeros to
 * three digits and joined to each base name, and the page name is built from the map's base name,
 * not the segments'.
 */
#include "input/file_names.hpp"

#include <gtest/gtest.h>

namespace tjmap {
namespace {

TEST(FileNames, NamesEachMapsThreeFiles) {
  struct name_case {
    std::string angname, segname;
    int n;
    std::string mapnum, angfile, segfile, psfile;
  };
  // The numbers cover both paddings, none, and zero: 7 gives "007", 42 gives "042", 999 stays.
  const name_case cases[] = {
      {"scan", "segs", 7, "007", "scan_007.ang", "segs_007.txt", "map_scan_007.ps"},
      {"scan", "segs", 42, "042", "scan_042.ang", "segs_042.txt", "map_scan_042.ps"},
      {"scan", "segs", 999, "999", "scan_999.ang", "segs_999.txt", "map_scan_999.ps"},
      {"scan", "segs", 0, "000", "scan_000.ang", "segs_000.txt", "map_scan_000.ps"},
      // Every dot of the base name stays in the page name, so each map has its own page.
      {"old.scan", "s", 7, "007", "old.scan_007.ang", "s_007.txt", "map_old.scan_007.ps"},
      {".hidden", "s", 3, "003", ".hidden_003.ang", "s_003.txt", "map_.hidden_003.ps"},
      {"my scan", "my segs", 1, "001", "my scan_001.ang", "my segs_001.txt", "map_my scan_001.ps"},
  };
  for (const auto& c : cases) {
    run_params p;
    p.angname = c.angname;
    p.segname = c.segname;
    const map_files f = name_map_files(c.n, p);
    EXPECT_EQ(c.mapnum, f.mapnum) << c.angname << " " << c.n;
    EXPECT_EQ(c.angfile, f.angfile);
    EXPECT_EQ(c.segfile, f.segfile);
    EXPECT_EQ(c.psfile, f.psfile);
  }
}

TEST(FileNames, LongNamesAreNeverCut) {
  run_params p;
  // The two lengths differ, so a name built from the wrong base would fail here as well as a
  // shortened one.
  p.angname = std::string(76, 'a');
  p.segname = std::string(90, 'b');
  const map_files f = name_map_files(12, p);
  EXPECT_EQ(std::string(76, 'a') + "_012.ang", f.angfile);
  EXPECT_EQ(std::string(90, 'b') + "_012.txt", f.segfile);
  EXPECT_EQ("map_" + std::string(76, 'a') + "_012.ps", f.psfile);
}

}  // namespace
}  // namespace tjmap
