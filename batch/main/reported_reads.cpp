/*
 * Wraps the two readers so that hitting a table limit becomes console text here, while the bare
 * status goes back to the caller, which decides whether the run stops; exceptions are not caught.
 */
#include "main/reported_reads.hpp"

#include "io/console.hpp"

namespace tjmap {

map_status read_map_reported(const std::string& angfile, int nangheader, const map_shape& shape,
                             point_map& map, grain_table& grains, map_checks* checks, int threads,
                             row_progress* progress) {
  // Said before the read starts, so the line comes ahead of the limit message and is issued even
  // when the read throws.
  say("finding grains ...");
  const map_read read =
      read_map(angfile, nangheader, shape, map, grains, checks, threads, progress);
  if (read.status == map_status::grain_limit) {
    warn(angfile, "more than " + std::to_string(max_grains) +
                      " distinct orientations usually means raw measurements: average them "
                      "into grains (one orientation per grain) before drawing");
    say("there are too many grains (limit is " + std::to_string(max_grains + 1) +
        "): redimension grain matrix, edit this check,  and recompile");
  }
  return read.status;
}

segment_status read_segments_reported(const std::string& segfile, int nseglines, int nsegheader,
                                      segment_table& segments) {
  const segment_read read = read_segments(segfile, nseglines, nsegheader, segments);
  // The count shown is the one the reader returns, not the nseglines passed in.
  if (read.status == segment_status::too_many)
    say(segfile + " has " + std::to_string(read.nsegments) +
        " segment lines: exceeds size limit of " + std::to_string(max_segments));
  return read.status;
}

}  // namespace tjmap
