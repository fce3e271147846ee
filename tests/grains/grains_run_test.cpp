// tjmap-grains as a user runs it, in a scratch folder of generated maps: its command line,
// a series that stops at a map it cannot read or refuses, the same files on one CPU and
// on all, and tjmap-init and tjmap on what it writes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "grains/ctf_map_fixtures.hpp"
#include "grains/grains_command.hpp"
#include "grains/raw_map_fixtures.hpp"
#include "grains/text_fields.hpp"
#include "support/folder_runs.hpp"
#include "support/gs_raster.hpp"
#include "support/one_cpu.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::data_lines;
using test::fields_of;
using test::files_in;
using test::raw_map_spec;
using test::grains;
using test::run_in;
using test::run_result;
using test::scratch_dir;

TEST(GrainsRun, CommandLinesRefused) {
  scratch_dir dir;
  dir.write("scan_001.ang", test::raw_map_text({}));
  dir.write("scan.ang", test::raw_map_text({}));
  const struct {
    std::string args, first_line;
  } cases[] = {
      {"", "tjmap-grains: no MAPFILE given"},
      {"--fast scan_001.ang", "tjmap-grains: unknown option '--fast'"},
      {"--angle 0 scan_001.ang", "tjmap-grains: --angle takes degrees between 0 and 180, not '0'"},
      {"--angle 180 scan_001.ang",
       "tjmap-grains: --angle takes degrees between 0 and 180, not '180'"},
      {"--min-points 0 scan_001.ang",
       "tjmap-grains: --min-points takes a whole number of at least 1, not '0'"},
      {"--min-ci", "tjmap-grains: option '--min-ci' needs a value"},
      {"--symmetry cubical scan_001.ang",
       "tjmap-grains: --symmetry takes cubic, hexagonal, tetragonal, trigonal, orthorhombic, "
       "triclinic, monoclinic, tetragonal-low, trigonal-low, hexagonal-low or cubic-low, not "
       "'cubical'"},
      {"--min-mad x scan_001.ang", "tjmap-grains: --min-mad takes a number, not 'x'"},
      {"--csl strict scan_001.ang",
       "tjmap-grains: --csl takes brandon or palumbo-aust, not 'strict'"},
      {"--csl", "tjmap-grains: option '--csl' needs a value"},
      {"--max-sigma 2 scan_001.ang",
       "tjmap-grains: --max-sigma takes a whole number from 3 to 29, not '2'"},
      {"--max-sigma 30 scan_001.ang",
       "tjmap-grains: --max-sigma takes a whole number from 3 to 29, not '30'"},
      {"--max-sigma 9.5 scan_001.ang",
       "tjmap-grains: --max-sigma takes a whole number from 3 to 29, not '9.5'"},
      {"scan_001.ang scan_001.ang",
       "tjmap-grains: one MAPFILE is taken, and the options come before it"},
  };
  for (const auto& c : cases) {
    const run_result r = grains(dir, c.args);
    EXPECT_EQ(2, r.status) << c.args;
    EXPECT_EQ(c.first_line +
                  "\nUsage: tjmap-grains [--angle DEG] [--min-points N] [--min-ci X | "
                  "--min-mad X] [--symmetry CLASS] MAPFILE (--help tells more)\n",
              r.err)
        << c.args;
    EXPECT_EQ("", r.out);
  }
  const run_result named = grains(dir, "scan.ang");
  EXPECT_EQ(2, named.status);
  EXPECT_NE(std::string::npos, named.err.find("rename it, e.g. to scan_000.ang")) << named.err;
  const run_result help = grains(dir, "--help");
  EXPECT_EQ(0, help.status);
  for (const char* option : {"--csl brandon|palumbo-aust\n", "--max-sigma N "})
    EXPECT_NE(std::string::npos, help.out.find(option)) << option;
  EXPECT_EQ((std::vector<std::string>{"scan.ang", "scan_001.ang"}),
            files_in(dir));  // nothing written
}

