// The whole run as a user starts it: tjmap with no arguments in a folder, its console,
// its exit status and the files it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// The check runs before any map is opened: no map exists here, and opening one would end with
// status 1 instead of the 2 for a refused input. nfirst is 1000, one above the range.
TEST(Run, FailedCheckPrintsItsMessageAndTouchesNoMap) {
  scratch_dir dir;
  std::string input = input_txt(1000, 2, 2, 2);
  input.replace(input.find("1  grid"), 7, "5  grid");  // a second bad value: not reported
  dir.write("input.txt", input);
  const auto r = dir.run_tjmap();
  EXPECT_EQ(banner +
                "line 3 of input is out of bounds, must be integer between 000 and 999\n"
                "Program complete\n",
            r.out);
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(std::set<std::string>{"input.txt"}, files_in(dir));
}

// From 7 to 3 there is nothing to do, which counts as success. The folder has no maps, so an
// attempt at even one would show as status 1.
TEST(Run, EmptyRangeProcessesNoMap) {
  scratch_dir dir;
  dir.write("input.txt", input_txt(7, 3, 2, 2));
  const auto r = dir.run_tjmap();
  EXPECT_EQ(banner + "Program complete\n", r.out);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(std::set<std::string>{"input.txt"}, files_in(dir));
}

TEST(Run, MissingInputFileIsAnErrorThatEndsWithAHintToWriteIt) {
  scratch_dir dir;
  const auto r = dir.run_tjmap();
  EXPECT_EQ(banner, r.out);
  EXPECT_EQ(1, r.status);
  // The system's error comes first, at position 0; the rest after its newline is the hint, which
  // must be a single line.
  EXPECT_EQ(0u, r.err.find("input.txt: cannot open: No such file or directory\n")) << r.err;
  const std::string hint = r.err.substr(r.err.find('\n') + 1);
  EXPECT_NE(std::string::npos, hint.find("tjmap-init MAPFILE")) << r.err;
  EXPECT_EQ(1, std::count(hint.begin(), hint.end(), '\n')) << r.err;
  EXPECT_TRUE(files_in(dir).empty());
  // An input.txt that is there but cannot be read gets no such hint.
  std::filesystem::create_directory(dir.path() / "input.txt");
  const auto unreadable = dir.run_tjmap();
  EXPECT_EQ(1, unreadable.status);
  EXPECT_EQ(std::string::npos, unreadable.err.find("tjmap-init")) << unreadable.err;
}

// Every write to /dev/full fails for lack of space. The same empty range gives status 0 on a
// working console, so the 1 can come only from the lost output.
TEST(Run, AConsoleThatCannotBeWrittenIsAFailedRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  scratch_dir dir;
  dir.write("input.txt", input_txt(7, 3, 2, 2));
  EXPECT_EQ(1, dir.run_tjmap_into("/dev/full", "/dev/null"));
}

// A missing map is first counted as 0 lines and fails only when its grains are sought, so three
// console lines come before the error. The run ends there: map 6 is not mentioned and the closing
// line is not printed.
TEST(Run, MissingMapFileStopsTheRunAndNothingIsCreated) {
  scratch_dir dir;
  dir.write("input.txt", input_txt(5, 6, 2, 2));
  const auto r = dir.run_tjmap();
  EXPECT_EQ(banner +
                "File scan_005.ang has          0 lines.\n"
                "File segs_005.txt has          0 lines.\n"
                "finding grains ...\n",
            r.out);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("scan_005.ang: cannot open: No such file or directory\n", r.err);
  EXPECT_EQ(std::set<std::string>{"input.txt"}, files_in(dir));
}

