#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "io/file_io.hpp"

namespace tjmap {

/// A page file being written, filled through a large buffer that goes out with ::write
/// whenever it fills. The bytes go to the page's replacement_file; close() writes out the
/// rest, closes it and puts it in place, so a page is replaced whole or not at all. Every
/// failure (create, write, close, rename) throws io_error naming the page. A page_file
/// destroyed without close() (an exception on the way) removes its temporary, leaves an
/// earlier page as it was and reports nothing.
class page_file {
 public:
  static constexpr std::size_t buffer_size = io_buffer_size;

  /// Starts the page that will replace the file at path.
  explicit page_file(std::string path);
  /// Writes into file, which the caller puts in place once close() has closed it.
  explicit page_file(replacement_file& file);
  /// Writes to fd, already open for writing, under the name path, and closes it without
  /// a rename: a file made elsewhere, or a descriptor that fails on purpose in a test.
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

  /// Whether bytes may be written at offsets (below); not so for a page written through
  /// in place (a device, a FIFO), whose bytes must come in order.
  bool takes_writes_at() const { return takes_writes_at_; }

  /// For writers that put bytes at offsets of their own: writes out what is buffered and
  /// returns the offset the page has come to.
  long long flush_for_writes_at();
  /// Writes size bytes of data at offset (any thread; the page's own position stays).
  void write_at(const char* data, std::size_t size, long long offset) const;
  /// Goes on after such writes at offset.
  void go_on_at(long long offset);

  /// Writes out what is buffered and closes the file.
  void close();

 private:
  void flush();

  std::unique_ptr<replacement_file> replacement_;  // the page's own; null otherwise
  replacement_file* into_ = nullptr;               // the caller's, closed by close()
  std::string path_;                               // the name in messages
  owned_fd given_fd_;
  const owned_fd* out_;
  bool takes_writes_at_ = true;
  std::unique_ptr<char[]> buffer_;
  char* next_;
  char* limit_;
};

}  // namespace tjmap
