// Whole runs that meet damaged input or a failing disk: no broken page that looks
// finished, no damaged file read as good.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "run_fixtures.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::banner;
using test::files_in;
using test::input_txt;
using test::map_file;
using test::scratch_dir;

/// A segment line from (x1, y1) to (x2, y2), six unused values first.
std::string segment_line(float x1, float y1, float x2, float y2) {
  // std::to_string writes six decimals, so 1 becomes "1.000000". The line holds ten numbers, with
  // the coordinates in columns 7 to 10.
  return "1 2 3 4 5 6 " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) +
         " " + std::to_string(y2) + "\n";
}

/// The two line-count reports and "finding grains ..." of map NNN.
std::string reports(const std::string& nnn, int nanglines, int nseglines) {
  // Right-aligns the count in ten columns: 6 becomes nine spaces and "6". The count must not be
  // negative, since an eleven-character text would wrap the unsigned subtraction.
  auto count = [](int n) {
    std::string s = std::to_string(n);
    return std::string(10 - s.size(), ' ') + s;
  };
  return "File scan_" + nnn + ".ang has " + count(nanglines) + " lines.\nFile segs_" + nnn +
         ".txt has " + count(nseglines) + " lines.\nfinding grains ...\n";
}

TEST(DamagedRun, APageHoldingAsterisksIsWrittenReportedAndEndsWithStatusThree) {
  scratch_dir dir;
  std::string input = input_txt(1, 3, 2, 2);
  // 15 is the length of the text searched for, and the new text is as long. If input_txt changes
  // its layout, find gives npos and replace throws, so the test cannot run on with the wrong mode.
  input.replace(input.find("1       segmode"), 15, "0       segmode");  // every segment drawn
  dir.write("input.txt", input);
  for (const char* n : {"001", "002", "003"})
    dir.write(std::string("scan_") + n + ".ang", map_file(2, 2, 2));
  dir.write("segs_001.txt", segment_line(0, 0, 1, 1));
  // Only the second segment leaves the map. Its page x is 100000 times the xscale 5.0, plus 10,
  // which gives the 500010 named in the warning.
  dir.write("segs_002.txt", segment_line(0, 0, 1, 1) + segment_line(100000, 0, 1, 1));
  // Map 3 follows the bad page to show that the run goes on: its reports and its page are expected
  // below.
  dir.write("segs_003.txt", "");
  const auto r = dir.run_tjmap();
  EXPECT_EQ(banner + reports("001", 6, 1) + reports("002", 6, 2) + reports("003", 6, 0) +
                "Program complete\n",
            r.out);
  EXPECT_EQ(3, r.status);
  EXPECT_EQ(
      "segs_002.txt: warning: 1 of the 2 segments have an end outside the map (x 0 to 1, y 0 to "
      "1)\n"
      "map_scan_002.ps: warning: a number too wide for its field is written as asterisks, so the "
      "page will not render: the first is x = 500010 of the first end of segment line 2\n",
      r.err);
  // The page is kept with its asterisks, and only the warning and the status tell of them.
  EXPECT_NE(std::string::npos, dir.read("map_scan_002.ps").find("********"));
  EXPECT_EQ((std::set<std::string>{"input.txt", "map_scan_001.ps", "map_scan_002.ps",
                                   "map_scan_003.ps", "scan_001.ang", "scan_002.ang",
                                   "scan_003.ang", "segs_001.txt", "segs_002.txt", "segs_003.txt"}),
            files_in(dir));
}

TEST(DamagedRun, RefusalsAndFailuresTakePrecedenceOverAsterisks) {
  scratch_dir dir;
  std::string input = input_txt(1, 2, 2, 2);
  // The huge scale makes numbers on map 1's page too wide, which alone would end the run with
  // status 3. Both runs below must give another status.
  input.replace(input.find("5.0  xscale"), 11, "1e30 xscale");
  dir.write("input.txt", input);
  dir.write("scan_001.ang", map_file(2, 2, 2));
  // Map 2 is missing: the run stops at its reading.
  auto r = dir.run_tjmap();
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("map_scan_001.ps: warning: ")) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("scan_002.ang: cannot open: No such file")) << r.err;

  // Map 2 has more segment lines than the table holds: refused.
  dir.write("scan_002.ang", map_file(2, 2, 2));
  std::string many;
  // The bound is inclusive, so this makes 10001 lines.
  for (int s = 0; s <= 10000; ++s) many += segment_line(0, 0, 1, 1);
  dir.write("segs_002.txt", many);
  r = dir.run_tjmap();
  EXPECT_EQ(2, r.status);
  // A refused map does not stop the run, unlike the missing map above: status 2 comes with a
  // completed run.
  EXPECT_NE(std::string::npos, r.out.find("Program complete")) << r.out;
}

