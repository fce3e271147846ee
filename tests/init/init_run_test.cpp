// tjmap-init as a user runs it: in a folder of maps, then tjmap on the "input.txt" it
// wrote; what both print, their exit statuses and the pages tjmap draws.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "init/page_fit.hpp"
#include "input/run_params.hpp"
#include "support/file_names_as_made.hpp"
#include "support/one_cpu.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::run_result;
using test::scratch_dir;

// Runs the program through the shell inside the map folder, with its output and errors sent to two
// files that are read back afterwards. The arguments go in unquoted, so the shell splits them into
// words; standard input is /dev/null, so the program cannot wait for a terminal.
run_result run_init(const scratch_dir& dir, const std::string& args) {
  const std::string out = dir.file(".init-out"), err = dir.file(".init-err");
  const std::string cmd = "cd '" + dir.path().string() + "' && '" TJMAP_INIT_BINARY "' " + args +
                          " >'" + out + "' 2>'" + err + "' </dev/null";
  const int raw = std::system(cmd.c_str());
  run_result r;
  // WEXITSTATUS has a meaning only after a normal exit; otherwise -1 stands in, which no test
  // expects.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = dir.read(".init-out");
  r.err = dir.read(".init-err");
  // The capture files go once they are read, so they do not stay among the maps for the next
  // program run there.
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

/// What a map file holds: its grid, its header lines and its angles.
struct map_spec {
  int nrows = 4;
  int odd = 6, even = 6;  // points of odd and even rows; hexagonal when they differ
  float step = 0.5f;
  // Without grid lines in the header, the grid has to come from the coordinates.
  std::string header = "# a header without grid lines\n";
  bool degrees = false;
  int distinct = 7;       // orientations, repeated in turn
};

// Writes the points row by row, with k counting on across rows so that the orientations repeat
// over the whole map and not per row. Row index 0 is the first, hence odd, row. The header is
// copied as given and may contradict the points, which several tests rely on.
std::string map_text(const map_spec& m) {
  std::string s = m.header;
  const bool hex = m.odd != m.even;
  // Rows of a hexagonal grid lie sqrt(3)/2 of a step apart: a step of 0.2 gives 0.17320508.
  const float ystep = hex ? m.step * 0.8660254f : m.step;
  char line[160];
  int k = 0;
  for (int r = 0; r < m.nrows; ++r) {
    const int n = r % 2 == 0 ? m.odd : m.even;
    for (int c = 0; c < n; ++c, ++k) {
      const int g = k % m.distinct;
      // Radians grow by 0.0001 per orientation, which the five decimals printed below keep apart:
      // 0.20000, 0.20010 and so on. Degrees run from 10 to 309, so at most 300 orientations differ
      // there.
      const float a = m.degrees ? 10.0f + float(g % 300) : 0.2f + float(g) * 1e-4f;
      const float x = float(c) * m.step + (hex && r % 2 == 1 ? m.step / 2 : 0.0f);
      std::snprintf(line, sizeof line, "%.5f %.5f %.5f %.5f %.5f 100.0 0.9 0 1 1.2\n", a,
                    m.degrees ? 40.0 : 0.7, m.degrees ? 300.0 : 1.1, x, float(r) * ystep);
      s += line;
    }
  }
  return s;
}

// Grid 0 is written as hexagonal, with the row step shortened to match, and any other value as
// square. The numbers are independent of the map's points, so a test can state a grid the file
// does not have.
std::string full_header(int grid, int nrows, int odd, int even, float step) {
  std::ostringstream h;
  h << "# TEM_PIXperUM 1.0\n# GRID: " << (grid == 0 ? "HexGrid" : "SqrGrid") << "\n# XSTEP: "
    << step << "\n# YSTEP: " << (grid == 0 ? step * 0.8660254f : step) << "\n# NCOLS_ODD: "
    << odd << "\n# NCOLS_EVEN: " << even << "\n# NROWS: " << nrows << "\n#\n";
  return h.str();
}

/// The page positions of the dots of a page, in the order drawn.
struct page_dots {
  std::vector<float> x, y;
};

// Collects a dot from each line that starts a path and draws it with rlineto on that same line.
// The order is kept, so tests can find a row by index: with 6 dots a row, dot 6 opens row 2.
page_dots dots_of(const std::string& page) {
  page_dots d;
  std::istringstream in(page);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("newpath ", 0) != 0 || line.find("rlineto") == std::string::npos) continue;
    float x, y;
    // The 8 skips "newpath ", leaving the two coordinates at the front.
    if (std::sscanf(line.c_str() + 8, "%f %f", &x, &y) == 2) {
      d.x.push_back(x);
      d.y.push_back(y);
    }
  }
  return d;
}

