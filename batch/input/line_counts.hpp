#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "io/file_io.hpp"

namespace tjmap {

/// Receives a header line of a file, without its line end: at most its first
/// header_line_room characters, and none from a zero byte on.
using header_line_sink = std::function<void(std::string_view)>;
inline constexpr std::size_t header_line_room = 4095;

/// Lines of a file and, of them, its header lines.
struct file_lines {
  int lines = 0;
  int header_lines = 0;
};

/// Reads the open file fd (named path) to its end, closes it and returns its number of
/// lines: a last line without a line feed counts, an empty file has none; and its header
/// lines (see count_header_lines), each handed to header_line when one is given, in file
/// order. One reading does both. A large file is counted in stretches on `threads`
/// threads, with the same counts and errors.
file_lines count_file_lines(owned_fd fd, const std::string& path, int threads = 1,
                            const header_line_sink& header_line = {});

/// Throws the read error of a lone carriage return on line `line` of the file at path:
/// "PATH: line N: a carriage return without a line feed after it (old Mac line ends); ...".
[[noreturn]] void fail_lone_cr(const std::string& path, long line);

/// The number of lines alone.
int count_lines(owned_fd fd, const std::string& path, int threads = 1);

/// Number of header lines at the top of the file at path: the unbroken run of lines,
/// from the first, whose first 100 characters hold a "#" (a byte-order mark starting
/// the file passed over); at most nlines. Each is handed to header_line when one is
/// given. Reads no further than the header.
int count_header_lines(const std::string& path, int nlines,
                       const header_line_sink& header_line = {});

}  // namespace tjmap
