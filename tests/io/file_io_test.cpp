/*
 * Checks the file layer against real files in scratch folders: who owns a descriptor, whole writes
 * and reads, and files that appear under their name only once finished. A test usually writes
 * through an owned_fd or a replacement_file, then looks at the folder itself, so a leftover
 * temporary shows up as an extra name. Failures are caught by io_error_of and compared as text.
 * Files are opened inside inner blocks where the point is what their destructors leave behind.
 */
#include "io/file_io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "support/file_names_as_made.hpp"
#include "support/io_error_of.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::io_error_of;
using test::scratch_dir;

// Asks the kernel, not the owner: F_GETFD fails on a closed number. Descriptor numbers are reused,
// so nothing may be opened between the close and this check.
bool is_open_descriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Compared as a whole set, so a stray temporary fails a test as surely as a missing file does.
// Subfolders are named but not entered.
std::set<std::string> names_in(const scratch_dir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.insert(e.path().filename().string());
  return names;
}

TEST(FileIo, OneOwnerFromOpenToClose) {
  scratch_dir dir;
  dir.write("a.txt", "abc");
  // Declared outside the block so that the number can still be checked after both owners are gone.
  int raw = -1;
  {
    owned_fd first = open_for_reading(dir.file("a.txt"));
    raw = first.get();
    owned_fd second = std::move(first);
    EXPECT_FALSE(first.is_open());
    EXPECT_EQ(raw, second.get());
    EXPECT_TRUE(is_open_descriptor(raw));
  }
  EXPECT_FALSE(is_open_descriptor(raw));  // closed by its owner going away

  owned_fd fd = open_for_reading(dir.file("a.txt"));
  raw = fd.get();
  fd.close(dir.file("a.txt"), "cannot close");
  EXPECT_FALSE(fd.is_open());
  EXPECT_FALSE(is_open_descriptor(raw));
}

TEST(FileIo, WritesAndReadsWhole) {
  scratch_dir dir;
  const std::string path = dir.file("b.txt");
  // The odd 17 bytes make the length no multiple of the buffer size, so a last, partly filled
  // piece is covered too.
  const std::string text(3 * io_buffer_size + 17, 'q');
  {
    owned_fd out = create_for_writing(path, "cannot create");
    write_all(out, text.data(), text.size(), path, "cannot write");
    out.close(path, "cannot close");
  }
  owned_fd in = open_for_reading(path);
  // The spare byte keeps the last request at size 1 rather than 0. Only so does a result of 0 mean
  // the end of the file, and a byte too many would be noticed.
  std::string back(text.size() + 1, '\0');
  std::size_t got = 0;
  for (std::size_t n; (n = read_some(in, back.data() + got, back.size() - got, path)) != 0;)
    got += n;
  back.resize(got);
  EXPECT_EQ(text, back);
}

TEST(FileIo, AReplacementFileReplacesWholeOrNotAtAll) {
  scratch_dir dir;
  const std::string path = dir.file("map_s_001.ps");
  dir.write("map_s_001.ps", "earlier page");
  {
    replacement_file file(path, "cannot create");
    // A find result of 0 means the temporary's name starts with the full target path and the
    // suffix, so it lies in the target's folder.
    EXPECT_EQ(0u, file.temporary_path().find(path + replacement_file::suffix));
    EXPECT_TRUE(std::filesystem::exists(file.temporary_path()));
    write_all(file.fd(), "half a page", 11, file.path(), "cannot write");
    EXPECT_EQ("earlier page", dir.read("map_s_001.ps"));
  }  // gone without a commit: a failure on the way
  EXPECT_EQ("earlier page", dir.read("map_s_001.ps"));
  EXPECT_EQ(std::set<std::string>{"map_s_001.ps"}, names_in(dir));

  {
    replacement_file file(path, "cannot create");
    write_all(file.fd(), "new page", 8, file.path(), "cannot write");
    file.commit("cannot close", "cannot replace");
  }
  EXPECT_EQ("new page", dir.read("map_s_001.ps"));
  EXPECT_EQ(std::set<std::string>{"map_s_001.ps"}, names_in(dir));

  // Two at once for one name (two runs in one folder) have temporaries of their own.
  replacement_file first(path, "cannot create"), second(path, "cannot create");
  EXPECT_NE(first.temporary_path(), second.temporary_path());
}

