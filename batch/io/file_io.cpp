/*
 * Wraps the POSIX file calls so that a failed open, read, write or checked close becomes an
 * io_error naming the path. Opened descriptors are handed out as owned_fd, which closes them on
 * every way out. The read and write loops retry on EINTR; the reads may return fewer bytes than
 * asked, while the writes go on until all are taken.
 */
#include "io/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "io/io_error.hpp"

namespace tjmap {

void throw_file_failure(const std::string& path, const char* what, int error) {
  throw io_error(path + ": " + what + ": " + std::strerror(error));
}

owned_fd::~owned_fd() {
  if (fd_ >= 0) ::close(fd_);
}

owned_fd& owned_fd::operator=(owned_fd&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep nothing.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void owned_fd::close(const std::string& path, const char* what) {
  const int fd = fd_;
  // Forgotten before the close, so that after a failure the destructor does not close the same
  // number again, which another thread may have been given meanwhile.
  fd_ = -1;
  if (::close(fd) != 0) throw_file_failure(path, what, errno);
}

owned_fd open_for_reading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw_file_failure(path, "cannot open", errno);
  return owned_fd(fd);
}

owned_fd open_map_for_reading(const std::string& path) {
  // Opened without waiting for a FIFO's writer; a directory fails when it is read, as ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw_file_failure(path, "cannot open", errno);
  // Owned before the checks, so a throw below closes it.
  owned_fd owner(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) throw_file_failure(path, "cannot read", errno);
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    throw io_error(path + ": cannot read: not a plain file");
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return owner;
}

std::optional<owned_fd> open_if_present(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Just ENOENT means absent; a file that exists but may not be read still throws.
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  if (fd < 0) throw_file_failure(path, "cannot open", errno);
  owned_fd file(fd);
  struct stat st;
  // Opening a directory with O_RDONLY succeeds, so it is looked for here; EISDIR is given by hand
  // because no call set errno to it.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) throw_file_failure(path, "cannot open", EISDIR);
  return file;
}

owned_fd create_for_writing(const std::string& path, const char* what) {
  // O_TRUNC: an older, longer file of the same name leaves nothing behind.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw_file_failure(path, what, errno);
  return owned_fd(fd);
}

std::size_t read_some(const owned_fd& fd, char* out, std::size_t size, const std::string& path) {
  ssize_t n;
  do n = ::read(fd.get(), out, size);
  while (n < 0 && errno == EINTR);
  if (n < 0) throw_file_failure(path, "cannot read", errno);
  return std::size_t(n);
}

std::size_t read_some_at(const owned_fd& fd, char* out, std::size_t size, long long offset,
                         const std::string& path) {
  ssize_t n;
  do n = ::pread(fd.get(), out, size, off_t(offset));
  while (n < 0 && errno == EINTR);
  if (n < 0) throw_file_failure(path, "cannot read", errno);
  return std::size_t(n);
}

void write_all_at(const owned_fd& fd, const char* data, std::size_t size, long long offset,
                  const std::string& path, const char* what) {
  // A pwrite may take only part: with 100 bytes for offset 50 and 60 taken, the next round writes
  // the last 40 at offset 110.
  while (size > 0) {
    const ssize_t n = ::pwrite(fd.get(), data, size, off_t(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_file_failure(path, what, errno);
    }
    data += n;
    size -= std::size_t(n);
    offset += n;
  }
}

long long file_size(const owned_fd& fd) {
  struct stat st;
  // A failed fstat also gives -1, while an empty file gives 0.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

long long file_size(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a regular file gives the size of its target.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

void write_all(const owned_fd& fd, const char* data, std::size_t size, const std::string& path,
               const char* what) {
  const char* p = data;
  const char* const end = data + size;
  // Each write moves the descriptor's own position, so the next piece follows on; with size 0
  // nothing is written.
  while (p < end) {
    const ssize_t n = ::write(fd.get(), p, std::size_t(end - p));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_file_failure(path, what, errno);
    }
    p += n;
  }
}

}  // namespace tjmap