TEST(GrainsRun, SeriesStopsAtTheMapThatFails) {
  raw_map_spec plain;
  raw_map_spec short_lines;
  short_lines.columns = 6;
  const std::string good = test::raw_map_text(plain);
  std::string damaged = good;
  damaged.replace(damaged.find("\n0.", damaged.find("\n0.") + 1), 1, "\n#");
  std::string unordered = good;
  unordered.replace(unordered.rfind(" 7.00000"), 8, " 0.00000");  // the last point's y
  const struct {
    std::string map2, args;
    int status;
    std::string message;
  } cases[] = {
      {damaged, "", 1, "scan_002.ang: line 12: expected a number, found '#0.35040'"},
      {unordered, "", 2, "scan_002.ang: point 80 (line 90) at x 9, y 0 is out of row order"},
      {test::raw_map_text(short_lines), "--min-ci 0.1 ", 2,
       "scan_002.ang: line 11: 6 values: --min-ci needs the confidence index"},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    dir.write("scan_001.ang", good);
    dir.write("scan_002.ang", c.map2);
    dir.write("scan_003.ang", good);
    const run_result r = grains(dir, c.args + "scan_003.ang");
    EXPECT_EQ(c.status, r.status) << r.err;
    EXPECT_EQ(0u, r.err.find(c.message)) << r.err;
    EXPECT_EQ(1u, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    EXPECT_EQ(0u, r.out.find("scan_001.ang: 80 points")) << r.out;
    // Map 1 keeps its files; maps 2 and 3 have none, and no temporary is left.
    EXPECT_EQ((std::vector<std::string>{"scan_001.ang", "scan_002.ang", "scan_003.ang",
                                        "scan_grains_001.ang", "scan_grains_001.csv",
                                        "scan_grains_boundaries_001.csv",
                                        "scan_grains_junctions_001.csv",
                                        "scan_grains_tj_001.txt"}),
              files_in(dir));
  }
}

TEST(GrainsRun, AMapsFilesAreReplacedAllOrNone) {
  // Whichever of the three names cannot be written (a directory there), the run fails
  // naming it, and the files there before stay as they were; a temporary that a run
  // killed outright left is cleared, and nothing else is left.
  const struct {
    const char* name;
    const char* what;
  } files[] = {{"scan_grains_001.ang", "grain map"},
               {"scan_grains_tj_001.txt", "segment file"},
               {"scan_grains_001.csv", "grain table"}};
  for (const auto& bad : files) {
    SCOPED_TRACE(bad.name);
    scratch_dir dir;
    dir.write("scan_001.ang", test::raw_map_text({}));
    for (const auto& f : files)
      if (&f != &bad) dir.write(f.name, std::string("an earlier ") + f.what + "\n");
    std::filesystem::create_directory(dir.path() / bad.name);
    auto the_others = [&] {
      std::vector<std::string> v;
      for (const auto& f : files)
        if (&f != &bad) v.push_back(dir.read(f.name));
      return v;
    };
    const std::vector<std::string> earlier = the_others();
    dir.write(std::string(files[1].name) + ".partial-0123456789ab", "left by a killed run");
    const run_result r = grains(dir, "scan_001.ang");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(std::string(bad.name) + ": cannot put the " + bad.what + " in place: Is a directory\n",
              r.err);
    EXPECT_EQ(earlier, the_others());
    EXPECT_EQ((std::vector<std::string>{"scan_001.ang", "scan_grains_001.ang",
                                        "scan_grains_001.csv", "scan_grains_tj_001.txt"}),
              files_in(dir));
  }
}

TEST(GrainsRun, RunsThatWriteTheSameFilesTakeTurns) {
  scratch_dir dir;
  raw_map_spec s;
  s.nrows = 120;
  s.ncols = 120;
  s.grain = [](int r, int c) { return (r / 12) * 10 + c / 12; };
  dir.write("scan_001.ang", test::raw_map_text(s));
  const char* names[] = {"scan_grains_001.ang", "scan_grains_tj_001.txt", "scan_grains_001.csv"};
  auto the_files = [&] {
    std::vector<std::string> v;
    for (const char* n : names) v.push_back(dir.read(n));
    return v;
  };
  std::vector<std::vector<std::string>> alone;  // what each --angle writes by itself
  for (const char* angle : {"3", "40"}) {
    ASSERT_EQ(0, grains(dir, std::string("--angle ") + angle + " scan_001.ang").status);
    alone.push_back(the_files());
  }
  ASSERT_NE(alone[0], alone[1]);
  const std::string one = "'" TJMAP_GRAINS_BINARY "' --angle ";
  std::string eight = "(";
  for (int k = 0; k < 8; ++k) eight += one + (k % 2 ? "40" : "3") + " scan_001.ang & ";
  eight += "wait)";
  for (int round = 0; round < 3; ++round) {
    const run_result r = run_in(dir, eight);
    EXPECT_EQ("", r.err);
    const auto now = the_files();
    EXPECT_TRUE(now == alone[0] || now == alone[1]) << "a mixed set, round " << round;
    for (const std::string& n : files_in(dir))  // no temporary, no lock left
      EXPECT_TRUE(n.find(".partial") == std::string::npos && !n.ends_with(".lock")) << n;
  }
}

TEST(GrainsRun, ASeriesOfSmallMapsWorkedAtOnceIsOneMapAfterAnother) {
  // Small maps are worked on several at once where there are CPUs: the console and the
  // files are those of one map after another, and a map that fails stops the series there
  // (the maps before it keep their files, those after it leave none), on one CPU as on all.
  raw_map_spec s;
  s.nrows = 12;
  s.ncols = 14;
  const std::string good = test::raw_map_text(s);
  raw_map_spec two = s;
  two.grain = [](int r, int c) { return (r + c) % 3; };
  for (const bool fails : {false, true}) {
    auto run = [&](bool one_cpu) {
      scratch_dir dir;
      for (int n = 1; n <= 9; ++n) {
        const std::string name = "scan_00" + std::to_string(n) + ".ang";
        dir.write(name, fails && n == 6 ? good.substr(0, good.size() / 2) + "x y\n"
                                        : test::raw_map_text(n % 2 ? s : two));
      }
      const run_result r = one_cpu ? test::on_one_cpu([&] { return grains(dir, "scan_001.ang"); })
                                   : grains(dir, "scan_001.ang");
      std::string files;
      for (const std::string& f : files_in(dir)) files += f + "\n" + dir.read(f);
      return std::make_pair(r, files);
    };
    const auto [one, one_files] = run(true);
    const auto [all, all_files] = run(false);
    EXPECT_EQ(fails ? 1 : 0, all.status) << all.err;
    EXPECT_EQ(one.status, all.status);
    EXPECT_EQ(one.out, all.out);
    EXPECT_EQ(one.err, all.err);
    EXPECT_EQ(one_files, all_files);
    EXPECT_EQ(fails ? std::string::npos : all.out.find("scan_009.ang: "),
              all.out.find("scan_009.ang: "));
    if (fails) {
      EXPECT_NE(std::string::npos, all.out.find("scan_005.ang: "));
      EXPECT_EQ(std::string::npos, all.out.find("scan_006.ang: "));
      EXPECT_EQ(std::string::npos, all_files.find("scan_grains_006.ang"));
      EXPECT_EQ(std::string::npos, all_files.find("scan_grains_007.ang"));
      EXPECT_NE(std::string::npos, all_files.find("scan_grains_005.ang"));
    }
  }
}

TEST(GrainsRun, SameFilesOnOneCpuAndOnAll) {
  // Grains of 30 x 30 points, an unindexed point here and there.
  auto grain = [](int r, int c) { return (r * 13 + c * 7) % 97 == 0 ? -1 : (r / 30) * 10 + c / 30; };
  raw_map_spec s;
  s.hexagonal = true;
  s.nrows = 600;
  s.ncols = 500;  // about 300 000 points, 25 MB: many pieces, and several threads for the grains
  s.line_end = "\r\n";
  s.last_line_feed = false;
  s.grain = grain;
  // The same grid with rows all of one length: its grain map padded, written anew.
  test::ctf_map_spec equal;
  equal.hexagonal = true;
  equal.nrows = 600;
  equal.ncols = 500;
  equal.grain = grain;
  for (const std::string& map :
       {test::raw_map_text(s), "# GRID: HexGrid\n" + test::ctf_points_as_ang(equal, {43})}) {
    scratch_dir dir;
    dir.write("scan_001.ang", map);
    const char* names[] = {"scan_grains_001.ang", "scan_grains_tj_001.txt", "scan_grains_001.csv",
                           "scan_grains_boundaries_001.csv", "scan_grains_junctions_001.csv"};
    const run_result one = test::on_one_cpu([&] { return grains(dir, "scan_001.ang"); });
    ASSERT_EQ(0, one.status) << one.err;
    std::vector<std::string> on_one;
    for (const char* n : names) on_one.push_back(dir.read(n));
    const run_result all = grains(dir, "scan_001.ang");
    ASSERT_EQ(0, all.status) << all.err;
    EXPECT_EQ(one.out, all.out);
    EXPECT_EQ(one.err, all.err);
    for (std::size_t i = 0; i < std::size(names); ++i)
      EXPECT_EQ(on_one[i], dir.read(names[i])) << names[i];
  }
}

/// The numbers of the data lines of a segment file or a grain table, line by line.
std::vector<std::vector<double>> numbers_of(const std::string& text, char separator) {
  std::vector<std::vector<double>> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The grain table's column line starts with "grain", hence the test for 'g'. It has to be
    // skipped because std::stod throws on a field that is not a number.
    if (line.empty() || line[0] == '#' || line[0] == 'g') continue;  // header lines
    std::vector<double> values;
    std::istringstream fields(line);
    std::string field;
    // Empty fields, as two separators in a row would give, are dropped, so an index counts the
    // values present.
    while (std::getline(fields, field, separator))
      if (!field.empty()) values.push_back(std::stod(field));
    lines.push_back(values);
  }
  return lines;
}