// Allows half a point on each side of a position for the dot's own size. A page without dots
// passes, so the caller checks their number too.
void expect_on_page_inside_margins(const page_dots& d) {
  for (std::size_t i = 0; i < d.x.size(); ++i) {
    EXPECT_GE(d.x[i] - 0.5f, page_margin);
    EXPECT_LE(d.x[i] + 0.5f, page_width - page_margin);
    EXPECT_GE(d.y[i] - 0.5f, page_margin);
    EXPECT_LE(d.y[i] + 0.5f, page_height - page_margin);
  }
}

/// The map and then tjmap: both succeed, and the page holds every point.
run_params init_then_tjmap(const scratch_dir& dir, const std::string& args, int ndots,
                           const std::string& page = "map_scan_001.ps") {
  // The first program leaves "input.txt" in the folder and the second reads it, so the order is
  // fixed. A folder that already has that file needs --force in args.
  const auto init = run_init(dir, args);
  EXPECT_EQ(0, init.status) << init.out << init.err;
  const auto run = dir.run_tjmap();
  EXPECT_EQ(0, run.status) << run.out << run.err;
  EXPECT_NE(std::string::npos, run.out.find("Program complete"));
  const page_dots d = dots_of(dir.read(page));
  EXPECT_EQ(std::size_t(ndots), d.x.size());
  expect_on_page_inside_margins(d);
  // The parameters are read back from the file as written, for the caller to compare.
  return load_runparams(dir.file("input.txt"));
}

TEST(InitRun, SquareMapWithAHeaderAtOnePointPerStepFirstRowAtTheTop) {
  scratch_dir dir;
  map_spec m;
  m.header = full_header(1, 4, 6, 6, 0.5f);
  dir.write("scan_001.ang", map_text(m));
  const run_params p = init_then_tjmap(dir, "scan_001.ang", 24);
  EXPECT_EQ("scan", p.angname);
  EXPECT_EQ(0, p.segmode);
  EXPECT_EQ(1, p.nfirst);
  EXPECT_EQ(1, p.nlast);
  EXPECT_EQ(1, p.grid);
  EXPECT_EQ(4, p.nrows);
  EXPECT_EQ(6, p.ncolsodd);
  EXPECT_EQ(6, p.ncolseven);
  EXPECT_EQ(0.5f, p.xstep);
  EXPECT_EQ(0.5f, p.ystep);
  // The scale is in points per map unit: 1 / 0.5 = 2.
  EXPECT_EQ(2.0f, p.xscale);  // one point per step of 0.5
  // PostScript's y grows upward, so a negative scale puts the first row, at y = 0, at the top.
  EXPECT_EQ(-2.0f, p.yscale);
  EXPECT_EQ(1, p.angunits);
  const page_dots d = dots_of(dir.read("map_scan_001.ps"));
  EXPECT_FLOAT_EQ(1.0f, d.x[1] - d.x[0]);  // neighbouring dots touch
  EXPECT_FLOAT_EQ(1.0f, d.y[0] - d.y[6]);  // row 2 lies one point below row 1
  // The first row lies within 2 points of the top margin, so the map is placed against it.
  EXPECT_GT(d.y[0], page_height - page_margin - 2);
}

TEST(InitRun, HexagonalMapWithoutAHeaderIsReadFromItsCoordinates) {
  scratch_dir dir;
  map_spec m;
  m.nrows = 5;
  m.odd = 7;
  m.even = 6;
  m.step = 0.2f;
  dir.write("scan_001.ang", map_text(m));
  const auto init = run_init(dir, "scan_001.ang");
  ASSERT_EQ(0, init.status) << init.err;
  EXPECT_NE(std::string::npos, init.out.find("the header does not state NROWS")) << init.out;
  // The run above has already written "input.txt", so this one needs --force. The map holds 7 + 6
  // + 7 + 6 + 7 = 33 points, but 30 dots are expected: six in each row, the odd ones too.
  const run_params p = init_then_tjmap(dir, "--force scan_001.ang", 5 * 6);
  EXPECT_EQ(0, p.grid);
  EXPECT_EQ(5, p.nrows);
  EXPECT_EQ(7, p.ncolsodd);
  EXPECT_EQ(6, p.ncolseven);
  EXPECT_NEAR(0.2f, p.xstep, 1e-6f);
  EXPECT_NEAR(0.17320508f, p.ystep, 1e-5f);
  EXPECT_EQ(5.0f, p.xscale);
}

