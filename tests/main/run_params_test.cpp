/*
 * Tests the two steps that turn input.txt into usable parameters. load_runparams parses the text
 * into a run_params and throws on what it cannot parse; check_runparams looks at the finished
 * struct and returns the message of the first rule broken, or nothing. The two are tested apart:
 * the rules run on structs from valid_params, altered afresh for each case, while the parser reads
 * real files in a scratch folder and its result is not passed to the check.
 */
#include "input/run_params.hpp"

#include <gtest/gtest.h>

#include "io/io_error.hpp"
#include "support/io_error_of.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;

// Gives a value inside the limits to each field the cases below change, so that a message can come
// only from a case's own change.
run_params valid_params() {
  run_params p;
  p.angname = "scan";
  p.segname = "segs";
  p.nfirst = 0;
  p.nlast = 2;
  p.grid = 1;
  p.nrows = 10;
  p.ncolsodd = 10;
  p.ncolseven = 10;
  return p;
}

TEST(CheckRunParams, FirstFailingCheckDecides) {
  const std::string line3 = "line 3 of input is out of bounds, must be integer between 000 and 999";
  const std::string line4 = "line 4 of input is out of bounds, must be integer between 000 and 999";
  const std::string grid = "line 5 of input is not a valid grid: use only 0 = HEX, 1 = SQR";
  const std::string rows =
      "Number of rows exceeds size limit of 3000: redimension map, edit this check,  and recompile";
  const std::string cols =
      "Number of columns exceeds size limit of 3000: redimension map, edit this check, and "
      "recompile";
  const std::string even =
      "line 10 of input is out of bounds, number of columns must not exceed size limit of 3000";
  struct check_case {
    const char* what;
    void (*change)(run_params&);
    std::string message;  // empty: passes
  };
  // Limits are tried at the last good value and the first bad one, as 3000 and 3001 for nrows. A
  // negative nrows passes, since only its upper limit is checked. The order cases break two rules
  // at once and expect the earlier one's message: nfirst 1000 with grid 5 gives line3, not grid.
  const check_case cases[] = {
      {"valid", [](run_params&) {}, ""},
      {"range ends", [](run_params& p) { p.nfirst = 0, p.nlast = 999; }, ""},
      {"nfirst after nlast", [](run_params& p) { p.nfirst = 7, p.nlast = 3; }, ""},
      {"nfirst -1", [](run_params& p) { p.nfirst = -1; }, line3},
      {"nfirst 1000", [](run_params& p) { p.nfirst = 1000; }, line3},
      {"nlast -1", [](run_params& p) { p.nlast = -1; }, line4},
      {"nlast 1000", [](run_params& p) { p.nlast = 1000; }, line4},
      {"grid 2", [](run_params& p) { p.grid = 2; }, grid},
      {"grid -1", [](run_params& p) { p.grid = -1; }, grid},
      {"grid 0", [](run_params& p) { p.grid = 0; }, ""},
      {"nrows 3000", [](run_params& p) { p.nrows = 3000; }, ""},
      {"nrows 3001", [](run_params& p) { p.nrows = 3001; }, rows},
      {"nrows negative", [](run_params& p) { p.nrows = -5; }, ""},
      {"ncolsodd 3001", [](run_params& p) { p.ncolsodd = 3001, p.ncolseven = 5; }, cols},
      {"ncolseven 3000", [](run_params& p) { p.ncolseven = 3000; }, ""},
      {"ncolseven 3001", [](run_params& p) { p.ncolseven = 3001; }, even},
      {"order 1 before 3", [](run_params& p) { p.nfirst = 1000, p.grid = 5; }, line3},
      {"order 2 before 4", [](run_params& p) { p.nlast = -1, p.nrows = 4000; }, line4},
      {"order 4 before 5", [](run_params& p) { p.nrows = 4000, p.ncolsodd = 4000; }, rows},
      {"order 5 before 6", [](run_params& p) { p.ncolsodd = 4000, p.ncolseven = 4000; }, cols},
  };
  for (const auto& c : cases) {
    run_params p = valid_params();
    c.change(p);
    const auto failed = check_runparams(p);
    // A passing check returns no value, which value_or turns into the table's empty message.
    EXPECT_EQ(c.message, failed.value_or("")) << c.what;
  }
}

TEST(LoadRunParams, ReadsSixteenLinesWithDescriptions) {
  scratch_dir dir;
  // Eighteen lines hold sixteen values: the blank one is skipped and reading stops after angunits.
  // Quotes keep the space in the first name, a comma may end a number, and D serves as an exponent
  // letter, so 2.5D0 is 2.5.
  dir.write("input.txt",
            "'my scan'      angname: base name of the maps\n"
            "1              segmode\n"
            "segs/other     segname (an unquoted name ends at the slash)\n"
            "7              nfirst\n"
            "\n"
            "  9            nlast, after a blank line\n"
            "0,             grid\n"
            "0.5            xstep\n"
            "4.33E-1        ystep\r\n"
            "12             nrows\n"
            "13             ncolsodd\n"
            "\t12           ncolseven\n"
            "-20            xoffset\n"
            "+30            yoffset\n"
            "2.5D0          xscale\n"
            ".75            yscale\n"
            "1              angunits\n"
            "this line is never read\n");
  const run_params p = load_runparams(dir.file("input.txt"));
  EXPECT_EQ("my scan", p.angname);
  EXPECT_EQ(1, p.segmode);
  EXPECT_EQ("segs", p.segname);
  EXPECT_EQ(7, p.nfirst);
  EXPECT_EQ(9, p.nlast);
  EXPECT_EQ(0, p.grid);
  EXPECT_EQ(0.5f, p.xstep);
  EXPECT_EQ(0.433f, p.ystep);
  EXPECT_EQ(12, p.nrows);
  EXPECT_EQ(13, p.ncolsodd);
  EXPECT_EQ(12, p.ncolseven);
  EXPECT_EQ(-20, p.xoffset);
  EXPECT_EQ(30, p.yoffset);
  EXPECT_EQ(2.5f, p.xscale);
  EXPECT_EQ(0.75f, p.yscale);
  EXPECT_EQ(1, p.angunits);
}

TEST(LoadRunParams, FailuresNameTheFile) {
  scratch_dir dir;
  struct failure_case {
    const char* what;
    std::string content;  // empty: the file is not written
    std::string expected_part;
  };
  const std::string head = "scan\n0\nsegs\n0\n0\n";
  const failure_case cases[] = {
      {"missing file", "", "input.txt"},
      {"ends early", head + "1\n0.5\n", "end of file"},
      {"decimal in an integer field", head + "2.5\n", "line 6"},
      {"letters in an integer field", "scan\nzero\n", "line 2"},
  };
  for (const auto& c : cases) {
    // Clears the file of the case before, so that the missing-file case does not depend on its
    // place in the table. Removing a file that is not there is no error.
    std::filesystem::remove(dir.file("input.txt"));
    if (!c.content.empty()) dir.write("input.txt", c.content);
    const std::string message = test::io_error_of([&] { load_runparams(dir.file("input.txt")); });
    EXPECT_NE(std::string::npos, message.find("input.txt")) << c.what << ": " << message;
    EXPECT_NE(std::string::npos, message.find(c.expected_part)) << c.what << ": " << message;
  }
}

}  // namespace
}  // namespace tjmap
