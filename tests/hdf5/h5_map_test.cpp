// Maps in the three vendors' HDF5 layouts, read into per-point arrays: the values of each
// layout as its vendor stores them, the grid's coordinates, the phases, and the warnings.

#include "hdf5/h5_map.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <orientation/orientation.hpp>

#include "support/scratch_dir.hpp"
#include "vendor_files.hpp"

namespace tjmap::test {
namespace {

/// Each point's angles, phase and extra columns as the file stores them.
void expect_points(const h5_map& h, const map_values& m, const std::vector<std::string>& extras) {
  ASSERT_EQ(h.npoints(), m.npoints());
  for (std::size_t i = 0; i < m.phi1.size(); ++i) {
    ASSERT_EQ(h.phi1[i], m.phi1[i]) << i;
    ASSERT_EQ(h.Phi[i], m.Phi[i]) << i;
    ASSERT_EQ(h.phi2[i], m.phi2[i]) << i;
    ASSERT_EQ(h.phase[i], m.phase[i]) << i;
  }
  ASSERT_EQ(h.extras.size(), extras.size());
  for (std::size_t e = 0; e < extras.size(); ++e) {
    EXPECT_EQ(h.extras[e].name, extras[e]);
    EXPECT_EQ(h.extras[e].values, m.extras[e]) << extras[e];
  }
}

/// The grid's coordinates: from (x0, y0), the header's steps, odd rows of a hexagonal
/// grid shifted by half a step.
void expect_grid(const h5_map& h, const std::vector<long>& row_lengths, double x0, double y0) {
  std::size_t i = 0;
  for (std::size_t r = 0; r < row_lengths.size(); ++r)
    for (long c = 0; c < row_lengths[r]; ++c, ++i) {
      const double shift = h.grid == h5_grid::hexagonal && r % 2 == 1 ? 0.5 * h.xstep : 0.0;
      ASSERT_DOUBLE_EQ(h.x[i], x0 + shift + double(c) * h.xstep) << i;
      ASSERT_DOUBLE_EQ(h.y[i], y0 + double(r) * h.ystep) << i;
    }
  EXPECT_EQ(long(i), h.npoints());
}

std::vector<std::string> names_of(const std::vector<h5_phase>& phases) {
  std::vector<std::string> names;
  for (const h5_phase& p : phases) names.push_back(std::to_string(p.number) + " " + p.name);
  return names;
}

TEST(H5Map, OxfordSliceWithPointsOutsideTheAcquiredArea) {
  scratch_dir dir;
  map_values m = square_map(4, 3, 0.5, 0.25, 10, -2);
  // Points outside the acquired area hold NaN: their angles, and here their coordinates,
  // the first point's too, so that the grid's origin comes from the next one.
  for (std::size_t i : {0, 5}) m.phi1[i] = m.Phi[i] = m.phi2[i] = m.x[i] = m.y[i] = NAN;
  {
    h5_writer w(dir.file("map.h5oina"));
    write_oxford(w, m);
  }
  const h5_map h = read_h5_map(dir.file("map.h5oina"), std::nullopt);
  EXPECT_EQ(h.layout, h5_layout::oxford);
  EXPECT_EQ(h.scan, "1");
  EXPECT_EQ(h.columns, 4);
  EXPECT_EQ(h.rows, 3);
  EXPECT_EQ(h.xstep, 0.5);
  EXPECT_EQ(h.ystep, 0.25);
  EXPECT_EQ(h.grid, h5_grid::square);
  // NaN angles stay NaN; the other values are compared with the NaN set aside.
  h5_map same = h;
  for (std::size_t i : {0, 5}) {
    EXPECT_TRUE(std::isnan(h.phi1[i]) && std::isnan(h.Phi[i]) && std::isnan(h.phi2[i]));
    m.phi1[i] = m.Phi[i] = m.phi2[i] = same.phi1[i] = same.Phi[i] = same.phi2[i] = 0;
  }
  expect_points(same, m, {"Band Contrast", "Band Slope", "MAD"});
  expect_grid(h, {4, 4, 4}, 10, -2);

  ASSERT_EQ(names_of(h.phases), (std::vector<std::string>{"1 Iron", "2 Zinc"}));
  EXPECT_EQ(h.phases[0].laue_group, 11);
  EXPECT_EQ(h.phases[1].laue_group, 9);
  EXPECT_FALSE(h.phases[0].symmetry || h.phases[0].space_group);
  EXPECT_EQ(h.phases[1].lattice[2], 4.95f);
  // The lattice angles are stored in radians, and given in degrees.
  EXPECT_NEAR(h.phases[0].lattice[3], 90, 1e-4);
  EXPECT_NEAR(h.phases[1].lattice[5], 120, 1e-4);
  EXPECT_TRUE(h.warnings.empty()) << h.warnings.front();
}

TEST(H5Map, EdaxScanUnderEitherNamesOfItsColumns) {
  for (bool other_names : {false, true}) {
    SCOPED_TRACE(other_names ? "Image Quality, Confidence Index, PhaseData" : "IQ, CI, Phase");
    scratch_dir dir;
    const map_values m = square_map(3, 2, 1.5, 1.5, 0, 0);
    {
      h5_writer w(dir.file("scan.h5"));
      write_edax(w, m, "Scan 1", other_names);
    }
    const h5_map h = read_h5_map(dir.file("scan.h5"), std::nullopt);
    EXPECT_EQ(h.layout, h5_layout::edax);
    EXPECT_EQ(h.scan, "Scan 1");
    EXPECT_EQ(h.columns, 3);
    EXPECT_EQ(h.rows, 2);
    EXPECT_EQ(h.grid, h5_grid::square);
    expect_points(h, m, {"IQ", "CI", "SEM Signal", "Fit"});
    expect_grid(h, {3, 3}, 0, 0);
    ASSERT_EQ(names_of(h.phases), (std::vector<std::string>{"1 Nickel", "2 Titanium"}));
    EXPECT_EQ(h.phases[0].symmetry, 43);
    EXPECT_EQ(h.phases[1].symmetry, 62);
    EXPECT_FALSE(h.phases[1].laue_group);
    EXPECT_EQ(h.phases[1].lattice, (std::array<float, 6>{2.95f, 2.95f, 4.68f, 90, 90, 120}));
    EXPECT_TRUE(h.warnings.empty()) << h.warnings.front();
  }
}

TEST(H5Map, EdaxHexagonalGridTakesItsRowsFromTheYCoordinates) {
  scratch_dir dir;
  const map_values m = hexagonal_map(4, 3, 1.0, 0.866);
  {
    h5_writer w(dir.file("hex.h5"));
    write_edax(w, m);
  }
  const h5_map h = read_h5_map(dir.file("hex.h5"), std::nullopt);
  EXPECT_EQ(h.grid, h5_grid::hexagonal);
  expect_points(h, m, {"IQ", "CI", "SEM Signal", "Fit"});
  expect_grid(h, {4, 3, 4}, 0, 0);
  EXPECT_TRUE(h.warnings.empty()) << h.warnings.front();
}

TEST(H5Map, BrukerAnglesInDegreesAndClassesFromTheSpaceGroup) {
  scratch_dir dir;
  map_values m = square_map(3, 2, 0.75, 0.5, -1, 4);
  for (std::size_t i = 0; i < m.phi1.size(); ++i) {
    m.phi1[i] = 10.5f + float(i);
    m.Phi[i] = 45.25f + float(i);
    m.phi2[i] = 300.125f - float(i);
  }
  {
    h5_writer w(dir.file("esprit.h5"));
    write_bruker(w, m);
  }
  const h5_map h = read_h5_map(dir.file("esprit.h5"), std::nullopt);
  EXPECT_EQ(h.layout, h5_layout::bruker);
  EXPECT_EQ(h.scan, "Scan 0");
  // In radians, each angle times (pi / 180) in single precision, as the library turns
  // degrees into radians.
  const float to_radians = orientation::const1 / 180.0f;
  map_values radians = m;
  for (std::vector<float>* angle : {&radians.phi1, &radians.Phi, &radians.phi2})
    for (float& a : *angle) a *= to_radians;
  radians.extras.resize(1);  // MAD, in degrees as stored
  expect_points(h, radians, {"MAD"});
  expect_grid(h, {3, 3}, -1, 4);
  ASSERT_EQ(names_of(h.phases), (std::vector<std::string>{"1 Nickel", "2 Titanium"}));
  EXPECT_EQ(h.phases[0].space_group, 225);
  EXPECT_EQ(h.phases[0].laue_group, 11);  // m-3m
  EXPECT_EQ(h.phases[1].space_group, 194);
  EXPECT_EQ(h.phases[1].laue_group, 9);  // 6/mmm
  EXPECT_EQ(h.phases[1].lattice, (std::array<float, 6>{2.95f, 2.95f, 4.68f, 90, 90, 120}));
  EXPECT_TRUE(h.warnings.empty()) << h.warnings.front();
}

TEST(H5Map, SinglePrecisionStepsAndOriginAreTheDecimalsTheyStandFor) {
  // Oxford stores its steps and coordinates as floats: 0.1f is 0.100000001490116 as a
  // double, and a grid made of that would put the last point at 299.9000045 instead of
  // 299.9. A file without phase groups names no phase, and says where it looked.
  scratch_dir dir;
  const map_values m = square_map(3000, 2, 0.1, 0.1, 10.3, 0);
  {
    h5_writer w(dir.file("map.h5oina"));
    write_oxford(w, m);
    w.remove("1/EBSD/Header/Phases");
  }
  const h5_map h = read_h5_map(dir.file("map.h5oina"), std::nullopt);
  EXPECT_EQ(h.xstep, 0.1);
  EXPECT_EQ(h.ystep, 0.1);
  EXPECT_EQ(h.x[0], 10.3);
  EXPECT_EQ(h.x[2999], 10.3 + 2999 * 0.1);
  EXPECT_EQ(h.y[3000], 0.1);
  EXPECT_TRUE(h.phases.empty());
  EXPECT_EQ(h.phases_group, "1/EBSD/Header/Phases");
  EXPECT_TRUE(h.warnings.empty()) << h.warnings.front();
}

TEST(H5Map, ManyBlocksReadStraightFromTheFileOrThroughTheLibraryAlike) {
  // More points than three blocks, their last one short: read straight from a file of
  // contiguous datasets on one thread and on several, and through the library from one of
  // compressed chunks, the values are the same.
  const map_values m = square_map(330, 301, 0.1, 0.1, 0, 0);
  for (const bool chunked : {false, true})
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(std::string(chunked ? "chunked" : "contiguous") + ", " +
                   std::to_string(threads) + " threads");
      scratch_dir dir;
      {
        h5_writer w(dir.file("big.h5oina"), true, chunked);
        write_oxford(w, m);
      }
      const h5_map h = read_h5_map(dir.file("big.h5oina"), std::nullopt, threads);
      expect_points(h, m, {"Band Contrast", "Band Slope", "MAD"});
      expect_grid(h, std::vector<long>(301, 330), 0, 0);
      EXPECT_TRUE(h.warnings.empty()) << h.warnings.front();
    }
}

struct warning_case {
  const char* name;
  std::function<void(h5_writer&)> write;
  std::vector<std::string> warnings;
};

TEST(H5Map, WarningsOfAMapStillRead) {
  const map_values square = square_map(3, 2, 1.5, 1.5, 0, 0);
  map_values off_grid = square;
  for (float& x : off_grid.x) x = 1;  // every point: one warning, at the first one off
  map_values short_rows = hexagonal_map(4, 3, 1.0, 0.866);
  short_rows.rows = 4;
  const std::vector<warning_case> cases = {
      {"coordinates off the grid",
       [&](h5_writer& w) { write_bruker(w, off_grid); },
       {"Scan 0/EBSD/Data/X SAMPLE: point 2 (row 1, column 2) is at 1, more than half a step "
        "from the grid's 2.5: the map takes the grid's coordinates"}},
      {"rows other than the header's",
       [&](h5_writer& w) { write_edax(w, short_rows); },
       {"Scan 1/EBSD/Data/Y Position: the points lie in 3 rows (a row ends where y changes), "
        "where nRows is 4"}},
      {"space group out of range",
       [&](h5_writer& w) {
         write_bruker(w, square);
         w.remove("Scan 0/EBSD/Header/Phases/2/IT");
         w.scalar("Scan 0/EBSD/Header/Phases/2/IT", 231);
       },
       {"Scan 0/EBSD/Header/Phases/2/IT: 231 is no space group number (1 to 230): the phase "
        "has no class"}},
      {"phase group not named by a number",
       [&](h5_writer& w) {
         write_oxford(w, square);
         w.variable_text("1/EBSD/Header/Phases/Notes/Phase Name", "?");
       },
       {"1/EBSD/Header/Phases/Notes: skipped: a phase group is named by its number"}},
  };
  for (const warning_case& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_dir dir;
    {
      h5_writer w(dir.file("map.h5"));
      c.write(w);
    }
    const h5_map h = read_h5_map(dir.file("map.h5"), std::nullopt);
    EXPECT_EQ(h.warnings, c.warnings);
  }
}

}  // namespace
}  // namespace tjmap::test
