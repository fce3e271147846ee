// tjmap-grains on HDF5 maps as a user runs it: each layout gives the grains, segments and
// grain table of the same points as an ".ang"; the grain map made from it, which tjmap-init
// and tjmap take; files of several scans; damaged files and refused options in a series;
// the same files on one CPU and on all.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "same_points.hpp"
#include "support/folder_runs.hpp"
#include "support/one_cpu.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap::test {
namespace {

// Runs the built programs in scratch folders and checks their exit status, their output and the
// files they leave. make_same_points gives one map in two forms, values for an HDF5 layout and
// ".ang" text; write_h5 stores the first, grains runs tjmap-grains on it, and the results are read
// back from the folder. In these tests status 0 is success, 1 a map that cannot be read, and 2 a
// choice or option the user has to change. Naming the first file of a numbered series also runs
// the later ones, so what lies in a folder affects the result.
run_result grains(const scratch_dir& dir, const std::string& args) {
  return run_in(dir, "'" TJMAP_GRAINS_BINARY "' " + args);
}

/// The first n values of a line of values separated by blanks.
std::vector<std::string> first_values(const std::string& line, std::size_t n) {
  std::vector<std::string> v;
  std::istringstream in(line);
  // The size is tested before the next word is read. A line with fewer than n words gives a
  // shorter vector, which then compares unequal to a full one.
  for (std::string f; v.size() < n && in >> f;) v.push_back(f);
  return v;
}

/// The summary's counts: from the points to the segments.
std::string counts_of(const std::string& out) {
  // Dropping the file name before ": " and the list of written files after "; wrote" lets the
  // summaries of an HDF5 map and an ".ang" map be compared. If either mark is missing the whole
  // output is returned, so a failed comparison shows it.
  const std::size_t from = out.find(": "), to = out.find("; wrote");
  return from == std::string::npos || to == std::string::npos ? out : out.substr(from, to - from);
}

void write_h5(const scratch_dir& dir, const std::string& name, h5_layout layout,
              const map_values& m, bool other_names = false) {
  // The writer is destroyed on return, so the file is closed before a program opens it.
  h5_writer w(dir.file(name));
  write_layout(w, layout, m, other_names);
}

struct layout_case {
  const char* name;
  h5_layout layout;
  const char* file;
  bool hexagonal;
  // A value that is not empty ends in a blank, because the file name is appended directly.
  const char* args;  ///< the same for both maps
  bool other_names = false;
};

// Runs tjmap-grains on the same points in both forms and compares the results, first the counts,
// then the files. Fixed counts are checked as well, so two runs that are wrong in the same way
// still fail.
TEST(H5GrainsRun, EachLayoutGivesTheGrainsOfTheSameMapAsAng) {
  const layout_case cases[] = {
      {"Oxford", h5_layout::oxford, "scan_001.h5oina", false, ""},
      {"EDAX", h5_layout::edax, "scan_001.h5", false, "--min-ci 0.1 "},
      {"EDAX hexagonal", h5_layout::edax, "scan_001.h5", true, "--min-ci 0.1 "},
      {"EDAX, the other names", h5_layout::edax, "scan_001.h5", false, "--min-ci 0.1 ", true},
      {"Bruker", h5_layout::bruker, "scan_001.h5", false, ""},
  };
  for (const layout_case& c : cases) {
    SCOPED_TRACE(c.name);
    same_points_spec s;
    s.hexagonal = c.hexagonal;
    if (c.hexagonal) {
      // Rows 0.875 apart with points 1.0 apart come close to the ideal hexagonal spacing of 0.866
      // (half the square root of 3), and 0.875 has an exact binary value.
      s.xstep = 1.0;
      s.ystep = 0.875;
    }
    const same_points p = make_same_points(c.layout, s);
    // Two folders, because both runs write the same output names, such as scan_grains_001.ang.
    scratch_dir h5, ang;
    write_h5(h5, c.file, c.layout, p.stored, c.other_names);
    ang.write("scan_001.ang", p.ang);
    const run_result from_h5 = grains(h5, std::string(c.args) + c.file);
    const run_result from_ang = grains(ang, std::string(c.args) + "scan_001.ang");
    // The comparisons below need the files of both runs, so a failed run ends the test here with
    // its own message.
    ASSERT_EQ(0, from_h5.status) << from_h5.err;
    ASSERT_EQ(0, from_ang.status) << from_ang.err;
    EXPECT_EQ("", from_h5.err);
    EXPECT_EQ(counts_of(from_ang.out), counts_of(from_h5.out));
    // The blank before the 9 keeps a count such as 19 from matching.
    EXPECT_NE(std::string::npos,
              from_h5.out.find(" 9 unindexed, 4 grains, 1 dissolved, 0 small islands kept, 2 junctions, "
                               "1 segments"))
        << from_h5.out;
    // Only the data lines are compared: the rest of this file can differ with the source, as it
    // records the options of the run.
    EXPECT_EQ(data_lines(ang.read("scan_grains_tj_001.txt")),
              data_lines(h5.read("scan_grains_tj_001.txt")));
    // The table is compared byte for byte, so it may hold nothing that depends on the source, not
    // even its file name.
    EXPECT_EQ(ang.read("scan_grains_001.csv"), h5.read("scan_grains_001.csv"));
    // Every point's grain angles, x and y; the columns after them are each source's own.
    const auto map_ang = data_lines(ang.read("scan_grains_001.ang"));
    const auto map_h5 = data_lines(h5.read("scan_grains_001.ang"));
    // Equal lengths are needed here, since the loop indexes both vectors by the size of the first.
    ASSERT_EQ(map_ang.size(), map_h5.size());
    for (std::size_t i = 0; i < map_ang.size(); ++i)
      ASSERT_EQ(first_values(map_ang[i], 5), first_values(map_h5[i], 5)) << "point " << i + 1;
  }
}

// Follows one series through all three programs: tjmap-init refuses the HDF5 file, tjmap-grains
// turns it into grain maps, tjmap-init sets those up and tjmap draws them. The steps depend on
// this order, each using the files of the one before.
TEST(H5GrainsRun, TheGrainMapDescribesItsSourceAndTjmapInitAndTjmapDrawIt) {
  scratch_dir dir;
  same_points_spec s;
  const same_points p = make_same_points(h5_layout::oxford, s);
  write_h5(dir, "scan_001.h5oina", h5_layout::oxford, p.stored);
  // The same map again as the second of the series, so that one command has two maps to work on.
  write_h5(dir, "scan_002.h5oina", h5_layout::oxford, p.stored);
  // An HDF5 map is for tjmap-grains: tjmap-init points there.
  const run_result first = run_in(dir, "'" TJMAP_INIT_BINARY "' scan_001.h5oina");
  EXPECT_EQ(2, first.status);
  EXPECT_EQ(
      "scan_001.h5oina: an HDF5 map: tjmap draws \".ang\" maps; make its grain map first "
      "(tjmap-grains scan_001.h5oina), then run tjmap-init scan_grains_001.ang\n",
      first.err);
  // Only the first file is named; the second is found by its number.
  const run_result g = grains(dir, "--min-mad 0.7 scan_001.h5oina");
  ASSERT_EQ(0, g.status) << g.err;
  EXPECT_EQ(0u, g.out.find("scan_001.h5oina: 720 points, "));
  // The newline in the searched text shows that the second map has a summary line of its own. 720
  // is 30 columns by 24 rows.
  EXPECT_NE(std::string::npos, g.out.find("\nscan_002.h5oina: 720 points, ")) << g.out;

  const std::string map = dir.read("scan_grains_001.ang");
  // Each fragment after the first begins with a newline, which ties it to the start of a line; the
  // blanks and tabs inside have to match exactly.
  for (const char* line :
       {"# Grain map of scan_001.h5oina (an Oxford .h5oina map, slice 1) made by tjmap-grains",
        "\n# Phase 1\n# MaterialName  \tIron\n# Info          Laue group 11 of the source\n"
        "# Symmetry              43\n# LatticeConstants      2.870 2.870 2.870  90.000 90.000 "
        "90.000\n",
        "\n# Phase 2\n# MaterialName  \tZinc\n# Info          Laue group 9 of the source\n"
        "# Symmetry              62\n",
        "\n# GRID: SqrGrid\n# XSTEP: 0.500000\n# YSTEP: 0.500000\n# NCOLS_ODD: 30\n"
        "# NCOLS_EVEN: 30\n# NROWS: 24\n",
        "\n# Columns: phi1 Phi phi2 x y IQ (the source's Band Contrast) CI (1; -1 where not "
        "indexed: phase 0 or no angles) Phase SEM (Band Slope) Fit (MAD, degrees)\n"})
    EXPECT_NE(std::string::npos, map.find(line)) << line << "\n" << map;
  const auto lines = data_lines(map);
  // Must hold before lines[0], lines[3], lines[19] and lines[21] are read.
  ASSERT_EQ(720u, lines.size());
  // Outside the acquired area: no grain, the grid's coordinates, CI -1, phase 0 as
  // stored; then a point of grain 1: BC, 1, its phase, BS, its MAD in degrees.
  EXPECT_EQ(
      "   0.00000   0.00000   0.00000      0.00000      0.00000    100.0 -1.000  0    120 "
      "0.5000",
      lines[0]);
  // The three angles fill the first 30 characters, so a result of exactly 30 means x follows them
  // at once. For index 3, x is 3 x 0.5 = 1.5. Against lines[0], Band Contrast rises from 100 to
  // 103, Band Slope from 120 to 129 and MAD from 0.50 to 0.53.
  EXPECT_EQ(30u, lines[3].find("      1.50000      0.00000    103.0  1.000  1    129 0.5300", 30))
      << lines[3];
  // --min-mad 0.7 (degrees) leaves out the points of a larger MAD.
  EXPECT_EQ("   0.00000   0.00000   0.00000", lines[21].substr(0, 30)) << lines[21];
  EXPECT_EQ(std::string::npos, lines[19].find("   0.00000   0.00000   0.00000")) << lines[19];

  const run_result init = run_in(dir, "'" TJMAP_INIT_BINARY "' scan_grains_001.ang");
  ASSERT_EQ(0, init.status) << init.err;
  // The set-up names the series by its base, without a number, which is how the second map comes
  // to be drawn as well.
  EXPECT_NE(std::string::npos, dir.read("input.txt").find("'scan_grains_tj'"));
  // Run without arguments, after tjmap-init has written input.txt.
  const run_result page = run_in(dir, "'" TJMAP_BINARY "'");
  EXPECT_EQ(0, page.status) << page.out << page.err;
  EXPECT_TRUE(dir.exists("map_scan_grains_001.ps"));
  EXPECT_TRUE(dir.exists("map_scan_grains_002.ps"));
}

// Checks that two programs agree on a hexagonal grid: the header tjmap-grains writes has to
// satisfy tjmap-init, which would otherwise have something to say on standard error.
TEST(H5GrainsRun, AHexagonalGrainMapIsSetUpByTjmapInitWithoutWarnings) {
  // The header's grid, as the EDAX file states it, is the grid tjmap-init finds.
  scratch_dir dir;
  same_points_spec s;
  s.hexagonal = true;
  s.xstep = 1.0;
  s.ystep = 0.875;
  write_h5(dir, "scan_001.h5", h5_layout::edax, make_same_points(h5_layout::edax, s).stored);
  const run_result g = grains(dir, "scan_001.h5");
  ASSERT_EQ(0, g.status) << g.err;
  // Rows alternate between 30 and 29 points, so 24 rows hold 12 x 30 + 12 x 29 = 708 points, not
  // 720.
  EXPECT_NE(std::string::npos,
            dir.read("scan_grains_001.ang")
                .find("\n# GRID: HexGrid\n# XSTEP: 1.000000\n# YSTEP: 0.875000\n# NCOLS_ODD: 30\n"
                      "# NCOLS_EVEN: 29\n# NROWS: 24\n"));
  const run_result init = run_in(dir, "'" TJMAP_INIT_BINARY "' scan_grains_001.ang");
  ASSERT_EQ(0, init.status) << init.err;
  // Status 0 alone would let a warning pass.
  EXPECT_EQ("", init.err);
  EXPECT_NE(std::string::npos, init.out.find("0 hexagonal")) << init.out;
}

TEST(H5GrainsRun, PhasesAFileDoesNotDescribeAreCubicOrOfSymmetry) {
  same_points_spec s;
  // One phase for all points, so a single phase block in the grain map is enough to check.
  s.phase = [](long, long) { return 1; };
  const same_points p = make_same_points(h5_layout::oxford, s);
  const struct {
    const char* args;
    std::string err, info;
  } cases[] = {
      {"",
       "scan_001.h5oina: warning: 1/EBSD/Header/Phases: missing: the map describes no "
       "phase, and each is taken as cubic (--symmetry gives another class)\n",
       "# Info          not described in the source: cubic\n# Symmetry              43\n"},
      {"--symmetry hexagonal ", "",
       "# Info          not described in the source\n# Symmetry              62\n"},
  };
  // Both runs succeed. Without --symmetry the phase is taken as cubic with a warning; with it the
  // given class is used and standard error stays empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    scratch_dir dir;
    {
      h5_writer w(dir.file("scan_001.h5oina"));
      write_oxford(w, p.stored);
      // Takes away the whole group with both phases, while the phase numbers of the points stay in
      // the data.
      w.remove("1/EBSD/Header/Phases");
    }
    const run_result r = grains(dir, std::string(c.args) + "scan_001.h5oina");
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(c.err, r.err);
    // The name is empty after its tab, and the info line has to follow directly, since the two are
    // searched for as one text.
    EXPECT_NE(std::string::npos,
              dir.read("scan_grains_001.ang").find("\n# Phase 1\n# MaterialName  \t\n" + c.info));
  }
}