// Map 0 has two header lines and 2 x 3 points, hence 8 lines; map 1 has one more, hence 9. That
// extra line is no number, yet it brings only a warning, because reading stops after the sixth
// point. The single segment of map 0 cannot fill a group of six, so it is left out, also with a
// warning.
TEST(Run, WritesOnePagePerMap) {
  scratch_dir dir;
  dir.write("input.txt", input_txt(0, 1, 2, 3));
  dir.write("scan_000.ang", map_file(2, 3, 2));
  dir.write("scan_001.ang", map_file(2, 3, 6) + "trailing lines are never read\n");
  dir.write("segs_000.txt", "# segments\n1 2 3 4 5 6 0.5 0.5 1.5 1.5\n");
  // Map 1 has no segment file: the page has no segment, and none is created.
  const auto r = dir.run_tjmap();
  EXPECT_EQ(banner +
                "File scan_000.ang has          8 lines.\n"
                "File segs_000.txt has          2 lines.\n"
                "finding grains ...\n"
                "File scan_001.ang has          9 lines.\n"
                "File segs_001.txt has          0 lines.\n"
                "finding grains ...\n"
                "Program complete\n",
            r.out);
  EXPECT_EQ(0, r.status) << r.err;
  // What the page will not show is told on standard error.
  EXPECT_EQ(
      "segs_000.txt: warning: 1 segment lines at the end are not drawn: they do not fill a "
      "group of six\n"
      "scan_001.ang: warning: 1 data lines after the 6 points read were not drawn: nrows x "
      "ncolseven is smaller than the map\n"
      "segs_001.txt: warning: does not exist: the map is drawn without segments\n",
      r.err);
  // The first and last lines together show that the page was written to its end. The 9 is the
  // length of the closing line with its newline.
  for (const char* page : {"map_scan_000.ps", "map_scan_001.ps"}) {
    const std::string ps = dir.read(page);
    EXPECT_EQ("%!PS\n", ps.substr(0, 5)) << page;
    EXPECT_EQ("showpage\n", ps.substr(ps.size() - 9)) << page;
  }
  EXPECT_FALSE(dir.exists("segs_001.txt"));
}

// Map 1 has 4 x 2500 points, each with its own orientation, and these 10000 grains are already
// refused: 9999 is the most that pass. Map 0 has only two orientations, so its page is written and
// stays when the run stops. Map 2 does not exist; reaching it would give status 1, not 2.
TEST(Run, GrainLimitEndsTheRunWithoutAPage) {
  scratch_dir dir;
  dir.write("input.txt", input_txt(0, 2, 4, 2500));
  dir.write("scan_000.ang", map_file(4, 2500, 2));
  dir.write("scan_001.ang", map_file(4, 2500, 10000));
  const auto r = dir.run_tjmap();
  const std::string tail =
      "finding grains ...\n"
      "there are too many grains (limit is 10000): redimension grain matrix, edit this check,  "
      "and recompile\n"
      "Program complete\n";
  // Stops the test here if the output is too short, since the subtraction below would wrap around
  // and substr would throw.
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(tail, r.out.substr(r.out.size() - tail.size()));
  EXPECT_EQ(2, r.status);
  EXPECT_TRUE(dir.exists("map_scan_000.ps"));
  EXPECT_FALSE(dir.exists("map_scan_001.ps"));
  EXPECT_FALSE(dir.exists("scan_002.ang"));
}

// The map itself is a single valid point, so only the segment file can stop the run. Its 10001
// lines are one more than the limit, and as with too many grains the status is 2, the closing line
// is still printed and no page is left.
TEST(Run, TooManySegmentLinesEndTheRunWithoutAPage) {
  scratch_dir dir;
  dir.write("input.txt", input_txt(0, 0, 1, 1));
  dir.write("scan_000.ang", map_file(1, 1, 1));
  std::string segs;
  for (int s = 0; s < 10001; ++s) segs += "1 2 3 4 5 6 0.5 0.5 1.5 1.5\n";
  dir.write("segs_000.txt", segs);
  const auto r = dir.run_tjmap();
  EXPECT_EQ(2, r.status);
  const std::string tail = "Program complete\n";
  EXPECT_EQ(tail, r.out.substr(r.out.size() - tail.size()));
  EXPECT_NE(std::string::npos, r.out.find("segs_000.txt")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("10000")) << r.out;
  EXPECT_FALSE(dir.exists("map_scan_000.ps"));
}

}  // namespace
}  // namespace tjmap
