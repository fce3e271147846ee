#include "render/page_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io_error.hpp"

namespace tjmap {

page_file::page_file(std::string path)
    : path_(std::move(path)), buffer_(std::make_unique_for_overwrite<char[]>(buffer_size)) {
  next_ = buffer_.get();
  limit_ = next_ + buffer_size;
  // O_TRUNC: an older, longer page of the same name leaves nothing behind.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) fail("cannot create the page file", errno);
}

page_file::~page_file() {
  if (fd_ >= 0) ::close(fd_);
}

void page_file::flush() {
  const char* p = buffer_.get();
  while (p < next_) {
    const ssize_t n = ::write(fd_, p, std::size_t(next_ - p));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write the page file", errno);
    }
    p += n;
  }
  next_ = buffer_.get();
}

void page_file::close() {
  flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail("cannot close the page file", errno);
}

void page_file::fail(const char* what, int error) const {
  throw io_error(path_ + ": " + what + ": " + std::strerror(error));
}

}  // namespace tjmap
