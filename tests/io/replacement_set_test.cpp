// Files put in place as one: all or none, a second writer of the same set waiting for the
// first, what a killed writer left cleared, and SIGTERM waiting for the renames.
#include "io/replacement_set.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "io/temporary_registry.hpp"
#include "support/io_error_of.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::io_error_of;
using test::scratch_dir;

std::set<std::string> names_in(const scratch_dir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.insert(e.path().filename().string());
  return names;
}

/// Writes text to each name through one set and commits it.
void write_set(const scratch_dir& dir, const std::vector<std::string>& names,
               const std::string& text) {
  replacement_set set(dir.file(names[0]));
  for (const std::string& n : names) {
    replacement_file& f =
        set.add(dir.file(n), "cannot create", "cannot close", "cannot put in place");
    write_all(f.fd(), text.data(), text.size(), f.path(), "cannot write");
  }
  set.commit();
}

TEST(ReplacementSet, EveryFileOrNone) {
  const std::vector<std::string> names = {"m_grains_001.ang", "m_grains_tj_001.txt",
                                          "m_grains_001.csv"};
  // Whichever name cannot be put in place (a directory there), every name keeps what it
  // had: the earlier file, or nothing.
  for (std::size_t bad = 0; bad < names.size(); ++bad) {
    SCOPED_TRACE(names[bad]);
    scratch_dir dir;
    const std::string& earlier = names[bad == 0 ? 2 : 0];
    dir.write(earlier, "earlier file");
    std::filesystem::create_directory(dir.path() / names[bad]);
    const std::string message = io_error_of([&] { write_set(dir, names, "new"); });
    EXPECT_EQ(dir.file(names[bad]) + ": cannot put in place: Is a directory", message);
    EXPECT_EQ("earlier file", dir.read(earlier));
    const std::set<std::string> left = {earlier, names[bad]};
    EXPECT_EQ(left, names_in(dir));  // no temporary, no second name, no lock
  }
  scratch_dir dir;
  dir.write(names[0], "earlier map");
  ::chmod(dir.file(names[0]).c_str(), 0640);
  write_set(dir, names, "new");
  for (const std::string& n : names) EXPECT_EQ("new", dir.read(n));
  struct stat st;
  ASSERT_EQ(0, ::stat(dir.file(names[0]).c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), names_in(dir));
}

TEST(ReplacementSet, ATemporaryLeftByAKilledRunIsRemoved) {
  scratch_dir dir;
  const std::set<std::string> kept = {
      "a.txt.partial",                // not a temporary's name
      "a.txt.partial-0123456789AB",   // nor this
      "a.txt.partial-0123456789abc",  // nor this
      "b.txt.partial-0123456789ab",   // another file's
  };
  for (const std::string& n : kept) dir.write(n, "x");
  dir.write("a.txt.partial-0123456789ab", "left by a run killed outright");
  dir.write("c.txt.partial-zzzzzzzzzzzz", "left by a run killed outright");
  write_set(dir, {"a.txt", "c.txt"}, "new");
  std::set<std::string> expected = kept;
  expected.insert({"a.txt", "c.txt"});
  EXPECT_EQ(expected, names_in(dir));
}

TEST(ReplacementSet, ASecondSetOfTheSameNameWaitsForTheFirst) {
  scratch_dir dir;
  std::atomic<bool> second_has_it{false};
  std::thread second;
  {
    replacement_set first(dir.file("m.ang"));
    EXPECT_TRUE(dir.exists("m.ang.lock"));
    second = std::thread([&] {
      replacement_set set(dir.file("m.ang"));
      second_has_it = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(second_has_it);
    replacement_set other(dir.file("n.ang"));  // another set's lock is its own
    first.commit();
  }
  second.join();
  EXPECT_TRUE(second_has_it);
  EXPECT_EQ(std::set<std::string>{}, names_in(dir));  // the lock file went with the last set
}

TEST(ReplacementSet, ASignalDuringTheCommitWaitsForItsEnd) {
  scratch_dir dir;
  const pid_t child = ::fork();
  if (child == 0) {
    // A temporary makes the process's handler; SIGTERM within the hold waits for its end.
    replacement_file waiting(dir.file("t.txt"), "cannot create");
    {
      const signal_hold hold;
      ::kill(::getpid(), SIGTERM);
      dir.write("after-signal", "the process went on");
    }
    dir.write("after-hold", "should not be");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ((std::set<std::string>{"after-signal"}), names_in(dir));  // the temporary removed
}

}  // namespace
}  // namespace tjmap
