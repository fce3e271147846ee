#pragma once
// The data lines of a map file cut into pieces for worker threads: pieces of about a
// buffer's size, each holding the lines that start in it, so that every line lies whole
// in one piece and the pieces can be read, parsed and rewritten independently.

#include <string>
#include <vector>

#include "maps/raw_map.hpp"
#include "io/file_io.hpp"

namespace tjmap {

/// Nominal bytes of a piece.
inline constexpr long long piece_size = (long long)io_buffer_size;

/// Reads [from, to) of the file into buffer, followed by a NUL that ends the last line's
/// last value for the number scan. Failure: "PATH: cannot read: ...".
void read_range(const owned_fd& fd, const std::string& path, long long from, long long to,
                std::vector<char>& buffer);

/// Lays out map.pieces over [map.data_start, map.size) of the open file on `threads`
/// threads (buffers: one per thread, reused after): each piece's byte range, its lines and
/// the number of its first line (the data's first is nheader + 1). Returns the lines in
/// all. With lone_cr, tells whether a carriage return without a line feed after it lies
/// anywhere in the data (one at the very end of the file ends its line).
long lay_out_pieces(raw_map& map, const owned_fd& fd, int nheader, int threads,
                    std::vector<std::vector<char>>& buffers, bool* lone_cr);

}  // namespace tjmap
