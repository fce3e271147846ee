// tjmap-grains --volume as a user runs it, on series of sections made in a scratch folder:
// what it refuses, each section's three files from the volume's grains (and tjmap-init
// and tjmap drawing them), Channel Text Files as sections, and the same files on one CPU
// as on all.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "grains/text_fields.hpp"
#include "grains/volume_fixtures.hpp"
#include "grains/vtk_read_back.hpp"
#include "render/ipf_colour.hpp"
#include "support/folder_runs.hpp"
#include "support/one_cpu.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::data_lines;
using test::fields_of;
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
      {"no spacing",
       "--volume 0",
       {},
       2,
       "tjmap-grains: --volume takes the sections' spacing ZSTEP, a number above 0, not '0'\n"
       "Usage: tjmap-grains"},
      {"a negative one",
       "--volume -1.5",
       {},
       2,
       "tjmap-grains: --volume takes the sections' spacing ZSTEP, a number above 0, not '-1.5'"},
      {"no number",
       "--volume x",
       {},
       2,
       "tjmap-grains: --volume takes the sections' spacing ZSTEP, a number above 0, not 'x'"},
      {"hexagonal sections", "--volume 1", [](test::raw_map_spec& s, int) { s.hexagonal = true; },
       2, "scan_000.ang: a hexagonal grid: the sections of a volume lie on a square grid"},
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
  EXPECT_NE(std::string::npos,
            dir.read("scan_grains_tj_000.txt").find("# Grains: 3, junctions: 1, segments: 0\n"));

  // tjmap-init and tjmap draw the sections as any series of grain maps.
  const run_result init = run_in(dir, "'" TJMAP_INIT_BINARY "' scan_grains_000.ang");
  ASSERT_EQ(0, init.status) << init.err;
  EXPECT_NE(std::string::npos, dir.read("input.txt").find("'scan_grains_tj'"));
  const run_result page = run_in(dir, "'" TJMAP_BINARY "'");
  EXPECT_EQ(0, page.status) << page.out << page.err;
  EXPECT_EQ("", page.err);
  for (const char* ps :
       {"map_scan_grains_000.ps", "map_scan_grains_001.ps", "map_scan_grains_002.ps"})
    EXPECT_TRUE(dir.exists(ps)) << ps;
}

TEST(VolumeRun, TheVolumesGrainsTripleLinesAndQuadruplePoints) {
  // The sections 0.5 apart. A, B and C meet along z at x 3.5, y 3.5 through the first two
  // sections; above them D meets A and B along y, A and C along z, B and C along x and
  // then z: four lines from the one quadruple point (3.5, 3.5, 0.75), where A, B, C and D
  // meet.
  scratch_dir dir;
  test::write_volume(dir, four_grains());
  const run_result r = grains(dir, "--volume 0.5 scan_000.ang");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(
      "scan_000.ang to scan_002.ang, 3 sections of 10 x 8 as a volume: 240 voxels, 0 of no "
      "grain, 4 grains, 0 dissolved, 4 triple lines of length 9.000000 in all, 0 "
      "four-grain edges, 1 quadruple points; wrote scan_volume.vti, scan_triple_lines.vtp, "
      "scan_volume_grains.csv, scan_triple_lines.csv, scan_quadruple_points.csv, and the "
      "grain map, segment file and grain table of every section\n",
      r.out);
  EXPECT_EQ(
      "line,grain1,grain2,grain3,edges,length,x1,y1,z1,x2,y2,z2\n"
      "1,1,2,3,2,1.000000,3.500000,3.500000,-0.250000,3.500000,3.500000,0.750000\n"
      "2,1,2,4,4,4.000000,3.500000,-0.500000,0.750000,3.500000,3.500000,0.750000\n"
      "3,1,3,4,1,0.500000,3.500000,3.500000,0.750000,3.500000,3.500000,1.250000\n"
      "4,2,3,4,4,3.500000,3.500000,3.500000,0.750000,6.500000,3.500000,1.250000\n",
      dir.read("scan_triple_lines.csv"));
  EXPECT_EQ(
      "x,y,z,grains,grain1,grain2,grain3,grain4,grain5,grain6,grain7,grain8\n"
      "3.500000,3.500000,0.750000,4,1,2,3,4,,,,\n",
      dir.read("scan_quadruple_points.csv"));
  const auto grains_table = lines_of(dir.read("scan_volume_grains.csv"));
  ASSERT_EQ(5u, grains_table.size());
  EXPECT_EQ("grain,phase,voxels,volume,x,y,z,phi1,Phi,phi2,spread,first,last", grains_table[0]);
  const struct {
    const char *head, *tail;
  } rows[] = {{"1,1,96,48.000000,1.500000,3.500000,0.500000,", ",0,2"},
              {"2,1,60,30.000000,", ",0,2"},
              {"3,1,72,36.000000,6.500000,5.500000,0.500000,", ",0,2"},
              {"4,1,12,6.000000,5.000000,1.500000,1.000000,", ",2,2"}};
  for (int g = 0; g < 4; ++g) {
    const std::string& row = grains_table[std::size_t(g) + 1];
    EXPECT_EQ(0u, row.find(rows[g].head)) << row;
    EXPECT_EQ(row.size() - std::string(rows[g].tail).size(), row.rfind(rows[g].tail)) << row;
  }
  // B: 24 voxels in each of the first two sections, 12 in the third.
  EXPECT_EQ(0u, grains_table[2].find("2,1,60,30.000000,6.800000,1.500000,0.400000,"))
      << grains_table[2];
  // A grain's angles are those of the section files.
  const auto section = fields_of(data_lines(dir.read("scan_grains_001.csv"))[1], ',');
  const auto volume = fields_of(grains_table[1], ',');
  EXPECT_EQ((std::vector<std::string>{section[6], section[7], section[8], section[9]}),
            (std::vector<std::string>{volume[7], volume[8], volume[9], volume[10]}));
}

