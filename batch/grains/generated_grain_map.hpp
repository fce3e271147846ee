#pragma once
// The grain map of a map that is not an ".ang" file: an ".ang" made from its points, which
// tjmap-init and tjmap read as any other. Its header describes the source (a line naming
// it, one "# Phase K" block per phase, the grid as the coordinates laid it out); each
// point's line holds its grain's mean angles in radians, then x, y and the columns the
// source carries over (IQ, CI, phase, SEM signal, fit), in the column widths of the
// instruments' ".ang" files. A hexagonal grid of equally long rows gets a point of no grain
// at the end of each odd row (grains/row_padding.hpp), so that tjmap reads it whole.

#include <string>
#include <vector>

#include "io/file_io.hpp"
#include "maps/map_source.hpp"

namespace tjmap {

/// The header of the grain map of m, whose file's name is source.
std::string generated_grain_map_header(const std::string& source, const source_map& m);

/// Writes the header text, then one line per point of the map m (and the padding points),
/// into out, which must be empty. angle_texts are the grains' angles (grain_angle_texts, in
/// radians); the lines are made on `threads` threads, a stretch of points each, and
/// written in order.
void write_generated_grain_map(const source_map& m, const std::string& header_text,
                               const std::vector<int>& grain_of,
                               const std::vector<char>& angle_texts, const replacement_file& out,
                               int threads);

}  // namespace tjmap
