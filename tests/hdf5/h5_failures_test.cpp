// HDF5 maps that cannot be read: damaged files, each an io_error naming the file and the
// dataset, with nothing of HDF5's own printed; and the choice of a scan in a file of
// several.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "hdf5/h5_map.hpp"
#include "support/io_error_of.hpp"
#include "support/scratch_dir.hpp"
#include "vendor_files.hpp"

namespace tjmap::test {
namespace {

// Spoils small map files in one known way each and checks the exact words of the refusal. A case
// builds its file through an h5_writer, or as plain text or not at all; the loop then calls
// read_h5_map and compares the whole text of the io_error. The second test puts two scans in one
// file and checks h5_scan_choice, the error that also carries the scan names. A writer has to go
// out of scope before its file is reopened, cut or read, so the braces around the writers matter.
struct damage_case {
  const char* name;
  std::function<void(const std::string& path)> make;
  std::string message;  ///< after "PATH: "
};

/// A file of the layout written by write, then changed by edit.
template <typename Write, typename Edit>
std::function<void(const std::string&)> edited(Write write, Edit edit) {
  // Captured by copy: the returned function runs later, from the table of cases, when the
  // parameters write and edit are gone.
  return [=](const std::string& path) {
    {
      // This writer ends with its block, before the same path is opened a second time.
      h5_writer w(path);
      write(w);
    }
    // With false the file keeps its contents, so edit finds the datasets that write put there.
    h5_writer w(path, false);
    edit(w);
  };
}

TEST(H5Failures, DamagedFilesNameTheDatasetAndWhatIsWrong) {
  // 4 columns by 3 rows: the 12 points that the messages on lengths below count against.
  const map_values m = square_map(4, 3, 0.5, 0.5, 0, 0);
  auto oxford = [&](h5_writer& w) { write_oxford(w, m); };
  auto edax = [&](h5_writer& w) { write_edax(w, m); };
  auto bruker = [&](h5_writer& w) { write_bruker(w, m); };
  auto replace = [](const std::string& name, auto write) {
    return [=](h5_writer& w) {
      // The old object goes first because the new one takes its name, often with another type or
      // shape.
      w.remove(name);
      write(w, name);
    };
  };
  const std::vector<damage_case> cases = {
      {"no file", [](const std::string&) {}, "cannot open: No such file or directory"},
      {"not HDF5", [](const std::string& path) { std::ofstream(path) << "# TEXT Not a map\n"; },
       "not an HDF5 file"},
      {"cut short",
       [&](const std::string& path) {
         {
           // The block closes the file, so the size halved below is that of the finished file.
           h5_writer w(path);
           write_oxford(w, m);
         }
         // The first half still holds the signature at the start of an HDF5 file, so the message
         // differs from that of the text file above.
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       },
       "an HDF5 file that cannot be opened: cut short or damaged"},
      {"no EBSD group",
       [](const std::string& path) {
         h5_writer w(path);
         w.scalar("SEM/Magnification", 500.0);
       },
       "holds no EBSD map (no top-level group holds an EBSD group)"},
      {"no known layout",
       [](const std::string& path) {
         h5_writer w(path);
         // The EBSD group is there, which takes the reader past the message of the case before;
         // its one dataset fits none of the three layouts.
         w.values("Scan 1/EBSD/Data/Quaternions", std::vector<float>(4));
       },
       "Scan 1/EBSD: holds no map of a known layout (Oxford, EDAX or Bruker)"},
      {"an angle missing", edited(edax, [](h5_writer& w) { w.remove("Scan 1/EBSD/Data/Phi"); }),
       "Scan 1/EBSD/Data/Phi: missing"},
      {"a step missing", edited(oxford, [](h5_writer& w) { w.remove("1/EBSD/Header/Y Step"); }),
       "1/EBSD/Header/Y Step: missing"},
      {"a column missing", edited(edax, [](h5_writer& w) { w.remove("Scan 1/EBSD/Data/Fit"); }),
       "Scan 1/EBSD/Data/Fit: missing"},
      {"a column missing under both its names",
       edited(edax, [](h5_writer& w) { w.remove("Scan 1/EBSD/Data/CI"); }),
       "Scan 1/EBSD/Data/CI: missing"},
      {"MAD missing", edited(bruker, [](h5_writer& w) { w.remove("Scan 0/EBSD/Data/MAD"); }),
       "Scan 0/EBSD/Data/MAD: missing"},
      {"a group for a dataset",
       edited(edax, replace("Scan 1/EBSD/Data/Phi1",
                            [](h5_writer& w, const std::string& n) { w.group(n); })),
       "Scan 1/EBSD/Data/Phi1: is no dataset"},
      {"a dataset too short",
       edited(oxford, replace("1/EBSD/Data/Phase",
                              [](h5_writer& w, const std::string& n) {
                                // One value short of the grid's 12.
                                w.values(n, std::vector<int>(11));
                              })),
       "1/EBSD/Data/Phase: 11 values where 12 are expected (the header's 4 x 3 grid)"},
      {"two angles a point",
       edited(oxford, replace("1/EBSD/Data/Euler",
                              [](h5_writer& w, const std::string& n) {
                                // 24 values as 12 x 2: the number of rows is right, so only the
                                // second dimension can give the fault away.
                                w.values(n, std::vector<float>(24), {12, 2});
                              })),
       "1/EBSD/Data/Euler: 12 x 2 values where 12 x 3 are expected (the header's 4 x 3 grid)"},
      {"text for angles",
       edited(bruker,
              replace("Scan 0/EBSD/Data/phi1",
                      [](h5_writer& w, const std::string& n) { w.text(n, "1.0 2.0 3.0"); })),
       "Scan 0/EBSD/Data/phi1: holds text where numbers are expected"},
      {"a count of two values",
       edited(edax, replace("Scan 1/EBSD/Header/nColumns",
                            [](h5_writer& w, const std::string& n) {
                              // Both values are the true column count, 4, yet a header count has
                              // to be a single value.
                              w.values(n, std::vector<int>{4, 4});
                            })),
       "Scan 1/EBSD/Header/nColumns: holds 2 values where one is expected"},
      {"a count not whole",
       edited(oxford, replace("1/EBSD/Header/X Cells",
                              [](h5_writer& w, const std::string& n) { w.scalar(n, 4.5f); })),
       "1/EBSD/Header/X Cells: 4.5 is no whole number"},
      {"a step of zero",
       edited(bruker, replace("Scan 0/EBSD/Header/XSTEP",
                              [](h5_writer& w, const std::string& n) { w.scalar(n, 0.0); })),
       "Scan 0/EBSD/Header/XSTEP: 0 is no step (above 0)"},
      {"an unknown grid",
       edited(edax, replace("Scan 1/EBSD/Header/Grid Type",
                            [](h5_writer& w, const std::string& n) { w.text(n, "TriGrid"); })),
       "Scan 1/EBSD/Header/Grid Type: 'TriGrid' is no grid type of a map (SqrGrid, HexGrid or "
       "isometric)"},
      {"a number for a name",
       edited(edax, replace("Scan 1/EBSD/Header/Phase/2/MaterialName",
                            [](h5_writer& w, const std::string& n) { w.one(n, 7); })),
       "Scan 1/EBSD/Header/Phase/2/MaterialName: holds numbers where text is expected"},
      {"an unknown Laue group",
       edited(oxford, replace("1/EBSD/Header/Phases/1/Laue Group",
                              [](h5_writer& w, const std::string& n) { w.text(n, "m3"); })),
       "1/EBSD/Header/Phases/1/Laue Group: 'm3' names no Laue group"},
      {"five lattice constants",
       edited(bruker, replace("Scan 0/EBSD/Header/Phases/1/LatticeConstants",
                              [](h5_writer& w, const std::string& n) {
                                w.values(n, std::vector<float>(5, 1.0f));
                              })),
       "Scan 0/EBSD/Header/Phases/1/LatticeConstants: holds 5 values where 6 are expected"},
  };
  for (const damage_case& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_dir dir;
    const std::string path = dir.file("map.h5");
    c.make(path);
    // Capturing starts before the read because the HDF5 library prints its error stack to standard
    // error by default.
    testing::internal::CaptureStderr();
    const std::string message = io_error_of([&] { read_h5_map(path, std::nullopt); });
    // Fetching the text also ends the capture, which GoogleTest needs before the next case starts
    // another.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Equality, not a search: extra words, or a path named twice, fail the case too.
    EXPECT_EQ(message, path + ": " + c.message);
  }
}

// Without a name, or with an unknown one, the reader refuses and lists the scans; with a name it
// reads that scan alone.
TEST(H5Failures, AFileOfSeveralScansIsReadOnlyByName) {
  scratch_dir dir;
  const std::string path = dir.file("scans.h5");
  {
    h5_writer w(path);
    write_edax(w, square_map(3, 2, 1, 1, 0, 0), "Scan 1");
    write_edax(w, square_map(2, 2, 1, 1, 5, 5), "Scan 2");
    // It must not appear among the scans, nor raise the count of 2 in the message.
    w.scalar("SEM/Magnification", 500.0);  // a top-level group that is no scan
  }
  const std::vector<std::string> scans = {"Scan 1", "Scan 2"};
  // The std::string return type copies the text of e.what() before the exception is destroyed.
  // Another type of exception is not caught here and fails the test.
  auto choice_of = [&](const std::optional<std::string>& scan) -> std::string {
    try {
      read_h5_map(path, scan);
    } catch (const h5_scan_choice& e) {
      EXPECT_EQ(e.scans(), scans);
      return e.what();
    }
    // Reached only when the read succeeds; these words match neither expected message, so the
    // comparison fails.
    return "no refusal";
  };
  // The message speaks of no option; tjmap-grains adds "with --scan NAME" to it in its own output.
  EXPECT_EQ(choice_of(std::nullopt),
            path + ": holds 2 scans (Scan 1, Scan 2): name the one to read");
  EXPECT_EQ(choice_of("Scan 3"), path + ": holds no scan 'Scan 3' (its scans: Scan 1, Scan 2)");
  const h5_map second = read_h5_map(path, "Scan 2");
  EXPECT_EQ(second.scan, "Scan 2");
  // 2 x 2 points, where "Scan 1" has 6.
  EXPECT_EQ(second.npoints(), 4);
  // The x origin given to "Scan 2"; "Scan 1" starts at 0, so the values are seen to come from the
  // right scan.
  EXPECT_EQ(second.x[0], 5);
}

}  // namespace
}  // namespace tjmap::test
