#pragma once
// A file's own bytes as text: whether they are text at all, and how a message quotes
// them. A map is text: printable characters, blanks and line ends; the letters of UTF-8
// and of the 8-bit code pages instrument software writes are text too. A control byte
// other than a blank or a line end (a NUL, an escape) is found in no text file, and is
// the mark of binary data (an executable, a compressed file). A message that quotes a
// file's content shows every byte a terminal would not print as itself escaped, so that
// the file's bytes never act on the terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace tjmap {

/// Where the first byte of bytes lies that no text file holds: a control character other
/// than a tab, line feed, vertical tab, form feed or carriage return (a NUL among them),
/// or DEL; npos when there is none.
std::size_t first_binary_byte(std::string_view bytes);

/// The bytes as a message quotes them: printable ASCII, tabs and well-formed UTF-8 (other
/// than its control characters) as they are, a NUL as "\0" and every other byte as
/// "\xNN" (two lower-case hexadecimal digits: "\x1b"). At most `most` bytes of text are
/// shown, ending at a character's end, followed by "..." when more follow.
std::string escaped_text(std::string_view bytes, std::size_t most = std::string_view::npos);

}  // namespace tjmap