TEST(InitRun, TheCoordinatesWinOverAHeaderThatContradictsThem) {
  scratch_dir dir;
  map_spec m;
  m.nrows = 3;
  // The header claims 12 rows of 10 at step 0.1, while the points form 3 rows of 6 at step 0.5, so
  // 18 dots show that the coordinates were used.
  m.header = full_header(0, 12, 10, 10, 0.1f);  // a larger hexagonal map at a finer step
  dir.write("scan_001.ang", map_text(m));
  const run_params p = init_then_tjmap(dir, "scan_001.ang", 18);
  EXPECT_EQ(1, p.grid);
  EXPECT_EQ(3, p.nrows);
  EXPECT_EQ(6, p.ncolseven);
  EXPECT_EQ(0.5f, p.xstep);
  // init_then_tjmap returns the parameters and not the messages, so the program runs once more for
  // its text.
  const auto again = run_init(dir, "--force scan_001.ang");
  EXPECT_NE(std::string::npos,
            again.err.find("scan_001.ang: warning: the header states NROWS 12, the coordinates "
                           "give 3: the coordinates are used\n"))
      << again.err;
  EXPECT_NE(std::string::npos, again.err.find("GRID HexGrid, the coordinates give SqrGrid"));
  EXPECT_NE(std::string::npos, again.out.find("from the coordinates (the header states 12)"));
}

TEST(InitRun, AHeaderStepThatIsNoStepIsToldAndNotTaken) {
  for (const char* step : {"inf", "nan", "0"}) {
    SCOPED_TRACE(step);
    // A new folder for each step keeps the first run free of an earlier "input.txt", which would
    // be refused without --force.
    scratch_dir dir;
    map_spec m;
    m.nrows = 3;
    // YSTEP is sound and agrees with the points, so the warning looked for below concerns XSTEP
    // alone.
    m.header = "# XSTEP: " + std::string(step) + "\n# YSTEP: 0.5\n";
    dir.write("scan_001.ang", map_text(m));
    const run_params p = init_then_tjmap(dir, "scan_001.ang", 18);
    EXPECT_EQ(0.5f, p.xstep);
    EXPECT_EQ(0.5f, p.ystep);
    const auto again = run_init(dir, "--force scan_001.ang");
    EXPECT_NE(std::string::npos,
              again.err.find("scan_001.ang: warning: the header states XSTEP " + std::string(step) +
                             ", the coordinates give 0.5: the coordinates are used\n"))
        << again.err;
  }
}

TEST(InitRun, TheRunOfNumbersEndsAtAGapAndEveryMapGetsItsPage) {
  scratch_dir dir;
  const std::string map = map_text(map_spec{});
  for (const char* f : {"scan_002.ang", "scan_003.ang", "scan_004.ang", "scan_006.ang"})
    dir.write(f, map);
  // The map named is in the middle of the run: 002 before it must be found as well as 004 after
  // it, while the absent 005 cuts off 006.
  const auto init = run_init(dir, "scan_003.ang");
  ASSERT_EQ(0, init.status) << init.err;
  EXPECT_NE(std::string::npos, init.out.find("a gap in the numbers ends the run: maps 006"))
      << init.out;
  const auto run = dir.run_tjmap();
  EXPECT_EQ(0, run.status) << run.out << run.err;
  for (const char* page : {"map_scan_002.ps", "map_scan_003.ps", "map_scan_004.ps"})
    EXPECT_TRUE(dir.exists(page)) << page;
  EXPECT_FALSE(dir.exists("map_scan_006.ps"));
}

