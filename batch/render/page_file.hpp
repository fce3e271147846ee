#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "io/file_io.hpp"

namespace tjmap {

/// A page file being written: created or replaced on construction, filled through a
/// large buffer that goes out with ::write whenever it fills, closed by close(). Every
/// failure (create, write, close) throws io_error naming the file. A page_file destroyed
/// without close() (an exception on the way) closes its descriptor and reports nothing.
class page_file {
 public:
  static constexpr std::size_t buffer_size = io_buffer_size;

  /// Creates or replaces the file at path.
  explicit page_file(std::string path);
  /// Writes to fd, already open for writing, under the name path: a file made elsewhere
  /// (a temporary one, say), or a descriptor that fails on purpose in a test.
  page_file(std::string path, owned_fd fd);
  page_file(const page_file&) = delete;
  page_file& operator=(const page_file&) = delete;

  /// Room for at least n characters (n at most buffer_size; the page's lines are short):
  /// write them at the returned position, then hand the position after the last one to
  /// commit().
  char* reserve(std::size_t n) {
    if (std::size_t(limit_ - next_) < n) flush();
    return next_;
  }
  void commit(char* end) { next_ = end; }

  /// Writes text and a line feed.
  void line(std::string_view text) {
    char* p = reserve(text.size() + 1);
    text.copy(p, text.size());
    p[text.size()] = '\n';
    commit(p + text.size() + 1);
  }

  /// Writes size bytes of data after what is buffered, straight to the file.
  void write_through(const char* data, std::size_t size);

  /// Writes out what is buffered and closes the file.
  void close();

 private:
  void flush();

  std::string path_;
  owned_fd fd_;
  std::unique_ptr<char[]> buffer_;
  char* next_;
  char* limit_;
};

}  // namespace tjmap