TEST(VolumeRun, VtkReadsTheVolumeAndItsLinesArrayByArray) {
  const std::optional<std::string> python = test::vtk_python();
  if (!python)
    GTEST_SKIP() << "VTK's Python module is not installed (Debian: python3-vtk9): the .vti "
                    "and .vtp files are not read back";
  // The volume of four grains, C of a hexagonal second phase, a voxel of no grain.
  volume_spec v = four_grains();
  const auto grain = v.grain;
  v.grain = [grain](int c, int r, int k) {
    return c == 9 && r == 7 && k == 1 ? -1 : grain(c, r, k);
  };
  v.phase = [grain](int c, int r, int k) { return grain(c, r, k) == 2 ? 2 : 1; };
  v.section.phase_header = "# Phase 1\n# Symmetry 43\n# Phase 2\n# Symmetry 62\n";
  scratch_dir dir;
  test::write_volume(dir, v);
  const run_result r = grains(dir, "--volume 0.5 scan_000.ang");
  ASSERT_EQ(0, r.status) << r.err;

  const test::vtk_data image = test::read_with_vtk(*python, dir, "scan_volume.vti");
  ASSERT_EQ(0, image.status) << image.errors;
  EXPECT_EQ("", image.errors);
  EXPECT_EQ((std::array<int, 3>{11, 9, 4}), image.dimensions);
  EXPECT_EQ((std::array<double, 3>{-0.5, -0.5, -0.25}), image.origin);
  EXPECT_EQ((std::array<double, 3>{1, 1, 0.5}), image.spacing);
  ASSERT_EQ(4u, image.cell_data.size());
  const auto& ids = image.cell_data.at("GrainIds");
  const auto& phases = image.cell_data.at("Phases");
  const auto& angles = image.cell_data.at("EulerAngles");
  const auto& colours = image.cell_data.at("IPFColor");
  EXPECT_EQ("int", ids.type);
  EXPECT_EQ("int", phases.type);
  EXPECT_EQ("float", angles.type);
  EXPECT_EQ(3, angles.components);
  EXPECT_EQ("unsigned_char", colours.type);
  EXPECT_EQ(3, colours.components);
  ASSERT_EQ(240u, ids.values.size());
  ASSERT_EQ(720u, angles.values.size());
  ASSERT_EQ(720u, colours.values.size());
  // Each voxel: its grain, its phase, its grain's angles in radians (as the table gives
  // them, to its five decimals) and their colour in tjmap's key.
  const auto table = lines_of(dir.read("scan_volume_grains.csv"));
  for (int k = 0, i = 0; k < 3; ++k)
    for (int row = 0; row < 8; ++row)
      for (int c = 0; c < 10; ++c, ++i) {
        const int g = v.grain(c, row, k) + 1;
        ASSERT_EQ(g, ids.values[std::size_t(i)]) << i;
        EXPECT_EQ(g > 0 ? v.phase(c, row, k) : 0, phases.values[std::size_t(i)]) << i;
        orientation::euler3 e{0, 0, 0};
        if (g > 0) {
          const auto f = fields_of(table[std::size_t(g)], ',');
          e = {std::stof(f[7]), std::stof(f[8]), std::stof(f[9])};
        }
        for (int a = 0; a < 3; ++a)
          EXPECT_NEAR(e[std::size_t(a)], angles.values[std::size_t(3 * i + a)], 6e-6) << i;
        const rgb_weights w = ipf_colour(e);
        const float expected[3] = {w.red, w.green, w.blue};
        for (int a = 0; a < 3; ++a)
          EXPECT_NEAR(g > 0 ? 255 * expected[a] : 0, colours.values[std::size_t(3 * i + a)], 1.01)
              << i;
      }

  // The lines and the point: the vertices as the line table ends them, a step apart.
  const test::vtk_data lines = test::read_with_vtk(*python, dir, "scan_triple_lines.vtp");
  ASSERT_EQ(0, lines.status) << lines.errors;
  EXPECT_EQ("", lines.errors);
  ASSERT_EQ(1u, lines.verts.size());
  ASSERT_EQ(4u, lines.lines.size());
  EXPECT_EQ((std::array<double, 3>{3.5, 3.5, 0.75}), lines.points[std::size_t(lines.verts[0][0])]);
  const auto line_table = lines_of(dir.read("scan_triple_lines.csv"));
  const std::vector<long> edges = {2, 4, 1, 4};
  for (std::size_t l = 0; l < 4; ++l) {
    const auto f = fields_of(line_table[l + 1], ',');
    const std::vector<long>& cell = lines.lines[l];
    ASSERT_EQ(std::size_t(edges[l] + 1), cell.size());
    const auto& first = lines.points[std::size_t(cell.front())];
    const auto& last = lines.points[std::size_t(cell.back())];
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(std::stod(f[std::size_t(6 + a)]), first[std::size_t(a)], 1e-9);
      EXPECT_NEAR(std::stod(f[std::size_t(9 + a)]), last[std::size_t(a)], 1e-9);
    }
    for (std::size_t p = 1; p < cell.size(); ++p) {
      const auto &u = lines.points[std::size_t(cell[p - 1])],
                 &w = lines.points[std::size_t(cell[p])];
      EXPECT_NEAR(1, std::abs(u[0] - w[0]) + std::abs(u[1] - w[1]) + 2 * std::abs(u[2] - w[2]),
                  1e-9);
    }
    // Cell data: the point first, then the lines.
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(std::stod(f[std::size_t(1 + k)]),
                lines.cell_data.at("Grain" + std::to_string(k + 1)).values[1 + l]);
    EXPECT_EQ(0, lines.cell_data.at("Grain4").values[1 + l]);
    EXPECT_EQ(3, lines.cell_data.at("Grains").values[1 + l]);
    EXPECT_EQ(std::stod(f[5]), lines.cell_data.at("Length").values[1 + l]);
  }
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(k + 1, lines.cell_data.at("Grain" + std::to_string(k + 1)).values[0]);
  EXPECT_EQ(4, lines.cell_data.at("Grains").values[0]);
  EXPECT_EQ(0, lines.cell_data.at("Length").values[0]);
  EXPECT_EQ("double", lines.cell_data.at("Length").type);
}

