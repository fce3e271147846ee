#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tjmap {

/// A page file being written: created or replaced on construction, filled through a
/// large buffer that goes out with ::write whenever it fills, closed by close(). Every
/// failure (create, write, close) throws io_error naming the file. A page_file destroyed
/// without close() (an exception on the way) closes its descriptor and reports nothing.
class page_file {
 public:
  static constexpr std::size_t buffer_size = std::size_t(1) << 20;

  explicit page_file(std::string path);
  ~page_file();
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

  /// Writes out what is buffered and closes the file.
  void close();

 private:
  void flush();
  [[noreturn]] void fail(const char* what, int error) const;

  std::string path_;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  char* next_;
  char* limit_;
};

}  // namespace tjmap
