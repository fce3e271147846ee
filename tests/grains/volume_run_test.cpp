// tjmap-grains --volume as a user runs it, on series of sections made in a scratch folder:
// what it refuses, each section's three files from the volume's grains (and tjmap-init
// and tjmap drawing them), Channel Text Files as sections, and the same files on one CPU
// as on all.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "grains/volume_fixtures.hpp"
#include "support/folder_runs.hpp"
#include "support/one_cpu.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::files_in;
using test::run_in;
using test::run_result;
using test::scratch_dir;
using test::volume_spec;

run_result grains(const scratch_dir& dir, const std::string& args) {
  return run_in(dir, "'" TJMAP_GRAINS_BINARY "' " + args);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> fields_of(const std::string& line, char separator) {
  std::vector<std::string> f;
  std::istringstream in(line);
  if (separator == ' ') {
    for (std::string v; in >> v;) f.push_back(v);
  } else {
    for (std::string v; std::getline(in, v, separator);) f.push_back(v);
  }
  return f;
}

/// The data lines of a text: those not starting with '#'.
std::vector<std::string> data_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : lines_of(text))
    if (line.empty() || line[0] != '#') lines.push_back(line);
  return lines;
}

TEST(VolumeRun, RefusesWhatIsNoVolume) {
  const volume_spec plain;
  struct refused {
    const char* name;
    std::string args;
    std::function<void(test::raw_map_spec&, int)> change;  // of section k
    int status;
    std::string message;
  };
  const std::vector<refused> cases = {
      {"no spacing", "--volume 0", {}, 2,
       "tjmap-grains: --volume takes the sections' spacing ZSTEP, a number above 0, not '0'\n"
       "Usage: tjmap-grains"},
      {"a negative one", "--volume -1.5", {}, 2,
       "tjmap-grains: --volume takes the sections' spacing ZSTEP, a number above 0, not '-1.5'"},
      {"no number", "--volume x", {}, 2,
       "tjmap-grains: --volume takes the sections' spacing ZSTEP, a number above 0, not 'x'"},
      {"hexagonal sections", "--volume 1",
       [](test::raw_map_spec& s, int) { s.hexagonal = true; }, 2,
       "scan_000.ang: a hexagonal grid: the sections of a volume lie on a square grid"},
      {"a section of more columns", "--volume 1",
       [](test::raw_map_spec& s, int k) { s.ncols += k == 2; }, 2,
       "scan_002.ang: its grid differs from that of scan_000.ang, the first section: 11 "
       "columns, not 10\n"},
      {"of fewer rows and another step", "--volume 1",
       [](test::raw_map_spec& s, int k) {
         if (k == 1) s.nrows = 6, s.step = 0.5f;
       },
       2,
       "scan_001.ang: its grid differs from that of scan_000.ang, the first section: 6 rows, "
       "not 8; x step 0.5, not 1; y step 0.5, not 1\n"},
      {"elsewhere; of two that differ, the first is told", "--volume 1",
       [](test::raw_map_spec& s, int k) { s.origin = k * 3000; }, 2,
       "scan_001.ang: its grid differs from that of scan_000.ang, the first section: first "
       "point at x 3000, y 3000, not x 0, y 0\n"},
      {"a phase of another class", "--volume 1",
       [](test::raw_map_spec& s, int k) {
         if (k == 2) s.phase_header = "# Phase 1\n# Symmetry 62\n";
       },
       2,
       "scan_002.ang: phase 1 is hexagonal here and cubic in scan_000.ang (the sections of a "
       "volume share their phases)\n"},
      {"a section that cannot be read", "--volume 1",
       [](test::raw_map_spec& s, int k) {
         if (k == 1) s.columns = 2;
       },
       1, "scan_001.ang: line "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_dir dir;
    for (int k = 0; k < 3; ++k) {
      volume_spec v = plain;
      if (c.change) c.change(v.section, k);
      dir.write("scan_00" + std::to_string(k) + ".ang", test::volume_section_text(v, k));
    }
    const run_result r = grains(dir, c.args + " scan_001.ang");
    EXPECT_EQ(c.status, r.status) << r.err;
    EXPECT_EQ(0u, r.err.find(c.message)) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_EQ((std::vector<std::string>{"scan_000.ang", "scan_001.ang", "scan_002.ang"}),
              files_in(dir));
  }
}

/// Three sections of 10 x 8: A (columns 0 to 3) through all three; B (columns 4 to 9,
/// rows 0 to 3) in the first two, and in the third only from column 7 on, joined to them;
/// C (columns 4 to 9, rows 4 to 7) through all three; D (columns 4 to 6, rows 0 to 3) in
/// the third alone. By first voxels: A 1, B 2, C 3, D 4.
volume_spec four_grains() {
  volume_spec v;
  v.grain = [](int c, int r, int k) {
    if (c < 4) return 0;
    if (r >= 4) return 2;
    return k == 2 && c < 7 ? 3 : 1;
  };
  return v;
}

TEST(VolumeRun, EverySectionsFilesCarryTheVolumesGrains) {
  scratch_dir dir;
  test::write_volume(dir, four_grains());
  const run_result r = grains(dir, "--volume 0.5 scan_000.ang");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0u, r.out.find("scan_000.ang to scan_002.ang, 3 sections of 10 x 8 as a volume: 240 "
                           "voxels, 0 of no grain, 4 grains, 0 dissolved"))
      << r.out;

  // The grain tables: the volume's grains present in each section, by their numbers, with
  // their points there and the volume's means.
  const auto table0 = data_lines(dir.read("scan_grains_000.csv"));
  const auto table2 = data_lines(dir.read("scan_grains_002.csv"));
  ASSERT_EQ(4u, table0.size());
  ASSERT_EQ(5u, table2.size());
  const struct {
    const char* grain;
    const char* points;
    const char* x;
  } rows0[] = {{"1", "32", "1.500000"}, {"2", "24", "6.500000"}, {"3", "24", "6.500000"}},
    rows2[] = {{"1", "32", "1.500000"},
               {"2", "12", "8.000000"},
               {"3", "24", "6.500000"},
               {"4", "12", "5.000000"}};
  for (std::size_t g = 0; g < 3; ++g) {
    const auto f = fields_of(table0[g + 1], ',');
    EXPECT_EQ((std::vector<std::string>{rows0[g].grain, rows0[g].points, rows0[g].x}),
              (std::vector<std::string>{f[0], f[2], f[4]}));
  }
  for (std::size_t g = 0; g < 4; ++g) {
    const auto f = fields_of(table2[g + 1], ',');
    EXPECT_EQ((std::vector<std::string>{rows2[g].grain, rows2[g].points, rows2[g].x}),
              (std::vector<std::string>{f[0], f[2], f[4]}));
    if (g < 3) {  // the same grain, the same mean and spread in every section
      const auto f0 = fields_of(table0[g + 1], ',');
      EXPECT_EQ((std::vector<std::string>(f0.begin() + 6, f0.end())),
                (std::vector<std::string>(f.begin() + 6, f.end())));
    }
  }
  // Each point of a grain map carries its volume grain's angles.
  const auto map2 = data_lines(dir.read("scan_grains_002.ang"));
  const auto d = fields_of(table2[4], ',');
  const auto point = fields_of(map2[1 * 10 + 5], ' ');  // column 5, row 1: D
  EXPECT_EQ((std::vector<std::string>{d[6], d[7], d[8]}),
            (std::vector<std::string>{point[0], point[1], point[2]}));
  EXPECT_EQ(data_lines(dir.read("scan_grains_000.ang"))[0], map2[0]);

  // The segment files: the corners of each section where three grains meet, the volume's
  // grain numbers in the columns. Section 2: D meets A and C at (3.5, 3.5), B and C at
  // (6.5, 3.5); C and D share the segment between them.
  const std::string segments2 = dir.read("scan_grains_tj_002.txt");
  EXPECT_NE(std::string::npos,
            segments2.find("# Triple-junction segments of scan_002.ang (section 2)\n"
                           "# Options: --angle 10 --min-points 5 --volume 0.5\n"
                           "# Grains: 4, junctions: 2, segments: 1\n"))
      << segments2;
  EXPECT_NE(std::string::npos,
            segments2.find("\n3 4 1 2 2 3.000000 3.500000 3.500000 6.500000 3.500000\n"))
      << segments2;
  EXPECT_NE(std::string::npos, dir.read("scan_grains_tj_000.txt").find(
                                   "# Grains: 3, junctions: 1, segments: 0\n"));

  // tjmap-init and tjmap draw the sections as any series of grain maps.
  const run_result init = run_in(dir, "'" TJMAP_INIT_BINARY "' scan_grains_000.ang");
  ASSERT_EQ(0, init.status) << init.err;
  EXPECT_NE(std::string::npos, dir.read("input.txt").find("'scan_grains_tj'"));
  const run_result page = run_in(dir, "'" TJMAP_BINARY "'");
  EXPECT_EQ(0, page.status) << page.out << page.err;
  EXPECT_EQ("", page.err);
  for (const char* ps : {"map_scan_grains_000.ps", "map_scan_grains_001.ps", "map_scan_grains_002.ps"})
    EXPECT_TRUE(dir.exists(ps)) << ps;
}