TEST(InitRun, SegmentFilesOfOneBaseAreTakenOtherwiseADefault) {
  // Two segments below a comment line, the first with a word after its ten numbers, which must not
  // stop the line from counting.
  const std::string segments =
      "# segments\n1 2 3 4 5 6 0.5 0.5 2.0 1.0 extra\n1 2 3 4 5 6 1.0 1.0 2.5 1.5\n";
  {
    scratch_dir dir;  // none
    dir.write("scan_001.ang", map_text(map_spec{}));
    const auto init = run_init(dir, "scan_001.ang");
    EXPECT_NE(std::string::npos,
              init.out.find("tjmap will find no segment files scan_seg_001.txt and so on"))
        << init.out;
    EXPECT_EQ(0, dir.run_tjmap().status);
    EXPECT_FALSE(dir.exists("scan_seg_001.txt"));  // tjmap creates none
    // Empty files, as earlier runs of tjmap left them, and then real ones: the real ones
    // are taken.
    dir.write("scan_seg_001.txt", "");
    // The base "scan_seg" now fits by name too, but its file is empty, so "tj" is the one to be
    // chosen.
    dir.write("tj_001.txt", segments);
    EXPECT_EQ(0, run_init(dir, "--force scan_001.ang").status);
    EXPECT_EQ("tj", load_runparams(dir.file("input.txt")).segname);
  }
  {
    scratch_dir dir;  // exactly one base fits every map; another only some
    for (const char* f : {"scan_001.ang", "scan_002.ang"}) dir.write(f, map_text(map_spec{}));
    // "other" has a file for map 002 and none for 001, so it does not cover the run and leaves
    // "tj" as the single candidate.
    for (const char* f : {"tj_001.txt", "tj_002.txt", "other_002.txt"}) dir.write(f, segments);
    const auto init = run_init(dir, "scan_001.ang");
    EXPECT_NE(std::string::npos, init.out.find("tj_002.txt: 2 segment lines")) << init.out;
    EXPECT_EQ("tj", load_runparams(dir.file("input.txt")).segname);
    const auto run = dir.run_tjmap();
    EXPECT_EQ(0, run.status) << run.out;
    // Pure green on the second map's page is taken as the sign that segments were drawn there, and
    // not on the first page alone.
    EXPECT_NE(std::string::npos, dir.read("map_scan_002.ps").find("0 1 0 setrgbcolor"));
  }
  {
    scratch_dir dir;  // two bases fit: neither is chosen
    dir.write("scan_001.ang", map_text(map_spec{}));
    dir.write("a_001.txt", segments);
    dir.write("b_001.txt", segments);
    const auto init = run_init(dir, "scan_001.ang");
    EXPECT_NE(std::string::npos, init.out.find("several bases of segment files fit (a, b)"))
        << init.out;
    // With two candidates the name falls back to the default made from the map's base, the same as
    // when there is none.
    EXPECT_EQ("scan_seg", load_runparams(dir.file("input.txt")).segname);
  }
}

TEST(InitRun, GroupedModeKeepsYUpwardAndPutsTheLegendOnThePage) {
  scratch_dir dir;
  map_spec m;
  m.nrows = 700;  // taller than the page at one point per step: scaled down
  m.odd = m.even = 20;
  m.step = 1;
  dir.write("scan_001.ang", map_text(m));
  // The segment runs from the first point at (0, 0) to the last at (19, 699), across the whole
  // map.
  dir.write("seg_001.txt", "1 2 3 4 5 6 0 0 19 699\n");
  const run_params p = init_then_tjmap(dir, "--grouped scan_001.ang", 700 * 20);
  EXPECT_EQ(1, p.segmode);
  EXPECT_GT(p.yscale, 0);
  // At one point per step the scale would be 1, and 700 rows must shrink to leave room for the
  // margins and the legend.
  EXPECT_LT(p.xscale, 1);
  const std::string page = dir.read("map_scan_001.ps");
  const page_dots d = dots_of(page);
  EXPECT_LT(d.y.front(), d.y.back());  // the first row at the bottom
  // The legend's labels: above the map, inside the top margin.
  std::istringstream in(page.substr(page.find("/Helvetica")));
  std::string line;
  // Starting from 0 makes a page without labels fail the first check below, as no label would then
  // lie above the map.
  float top_label = 0;
  while (std::getline(in, line)) {
    float x, y;
    if (line.find(" moveto") != std::string::npos && std::sscanf(line.c_str(), "%f %f", &x, &y) == 2)
      top_label = std::max(top_label, y);
  }
  EXPECT_GT(top_label, d.y.back());
  // A moveto gives the text's baseline, so 12 points above it are kept for the height of the
  // letters.
  EXPECT_LE(top_label + 12, page_height - page_margin);
  const auto again = run_init(dir, "--force --grouped scan_001.ang");
  EXPECT_NE(std::string::npos, again.out.find("scaled down")) << again.out;
  EXPECT_NE(std::string::npos, again.out.find("legend")) << again.out;
}