TEST(DamagedRun, ReadErrorsOfDamagedFilesNameFileAndLine) {
  struct damage_case {
    const char* what;
    std::string input, map, segments;
    std::string error;  // standard error begins with it
  };
  const std::string good_input = input_txt(1, 1, 2, 2), good_map = map_file(2, 2, 2);
  std::string short_map = good_map;
  short_map.replace(short_map.find(" 0.7 1.1 1 0 100.0 0.9 1 0 1.2\n"), 30, " 0.7 1.1 1\n");
  const damage_case cases[] = {
      {"a NUL in a name of input.txt", std::string("'scan\0'\n", 8) + good_input.substr(5),
       good_map, "", "input.txt: line 1: expected a text, found a NUL byte in it ('scan\\0')\n"},
      {"a map line of four numbers", good_input, short_map, "",
       "scan_001.ang: line 4: 4 numbers, expected 5 (φ1 Φ φ2 x y)\n"},
      {"a segment line of nine numbers", good_input, good_map,
       segment_line(0, 0, 1, 1) + "1 2 3 4 5 6 7 8 9\n" + segment_line(0, 0, 1, 1),
       "segs_001.txt: line 2: 9 numbers, expected 10"},
      {"a segment file of old Mac line ends", good_input, good_map,
       "# header\r1 2 3 4 5 6 0 0 1 1\r1 2 3 4 5 6 0 0 1 1\r",
       "segs_001.txt: line 1: a carriage return without a line feed after it"},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    dir.write("input.txt", c.input);
    dir.write("scan_001.ang", c.map);
    dir.write("segs_001.txt", c.segments);
    const auto r = dir.run_tjmap();
    EXPECT_EQ(1, r.status) << c.what;
    EXPECT_EQ(0u, r.err.find(c.error)) << c.what << ": " << r.err;
    // Just the three inputs remain: neither a page nor a temporary may come from a run that failed
    // while reading.
    EXPECT_EQ((std::set<std::string>{"input.txt", "scan_001.ang", "segs_001.txt"}), files_in(dir))
        << c.what;
  }
}

TEST(DamagedRun, AByteOrderMarkStartingAFileIsPassedOver) {
  scratch_dir dir;
  const std::string bom = "\xEF\xBB\xBF";
  dir.write("input.txt", bom + input_txt(1, 1, 2, 2));
  dir.write("scan_001.ang", bom + map_file(2, 2, 2));
  dir.write("segs_001.txt", bom + "# header\n" + segment_line(0, 0, 1, 1));
  const auto r = dir.run_tjmap();
  // The segment file still counts 2 lines, header and segment, and the mark must not hide the "#"
  // that starts the header.
  EXPECT_EQ(banner + reports("001", 6, 2) + "Program complete\n", r.out);
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_TRUE(dir.exists("map_scan_001.ps"));
}

TEST(DamagedRun, AFullDiskLeavesTheEarlierPageAndNoPartOfTheNewOne) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs to fill needs root";
  scratch_dir outside;  // where the run's standard error goes
  // Declared before the unmount guard, so it is destroyed after it: the tmpfs is gone by the time
  // the folder is removed.
  scratch_dir disk;     // a 96 kB tmpfs is mounted over it
  const std::string at = disk.path().string();
  if (std::system(("mount -t tmpfs -o size=96k tmpfs '" + at + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (needs the right to mount)";
  // A destructor does the unmounting so that it happens on every way out of the test, a thrown
  // exception included.
  struct unmount {
    std::string at;
    ~unmount() { (void)std::system(("umount '" + at + "'").c_str()); }
  } unmount_before_removal{at};

  // A page of 900 dots, about 100 kB: more than the disk holds beside the map.
  disk.write("input.txt", input_txt(1, 1, 30, 30));
  disk.write("scan_001.ang", map_file(30, 30, 5));
  disk.write("segs_001.txt", "");
  const std::string earlier = "%!PS\nthe earlier page\nshowpage\n";
  // Written after the mount, so the earlier page lies on the small disk and takes part of its 96
  // kB.
  disk.write("map_scan_001.ps", earlier);
  // Standard error goes to the other folder, because the full disk might have no room for the very
  // message checked below.
  EXPECT_EQ(1, disk.run_tjmap_into("/dev/null", outside.file("err")));
  const std::string err = outside.read("err");
  EXPECT_NE(std::string::npos, err.find("map_scan_001.ps")) << err;
  EXPECT_NE(std::string::npos, err.find("No space left on device")) << err;
  // The earlier page survives because the new one fills up a temporary and never reaches its name.
  EXPECT_EQ(earlier, disk.read("map_scan_001.ps"));
  EXPECT_EQ((std::set<std::string>{"input.txt", "scan_001.ang", "segs_001.txt", "map_scan_001.ps"}),
            files_in(disk));  // no temporary left
}

}  // namespace
}  // namespace tjmap
