// tjmap-submit's parts that need no cluster: the chunks, the command line, the task's
// input.txt, the quoting of the job script, and the runs that never reach Slurm.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "input/run_params.hpp"
#include "submit/chunks.hpp"
#include "submit/job_scripts.hpp"
#include "submit/options.hpp"
#include "submit/spawn.hpp"
#include "submit/task_input.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap::submit {
namespace {

using test::scratch_dir;

// Flattens the chunks to "first-last " pieces, each with a trailing blank, so that one string
// comparison checks count, order and bounds together. No chunks give "".
std::string show(const std::vector<chunk>& chunks) {
  std::string s;
  for (const chunk& c : chunks) s += std::to_string(c.first) + "-" + std::to_string(c.last) + " ";
  return s;
}

// Ten maps in three tasks leave a remainder of one, which goes to the front: 4, 3 and 3 maps. A
// first map beyond the last gives no chunks at all, not an error.
TEST(SplitRange, ConsecutiveChunksInMapOrderLargerFirst) {
  EXPECT_EQ("0-3 4-6 7-9 ", show(split_range(0, 9, 3)));
  EXPECT_EQ("5-5 6-6 7-7 ", show(split_range(5, 7, 10)));  // never more tasks than maps
  EXPECT_EQ("42-42 ", show(split_range(42, 42, 1)));
  EXPECT_EQ("", show(split_range(7, 3, 4)));
  EXPECT_EQ(1000u, split_range(0, 999, 1000).size());
}

// The count is maps / 8 rounded up, then capped: 9 maps need 2 tasks, 100 need 13 (12.5 rounded
// up), and 1000 would need 125 but get 64.
TEST(SplitRange, DefaultIsAboutOneTaskPerEightMapsAtMost64) {
  EXPECT_EQ(1, default_tasks(1));
  EXPECT_EQ(1, default_tasks(8));
  EXPECT_EQ(2, default_tasks(9));
  EXPECT_EQ(13, default_tasks(100));
  EXPECT_EQ(64, default_tasks(1000));
  EXPECT_EQ("task 3 (maps 024 to 031)", describe_task(3, {24, 31}));
  EXPECT_EQ("task 0 (map 007)", describe_task(0, {7, 7}));
}

TEST(ParseOptions, OptionsAndTheSbatchRest) {
  std::string error;
  // The first "--" ends the program's own options. The second --wait comes after it, so it must
  // reach sbatch_args as plain text.
  auto o = parse_options({"--wait", "--tasks", "5", "--keep", "--", "-p", "long", "--wait"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->wait);
  EXPECT_TRUE(o->keep);
  EXPECT_FALSE(o->dry_run);
  EXPECT_EQ(5, o->tasks);
  EXPECT_EQ((std::vector<std::string>{"-p", "long", "--wait"}), o->sbatch_args);

  // In turn: a value missing, a value below one, trailing characters after a number, an sbatch
  // option not preceded by "--", and a bare word.
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"--tasks"}, {"--tasks", "0"}, {"--tasks", "3x"}, {"--partition=x"}, {"wait"}}) {
    // Cleared each time, so that a message left by the previous case cannot satisfy the check
    // below.
    error.clear();
    EXPECT_FALSE(parse_options(bad, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(TaskInput, OnlyTheRangeValuesChange) {
  scratch_dir dir;
  // Blank lines, descriptions, a quoted name with a blank, CRLF line ends, no final line feed.
  const std::string head = "'my scan' angname\r\n\r\n1 segmode\r\nsegs\r\n   \r\n";
  const std::string tail = "1\r\n1.0\r\n2.0\r\n5\r\n6\r\n6\r\n10\r\n20\r\n4.0\r\n4.0\r\n0 degrees";
  dir.write("input.txt", head + "  0, first map\r\n\r\n999 last map\r\n" + tail);
  const std::string from = dir.file("input.txt"), to = dir.file("task.txt");
  const range_lines at = find_range_lines(from);
  EXPECT_EQ(6, at.nfirst_line);
  EXPECT_EQ(8, at.nlast_line);
  write_task_input(from, to, at, 17, 24);
  // The two range lines are replaced whole, losing their indent and description but keeping CRLF.
  // Everything else must match byte for byte, down to the missing final line feed.
  EXPECT_EQ(head + "17\r\n\r\n24\r\n" + tail, dir.read("task.txt"));

  run_params a = load_runparams(from), b = load_runparams(to);
  EXPECT_EQ(17, b.nfirst);
  EXPECT_EQ(24, b.nlast);
  b.nfirst = a.nfirst;
  b.nlast = a.nlast;
  EXPECT_EQ(a.angname, b.angname);
  EXPECT_EQ(a.segname, b.segname);
  EXPECT_EQ(a.angunits, b.angunits);
  EXPECT_EQ(a.ystep, b.ystep);
}

TEST(JobScripts, ShellWordsArriveUnchanged) {
  scratch_dir dir;
  for (const std::string text : {"plain", "it's", "$HOME `x` \"q\" \\n", "a b;c|d&e", "''"}) {
    const std::string out = dir.file("out");
    std::string error;
    // A real shell parses the quoted word, and printf %s adds no line feed, so the file must equal
    // the text exactly.
    ASSERT_EQ(0, run_program({"sh", "-c", "printf %s " + shell_word(text)}, {out, ""}, error));
    EXPECT_EQ(text, dir.read("out"));
  }
  // Slurm expands % patterns in output file names, so a literal percent sign has to be doubled.
  EXPECT_EQ("/data/100%%/task_", slurm_literal("/data/100%/task_"));
}

TEST(RunProgram, StatusesAndAProgramThatIsNotThere) {
  std::string error;
  EXPECT_EQ(3, run_program({"sh", "-c", "exit 3"}, {}, error));
  // A program ended by a signal is reported as a shell would report it: 128 plus the signal
  // number, here 137.
  EXPECT_EQ(128 + 9, run_program({"sh", "-c", "kill -9 $$"}, {}, error));
  EXPECT_EQ(not_started, run_program({"no-such-program-here"}, {}, error));
  EXPECT_NE(std::string::npos, error.find("no-such-program-here")) << error;
}

/// Runs tjmap-submit in dir with PATH holding no Slurm client.
test::run_result run_submit(const scratch_dir& dir, const std::string& args) {
  // The PATH assignment holds for tjmap-submit alone; the shell that runs this line keeps its own.
  const std::string cmd = "cd '" + dir.path().string() + "' && PATH=/nonexistent '" +
                          TJMAP_SUBMIT_BINARY "' " + args + " >.out 2>.err </dev/null";
  const int raw = std::system(cmd.c_str());
  test::run_result r{dir.read(".out"), dir.read(".err"), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
  // Both captures lie in the folder under test, so they are removed before returning; callers
  // count its entries to see what the program left.
  std::filesystem::remove(dir.file(".out"));
  std::filesystem::remove(dir.file(".err"));
  return r;
}

const std::string valid_input = "scan\n1\nsegs\n0\n2\n1\n1.0\n1.0\n2\n2\n2\n10\n20\n4.0\n4.0\n1\n";

TEST(SubmitWithoutSlurm, MissingSbatchIsAnErrorBeforeAnythingIsWritten) {
  scratch_dir dir;
  dir.write("input.txt", valid_input);
  const auto r = run_submit(dir, "--wait");
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("sbatch is not on PATH")) << r.err;
  EXPECT_EQ("", r.out);
  // The one entry is input.txt itself, so no work folder was made.
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

TEST(SubmitWithoutSlurm, RefusedInputIsRefusedAsTjmapRefusesIt) {
  // A failed check, a missing input.txt, and an empty range: tjmap runs in place.
  for (const std::string& input :
       std::vector<std::string>{"scan\n1\nsegs\n1000\n2\n1\n1\n1\n2\n2\n2\n0\n0\n1\n1\n1\n", "",
                                "scan\n1\nsegs\n7\n3\n1\n1\n1\n2\n2\n2\n0\n0\n1\n1\n1\n"}) {
    // Plain tjmap runs on the same input in a second folder and supplies the expected output, so
    // no message text is fixed here.
    scratch_dir mine, one_run;
    if (!input.empty()) {
      mine.write("input.txt", input);
      one_run.write("input.txt", input);
    }
    const auto expected = one_run.run_tjmap();
    const auto r = run_submit(mine, "--wait");
    EXPECT_EQ(expected.out, r.out);
    EXPECT_EQ(expected.err, r.err);
    EXPECT_EQ(expected.status, r.status);
    EXPECT_EQ(expected.out, mine.read("tjmap.out"));
    // The submitting run also leaves its console in tjmap.out. With that file gone, both folders
    // must hold the same number of entries.
    std::filesystem::remove(mine.file("tjmap.out"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(one_run.path()), {}),
              std::distance(std::filesystem::directory_iterator(mine.path()), {}));
  }
}

TEST(SubmitWithoutSlurm, VersionAndHelpLikeTheOtherPrograms) {
  scratch_dir dir;
  const auto version = run_submit(dir, "--version");
  EXPECT_EQ(0, version.status) << version.err;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(0u, version.out.rfind("tjmap-submit ", 0)) << version.out;
  EXPECT_EQ(1, std::count(version.out.begin(), version.out.end(), '\n'));
  const auto help = run_submit(dir, "--help");
  EXPECT_EQ(0, help.status);
  EXPECT_NE(std::string::npos, help.out.find("--version")) << help.out;
  EXPECT_FALSE(dir.exists("tjmap.out"));
}

TEST(SubmitWithoutSlurm, DryRunShowsTheChunksAndScriptAndWritesNothing) {
  scratch_dir dir;
  // Maps 0 to 20 are 21 maps, so two tasks get 11 and 10: 000 to 010 and 011 to 020.
  dir.write("input.txt", "scan\n1\nsegs\n0\n20\n1\n1.0\n1.0\n2\n2\n2\n10\n20\n4.0\n4.0\n1\n");
  const auto r = run_submit(dir, "--dry-run --tasks 2 -- --partition=long");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("task 0 (maps 000 to 010)")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("task 1 (maps 011 to 020)")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("'--array=0-1'")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("'--partition=long'")) << r.out;
  // The variable must appear unexpanded in the script, because each array task fills in its own
  // number when it runs.
  EXPECT_NE(std::string::npos, r.out.find("\"$SLURM_ARRAY_TASK_ID\" || exit 1")) << r.out;
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

}  // namespace
}  // namespace tjmap::submit