TEST(InitRun, DegreesAreToldFromRadiansByTheLargestAngle) {
  scratch_dir dir;
  map_spec m;
  m.degrees = true;
  // More orientations than the 24 points, so no angle repeats. The first angle reaches just 33
  // degrees; the largest is the constant 300, far beyond a full turn in radians.
  m.distinct = 40;
  dir.write("scan_001.ang", map_text(m));
  EXPECT_EQ(0, init_then_tjmap(dir, "scan_001.ang", 24).angunits);
  // Radians with unindexed points at 4 pi.
  map_spec r;
  std::string text = map_text(r);
  // The marker is larger than 2 pi, so counting it as an angle would make this map look like
  // degrees. It has to be set apart as unindexed for angunits to stay 1. Its y of 2 follows the
  // four rows at 0 to 1.5.
  text += "12.56637 12.56637 12.56637 0 2 0 -1 0 0 0\n";  // one more row of one point
  dir.write("scan_001.ang", text);
  const auto init = run_init(dir, "--force scan_001.ang");
  EXPECT_NE(std::string::npos, init.out.find("1 unindexed points")) << init.out;
  EXPECT_EQ(1, load_runparams(dir.file("input.txt")).angunits);
}

/// A map of more distinct orientations than tjmap numbers.
map_spec over_the_grain_limit() {
  map_spec m;
  m.nrows = 100;
  m.odd = m.even = 101;
  // As many orientations as points, 100 * 101 = 10100, so none repeats and the count passes the
  // limit of 9999.
  m.distinct = 10100;
  return m;
}

TEST(InitRun, WarnsOfTheGrainLimitBeforeTjmapStopsAtIt) {
  scratch_dir dir;
  map_spec m = over_the_grain_limit();
  dir.write("scan_001.ang", map_text(m));
  const auto init = run_init(dir, "scan_001.ang");
  EXPECT_EQ(0, init.status);
  EXPECT_NE(std::string::npos,
            init.err.find("scan_001.ang: warning: more than 9999 distinct orientations: tjmap "
                          "will stop at its grain limit; make grains of the raw points first: "
                          "tjmap-grains scan_001.ang, then tjmap-init scan_grains_001.ang\n"))
      << init.err;
  // The warning does not make tjmap-init fail; tjmap itself then ends with status 2 on the same
  // map.
  EXPECT_EQ(2, dir.run_tjmap().status);
  // The same 10100 points now repeat their first 101 orientations at the end, which leaves exactly
  // 9999 different ones. The whole error text must be empty, so any other warning would fail here
  // too.
  m.distinct = 9999;  // at the limit: no warning
  dir.write("scan_001.ang", map_text(m));
  EXPECT_EQ("", run_init(dir, "--force scan_001.ang").err);
  EXPECT_EQ(0, dir.run_tjmap().status);
}

TEST(InitRun, AGrainMapOverTheGrainLimitNamesTheOptionsThatGiveFewerGrains) {
  scratch_dir dir;
  dir.write("scan_grains_001.ang", map_text(over_the_grain_limit()));
  // This file gives the advice a source map to name: the expected text ends its tjmap-grains
  // example with it. The map itself is already made of grains, so the advice is not the one given
  // for raw points.
  dir.write("scan_001.ctf", "made by an instrument\n");
  const auto init = run_init(dir, "scan_grains_001.ang");
  EXPECT_EQ(0, init.status);
  EXPECT_EQ(
      "scan_grains_001.ang: warning: more than 9999 distinct orientations: tjmap will stop at "
      "its grain limit; a grain map holds one orientation per grain, so make fewer, larger "
      "grains: run tjmap-grains again with a larger --angle (it joins more points into each "
      "grain) or --min-points (it dissolves more small grains), as tjmap-grains --angle 15 "
      "scan_001.ctf, then tjmap-init scan_grains_001.ang\n",
      init.err);
}

