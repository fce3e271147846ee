// An HDF5 map as a source of points: which points may belong to a grain under each
// layout's rules, each phase's class from its layout's own statement, and the warnings and
// refusals of phases without one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "io/io_error.hpp"
#include "maps/map_source.hpp"
#include "maps/refusal.hpp"
#include "support/scratch_dir.hpp"
#include "vendor_files.hpp"

namespace tjmap::test {
namespace {

// When refused is set, m holds the header and whatever the points pass had filled in by then, so
// the tests look at refused first.
struct read_result {
  source_map m;
  std::string refused;  ///< the refusal, "" when read
};

// Runs the two passes in order, header and then points, into the same map. Only a refusal from the
// points becomes text: one thrown by the header, or an exception of another type, leaves this
// function and fails the test.
read_result read(const std::string& path, const source_options& o) {
  read_result r;
  read_source_header(path, map_format::hdf5, r.m);
  try {
    read_source_points(r.m, o, 2);
  } catch (const refusal& e) {
    r.refused = e.what();
  }
  return r;
}

/// Points 0 .. n-1 of phase 1, their angles apart from one another.
map_values one_phase(long columns, long rows) {
  // Steps of 1 from the origin (0, 0) make the positions easy to foretell: row 1, column 3 lies at
  // x 2, y 0, as a refusal below quotes it.
  map_values m = square_map(columns, rows, 1, 1, 0, 0);
  for (int& p : m.phase) p = 1;
  return m;
}

TEST(H5Source, WhichPointsBelongToNoGrainUnderEachLayout) {
  // Four points: angles NaN, phase 0, and two whose MAD (or CI) lie either side of the
  // limit given.
  map_values m = one_phase(4, 1);
  m.phi1[0] = m.Phi[0] = m.phi2[0] = NAN;
  m.phase[1] = 0;
  const float to_radians = orientation::const1 / 180.0f;
  const struct {
    const char* name;
    // Takes the map by value: each case sets its own MAD or CI column and leaves m as it was for
    // the next.
    std::function<void(h5_writer&, map_values)> write;
    source_options o;
    std::vector<int> indexed;
    std::vector<float> ci, fit;  ///< as the grain map writes them
  } cases[] = {
      {"Oxford, MAD stored in radians, --min-mad in degrees",
       [&](h5_writer& w, map_values v) {
         // In radians these are about 0.0087, 0.0131 and 0.0218, all far below the limit of 1:
         // point 3 is left out only if the values are turned into degrees before they are
         // compared, 0.75 passing and 1.25 not. Its ci is 1 all the same, where the NaN and phase
         // 0 points have -1.
         v.extras[2] = {0.5f * to_radians, 0.5f * to_radians, 0.75f * to_radians,
                        1.25f * to_radians};
         write_oxford(w, v);
       },
       {std::nullopt, 1.0f, 0, {}},
       {0, 0, 1, 0},
       {-1, -1, 1, 1},
       {0.5f, 0.5f, 0.75f, 1.25f}},
      {"Bruker, MAD in degrees",
       [&](h5_writer& w, map_values v) {
         v.extras[0] = {0.5f, 0.5f, 0.75f, 1.25f};
         write_bruker(w, v);
       },
       {std::nullopt, 1.0f, 0, {}},
       {0, 0, 1, 0},
       {-1, -1, 1, 1},
       {0.5f, 0.5f, 0.75f, 1.25f}},
      {"EDAX: phase 0 is indexed, CI below --min-ci is not",
       [&](h5_writer& w, map_values v) {
         // With the limit 0.1, 0.05 falls below it and 0.2 does not; point 0 has 0.5 and is still
         // left out for its NaN angles.
         v.extras[1] = {0.5f, 0.5f, 0.05f, 0.2f};
         write_edax(w, v);
         w.remove("Scan 1/EBSD/Header/Phase/2");  // one phase: phase 0 is that one
       },
       {0.1f, std::nullopt, 0, {}},
       {0, 1, 0, 1},
       {0.5f, 0.5f, 0.05f, 0.2f},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_dir dir;
    {
      // The block ends the writer's life, which closes the file before it is read.
      h5_writer w(dir.file("m.h5"));
      c.write(w, m);
    }
    const read_result r = read(dir.file("m.h5"), c.o);
    ASSERT_EQ("", r.refused);
    const map_points& p = r.m.text.points;
    EXPECT_EQ(c.indexed, std::vector<int>(p.indexed.begin(), p.indexed.end()));
    EXPECT_EQ(c.ci, std::vector<float>(r.m.columns.ci.begin(), r.m.columns.ci.end()));
    // Compared with a float tolerance, as the Oxford MAD has been to radians and back; a case with
    // an empty fit compares nothing.
    for (std::size_t i = 0; i < c.fit.size(); ++i) EXPECT_FLOAT_EQ(c.fit[i], r.m.columns.fit[i]);
  }
}

TEST(H5Source, PhaseClassesFromEachLayoutsOwnStatement) {
  const map_values m = one_phase(3, 2);
  map_values two = m;
  // Phase 2 is first met at point 3, the one the refusal names.
  two.phase = {1, 1, 2, 1, 1, 2};
  const struct {
    const char* name;
    std::function<void(h5_writer&)> write;
    // 0 leaves the classes to the file; 7 replaces both, that of the valid space group too.
    int symmetry;
    std::vector<int> classes;
    std::vector<std::string> warnings;
    std::string refused;  ///< after "PATH: "
  } cases[] = {
      {"Oxford Laue groups 11 and 9",
       [&](h5_writer& w) { write_oxford(w, two); },
       0,
       {3, 2},
       {},
       ""},
      {"EDAX symmetry codes 43 and 62",
       [&](h5_writer& w) { write_edax(w, two); },
       0,
       {3, 2},
       {},
       ""},
      {"Bruker space groups 225 and 194",
       [&](h5_writer& w) { write_bruker(w, two); },
       0,
       {3, 2},
       {},
       ""},
      {"a phase group without its class",
       [&](h5_writer& w) {
         write_edax(w, two);
         w.remove("Scan 1/EBSD/Header/Phase/2/Symmetry");
       },
       0,
       {3, 3},
       {"Scan 1/EBSD/Header/Phase/2/Symmetry: missing: phase 2 is taken as cubic"},
       ""},
      {"a space group out of range",
       [&](h5_writer& w) {
         write_bruker(w, two);
         // The name has to be free before scalar() can create it again; 231 is one past the last
         // space group.
         w.remove("Scan 0/EBSD/Header/Phases/2/IT");
         w.scalar("Scan 0/EBSD/Header/Phases/2/IT", 231);
       },
       0,
       {},
       {},
       "phase 2 (Titanium), used by point 3 (row 1, column 3) at x 2, y 0: its space group 231 "
       "is none of 1 to 230: give its class with --symmetry"},
      {"--symmetry over a space group out of range",
       [&](h5_writer& w) {
         write_bruker(w, two);
         w.remove("Scan 0/EBSD/Header/Phases/2/IT");
         w.scalar("Scan 0/EBSD/Header/Phases/2/IT", 231);
       },
       7,
       {7, 7},
       {"Scan 0/EBSD/Header/Phases/2/IT: 231 is no space group number (1 to 230): the "
        "phase has no class"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_dir dir;
    {
      h5_writer w(dir.file("m.h5"));
      c.write(w);
    }
    const read_result r = read(dir.file("m.h5"), {std::nullopt, std::nullopt, c.symmetry, {}});
    EXPECT_EQ(c.refused.empty() ? "" : dir.file("m.h5") + ": " + c.refused, r.refused);
    // A refused case has no classes or warnings to compare.
    if (!c.refused.empty()) continue;
    EXPECT_EQ(c.classes, r.m.text.points.phase_class);
    EXPECT_EQ(c.warnings, r.m.warnings);
    ASSERT_EQ(2u, r.m.phases.size());
    EXPECT_EQ(2, r.m.phases[1].number);
  }
}

}  // namespace
}  // namespace tjmap::test