// The refusals come first and share one folder; the run that succeeds comes last, because its
// output files would spoil the check that refusals write nothing.
TEST(H5GrainsRun, AFileOfSeveralScansIsReadByName) {
  scratch_dir dir;
  const same_points p = make_same_points(h5_layout::edax, {});
  {
    h5_writer w(dir.file("scan_001.h5"));
    write_edax(w, p.stored, "Scan 1");
    same_points_spec small;
    // 6 x 5 = 30 points, against 720 in "Scan 1", so the summary shows which scan was read.
    small.columns = 6;
    small.rows = 5;
    small.grain = [](long, long) { return 0; };
    write_edax(w, make_same_points(h5_layout::edax, small).stored, "Scan 2");
  }
  dir.write("plain_001.ang", p.ang);
  const struct {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"scan_001.h5", 2,
       "scan_001.h5: holds 2 scans (Scan 1, Scan 2): name the one to read with --scan NAME\n"},
      {"--scan 'Scan 3' scan_001.h5", 2,
       "scan_001.h5: holds no scan 'Scan 3' (its scans: Scan 1, Scan 2)\n"},
      {"--scan 'Scan 1' plain_001.ang", 2,
       "plain_001.ang: --scan names the scan of an HDF5 map (.h5oina, .h5); an \".ang\" map "
       "holds one map\n"},
  };
  for (const auto& c : cases) {
    const run_result r = grains(dir, c.args);
    EXPECT_EQ(c.status, r.status) << c.args;
    EXPECT_EQ(c.message, r.err) << c.args;
  }
  // The two input files alone: none of the three refusals left an output behind.
  EXPECT_EQ((std::vector<std::string>{"plain_001.ang", "scan_001.h5"}), files_in(dir));
  // The quotes keep the scan's name, which holds a blank, together as one argument.
  const run_result second = grains(dir, "--scan 'Scan 2' --min-points 1 scan_001.h5");
  ASSERT_EQ(0, second.status) << second.err;
  EXPECT_EQ(0u, second.out.find("scan_001.h5: 30 points, ")) << second.out;
  EXPECT_NE(std::string::npos,
            dir.read("scan_grains_001.ang").find("(an EDAX OIM HDF5 map, scan 'Scan 2')"));
  EXPECT_NE(std::string::npos, dir.read("scan_grains_tj_001.txt").find("--scan Scan 2"));
}