TEST(GrainsRun, TheSameMapFarFromTheOriginHasTheSameSegmentsThere) {
  // Positions and lengths come from the coordinates as the text gives them: a map moved by
  // 3000 in x and y has its junctions and centroids moved by 3000 and the same lengths,
  // to the segment file's six decimals (single-precision coordinates there would be off
  // by about 1e-4 per step along a boundary of a hexagonal grid).
  scratch_dir near_dir, far_dir;
  raw_map_spec s;
  s.hexagonal = true;
  s.nrows = 120;
  s.ncols = 100;
  // Three bands of 40 rows, each cut into grains 30 columns wide whose borders move one column to
  // the left every three rows. The slanting borders give segments that run in both x and y.
  s.grain = [](int r, int c) { return (r / 40) * 10 + (c + r / 3) / 30; };
  near_dir.write("scan_001.ang", test::raw_map_text(s));
  // Only the origin changes between the two maps, so any other difference in the results comes
  // from the size of the coordinates.
  s.origin = 3000;
  far_dir.write("scan_001.ang", test::raw_map_text(s));
  for (const scratch_dir* d : {&near_dir, &far_dir}) {
    const run_result r = grains(*d, "scan_001.ang");
    ASSERT_EQ(0, r.status) << r.err;
  }
  const auto near_segments = numbers_of(near_dir.read("scan_grains_tj_001.txt"), ' ');
  const auto far_segments = numbers_of(far_dir.read("scan_grains_tj_001.txt"), ' ');
  ASSERT_EQ(near_segments.size(), far_segments.size());
  // Without a lower limit the loop could pass by comparing nothing.
  ASSERT_GT(near_segments.size(), 5u);
  // Values 0 to 5 are four grain numbers, the section and the length, which must not move; 6 to 9
  // are x1, y1, x2 and y2, which move by 3000. Six decimals round each side by at most 5e-7, so
  // two equal positions differ by about 1e-6 at most, inside the 2e-6 allowed.
  for (std::size_t i = 0; i < near_segments.size(); ++i)
    for (std::size_t k = 0; k < 10; ++k)
      EXPECT_NEAR(near_segments[i][k] + (k >= 6 ? 3000 : 0), far_segments[i][k], 2e-6)
          << "segment " << i << " value " << k + 1;
  const auto near_grains = numbers_of(near_dir.read("scan_grains_001.csv"), ',');
  const auto far_grains = numbers_of(far_dir.read("scan_grains_001.csv"), ',');
  ASSERT_EQ(near_grains.size(), far_grains.size());
  for (std::size_t i = 0; i < near_grains.size(); ++i)
    for (std::size_t k : {4, 5})  // the centroid
      EXPECT_NEAR(near_grains[i][k] + 3000, far_grains[i][k], 2e-6) << "grain " << i + 1;
}

TEST(GrainsRun, PhasesKeepGrainsApartAndNeedAClass) {
  // One orientation everywhere; the right half of the map is phase 2.
  raw_map_spec s;
  s.grain = [](int, int) { return 0; };
  s.phase = [](int, int c) { return c < 5 ? 1 : 2; };
  const std::string two = "# Phase 1\n# Symmetry 43\n# Phase 2\n# Symmetry 62\n";
  const struct {
    std::string phase_header, args;
    int status;
    std::string out_or_err;
  } cases[] = {
      {two, "", 0, "scan_001.ang: 80 points, 0 unindexed, 2 grains, 0 dissolved"},
      // Phase 2 has no block: refused, unless --symmetry gives every phase its class.
      {"# Phase 1\n# Symmetry 43\n", "", 2,
       "scan_001.ang: phase 2 of point 6 (line 16) at x 5, y 0 has no \"# Phase 2\" block in "
       "the header: give its class with --symmetry\n"},
      {"# Phase 1\n# Symmetry 43\n", "--symmetry cubic ", 0,
       "scan_001.ang: 80 points, 0 unindexed, 2 grains, 0 dissolved"},
      {"# Phase 1\n# Symmetry 7\n# Phase 2\n# Symmetry 62\n", "", 2,
       "scan_001.ang: phase 1 (used by point 1 (line 13) at x 0, y 0): its \"# Symmetry 7\" "
       "is none of"},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    s.phase_header = c.phase_header;
    dir.write("scan_001.ang", test::raw_map_text(s));
    const run_result r = grains(dir, c.args + "scan_001.ang");
    EXPECT_EQ(c.status, r.status) << r.err;
    EXPECT_EQ(0u, (c.status == 0 ? r.out : r.err).find(c.out_or_err)) << r.out << r.err;
  }
  // Any whole number is a phase of its own, and the grain table names it.
  s.phase_header = "# Phase 1\n# Symmetry 43\n";
  for (const int right : {300, -1, 254}) {
    scratch_dir dir;
    s.phase = [right](int, int c) { return c < 5 ? 1 : right; };
    dir.write("scan_001.ang", test::raw_map_text(s));
    const run_result r = grains(dir, "--symmetry cubic scan_001.ang");
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(0u, r.out.find("scan_001.ang: 80 points, 0 unindexed, 2 grains")) << r.out;
    EXPECT_NE(std::string::npos,
              dir.read("scan_grains_001.csv").find("\n2," + std::to_string(right) + ",40,"))
        << right;
  }
}

TEST(GrainsRun, ADamagedAngleIsInNoGrainAndTold) {
  for (const char* angle : {"nan", "1e30"}) {
    scratch_dir dir;
    std::string text = test::raw_map_text({});
    text.replace(text.rfind("\n", text.size() - 2) + 1, 7, angle);  // the last point's phi1
    dir.write("scan_001.ang", text);
    const run_result r = grains(dir, "--min-points 1 scan_001.ang");
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(0u, r.out.find("scan_001.ang: 80 points, 1 unindexed, 2 grains")) << r.out;
    EXPECT_EQ("scan_001.ang: warning: 1 point has an angle that is no finite number of at most "
              "720, point 80 (line 90) at x 9, y 7 (" +
                  std::string(angle == std::string("nan") ? "nan" : "1e+30") +
                  "): it belongs to no grain\n",
              r.err);
    const std::string table = dir.read("scan_grains_001.csv");
    EXPECT_EQ(3, std::count(table.begin(), table.end(), '\n'));  // the header and two grains
  }
}