TEST(VolumeRun, OneSectionWritesTheFilesOfItsMap) {
  // A volume of one section is the map: the same grain map and grain table as a run
  // without --volume, the same segments; a triple line of one edge (ZSTEP long) at every
  // junction of three grains.
  test::raw_map_spec s;
  s.nrows = 30;
  s.ncols = 40;
  s.grain = [](int r, int c) {
    if (r == 4 && c == 30) return 9;                        // misindexed, dissolved
    if (r >= 20 && r < 23 && c >= 2 && c < 5) return -1;  // no grain
    return (r / 10) * 5 + (c + 5 * (r / 10) + r / 3) / 10;
  };
  scratch_dir volume, plane;
  volume.write("scan_000.ang", test::raw_map_text(s));
  plane.write("scan_000.ang", test::raw_map_text(s));
  const run_result v = grains(volume, "--volume 2 scan_000.ang");
  const run_result p = grains(plane, "scan_000.ang");
  ASSERT_EQ(0, v.status) << v.err;
  ASSERT_EQ(0, p.status) << p.err;
  EXPECT_EQ(plane.read("scan_grains_000.ang"), volume.read("scan_grains_000.ang"));
  EXPECT_EQ(plane.read("scan_grains_000.csv"), volume.read("scan_grains_000.csv"));
  EXPECT_EQ(data_lines(plane.read("scan_grains_tj_000.txt")),
            data_lines(volume.read("scan_grains_tj_000.txt")));
  const std::string junctions = p.out.substr(p.out.find(" small islands kept, ") + 21);
  const std::string njunctions = junctions.substr(0, junctions.find(' '));
  EXPECT_GT(std::stoi(njunctions), 5);
  EXPECT_NE(std::string::npos,
            v.out.find(" dissolved, " + njunctions + " triple lines of length " +
                       std::to_string(2 * std::stoi(njunctions)) + ".000000 in all, 0 four-grain "
                       "edges, 0 quadruple points"))
      << v.out << p.out;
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
  EXPECT_EQ(24u * 4 + 5, on_one.size());
}

}  // namespace
}  // namespace tjmap
