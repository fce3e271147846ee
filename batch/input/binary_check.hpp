#pragma once
// Binary data where a text file is read: a file that is not text (an executable or a
// compressed file under a map's name) is named as such before a reader makes anything of
// its bytes.

#include <cstddef>
#include <string>

#include "io/file_io.hpp"

namespace tjmap {

/// The bytes of a file that are looked at: its first 64 KiB.
inline constexpr std::size_t binary_check_bytes = std::size_t(64) << 10;

/// Throws io_error "PATH: not a text WHAT (binary data at byte N)", N counted from 1, when
/// the first 64 KiB of the file at path hold a byte that no text file holds
/// (text/file_text.hpp). A file that cannot be opened or read is left to its reader, and
/// so is one that is no plain file (a pipe's bytes can be read only once).
void refuse_binary(const std::string& path, const char* what = "map");

/// The same for the file already open as fd (named path), read at explicit offsets: the
/// descriptor's own offset is left as it was.
void refuse_binary(const owned_fd& fd, const std::string& path, const char* what = "map");

}  // namespace tjmap