TEST(GrainsRun, SmallGrainsThatTouchNoOtherGrainAreCountedAsIslands) {
  // Left, one grain with a misindexed point in it (dissolved); right, points of no grain
  // holding a grain of two points and one of one point, which have no grain to go into.
  raw_map_spec s;
  s.grain = [](int r, int c) {
    if (c < 6) return r == 1 && c == 1 ? 9 : 0;
    if (r == 3 && (c == 7 || c == 8)) return 3;
    return r == 6 && c == 8 ? 4 : -1;
  };
  const struct {
    std::string args, counts;
  } cases[] = {
      {"", "3 grains, 1 dissolved, 2 small islands kept, "},
      {"--min-points 2 ", "3 grains, 1 dissolved, 1 small islands kept, "},
      {"--min-points 1 ", "4 grains, 0 dissolved, 0 small islands kept, "},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    dir.write("scan_001.ang", test::raw_map_text(s));
    const run_result g = grains(dir, c.args + "scan_001.ang");
    ASSERT_EQ(0, g.status) << g.err;
    EXPECT_NE(std::string::npos, g.out.find(": 80 points, 29 unindexed, " + c.counts)) << g.out;
  }
}

TEST(GrainsRun, WarnsOfMoreGrainsAndSegmentsThanTjmapTakes) {
  scratch_dir dir;
  raw_map_spec s;
  s.nrows = 100;
  s.ncols = 110;
  // 100 * 110 gives 11000 different grains, above the limit of 9999.
  s.grain = [](int r, int c) { return r * 110 + c; };  // every point a grain of its own
  dir.write("scan_001.ang", test::raw_map_text(s));
  // The small --angle keeps neighbours from joining and --min-points 1 keeps grains of one point
  // from being dissolved. Both values come back in the warning.
  const run_result r = grains(dir, "--angle 1 --min-points 1 scan_001.ang");
  // Passing tjmap's limits only warns: the files are still written and the status is 0.
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos,
            r.err.find(" grains: tjmap stops at its grain limit of 9999; a larger --angle (now "
                       "1) joins more points into each grain, a larger --min-points (now 1) "
                       "dissolves more small grains\n"))
      << r.err;
  EXPECT_NE(std::string::npos, r.err.find("scan_grains_tj_001.txt: warning: ")) << r.err;
  EXPECT_NE(std::string::npos,
            r.err.find(" segments: tjmap reads at most 10000 segment lines of a file"))
      << r.err;
}

TEST(GrainsRun, ProgressLineOnlyOnATerminal) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  scratch_dir dir;
  // Two maps are needed for the "map 2 of 2" looked for below, although the command names only the
  // first.
  for (const char* name : {"scan_001.ang", "scan_002.ang"}) dir.write(name, test::raw_map_text({}));
  // script(1) gives the run a terminal and keeps what it wrote there.
  const run_result r =
      run_in(dir, "script -qec \"'" TJMAP_GRAINS_BINARY "' scan_001.ang\" typescript");
  // The -e option of script hands on the exit status of the program it runs, so this is the status
  // of tjmap-grains.
  ASSERT_EQ(0, r.status) << r.err;
  const std::string seen = dir.read("typescript");
  // A carriage return and ESC [K go back to the start of the line and clear it. The progress text
  // is wiped in this way before the result is printed, so the two never share a line.
  EXPECT_NE(std::string::npos, seen.find("\r\033[Ktjmap-grains: map 2 of 2: scan_002.ang\r\033[K"
                                         "scan_002.ang: 80 points"))
      << seen;
}

TEST(GrainsRun, ThenTjmapInitAndTjmapDrawTheGrains) {
  scratch_dir dir;
  raw_map_spec s;
  s.nrows = 20;
  s.ncols = 30;
  // Four grains: left, right, and between them a top and a bottom one, meeting at two
  // triple junctions joined by one segment; and a misindexed point inside the left grain,
  // dissolved into it.
  s.grain = [](int r, int c) {
    if (r == 5 && c == 5) return 7;
    return c < 10 ? 0 : c >= 20 ? 2 : r < 10 ? 1 : 3;
  };
  for (int n = 1; n <= 2; ++n)
    dir.write("scan_00" + std::to_string(n) + ".ang", test::raw_map_text(s));
  const run_result g = grains(dir, "scan_001.ang");
  ASSERT_EQ(0, g.status) << g.err;
  EXPECT_EQ("", g.err);
  EXPECT_EQ(0u, g.out.find("scan_001.ang: 600 points, 0 unindexed, 4 grains, 1 dissolved, 0 "
                           "small islands kept, 2 junctions, 1 segments; wrote scan_grains_001.ang, "
                           "scan_grains_tj_001.txt, scan_grains_001.csv\n"))
      << g.out;
  // Grains numbered by their first points: left 1, top 2, right 3, bottom 4.
  const std::string segments = dir.read("scan_grains_tj_001.txt");
  EXPECT_NE(std::string::npos,
            segments.find("\n2 4 1 3 1 10.000000 9.500000 9.500000 19.500000 9.500000\n"))
      << segments;
  const std::string table = dir.read("scan_grains_001.csv");
  EXPECT_EQ(0u, table.find("grain,phase,points,area,x,y,phi1,Phi,phi2,spread\n"
                           "1,1,200,200.000000,4.500000,9.500000,"))
      << table;
  EXPECT_EQ(5, std::count(table.begin(), table.end(), '\n'));

  const run_result init = run_in(dir, "'" TJMAP_INIT_BINARY "' scan_grains_001.ang");
  ASSERT_EQ(0, init.status) << init.err;
  EXPECT_EQ("", init.err);
  const std::string input = dir.read("input.txt");
  EXPECT_NE(std::string::npos, input.find("'scan_grains_tj'")) << input;
  const run_result page = run_in(dir, "'" TJMAP_BINARY "'");
  EXPECT_EQ(0, page.status) << page.out << page.err;
  // tjmap read the segment file whole: its four header lines and the segment.
  EXPECT_NE(std::string::npos, page.out.find("File scan_grains_tj_001.txt has          5 lines."))
      << page.out;
  EXPECT_EQ("", page.err);
  EXPECT_TRUE(dir.exists("map_scan_grains_001.ps"));
  EXPECT_TRUE(dir.exists("map_scan_grains_002.ps"));
}

