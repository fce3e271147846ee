#include "input/segment_reader.hpp"

#include "input/free_form_reader.hpp"

namespace tjmap {
namespace {

/// What the ten numbers of a segment line are, for the message of a short line.
constexpr const char* segment_line_values = "six values, then x y of one end and x y of the other";

}  // namespace

segment_read read_segments(const std::string& segfile, int nseglines, int nsegheader,
                           segment_table& segments) {
  const int nsegments = nseglines - nsegheader;
  if (nsegments > max_segments) return {segment_status::too_many, nsegments};
  free_form_reader in(segfile);
  if (!in.skip_lines(nsegheader)) throw in.end_of_file("segment line 1");
  for (int s = 1; s <= nsegments; ++s) {
    if (!in.read_reals(segments.rows[s - 1].data(), 10, segment_line_values)) {
      std::string what = "segment line " + std::to_string(s);
      // Every line after the header is a segment line, a blank last one too.
      if (in.ended_in_blank_lines()) what += " (a blank last line counts as a segment line)";
      throw in.end_of_file(what);
    }
  }
  segments.nsegments = nsegments;
  return {segment_status::complete, nsegments};
}

}  // namespace tjmap