TEST(InitRun, RefusedRequestsExitWithTwoAndWriteNothing) {
  scratch_dir dir;
  // One digit where the name needs three: the message must give both the pattern and the corrected
  // name.
  dir.write("scan_7.ang", map_text(map_spec{}));
  auto r = run_init(dir, "scan_7.ang");
  EXPECT_EQ(2, r.status);
  EXPECT_NE(std::string::npos, r.err.find("BASE_NNN.ang")) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("scan_007.ang")) << r.err;
  EXPECT_FALSE(dir.exists("input.txt"));
  // A Channel Text File is pointed to the grains program, not to a new name.
  r = run_init(dir, "scan_007.ctf");
  EXPECT_EQ(2, r.status);
  EXPECT_NE(std::string::npos, r.err.find("(tjmap-grains scan_007.ctf), then run tjmap-init "
                                          "scan_grains_007.ang"))
      << r.err;

  dir.write("scan_007.ang", map_text(map_spec{}));
  // A file the user already has must survive a refusal unchanged, and only --force replaces it.
  dir.write("input.txt", "mine\n");
  r = run_init(dir, "scan_007.ang");
  EXPECT_EQ(2, r.status);
  EXPECT_NE(std::string::npos, r.err.find("--force")) << r.err;
  EXPECT_EQ("mine\n", dir.read("input.txt"));
  EXPECT_EQ(0, run_init(dir, "--force scan_007.ang").status);
  EXPECT_EQ("scan", load_runparams(dir.file("input.txt")).angname);

  // In turn: no map at all, an unknown option, an option after the map's name, and two maps.
  for (const char* args : {"", "--bogus scan_007.ang", "scan_007.ang --force",
                           "scan_007.ang scan_007.ang"})
    EXPECT_EQ(2, run_init(dir, args).status) << args;
}

TEST(InitRun, InputTxtIsPutInPlaceWhateverItsNameIsOnOneCpuAndOnAll) {
  // A plain run in a folder of its own gives the text that every kind of name below must end up
  // with.
  scratch_dir reference;
  reference.write("scan_001.ang", map_text(map_spec{}));
  ASSERT_EQ(0, run_init(reference, "scan_001.ang").status);
  const std::string expected = reference.read("input.txt");
  for (const test::name_case& c : test::name_cases)
    for (const bool one_cpu : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (one_cpu ? ", one CPU" : ", all CPUs"));
      scratch_dir dir;
      dir.write("scan_001.ang", map_text(map_spec{}));
      test::made_name name(dir, "input.txt", c.kind);
      // A kind of name that cannot be set up here is passed over and not counted as a failure.
      if (!name.usable()) continue;
      // Without --force only a name where nothing is may be written: absent, or a link
      // to nothing, which is followed.
      const bool nothing_there =
          c.kind == test::name_kind::absent || c.kind == test::name_kind::dangling_link;
      // Where something already has the name, the run would be refused before writing, so --force
      // is needed to get as far as putting the file in place.
      const std::string args = nothing_there ? "scan_001.ang" : "--force scan_001.ang";
      const run_result r =
          one_cpu ? test::on_one_cpu([&] { return run_init(dir, args); }) : run_init(dir, args);
      name.finish();
      if (c.fails) {
        EXPECT_EQ(1, r.status);
        // Position 0 means that the message starts with the file's name, with nothing printed
        // before it.
        EXPECT_EQ(0u, r.err.find("input.txt: cannot create: ")) << r.err;
      } else {
        EXPECT_EQ(0, r.status) << r.err;
        // A device keeps no text to read back, so only the exit status is compared for it.
        if (c.kind != test::name_kind::link_to_device) {
          EXPECT_EQ(expected, name.content());
        }
      }
      EXPECT_EQ("", name.faults());
    }
}