TEST(GrainsRun, EveryGrainItsOwnTripleForTjmapInit) {
  // Two single-point grains of the same raw angles (the same noise at (2, 2) and (5, 3))
  // inside a grain of their own: three grains, and tjmap-init counts three orientations.
  scratch_dir dir;
  raw_map_spec s;
  s.grain = [](int r, int c) { return (r == 2 && c == 2) || (r == 5 && c == 3) ? 7 : 0; };
  dir.write("scan_001.ang", test::raw_map_text(s));
  const run_result g = grains(dir, "--min-points 1 scan_001.ang");
  ASSERT_EQ(0, g.status) << g.err;
  EXPECT_NE(std::string::npos, g.out.find(" 3 grains, ")) << g.out;
  const auto table = data_lines(dir.read("scan_grains_001.csv"));
  ASSERT_EQ(4u, table.size());
  const auto second = fields_of(table[2], ','), third = fields_of(table[3], ',');
  EXPECT_EQ(second[6], third[6]);
  EXPECT_EQ(second[7], third[7]);
  EXPECT_NEAR(std::stod(second[8]) + 0.00001, std::stod(third[8]), 1e-9);
  // The grain map carries the table's texts.
  EXPECT_NE(std::string::npos, dir.read("scan_grains_001.ang").find(third[8] + " 3.00000 5.00000"));
  const run_result init = run_in(dir, "'" TJMAP_INIT_BINARY "' scan_grains_001.ang");
  ASSERT_EQ(0, init.status) << init.err;
  EXPECT_NE(std::string::npos, init.out.find("80 points, 3 distinct orientations")) << init.out;
}

/// The angles of the texts, degrees in a and radians in r, agree to 0.001 degrees.
void expect_same_angles(const std::vector<std::string>& a, const std::vector<std::string>& r,
                        int first, const std::string& what) {
  // The parameter first is the index of the first angle: 6 in a grain table, 0 in a map line.
  // Radians written to five decimals are rounded by up to 5e-6, about 0.0003 degrees, which the
  // tolerance covers. Values are compared as plain numbers, with no allowance for a full turn.
  for (int i = first; i < first + 3; ++i)
    EXPECT_NEAR(std::stod(a[std::size_t(i)]), std::stod(r[std::size_t(i)]) * 180 / M_PI, 1e-3)
        << what;
}

TEST(GrainsRun, AChannelTextFileGivesTheGrainsOfTheSameMapAsAng) {
  // The same points as a ".ctf" map and as an ".ang" one in degrees: the same grains,
  // means, junctions and segments; the ".ctf" map's angles in radians.
  for (const bool hexagonal : {false, true}) {
    SCOPED_TRACE(hexagonal);
    test::ctf_map_spec s;
    s.hexagonal = hexagonal;
    s.nrows = 24;
    s.ncols = 30;
    s.grain = [](int r, int c) {
      if (r >= 3 && r < 6 && c >= 3 && c < 5) return -1;  // a patch not indexed
      if (r == 15 && c == 4) return 9;                    // a misindexed point
      return c < 10 ? 0 : c >= 20 ? 2 : r < 12 ? 1 : 3;
    };
    scratch_dir ctf, ang;
    ctf.write("scan_001.ctf", test::ctf_map_text(s));
    ang.write("scan_001.ang", test::ctf_points_as_ang(s, {2}));
    const run_result from_ctf = grains(ctf, "scan_001.ctf"), from_ang = grains(ang, "scan_001.ang");
    ASSERT_EQ(0, from_ctf.status) << from_ctf.err;
    ASSERT_EQ(0, from_ang.status) << from_ang.err;
    const std::string counts = from_ang.out.substr(0, from_ang.out.find("; wrote"));
    EXPECT_NE(std::string::npos, from_ctf.out.find(counts.substr(counts.find(':'))))
        << from_ctf.out;
    EXPECT_NE(std::string::npos, counts.find(" 6 unindexed, 4 grains, 1 dissolved, 0 small "
                                             "islands kept, 2 junctions, "
                                             "1 segments"))
        << counts;
    EXPECT_EQ(data_lines(ang.read("scan_grains_tj_001.txt")),
              data_lines(ctf.read("scan_grains_tj_001.txt")));
    const auto table_ang = data_lines(ang.read("scan_grains_001.csv"));
    const auto table_ctf = data_lines(ctf.read("scan_grains_001.csv"));
    ASSERT_EQ(table_ang.size(), table_ctf.size());
    for (std::size_t g = 1; g < table_ang.size(); ++g) {
      const auto a = fields_of(table_ang[g], ','), r = fields_of(table_ctf[g], ',');
      ASSERT_EQ(10u, r.size());
      for (int i : {0, 1, 2, 3, 4, 5, 9}) EXPECT_EQ(a[std::size_t(i)], r[std::size_t(i)]);
      expect_same_angles(a, r, 6, table_ctf[g]);
    }
    const auto map_ang = data_lines(ang.read("scan_grains_001.ang"));
    const auto map_ctf = data_lines(ctf.read("scan_grains_001.ang"));
    ASSERT_EQ(map_ang.size(), map_ctf.size());
    for (std::size_t i = 0; i < map_ang.size(); ++i)
      expect_same_angles(fields_of(map_ang[i], ' '), fields_of(map_ctf[i], ' '), 0, map_ctf[i]);
  }
}

