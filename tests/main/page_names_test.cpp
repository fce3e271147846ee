// The page of a map put in place as a user expects whatever its name is: a link followed
// and kept, a file's mode kept, a device or FIFO written through, a folder or a read-only
// place a failure naming the page; no temporary left in any folder, and the same console,
// status and bytes on one CPU and on all. A run stopped by a signal in the middle of a
// page ends with that signal and leaves no temporary.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "main/run_fixtures.hpp"
#include "support/file_names_as_made.hpp"
#include "support/one_cpu.hpp"
#include "support/scratch_dir.hpp"

extern char** environ;

namespace tjmap {
namespace {

using test::name_kind;
using test::run_result;
using test::scratch_dir;
namespace fs = std::filesystem;

/// Large enough for its page to be drawn on threads while the map is read.
constexpr int side = 320;

/// Two maps; the page of the second gets the name under test.
void make_series(const scratch_dir& dir) {
  dir.write("input.txt", test::input_txt(1, 2, side, side));
  const std::string map = test::map_file(side, side, 40);
  for (const char* n : {"001", "002"}) {
    dir.write(std::string("scan_") + n + ".ang", map);
    dir.write(std::string("segs_") + n + ".txt", "# segments\n0 0 0 0 0 0 1 1 30 30\n");
  }
}

run_result run(const scratch_dir& dir, bool one_cpu) {
  return one_cpu ? test::on_one_cpu([&] { return dir.run_tjmap(); }) : dir.run_tjmap();
}

TEST(PageNames, EveryKindOfPageNameOnOneCpuAndOnAll) {
  scratch_dir reference;
  make_series(reference);
  const run_result expected = reference.run_tjmap();
  ASSERT_EQ(0, expected.status) << expected.err;
  const std::string page1 = reference.read("map_scan_001.ps"),
                    page2 = reference.read("map_scan_002.ps");

  for (const test::name_case& c : test::name_cases) {
    run_result results[2];
    for (const bool one_cpu : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (one_cpu ? ", one CPU" : ", all CPUs"));
      scratch_dir dir;
      make_series(dir);
      test::made_name name(dir, "map_scan_002.ps", c.kind);
      if (!name.usable()) GTEST_SKIP() << "a read-only file system cannot be mounted here";
      const run_result r = run(dir, one_cpu);
      name.finish();
      results[one_cpu ? 0 : 1] = r;
      EXPECT_EQ(page1, dir.read("map_scan_001.ps"));
      if (c.fails) {
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(0u, r.err.find(expected.err + "map_scan_002.ps: cannot ")) << r.err;
        EXPECT_EQ(expected.out.substr(0, expected.out.size() - 17),
                  r.out);  // no "Program complete"
      } else {
        EXPECT_EQ(expected.status, r.status) << r.err;
        EXPECT_EQ(expected.out, r.out);
        EXPECT_EQ(expected.err, r.err);
        if (c.kind != name_kind::link_to_device) {
          EXPECT_TRUE(page2 == name.content());
        }
      }
      EXPECT_EQ("", name.faults());
    }
    EXPECT_EQ(results[0].out, results[1].out) << c.what;
    EXPECT_EQ(results[0].err, results[1].err) << c.what;
    EXPECT_EQ(results[0].status, results[1].status) << c.what;
  }
}

/// Starts tjmap in dir; its pid.
pid_t start_tjmap(const scratch_dir& dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(TJMAP_BINARY), nullptr};
  pid_t pid = -1;
  posix_spawn(&pid, TJMAP_BINARY, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

/// A file of the folder tree whose name marks a temporary, with bytes in it; "" if none.
std::string temporary_in(const fs::path& at) {
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(at, ec))
    if (e.path().filename().string().find(".partial-") != std::string::npos && e.file_size(ec) > 0)
      return e.path().string();
  return "";
}

TEST(PageNames, AStopInTheMiddleOfAPageLeavesNoTemporary) {
  // A page of about 100 MB, through a link, is stopped once its temporary holds bytes.
  for (const int sig : {SIGTERM, SIGINT})
    for (const bool one_cpu : {true, false}) {
      SCOPED_TRACE(std::string(sig == SIGTERM ? "SIGTERM" : "SIGINT") +
                   (one_cpu ? ", one CPU" : ", all CPUs"));
      scratch_dir dir;
      dir.write("input.txt", test::input_txt(1, 1, 950, 950));
      dir.write("scan_001.ang", test::map_file(950, 950, 40));
      dir.write("segs_001.txt", "");
      fs::create_directory(dir.path() / "pages");
      dir.write("pages/kept.ps", "%!PS\nthe earlier page\nshowpage\n");
      fs::create_symlink("pages/kept.ps", dir.path() / "map_scan_001.ps");
      const pid_t pid =
          one_cpu ? test::on_one_cpu([&] { return start_tjmap(dir); }) : start_tjmap(dir);
      ASSERT_GT(pid, 0);
      bool seen = false;
      for (int i = 0; i < 20000 && !seen; ++i) {
        seen = !temporary_in(dir.path()).empty();
        if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
      ::kill(pid, sig);
      int raw = 0;
      ::waitpid(pid, &raw, 0);
      EXPECT_TRUE(seen) << "no temporary was seen before the run ended";
      if (seen) {
        EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == sig) << "status " << raw;
      }
      EXPECT_EQ("", temporary_in(dir.path()));
      EXPECT_TRUE(fs::is_symlink(dir.path() / "map_scan_001.ps"));
      EXPECT_EQ("%!PS\nthe earlier page\nshowpage\n", dir.read("pages/kept.ps"));
      std::error_code ec;
      for (const auto& e : fs::recursive_directory_iterator(dir.path(), ec))
        EXPECT_EQ(std::string::npos, e.path().filename().string().find(".partial")) << e.path();
    }
}

}  // namespace
}  // namespace tjmap
