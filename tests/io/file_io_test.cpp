#include "io/file_io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "support/io_error_of.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::io_error_of;
using test::scratch_dir;

bool is_open_descriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileIo, OneOwnerFromOpenToClose) {
  scratch_dir dir;
  dir.write("a.txt", "abc");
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
  const std::string text(3 * io_buffer_size + 17, 'q');
  {
    owned_fd out = create_for_writing(path, "cannot create");
    write_all(out, text.data(), text.size(), path, "cannot write");
    out.close(path, "cannot close");
  }
  owned_fd in = open_for_reading(path);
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
    EXPECT_EQ(path + ".partial", file.temporary_path());
    write_all(file.fd(), "half a page", 11, file.temporary_path(), "cannot write");
    EXPECT_EQ("earlier page", dir.read("map_s_001.ps"));
  }  // gone without a commit: a failure on the way
  EXPECT_EQ("earlier page", dir.read("map_s_001.ps"));
  EXPECT_FALSE(dir.exists("map_s_001.ps.partial"));

  {
    replacement_file file(path, "cannot create");
    write_all(file.fd(), "new page", 8, file.temporary_path(), "cannot write");
    file.commit("cannot close", "cannot replace");
  }
  EXPECT_EQ("new page", dir.read("map_s_001.ps"));
  EXPECT_FALSE(dir.exists("map_s_001.ps.partial"));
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
  EXPECT_EQ(dir.path().string() + ": cannot open or create: Is a directory",
            io_error_of([&] { open_or_create(dir.path().string()); }));
}

}  // namespace
}  // namespace tjmap