TEST(GrainsRun, AChannelTextFileThenTjmapInitAndTjmap) {
  for (const bool hexagonal : {false, true}) {
    SCOPED_TRACE(hexagonal);
    scratch_dir dir;
    test::ctf_map_spec s;
    s.hexagonal = hexagonal;
    s.nrows = 20;
    s.ncols = 30;
    s.phases.push_back("5.6;5.6;5.6\t90;90;90\tHalite\t11\t225");
    s.grain = [](int r, int c) {
      return c == 0 && r == 0 ? -1 : c < 10 ? 0 : c >= 20 ? 2 : r < 10 ? 1 : 3;
    };
    s.phase = [](int, int c) { return c < 20 ? 1 : 2; };
    dir.write("scan_001.ctf", test::ctf_map_text(s));
    s.fields = 9;  // the second map's lines end after MAD
    dir.write("scan_002.ctf", test::ctf_map_text(s));
    const run_result g = grains(dir, "scan_001.ctf");
    ASSERT_EQ(0, g.status) << g.err;
    EXPECT_EQ(hexagonal ? "scan_001.ctf: warning: the header states YStep 1, the coordinates "
                          "give 0.86603: the coordinates are used\n"
                          "scan_002.ctf: warning: the same for 1 further map: the header states "
                          "YStep 1, the coordinates give 0.86603: the coordinates are used\n"
                        : "",
              g.err);
    EXPECT_EQ(0u, g.out.find("scan_001.ctf: 600 points, 1 unindexed, 4 grains, 0 dissolved"))
        << g.out;
    EXPECT_NE(std::string::npos, g.out.find("\nscan_002.ctf: 600 points")) << g.out;

    const std::string map = dir.read("scan_grains_001.ang");
    for (const std::string& line :
         {std::string("# Grain map of scan_001.ctf (a Channel Text File) made by tjmap-grains"),
          std::string("\n# Phase 1\n# MaterialName  \tGlaucophane\n"),
          std::string("\n# Symmetry              2\n# LatticeConstants      9.541 17.740 5.295  "
                      "90.000 103.670 90.000\n"),
          std::string("\n# Phase 2\n# MaterialName  \tHalite\n"),
          std::string("\n# Symmetry              43\n"),
          std::string(hexagonal ? "\n# GRID: HexGrid\n# XSTEP: 1.000000\n# YSTEP: 0.866030\n"
                                : "\n# GRID: SqrGrid\n# XSTEP: 1.000000\n# YSTEP: 1.000000\n"),
          std::string(hexagonal ? "\n# NCOLS_ODD: 31\n# NCOLS_EVEN: 30\n# NROWS: 20\n"
                                : "\n# NCOLS_ODD: 30\n# NCOLS_EVEN: 30\n# NROWS: 20\n")})
      EXPECT_NE(std::string::npos, map.find(line)) << line << "\n" << map;
    const auto lines = data_lines(map);
    ASSERT_EQ(hexagonal ? 610u : 600u, lines.size());  // with a padding point after each odd row
    // The point not indexed, then a point of grain 1: x, y, IQ = BC, CI, phase, SEM = BS,
    // fit = MAD in the instruments' widths.
    EXPECT_EQ(
        "   0.00000   0.00000   0.00000      0.00000      0.00000    100.0 -1.000  0    120 "
        "0.0000",
        lines[0]);
    EXPECT_EQ(30u, lines[1].find("      1.00000      0.00000    101.0  1.000  1    123 0.2600", 30))
        << lines[1];
    EXPECT_EQ(30u, data_lines(dir.read("scan_grains_002.ang"))[1].find(
                       "      1.00000      0.00000      0.0  1.000  1      0 0.2600", 30));
    // The grain table's angles are the grain map's.
    const auto table = data_lines(dir.read("scan_grains_001.csv"));
    const auto row = fields_of(table[1], ','), point = fields_of(lines[1], ' ');
    EXPECT_EQ((std::vector<std::string>{point[0], point[1], point[2]}),
              (std::vector<std::string>{row[6], row[7], row[8]}));
    EXPECT_EQ("2", fields_of(table[3], ',')[1]);  // the right-hand grain, of phase 2

    const run_result init = run_in(dir, "'" TJMAP_INIT_BINARY "' scan_grains_001.ang");
    ASSERT_EQ(0, init.status) << init.err;
    EXPECT_NE(std::string::npos, init.out.find(hexagonal ? "0 hexagonal" : "1 square")) << init.out;
    const run_result page = run_in(dir, "'" TJMAP_BINARY "'");
    EXPECT_EQ(0, page.status) << page.out << page.err;
    ASSERT_TRUE(dir.exists("map_scan_grains_001.ps"));
    EXPECT_TRUE(dir.exists("map_scan_grains_002.ps"));
    if (test::have_ghostscript()) {
      EXPECT_EQ(0, test::render_page(dir, "map_scan_grains_001.ps").status);
    }
  }
}

/// The places of the dots of a page, "x y" as it writes them, one for each dot.
std::vector<std::string> dots_of(const std::string& page) {
  std::vector<std::string> dots;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);)
    if (line.find(" moveto 0 0 rlineto") != std::string::npos) {
      const auto f = fields_of(line, ' ');
      dots.push_back(f[1] + " " + f[2]);
    }
  std::sort(dots.begin(), dots.end());
  return dots;
}

TEST(GrainsRun, HexagonalRowsOfOneLengthAreDrawnWhole) {
  // Every row of a hexagonal grid 12 points long, as a Channel Text File and as an ".ang"
  // (in degrees, its last line without a line feed): the grain map ends each odd row with
  // a point of no grain, so that tjmap-init sets it up without a warning and tjmap reads
  // it without one and draws every point, each at a place of its own.
  test::ctf_map_spec s;
  s.hexagonal = true;
  s.nrows = 7;  // the last row odd: padded too
  s.ncols = 12;
  s.grain = [](int r, int c) { return c < 6 ? 0 : r < 3 ? 1 : 2; };
  std::string ang = "# GRID: HexGrid\n" + test::ctf_points_as_ang(s, {2});
  ang.pop_back();
  for (const std::string& name : {std::string("scan_001.ctf"), std::string("scan_001.ang")}) {
    SCOPED_TRACE(name);
    scratch_dir dir;
    dir.write(name, name.ends_with(".ctf") ? test::ctf_map_text(s) : ang);
    const run_result g = grains(dir, name);
    ASSERT_EQ(0, g.status) << g.err;
    const auto lines = data_lines(dir.read("scan_grains_001.ang"));
    ASSERT_EQ(84u + 4u, lines.size());
    const auto pad = fields_of(lines[12], ' ');  // after row 1's 12 points
    EXPECT_EQ((std::vector<std::string>{"0.00000", "0.00000", "0.00000"}),
              std::vector<std::string>(pad.begin(), pad.begin() + 3));
    EXPECT_EQ(12.0, std::stod(pad[3]));
    long in_grains = 0;
    for (const auto& row : data_lines(dir.read("scan_grains_001.csv")))
      if (row.find("grain,") != 0) in_grains += std::stol(fields_of(row, ',')[2]);
    EXPECT_EQ(84, in_grains);  // the padding points belong to no grain

    const run_result init = run_in(dir, "'" TJMAP_INIT_BINARY "' scan_grains_001.ang");
    ASSERT_EQ(0, init.status) << init.err;
    EXPECT_EQ("", init.err);
    EXPECT_NE(std::string::npos, init.out.find("ncolseven  12 ")) << init.out;
    const run_result page = run_in(dir, "'" TJMAP_BINARY "'");
    ASSERT_EQ(0, page.status) << page.err;
    EXPECT_EQ("", page.err);
    auto dots = dots_of(dir.read("map_scan_grains_001.ps"));
    EXPECT_EQ(84u, dots.size());
    dots.erase(std::unique(dots.begin(), dots.end()), dots.end());
    EXPECT_EQ(84u, dots.size());
  }
}