TEST(InitRun, DamagedOrMissingMapsExitWithOneNamingFileAndLine) {
  scratch_dir dir;
  dir.write("scan_001.ang", "# header\n0.1 0.2 0.3 0 0\n0.1 0.2 x 1 0\n");
  auto r = run_init(dir, "scan_001.ang");
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("scan_001.ang: line 3: expected a number, found 'x'\n", r.err);
  EXPECT_FALSE(dir.exists("input.txt"));
  r = run_init(dir, "scan_002.ang");
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("scan_002.ang: cannot open")) << r.err;
  EXPECT_FALSE(dir.exists("scan_002.ang"));  // never created
  // A header with no point after it gives no map, so it fails like a damaged one.
  dir.write("scan_003.ang", "# only a header\n");
  EXPECT_EQ(1, run_init(dir, "scan_003.ang").status);
  // As tjmap reads it: a carriage return without a line feed in the header is an error.
  dir.write("scan_004.ang", "# header\r# more\n0.1 0.2 0.3 0 0\n");
  r = run_init(dir, "scan_004.ang");
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("scan_004.ang: line 1: a carriage return without a line feed after it (old Mac "
            "line ends); lines must end in a line feed, or CR LF\n",
            r.err);
  // A map that is no regular file is refused at once rather than read for ever.
  ASSERT_EQ(0, ::mkfifo(dir.file("scan_005.ang").c_str(), 0644));
  std::filesystem::create_symlink("/dev/zero", dir.path() / "scan_006.ang");
  for (const char* map : {"scan_005.ang", "scan_006.ang"}) {
    // The command is built here and not by run_init, so that timeout can end a program that hangs
    // on the pipe or reads /dev/zero without end. The order of the redirections matters: errors go
    // to the pipe first, and then output alone is sent away.
    const std::string cmd = "cd '" + dir.path().string() + "' && timeout 20 '" TJMAP_INIT_BINARY
                            "' --force " + map + " 2>&1 >/dev/null";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    char line[256] = {};
    // The first line is compared whole, line feed included; if nothing was said, the buffer stays
    // empty and the comparison fails as well.
    const bool said = std::fgets(line, sizeof line, p) != nullptr;
    const int raw = ::pclose(p);
    EXPECT_TRUE(said);
    EXPECT_EQ(1, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);  // not 124: it was not read for ever
    EXPECT_EQ(std::string(map) + ": cannot read: not a plain file\n", line);
  }
  // Holds for all the failed runs above, even the last two, which were given --force.
  EXPECT_FALSE(dir.exists("input.txt"));
}

TEST(InitRun, HelpFitsOneScreenAndVersionNamesTheProgram) {
  scratch_dir dir;
  const auto help = run_init(dir, "--help");
  EXPECT_EQ(0, help.status);
  // rfind with position 0 looks at the start of the text alone, so it tests for a prefix.
  EXPECT_EQ(0u, help.out.rfind("Usage: tjmap-init", 0));
  EXPECT_LE(std::count(help.out.begin(), help.out.end(), '\n'), 24);
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  const auto version = run_init(dir, "--version");
  EXPECT_EQ(0, version.status);
  EXPECT_EQ(0u, version.out.rfind("tjmap-init ", 0));
}

TEST(InitRun, GhostscriptDrawsTheWholeMapInsideTheMargins) {
  // Ghostscript is an optional tool, so its absence skips the test.
  if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Ghostscript";
  scratch_dir dir;
  map_spec m;
  m.nrows = 31;
  m.odd = 41;
  m.even = 40;
  m.step = 0.2f;
  dir.write("scan_001.ang", map_text(m));
  // 31 rows of 40 dots each, though the odd rows hold 41 points.
  init_then_tjmap(dir, "scan_001.ang", 31 * 40);
  // The bbox device reports on standard error, which is why that stream is the one kept in a file.
  const std::string cmd = "cd '" + dir.path().string() +
                          "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox map_scan_001.ps "
                          "2>bbox.txt >/dev/null";
  ASSERT_EQ(0, std::system(cmd.c_str()));
  const std::string bbox = dir.read("bbox.txt");
  float x0, y0, x1, y1;
  const auto at = bbox.find("%%HiResBoundingBox:");
  ASSERT_NE(std::string::npos, at) << bbox;
  // 19 is the length of "%%HiResBoundingBox:", so the scan starts at the four numbers.
  ASSERT_EQ(4, std::sscanf(bbox.c_str() + at + 19, "%f %f %f %f", &x0, &y0, &x1, &y1));
  EXPECT_GE(x0, page_margin - 0.01f);
  EXPECT_GE(y0, page_margin - 0.01f);
  EXPECT_LE(x1, page_width - page_margin + 0.01f);
  EXPECT_LE(y1, page_height - page_margin + 0.01f);
  // 40.5 steps of 0.2 at 5 points a unit make 40.5 points, and one more for the size of a dot
  // gives 41.5; the box may differ from that by 1.5.
  EXPECT_NEAR(40.5f * 0.2f * 5 + 1, x1 - x0, 1.5f);  // the whole width, at 5 points a unit
}

}  // namespace
}  // namespace tjmap
