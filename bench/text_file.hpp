#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace tjbench {

/// A text file written through one large buffer. Numbers are formatted straight into the
/// buffer from integers, so writing a line costs a few digit loops and no library call.
class text_file {
 public:
  explicit text_file(const std::string& path);
  text_file(const text_file&) = delete;
  text_file& operator=(const text_file&) = delete;
  ~text_file();

  void put(char c) {
    make_room(1);
    *pos_++ = c;
  }

  void put(std::string_view s) {
    make_room(s.size());
    std::memcpy(pos_, s.data(), s.size());
    pos_ += s.size();
  }

  /// The value units / 10^decimals with exactly `decimals` decimals, right-aligned in
  /// `width` characters; a longer number simply takes the room it needs.
  void fixed(std::int64_t units, int decimals, int width) {
    char digits[32];
    char* p = digits + sizeof digits;
    const bool negative = units < 0;
    std::uint64_t v = negative ? 0 - std::uint64_t(units) : std::uint64_t(units);
    for (int i = 0; i < decimals; ++i) {
      *--p = char('0' + v % 10);
      v /= 10;
    }
    if (decimals > 0) *--p = '.';
    do {
      *--p = char('0' + v % 10);
      v /= 10;
    } while (v != 0);
    if (negative) *--p = '-';
    const std::size_t len = std::size_t(digits + sizeof digits - p);
    const std::size_t pad = len < std::size_t(width) ? std::size_t(width) - len : 0;
    make_room(pad + len);
    std::memset(pos_, ' ', pad);
    std::memcpy(pos_ + pad, p, len);
    pos_ += pad + len;
  }

  /// An integer right-aligned in `width` characters.
  void integer(std::int64_t v, int width) { fixed(v, 0, width); }

  /// Writes what is buffered and closes the file; throws when any write failed.
  void close();

 private:
  void make_room(std::size_t n) {
    if (std::size_t(end_ - pos_) < n) flush();
  }
  void flush();

  std::string path_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  char* pos_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace tjbench