/// A file of the Oxford layout of the map, changed by edit.
std::function<void(const scratch_dir&, const std::string&)> oxford_edited(
    std::function<void(h5_writer&)> edit) {
  // Copies edit, since the function outlives this call. The file is written and closed first, then
  // reopened with false, which keeps its contents for edit to change.
  return [edit](const scratch_dir& dir, const std::string& name) {
    {
      h5_writer w(dir.file(name));
      write_oxford(w, make_same_points(h5_layout::oxford, {}).stored);
    }
    h5_writer w(dir.file(name), false);
    edit(w);
  };
}

// The bad map is the second of three. The first has to be finished, the second reported, and the
// sound third left alone.
TEST(H5GrainsRun, ASeriesStopsAtADamagedOrRefusedMapAndKeepsTheMapsBefore) {
  const same_points p = make_same_points(h5_layout::oxford, {});
  const struct {
    const char* name;
    std::function<void(const scratch_dir&, const std::string&)> make;
    std::string args;
    int status;
    std::string message;  ///< after "scan_002.h5oina: "
  } cases[] = {
      {"not HDF5",
       [](const scratch_dir& dir, const std::string& name) { dir.write(name, "# a text map\n"); },
       "", 1, "not an HDF5 file"},
      {"cut short",
       [](const scratch_dir& dir, const std::string& name) {
         {
           // Closed by the block before the file is measured and halved.
           h5_writer w(dir.file(name));
           write_oxford(w, make_same_points(h5_layout::oxford, {}).stored);
         }
         std::filesystem::resize_file(dir.file(name),
                                      std::filesystem::file_size(dir.file(name)) / 2);
       },
       "", 1, "an HDF5 file that cannot be opened: cut short or damaged"},
      {"a dataset missing", oxford_edited([](h5_writer& w) { w.remove("1/EBSD/Data/Band Slope"); }),
       "", 1, "1/EBSD/Data/Band Slope: missing"},
      {"a dataset of another length", oxford_edited([](h5_writer& w) {
         w.remove("1/EBSD/Data/Phase");
         // One value fewer than the 720 of the grid.
         w.values("1/EBSD/Data/Phase", std::vector<int>(719, 1));
       }),
       "", 1, "1/EBSD/Data/Phase: 719 values where 720 are expected (the header's 30 x 24 grid)"},
      {"a dataset of another type", oxford_edited([](h5_writer& w) {
         w.remove("1/EBSD/Data/X");
         w.text("1/EBSD/Data/X", "0.0 0.5 1.0");
       }),
       "", 1, "1/EBSD/Data/X: holds text where numbers are expected"},
      {"a phase without a class", oxford_edited([](h5_writer& w) {
         w.remove("1/EBSD/Header/Phases/2/Laue Group");
         // 14 lies outside the accepted 1 to 11. Phase 2 is first met at point 21, where x is 20
         // steps of 0.5, that is 10. The status is 2, not 1, as the user can supply the class with
         // --symmetry.
         w.scalar("1/EBSD/Header/Phases/2/Laue Group", 14);
       }),
       "", 2,
       "phase 2 (Zinc), used by point 21 (row 1, column 21) at x 10, y 0: its Laue group 14 is "
       "none of 1 to 11: give its class with --symmetry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_dir dir;
    write_h5(dir, "scan_001.h5oina", h5_layout::oxford, p.stored);
    c.make(dir, "scan_002.h5oina");
    write_h5(dir, "scan_003.h5oina", h5_layout::oxford, p.stored);
    const run_result r = grains(dir, c.args + "scan_001.h5oina");
    EXPECT_EQ(c.status, r.status) << r.err;
    // The whole of standard error is this one line, so neither the first nor the third map may add
    // to it.
    EXPECT_EQ("scan_002.h5oina: " + c.message + "\n", r.err);
    EXPECT_EQ(0u, r.out.find("scan_001.h5oina: 720 points")) << r.out;
    // The five results of the first map and the three inputs. A partial file of the second map, or
    // a result of the third, would make the list longer.
    EXPECT_EQ((std::vector<std::string>{"scan_001.h5oina", "scan_002.h5oina", "scan_003.h5oina",
                                        "scan_grains_001.ang", "scan_grains_001.csv",
                                        "scan_grains_boundaries_001.csv",
                                        "scan_grains_junctions_001.csv",
                                        "scan_grains_tj_001.txt"}),
              files_in(dir));
  }
}

// Every file is named scan_001.h5, the Oxford one too, so the layout named in the message comes
// from the contents, not from the extension. Each message also points to the option that does fit.
TEST(H5GrainsRun, OptionsALayoutHasNoColumnForAreRefusedNamingIt) {
  const struct {
    h5_layout layout;
    std::string args, message;
  } cases[] = {
      {h5_layout::oxford, "--min-ci 0.1",
       "scan_001.h5: --min-ci takes the confidence index of an EDAX OIM map; an Oxford .h5oina "
       "map has none: --min-mad X leaves out the points whose MAD is above X degrees\n"},
      {h5_layout::bruker, "--min-ci 0.1",
       "scan_001.h5: --min-ci takes the confidence index of an EDAX OIM map; a Bruker Esprit map "
       "has none: --min-mad X leaves out the points whose MAD is above X degrees\n"},
      {h5_layout::edax, "--min-mad 1",
       "scan_001.h5: --min-mad takes the MAD of an Oxford or Bruker map; an EDAX OIM map has "
       "none: --min-ci X leaves out the points whose confidence index is below X\n"},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    write_h5(dir, "scan_001.h5", c.layout, make_same_points(c.layout, {}).stored);
    const run_result r = grains(dir, c.args + " scan_001.h5");
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(c.message, r.err);
    // The refusal comes before anything is written.
    EXPECT_EQ(std::vector<std::string>{"scan_001.h5"}, files_in(dir));
  }
}

// Runs one large map twice, first on one CPU and then without that limit, and expects the same
// bytes, so results may not depend on how the work is divided.
TEST(H5GrainsRun, SameFilesOnOneCpuAndOnAll) {
  scratch_dir dir;
  same_points_spec s;
  s.columns = 600;
  s.rows = 500;  // 300 000 points: several threads for the layout, the grains and the lines
  s.grain = [](long r, long c) {
    // Squares of 30 x 30 points, 20 to a row of squares, give the numbers 0 to 339. Row 45, column
    // 70 gives 1 x 20 + 2 = 22. About one point in 97 gets -1 instead, the first being row 0,
    // column 0.
    return (r * 13 + c * 7) % 97 == 0 ? -1 : int((r / 30) * 20 + c / 30);
  };
  // The change at row 250 runs through the squares of rows 240 to 269, so their points share a
  // number but not a phase.
  s.phase = [](long r, long) { return r < 250 ? 1 : 2; };
  // The last 9 rows, 491 to 499.
  s.outside = [](long r, long) { return r > 490; };
  write_h5(dir, "scan_001.h5oina", h5_layout::oxford,
           make_same_points(h5_layout::oxford, s).stored);
  const char* names[] = {"scan_grains_001.ang", "scan_grains_tj_001.txt", "scan_grains_001.csv"};
  const run_result one = on_one_cpu([&] { return grains(dir, "scan_001.h5oina"); });
  ASSERT_EQ(0, one.status) << one.err;
  std::vector<std::string> on_one;
  // Read now, because the second run writes the same names and replaces these files.
  for (const char* n : names) on_one.push_back(dir.read(n));
  const run_result all = grains(dir, "scan_001.h5oina");
  ASSERT_EQ(0, all.status) << all.err;
  // The summaries must agree as well, so they can hold nothing that varies between runs, such as a
  // time taken.
  EXPECT_EQ(one.out, all.out);
  EXPECT_EQ(one.err, all.err);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(on_one[std::size_t(i)], dir.read(names[i])) << names[i];
}

}  // namespace
}  // namespace tjmap::test
