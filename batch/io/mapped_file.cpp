/*
 * Maps a byte range of an open file as shared, writable memory, so that stores through data()
 * reach the file itself.
 */
#include "io/mapped_file.hpp"

#include <errno.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tjmap {

mapped_range::mapped_range(const owned_fd& fd, long long offset, std::size_t size,
                           const std::string& path, const char* what) {
  static const long page = ::sysconf(_SC_PAGESIZE);
  // mmap takes only page-aligned offsets: with 4096-byte pages, offset 5000 is mapped from 4096
  // and data_ points 904 bytes in.
  const long long start = offset - offset % page;
  length_ = std::size_t(offset - start) + size;
  // An empty range maps nothing: data_ stays null and the destructor has nothing to unmap.
  if (size == 0) return;
  base_ = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), off_t(start));
  if (base_ == MAP_FAILED) {
    base_ = nullptr;
    throw_file_failure(path, what, errno);
  }
  data_ = static_cast<char*>(base_) + (offset - start);
}

mapped_range::~mapped_range() {
  if (base_) ::munmap(base_, length_);
}

}  // namespace tjmap