TEST(VolumeRun, ChannelTextFilesAsSections) {
  // The same voxels as ".ctf" sections and as ".ang" ones in degrees: the same grains and
  // segments; the grain maps made from the ".ctf" sections in radians.
  test::ctf_map_spec s;
  s.nrows = 12;
  s.ncols = 14;
  scratch_dir ctf, ang;
  for (int k = 0; k < 4; ++k) {
    s.grain = [k](int r, int c) {
      if (r == 2 && c == 2) return -1;
      return c < 5 + k ? 0 : r < 6 ? 1 : 2;
    };
    ctf.write("scan_00" + std::to_string(k) + ".ctf", test::ctf_map_text(s));
    ang.write("scan_00" + std::to_string(k) + ".ang", test::ctf_points_as_ang(s, {2}));
  }
  const run_result from_ctf = grains(ctf, "--volume 1 scan_000.ctf");
  const run_result from_ang = grains(ang, "--volume 1 scan_000.ang");
  ASSERT_EQ(0, from_ctf.status) << from_ctf.err;
  ASSERT_EQ(0, from_ang.status) << from_ang.err;
  const std::string counts = from_ang.out.substr(from_ang.out.find(':'));
  EXPECT_EQ(counts, from_ctf.out.substr(from_ctf.out.find(':')));
  EXPECT_NE(std::string::npos, counts.find(" 672 voxels, 4 of no grain, 3 grains")) << counts;
  for (int k = 0; k < 4; ++k) {
    const std::string tj = "scan_grains_tj_00" + std::to_string(k) + ".txt";
    EXPECT_EQ(data_lines(ang.read(tj)), data_lines(ctf.read(tj))) << tj;
  }
  const std::string map = ctf.read("scan_grains_003.ang");
  EXPECT_NE(std::string::npos, map.find("# Grain map of scan_003.ctf (a Channel Text File)"));
  EXPECT_NE(std::string::npos, map.find("\n# GRID: SqrGrid\n"));
  EXPECT_EQ(168u, data_lines(map).size());
}

