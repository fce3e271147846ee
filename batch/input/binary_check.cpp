#include "input/binary_check.hpp"

#include <vector>

#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "text/file_text.hpp"

namespace tjmap {

void refuse_binary(const owned_fd& fd, const std::string& path, const char* what) {
  std::vector<char> head(binary_check_bytes);
  std::size_t got = 0;
  try {
    if (file_size(fd) < 0) return;  // a pipe or a device: its bytes are read once, by the reader
    while (got < head.size()) {
      const std::size_t n =
          read_some_at(fd, head.data() + got, head.size() - got, (long long)got, path);
      if (n == 0) break;
      got += n;
    }
  } catch (const io_error&) {
    // Not this check's to tell: the reading meets it and says so.
  }
  const std::size_t at = first_binary_byte({head.data(), got});
  if (at != std::string_view::npos)
    throw io_error(path + ": not a text " + what + " (binary data at byte " +
                   std::to_string(at + 1) + ")");
}

void refuse_binary(const std::string& path, const char* what) {
  owned_fd fd;
  try {
    fd = open_for_reading(path);
  } catch (const io_error&) {
    return;  // not this check's to tell: the reading meets it and says so
  }
  refuse_binary(fd, path, what);
}

}  // namespace tjmap
