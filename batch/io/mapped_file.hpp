#pragma once
// Bytes of an open file mapped into memory for writing, so that several threads may each
// write into their own range of one file at once, at places scattered through it.

#include <cstddef>
#include <string>

#include "io/file_io.hpp"

namespace tjmap {

/// Bytes [offset, offset + size) of a regular file opened for reading and writing, mapped
/// for writing (the file must hold them already); unmapped when the owner goes. Failure:
/// "PATH: WHAT: REASON".
class mapped_range {
 public:
  mapped_range(const owned_fd& fd, long long offset, std::size_t size, const std::string& path,
               const char* what);
  ~mapped_range();
  mapped_range(const mapped_range&) = delete;
  mapped_range& operator=(const mapped_range&) = delete;

  char* data() const { return data_; }

 private:
  void* base_ = nullptr;  // the mapping, from the page that holds offset
  std::size_t length_ = 0;
  char* data_ = nullptr;  // the byte at offset
};

}  // namespace tjmap