TEST(VolumeRun, SameFilesOnOneCpuAndOnAll) {
  // 24 sections of 60 x 50, the Voronoi cells of a few seeds, a voxel of no grain here and
  // there: many threads for the grains, sections written side by side.
  volume_spec v;
  v.nsections = 24;
  v.section.ncols = 60;
  v.section.nrows = 50;
  v.grain = [](int c, int r, int k) {
    if ((c * 7 + r * 13 + k * 5) % 61 == 0) return -1;
    static const int seeds[][3] = {{5, 5, 2},   {50, 10, 5},  {30, 40, 20}, {10, 45, 12},
                                   {45, 30, 1}, {25, 20, 10}, {55, 48, 22}, {2, 25, 18}};
    int best = 0, best_d = 1 << 30;
    for (int s = 0; s < 8; ++s) {
      const int dc = c - seeds[s][0], dr = r - seeds[s][1], dk = 3 * (k - seeds[s][2]);
      if (dc * dc + dr * dr + dk * dk < best_d) best_d = dc * dc + dr * dr + dk * dk, best = s;
    }
    return best;
  };
  scratch_dir dir;
  test::write_volume(dir, v, "scan", 7);
  auto files = [&] {
    std::vector<std::string> all;
    for (const std::string& name : files_in(dir)) all.push_back(name + "\n" + dir.read(name));
    return all;
  };
  const run_result one = test::on_one_cpu([&] { return grains(dir, "--volume 3 scan_010.ang"); });
  ASSERT_EQ(0, one.status) << one.err;
  const std::vector<std::string> on_one = files();
  const run_result all = grains(dir, "--volume 3 scan_010.ang");
  ASSERT_EQ(0, all.status) << all.err;
  EXPECT_EQ(one.out, all.out);
  EXPECT_EQ(one.err, all.err);
  EXPECT_EQ(on_one, files());
  EXPECT_EQ(24u * 4, on_one.size());
}

}  // namespace
}  // namespace tjmap