TEST(GrainsRun, AMapCutShortIsToldAlikeByTjmapGrainsAndTjmapInit) {
  // An ".ang" of eight rows of ten cut in the middle of a line of its last row, at the end
  // of a line there, at the end of a row: tjmap-grains reads the complete rows and says so
  // in one warning; tjmap-init says the same of the map and of its grain map, and gives
  // tjmap those rows.
  const std::string whole = test::raw_map_text({});
  // The end of the line of the given point (from 1).
  auto line_end = [&](int points) {
    std::size_t end = whole.rfind("\n#") + 2;
    for (int line = 0; line <= points; ++line) end = whole.find('\n', end) + 1;
    return end;
  };
  const std::string told = "scan_001.ang: warning: the file ends before its grid does (NROWS 8, "
                           "NCOLS_ODD 10, NCOLS_EVEN 10, 80 points): its 7 complete rows are "
                           "read, 70 points";
  const struct {
    std::string text, warning;
  } cases[] = {
      {whole.substr(0, line_end(74) + 12),
       told + "; the 4 points after them and a last line cut off are left out\n"},
      {whole.substr(0, line_end(74)), told + "; the 4 points after them are left out\n"},
      {whole.substr(0, line_end(70)), told + "\n"},
  };
  for (const auto& [text, warning] : cases) {
    scratch_dir dir;
    dir.write("scan_001.ang", text);
    const run_result g = grains(dir, "scan_001.ang");
    ASSERT_EQ(0, g.status) << g.err;
    EXPECT_EQ(warning, g.err);
    EXPECT_NE(std::string::npos, g.out.find(": 70 points, ")) << g.out;
    const std::string what = warning.substr(warning.find(": warning: "));
    const run_result raw = run_in(dir, "'" TJMAP_INIT_BINARY "' scan_001.ang");
    ASSERT_EQ(0, raw.status) << raw.err;
    EXPECT_EQ("scan_001.ang" + what, raw.err);
    const run_result init = run_in(dir, "'" TJMAP_INIT_BINARY "' --force scan_grains_001.ang");
    ASSERT_EQ(0, init.status) << init.err;
    EXPECT_EQ("scan_grains_001.ang" + what, init.err);
    EXPECT_NE(std::string::npos, init.out.find("nrows      7 ")) << init.out;
    EXPECT_EQ(0, run_in(dir, "'" TJMAP_BINARY "'").status);
    EXPECT_EQ(70u, dots_of(dir.read("map_scan_grains_001.ps")).size());
  }
}

TEST(GrainsRun, BinaryFilesAreNamedAsSuchByEveryProgram) {
  // An executable and a gzip file under a map's name, and a map with a NUL in a line: each
  // program says the file is no text map, and where its binary data begins.
  using namespace std::string_literals;
  std::string with_nul = test::raw_map_text({});
  const std::size_t nul = with_nul.find("\n0.", with_nul.find("\n0.") + 1) + 4;
  with_nul[nul] = '\0';
  const struct {
    std::string what, bytes;
    std::size_t at;
  } files[] = {
      {"an executable", "\x7f" "ELF\x02\x01\x01\0\0\r\x03\0>\0\x01\0\0\0"s, 1},
      {"a gzip file", "\x1f\x8b\x08\0\xe4\x3a\r\x65\0\x03"s, 1},
      {"a NUL in a data line", with_nul, nul + 1},
  };
  const char* commands[] = {"'" TJMAP_GRAINS_BINARY "' scan_001.ang",
                            "'" TJMAP_GRAINS_BINARY "' scan_001.ctf",
                            "'" TJMAP_INIT_BINARY "' scan_001.ang", "'" TJMAP_BINARY "'"};
  for (const auto& f : files)
    for (const char* command : commands) {
      SCOPED_TRACE(f.what + ": " + command);
      scratch_dir dir;
      dir.write("scan_001.ang", test::raw_map_text({}));
      ASSERT_EQ(0, run_in(dir, "'" TJMAP_INIT_BINARY "' scan_001.ang").status);
      const std::string name = std::string(command).ends_with(".ctf") ? "scan_001.ctf" : "scan_001.ang";
      dir.write(name, f.bytes);
      const run_result r = run_in(dir, command);
      EXPECT_EQ(1, r.status);
      const std::string message =
          name + ": not a text map (binary data at byte " + std::to_string(f.at) + ")\n";
      ASSERT_GE(r.err.size(), message.size()) << r.err;
      EXPECT_EQ(message, r.err.substr(r.err.size() - message.size())) << r.err;
      EXPECT_FALSE(dir.exists("scan_grains_001.ang"));
      EXPECT_FALSE(dir.exists("map_scan_001.ps"));
    }
}

TEST(GrainsRun, MessagesShowTheFilesBytesEscaped) {
  // Bytes that are text but not for a terminal to act on: an escape past the first 64 KiB
  // (where binary data is not looked for), a Latin-1 letter, in the values and header
  // lines the messages quote.
  raw_map_spec big;
  big.nrows = 40;
  big.ncols = 40;
  std::string late = test::raw_map_text(big);
  const std::size_t at = late.find("\n0.", std::size_t(70) << 10) + 1;
  late.replace(at, 1, "\x1b[2J");
  test::ctf_map_spec s;
  std::string ctf = test::ctf_map_text(s);
  ctf.replace(ctf.find("JobMode\tGrid"), 12, "JobMode\tGr\xe9" "d");
  std::string ctf_value = test::ctf_map_text(s);
  ctf_value.replace(ctf_value.find("1\t1.0000\t0.0000\t8\t"), 18, "1\t1.0000\t0.0000\t8\xe9\t");
  std::string grid = test::raw_map_text({});
  grid.replace(grid.find("# GRID: SqrGrid"), 15, "# GRID: Sqr\xe9\x9b");
  const struct {
    std::string file, text, command, shown;
  } cases[] = {
      {"scan_001.ang", late, "'" TJMAP_GRAINS_BINARY "' scan_001.ang", "found '\\x1b[2J.3"},
      {"scan_001.ang", late, "'" TJMAP_INIT_BINARY "' scan_001.ang", "found '\\x1b[2J.3"},
      {"scan_001.ctf", ctf, "'" TJMAP_GRAINS_BINARY "' scan_001.ctf",
       "its JobMode is Gr\\xe9d, not Grid"},
      {"scan_001.ctf", ctf_value, "'" TJMAP_GRAINS_BINARY "' scan_001.ctf",
       "found '8\\xe9'"},
      {"scan_001.ang", grid, "'" TJMAP_INIT_BINARY "' scan_001.ang",
       "the header's GRID value 'Sqr\\xe9\\x9b' names no grid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    scratch_dir dir;
    dir.write(c.file, c.text);
    const run_result r = run_in(dir, c.command);
    EXPECT_NE(std::string::npos, r.err.find(c.shown)) << r.err;
    for (const char raw : {'\x1b', '\xe9', '\x9b'})
      EXPECT_EQ(std::string::npos, r.err.find(raw)) << r.err;
  }
  // tjmap quotes the value as its reader found it.
  scratch_dir dir;
  dir.write("scan_001.ang", test::raw_map_text(big));
  ASSERT_EQ(0, run_in(dir, "'" TJMAP_INIT_BINARY "' scan_001.ang").status);
  dir.write("scan_001.ang", late);
  const run_result r = run_in(dir, "'" TJMAP_BINARY "'");
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("expected a number, found '\\x1b[2J.3")) << r.err;
  EXPECT_EQ(std::string::npos, r.err.find('\x1b')) << r.err;
}

