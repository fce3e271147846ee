#pragma once
// The grain map of a map that is not an ".ang" file: an ".ang" made from its points, which
// tjmap-init and tjmap read as any other. Its header describes the source (a line naming
// it, one "# Phase K" block per phase, the grid as the coordinates laid it out); each
// point's line holds its grain's mean angles in radians, then x, y and the columns the
// source carries over (IQ, CI, phase, SEM signal, fit), in the column widths of the
// instruments' ".ang" files. A hexagonal grid of equally long rows gets a point of no grain
// at the end of each odd row (grains/row_padding.hpp), so that tjmap reads it whole.

#include <cstdint>
#include <string>
#include <vector>

#include "io/file_io.hpp"
#include "maps/map_source.hpp"

namespace tjmap {

/// The header of the grain map of m, whose file's name is source.
std::string generated_grain_map_header(const std::string& source, const source_map& m);

/// The lines of points [begin, end) into text (replaced): each its grain's angles (grain_of,
/// or grain 0 for every point when it is null; angle_texts as grain_angle_texts makes them),
/// then x, y and the columns; with lengths, each line's length there (a line is shorter than
/// 512 bytes); with pad_step (and no lengths), each odd row followed by its padding point,
/// of no grain, that step beyond the row's last point.
void make_grain_map_lines(const map_points& points, const ang_columns& columns,
                          const std::vector<int>* grain_of, const std::vector<char>& angle_texts,
                          long begin, long end, std::vector<char>& text,
                          std::vector<std::uint16_t>* lengths = nullptr, float pad_step = 0);

/// Writes the header text, then one line per point into out, which must be empty, each odd
/// row followed by its padding point where pad_step is above 0 (see make_grain_map_lines);
/// angle_texts are the grains' angles (grain_angle_texts, in radians); the lines are made
/// on `threads` threads, a stretch of points each, and written in order.
void write_generated_grain_map(const map_points& points, const ang_columns& columns,
                               const std::string& header_text, const std::vector<int>& grain_of,
                               const std::vector<char>& angle_texts, const replacement_file& out,
                               int threads, float pad_step = 0);

/// Writes the header text, then one line per point of the map m (and the padding points),
/// into out, which must be empty. angle_texts are the grains' angles (grain_angle_texts, in
/// radians); the lines are made on `threads` threads, a stretch of points each, and
/// written in order.
void write_generated_grain_map(const source_map& m, const std::string& header_text,
                               const std::vector<int>& grain_of,
                               const std::vector<char>& angle_texts, const replacement_file& out,
                               int threads);

}  // namespace tjmap