TEST(FileIo, AReplacementFileFollowsLinksKeepsModesAndWritesDevicesThrough) {
  for (const test::name_case& c : test::name_cases) {
    SCOPED_TRACE(c.what);
    scratch_dir dir;
    test::made_name name(dir, "out.txt", c.kind);
    // A kind that cannot be set up here is passed over, and the remaining kinds still run.
    if (!name.usable()) continue;
    const std::string message = io_error_of([&] {
      replacement_file file(dir.file("out.txt"), "cannot create");
      // Only these three kinds are written directly. For all others, the failing ones included, a
      // file that gets constructed must report that it is not in place.
      EXPECT_EQ(c.kind == test::name_kind::link_to_device || c.kind == test::name_kind::fifo ||
                    c.kind == test::name_kind::socket,
                file.in_place());
      write_all(file.fd(), "new text\n", 9, file.path(), "cannot write");
      file.commit("cannot close", "cannot replace");
    });
    name.finish();
    if (c.fails) {
      // The message must start with the name the caller gave, not a link's target or the
      // temporary. It stops at "cannot " because the step that fails differs by kind.
      EXPECT_EQ(0u, message.find(dir.file("out.txt") + ": cannot ")) << message;
      if (c.kind == test::name_kind::read_only) {
        EXPECT_EQ(test::earlier_content, name.content());
      }
    } else {
      EXPECT_EQ("no error", message);
      // What went to a device is not read back, so only the missing error and faults() speak for
      // that kind.
      if (c.kind != test::name_kind::link_to_device) {
        EXPECT_EQ("new text\n", name.content());
      }
    }
    EXPECT_EQ("", name.faults());
  }
}

TEST(FileIo, ANewFileIsPutInPlaceOnlyWhereNothingIs) {
  scratch_dir dir;
  const std::string path = dir.file("input.txt");
  {
    replacement_file file(path, "cannot create");
    write_all(file.fd(), "mine", 4, path, "cannot write");
    // The other file appears after the temporary is filled but before the commit, so a check made
    // only at construction would miss it. commit_new answers false here instead of throwing.
    dir.write("input.txt", "theirs, made meanwhile");
    EXPECT_FALSE(file.commit_new("cannot close", "cannot create"));
  }
  EXPECT_EQ("theirs, made meanwhile", dir.read("input.txt"));
  std::filesystem::remove(path);
  {
    replacement_file file(path, "cannot create");
    write_all(file.fd(), "mine", 4, path, "cannot write");
    EXPECT_TRUE(file.commit_new("cannot close", "cannot create"));
  }
  EXPECT_EQ("mine", dir.read("input.txt"));
  // One name is left after both rounds, so the refused commit has cleaned up its temporary as
  // well.
  EXPECT_EQ(std::set<std::string>{"input.txt"}, names_in(dir));
}

TEST(FileIo, AFinishedFileIsMovedInPlaceAsAReplacementIsPut) {
  for (const test::name_kind kind :
       {test::name_kind::relative_link, test::name_kind::plain, test::name_kind::fifo}) {
    scratch_dir dir;
    test::made_name name(dir, "page.ps", kind);
    dir.write("finished.ps", "the finished page\n");
    // The last argument is the name used in messages: the failure below reads "page.ps: ...", not
    // the full path.
    move_into_place(dir.file("finished.ps"), dir.file("page.ps"), "cannot move", "page.ps");
    name.finish();
    EXPECT_EQ("the finished page\n", name.content());
    EXPECT_FALSE(dir.exists("finished.ps"));
    EXPECT_EQ("", name.faults());
  }
  scratch_dir dir;
  std::filesystem::create_directory(dir.path() / "page.ps");
  dir.write("finished.ps", "x");
  EXPECT_EQ("page.ps: cannot move: Is a directory", io_error_of([&] {
              move_into_place(dir.file("finished.ps"), dir.file("page.ps"), "cannot move",
                              "page.ps");
            }));
}

TEST(FileIo, FailuresSayPathWhatAndReason) {
  scratch_dir dir;
  const std::string missing = dir.file("missing.txt");
  EXPECT_EQ(missing + ": cannot open: No such file or directory",
            io_error_of([&] { open_for_reading(missing); }));
  EXPECT_EQ("/dev/full: cannot write the page file: No space left on device", io_error_of([&] {
              owned_fd full = create_for_writing("/dev/full", "cannot create");
              write_all(full, "x", 1, "/dev/full", "cannot write the page file");
            }));
  // A folder counts as present, so it is an error at opening and not the quiet result for a
  // missing file.
  EXPECT_EQ(dir.path().string() + ": cannot open: Is a directory",
            io_error_of([&] { open_if_present(dir.path().string()); }));
}

}  // namespace
}  // namespace tjmap
