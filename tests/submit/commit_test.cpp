// The commit of a series from task folders made by hand, as the tasks would leave them:
// map order, where it stops, what it moves into the series, and the console it joins.
#include "submit/commit.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/scratch_dir.hpp"

namespace tjmap::submit {
namespace {

namespace fs = std::filesystem;
using test::scratch_dir;

const std::string banner = "B1\nB2\nB3\nB4\nB5\nB6\n";
const std::string done = "Program complete\n";

/// A series of maps 0 to 5 in three tasks of two maps, under a scratch folder.
struct series_fixture {
  scratch_dir dir;
  series_plan plan;
  run_params params;

  series_fixture() {
    plan.series = dir.path();
    plan.work = dir.path() / ".work";
    plan.chunks = {{0, 1}, {2, 3}, {4, 5}};
    params.angname = "scan";
    params.segname = "segs";
    for (int k = 0; k < 3; ++k) fs::create_directories(task_folder(plan.work, k));
  }

  /// What task k left: its console after the banner, its messages, its status ("" none).
  void task(int k, const std::string& lines, const std::string& status,
            const std::string& err = "") const {
    const fs::path t = task_folder(plan.work, k);
    dir.write((t / task_stdout).string(), banner + lines);
    dir.write((t / task_stderr).string(), err);
    if (!status.empty()) dir.write((t / task_status).string(), status + "\n");
  }
  void page(int k, int n) const {
    dir.write((task_folder(plan.work, k) / ("map_scan_00" + std::to_string(n) + ".ps")).string(),
              "page " + std::to_string(n));
  }

  commit_result commit() const {
    return commit_series(plan, params, [](int k) { return k == 1 ? "CANCELLED" : ""; });
  }

  std::set<std::string> series_files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path() != plan.work) names.insert(e.path().filename().string());
    return names;
  }
};

TEST(Commit, FinishedTasksJoinIntoOneRun) {
  series_fixture s;
  s.task(0, "m0\nm1\n" + done, "0", "scan_001.ang: warning: one\n");
  s.task(1, "m2\nm3\n" + done, "3");  // a page with an overflowed field: the run went on
  s.task(2, "m4\nm5\n" + done, "0", "scan_005.ang: warning: two\n");
  for (int n = 0; n < 6; ++n) s.page(n / 2, n);
  const commit_result r = s.commit();
  EXPECT_EQ(banner + "m0\nm1\nm2\nm3\nm4\nm5\n" + done, r.console);
  EXPECT_EQ("scan_001.ang: warning: one\nscan_005.ang: warning: two\n", r.diagnostics);
  EXPECT_EQ(3, r.status);
  EXPECT_EQ((std::set<std::string>{"map_scan_000.ps", "map_scan_001.ps", "map_scan_002.ps",
                                   "map_scan_003.ps", "map_scan_004.ps", "map_scan_005.ps"}),
            s.series_files());
  EXPECT_EQ("page 4", s.dir.read("map_scan_004.ps"));
}

TEST(Commit, StopsWhereOneRunStops) {
  for (const int status : {1, 2}) {
    series_fixture s;
    s.task(0, "m0\nm1\n" + done, "0");
    // Map 3 stops the run; a later task that ran anyway is not committed.
    s.task(1, "m2\nm3\n" + std::string(status == 2 ? "limit\n" + done : ""), std::to_string(status),
           status == 1 ? "scan_003.ang: end of file\n" : "");
    s.task(2, "m4\nm5\n" + done, "0");
    for (int n : {0, 1, 2, 4, 5}) s.page(n / 2, n);
    // Files of inputs in the task folders (tjmap makes none) are not the commit's.
    for (const char* name : {"scan_003.ang", "segs_003.txt", "segs_005.txt"})
      s.dir.write((task_folder(s.plan.work, name[7] == '3' ? 1 : 2) / name).string(), "");
    fs::create_symlink(s.dir.file("elsewhere"), task_folder(s.plan.work, 0) / "segs_000.txt");

    const commit_result r = s.commit();
    EXPECT_EQ(status, r.status);
    EXPECT_EQ(banner + "m0\nm1\nm2\nm3\n" + (status == 2 ? "limit\n" + done : ""), r.console);
    EXPECT_EQ(status == 1 ? "scan_003.ang: end of file\n" : "", r.diagnostics);
    EXPECT_EQ((std::set<std::string>{"map_scan_000.ps", "map_scan_001.ps", "map_scan_002.ps"}),
              s.series_files());
  }
}

TEST(Commit, WarningsEveryMapRepeatsAreJoinedAsOneRunTellsThem) {
  // A warning of every map (W), each task telling it for its first map and summing up the
  // rest; one of two maps (V); then a task that stops the run with an error. One run tells
  // W and V for their first maps, then the rest of each once, then the error.
  const std::string w = "the header says NROWS 40 but line 9 of input.txt gives nrows 4";
  const std::string v = "2 segment lines at the end are not drawn";
  series_fixture s;
  s.task(0, "m0\nm1\n" + done, "0",
         "scan_000.ang: warning: " + w + "\nsegs_000.txt: warning: " + v +
             "\nscan_001.ang: warning: the same for 1 further map: " + w + "\n");
  s.task(1, "m2\nm3\n" + done, "0",
         "scan_002.ang: warning: " + w + "\nsegs_003.txt: warning: " + v +
             "\nscan_003.ang: warning: the same for 1 further map: " + w + "\n");
  s.task(2, "m4\n", "1", "scan_004.ang: warning: " + w + "\nscan_005.ang: cannot open\n");
  const commit_result r = s.commit();
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("scan_000.ang: warning: " + w + "\nsegs_000.txt: warning: " + v +
                "\nscan_001.ang to scan_004.ang: warning: the same for 4 further maps: " + w +
                "\nsegs_003.txt: warning: the same for 1 further map: " + v +
                "\nscan_005.ang: cannot open\n",
            r.diagnostics);
}

TEST(Commit, TaskWithoutResultIsAnErrorNamingIt) {
  series_fixture s;
  s.task(0, "m0\nm1\n" + done, "0");
  s.task(1, "m2\n", "");  // cancelled while it ran: no status
  s.task(2, "m4\nm5\n" + done, "0");
  for (int n : {0, 1, 2, 4, 5}) s.page(n / 2, n);
  const commit_result r = s.commit();
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(banner + "m0\nm1\n", r.console);
  EXPECT_EQ(
      "tjmap-submit: task 1 (maps 002 to 003) ended without a result (Slurm state CANCELLED); "
      "the maps before it are committed\n",
      r.diagnostics);
  EXPECT_EQ((std::set<std::string>{"map_scan_000.ps", "map_scan_001.ps"}), s.series_files());
}

TEST(Commit, FirstTaskNeverStartedStillShowsTheBanner) {
  series_fixture s;
  s.task(1, "m2\nm3\n" + done, "0");
  s.task(2, "m4\nm5\n" + done, "137");  // a status tjmap never gives: the shell's, a kill
  const commit_result r = s.commit();
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(banner, r.console);
  EXPECT_NE(std::string::npos, r.diagnostics.find("task 0 (maps 000 to 001) ended without"));
  EXPECT_TRUE(s.series_files().empty());
}

}  // namespace
}  // namespace tjmap::submit