TEST(GrainsRun, ChannelTextFilesRefusedOrUnreadable) {
  test::ctf_map_spec s;
  const std::string good = test::ctf_map_text(s);
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const struct {
    std::string map, args;
    int status;
    std::string message;
  } cases[] = {
      {with("JobMode\tGrid", "JobMode\tBeamScan"), "", 2,
       "scan_001.ctf: its JobMode is BeamScan, not Grid: its points lie at scattered places"},
      {good, "--min-ci 0.1 ", 2,
       "scan_001.ctf: --min-ci takes the confidence index of an \".ang\" map"},
      {with("\tGlaucophane\t2\t", "\tGlaucophane\t0\t"), "", 2,
       "scan_001.ctf: phase 1 (Glaucophane), used by point 1 (line 16) at x 0, y 0: its Laue "
       "group 0 is none of 1 to 11"},
      {with("\tGlaucophane\t2\t", "\tGlaucophane\t0\t"), "--symmetry monoclinic ", 0,
       "scan_001.ctf: 80 points"},
      {with("1\t1.0000\t0.0000\t8\t", "1\t1.0000\t0.0000\t8.5.\t"), "", 1,
       "scan_001.ctf: line 17: expected a number as value 4 (Bands), found '8.5.'"},
      // A NUL byte near the start of a file makes it no text map, before its lines are
      // read (where a message quotes one further on, it shows it escaped).
      {with("1\t1.0000\t0.0000\t8\t", std::string("1\t1.0000\t0.0000\t8\0x\t", 20)), "", 1,
       "scan_001.ctf: not a text map (binary data at byte 398)\n"},
      {with("JobMode\tGrid", std::string("JobMode\tBeam\0Scan", 17)), "", 1,
       "scan_001.ctf: not a text map (binary data at byte 64)"},
      // No phase line, or "Phases 0": a point of a phase has no class.
      {with("Phases\t1\r\n9.541;17.74;5.295\t90;103.67;90\tGlaucophane\t2\t12\r\n",
            "Phases\t0\r\n"),
       "", 2,
       "scan_001.ctf: phase 1 of point 1 (line 15) at x 0, y 0 has no phase line in the header "
       "(it lists 0): give its class with --symmetry\n"},
      {with("Phases\t1\r\n9.541;17.74;5.295\t90;103.67;90\tGlaucophane\t2\t12\r\n", ""), "", 2,
       "scan_001.ctf: phase 1 of point 1 (line 14) at x 0, y 0 has no phase line in the header "
       "(it lists 0): give its class with --symmetry\n"},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    dir.write("scan_001.ctf", c.map);
    const run_result r = grains(dir, c.args + "scan_001.ctf");
    EXPECT_EQ(c.status, r.status) << r.err;
    EXPECT_EQ(0u, (c.status == 0 ? r.out : r.err).find(c.message)) << r.out << r.err;
    if (c.status != 0) {
      EXPECT_EQ(std::vector<std::string>{"scan_001.ctf"}, files_in(dir));
    } else {  // the grain map's block names the class --symmetry gave
      EXPECT_NE(std::string::npos,
                dir.read("scan_grains_001.ang").find("\n# Symmetry              2\n"));
    }
  }
  scratch_dir dir;
  dir.write("scan_001.ang", test::raw_map_text({}));
  const run_result mad = grains(dir, "--min-mad 1 scan_001.ang");
  EXPECT_EQ(2, mad.status);
  EXPECT_EQ(0u, mad.err.find("scan_001.ang: --min-mad takes the MAD of a Channel Text File"))
      << mad.err;
}

TEST(GrainsRun, AnHdf5MapIsReadOnlyWithTheLibrary) {
  // Without the HDF5 library at build time the program says so, for such a map only (the
  // maps written through the library are tests/hdf5's).
  scratch_dir dir;
  dir.write("scan_001.h5", "not HDF5\n");
  const run_result r = grains(dir, "scan_001.h5");
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(TJMAP_READS_HDF5 ? "scan_001.h5: not an HDF5 file\n"
                             : "scan_001.h5: this build of tjmap-grains reads no HDF5 maps (it "
                               "was built without the HDF5 library)\n",
            r.err);
  EXPECT_EQ(std::vector<std::string>{"scan_001.h5"}, files_in(dir));
}

TEST(GrainsRun, MapsThatCannotBeReadAsTjmapReadsThemAreRefusedAtOnce) {
  scratch_dir dir;
  // A carriage return without a line feed in the header, as tjmap refuses it.
  std::string text = test::raw_map_text({});
  text.replace(text.find("\n# GRID"), 1, "\r");
  dir.write("scan_001.ang", text);
  ASSERT_EQ(0, ::mkfifo(dir.file("fifo_001.ang").c_str(), 0644));
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero_001.ang");
  const struct {
    const char* map;
    std::string message;
  } cases[] = {
      {"scan_001.ang",
       "scan_001.ang: line 3: a carriage return without a line feed after it (old Mac line "
       "ends); lines must end in a line feed, or CR LF\n"},
      {"fifo_001.ang", "fifo_001.ang: cannot read: not a plain file\n"},
      {"zero_001.ang", "zero_001.ang: cannot read: not a plain file\n"},
  };
  for (const auto& c : cases) {
    const run_result r = run_in(dir, "timeout 20 '" TJMAP_GRAINS_BINARY "' " + std::string(c.map));
    EXPECT_EQ(1, r.status) << c.map;  // not 124: it was not read for ever
    EXPECT_EQ(c.message, r.err);
  }
  EXPECT_EQ((std::vector<std::string>{"fifo_001.ang", "scan_001.ang", "zero_001.ang"}),
            files_in(dir));
}

TEST(GrainsRun, AChannelTextFileGivesTheSameFilesOnOneCpuAndOnAll) {
  scratch_dir dir;
  test::ctf_map_spec s;
  s.hexagonal = true;
  s.nrows = 500;
  s.ncols = 500;  // 250 000 points: many pieces, and several threads for the lines written
  s.grain = [](int r, int c) { return (r * 13 + c * 7) % 97 == 0 ? -1 : (r / 30) * 20 + c / 30; };
  dir.write("scan_001.ctf", test::ctf_map_text(s));
  const char* names[] = {"scan_grains_001.ang", "scan_grains_tj_001.txt", "scan_grains_001.csv",
                         "scan_grains_boundaries_001.csv", "scan_grains_junctions_001.csv"};
  const run_result one = test::on_one_cpu([&] { return grains(dir, "scan_001.ctf"); });
  ASSERT_EQ(0, one.status) << one.err;
  std::vector<std::string> on_one;
  for (const char* n : names) on_one.push_back(dir.read(n));
  const run_result all = grains(dir, "scan_001.ctf");
  ASSERT_EQ(0, all.status) << all.err;
  EXPECT_EQ(one.out, all.out);
  EXPECT_EQ(one.err, all.err);
  for (std::size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(on_one[i], dir.read(names[i])) << names[i];
}

}  // namespace
}  // namespace tjmap
