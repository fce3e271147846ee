#include "grains/map_grains.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "grains/generated_grain_map.hpp"
#include "grains/angle_texts.hpp"
#include "grains/grain_map_rewrite.hpp"
#include "grains/row_padding.hpp"
#include "grains/grain_table.hpp"
#include "grains/segment_file.hpp"
#include "grains/options.hpp"
#include "maps/map_source.hpp"
#include "maps/refusal.hpp"
#include "maps/series.hpp"
#include "io/console.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "reconstruct/reconstruction.hpp"
#include "text/case_insensitive.hpp"
#include "threads/worker_pool.hpp"
#include "text/number_format.hpp"


namespace tjmap {
namespace {

constexpr long grain_limit = 9999;            // grains tjmap numbers in one map
constexpr long segment_limit = 10000;         // segment lines tjmap reads from one file
constexpr long points_per_thread = 1L << 16;  // the least work that pays for a thread

std::string file_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void write_text_file(const std::string& text, const char* what, replacement_file& file) {
  write_all(file.fd(), text.data(), text.size(), file.path(), what);
}

/// Reconstructs one map, writes its three files and tells its summary line.
}  // namespace

void grains_of_map(const map_name& name, int number, const grains_options& o,
                   const source_options& so, int threads, reconstruction& r) {
  const std::string path = name.folder + numbered_name(name.base, number, name.extension.c_str());
  const std::string grain_map = numbered_name(name.base + "_grains", number, ".ang");
  const std::string segments = numbered_name(name.base + "_grains_tj", number, ".txt");
  const std::string table = numbered_name(name.base + "_grains", number, ".csv");
  source_map m;
  read_source_header(path, format_of_extension(name.extension), m);
  const map_layout& layout = m.layout;
  std::optional<replacement_file> map_file;
  piece_progress progress;  // before the writer, which tells it when it stops
  std::optional<grain_map_writer> writer;
  int working = threads;
  if (m.rewritable()) {
    // The grain map is begun while the map is read, laid out and reconstructed: its lines
    // go out with the angles of no grain as their pieces are parsed (its size and the tails
    // of its lines do not depend on the grains), and the grains' angles go over them at
    // the end. A name that cannot be created now is tried again, and its failure told, in
    // its turn below.
    try {
      map_file.emplace(name.folder + grain_map, "cannot create the grain map");
    } catch (const io_error&) {
    }
    if (map_file) writer.emplace(m.text, *map_file, threads, &progress);
    // The writer's thread has a CPU of its own, where there are many.
    working = threads > 8 ? threads - 1 : threads;
  }
  read_source_points(m, so, working, writer ? &progress : nullptr);
  for (const std::string& w : m.warnings) warn(path, w);
  map_points& points = m.text.points;
  // A hexagonal grid of equally long rows gets padding points after its odd rows, which the
  // early writing of the map's own text has no room for: it is written anew at the end.
  odd_row_pads pads;
  if (m.rewritable() && pads_odd_rows(points)) {
    pads = odd_row_pads_of(points, layout.xstep);
    writer.reset();
    map_file.reset();
  }

  reconstruction_options ro;
  ro.threshold = o.angle * (orientation::const1 / 180.0f);
  ro.min_points = o.min_points;
  // Threads pay only on a large map: a small one, as in a series of many, is done on
  // fewer (the result is the same on any number).
  ro.threads = int(std::clamp<long>(points.npoints() / points_per_thread, 1, working));
  const long npoints = points.npoints();
  reconstruct(points, ro, r);
  std::vector<char> texts;
  if (!m.rewritable()) {
    // A grain map made from the points: their coordinates and columns, angles in radians.
    texts = grain_angle_texts(r, false);
    map_file.emplace(name.folder + grain_map, "cannot create the grain map");
    write_generated_grain_map(m, generated_grain_map_header(file_part(path), m), r.grain_of,
                              texts, *map_file, threads);
  }
  // The rewritten grain map needs only the grains of the points now: the point arrays are
  // given back on a worker of their own while it is written.
  task_group release;
  release.start([p = std::move(points)]() mutable { p = map_points{}; });
  if (m.rewritable()) {
    texts = grain_angle_texts(r, layout.degrees);
    if (!pads.after.empty()) {
      map_file.emplace(name.folder + grain_map, "cannot create the grain map");
      write_padded_grain_map(m.text, pads, r.grain_of, texts, *map_file, threads);
    } else {
      if (!map_file) {
        map_file.emplace(name.folder + grain_map, "cannot create the grain map");
        writer.emplace(m.text, *map_file, threads);
      }
      writer->finish(r.grain_of, texts);
    }
  }
  replacement_file segment_file(name.folder + segments, "cannot create the segment file");
  write_text_file(segment_file_text({file_part(path), o.text(), number}, r),
                  "cannot write the segment file", segment_file);
  replacement_file table_file(name.folder + table, "cannot create the grain table");
  write_text_file(grain_table_text(r, layout, texts), "cannot write the grain table", table_file);
  // All three closed first, so that a failure there leaves none of them; then renamed.
  map_file->close("cannot close the grain map");
  segment_file.close("cannot close the segment file");
  table_file.close("cannot close the grain table");
  map_file->commit("cannot close the grain map", "cannot put the grain map in place");
  segment_file.commit("cannot close the segment file", "cannot put the segment file in place");
  table_file.commit("cannot close the grain table", "cannot put the grain table in place");

  const long ngrains = long(r.grains.size());
  if (ngrains > grain_limit)
    warn(path, std::to_string(ngrains) + " grains: tjmap stops at its grain limit of 9999; a " +
                   "larger --angle (now " + general_text(o.angle) +
                   ") joins more points into each grain, a larger --min-points (now " +
                   std::to_string(o.min_points) + ") dissolves more small grains");
  if (long(r.segments.size()) > segment_limit)
    warn(name.folder + segments,
         std::to_string(r.segments.size()) +
             " segments: tjmap reads at most 10000 segment lines of a file; a larger --angle "
             "or --min-points gives fewer grains and so fewer segments");
  // A grain still below --min-points touches no other grain: an island, kept as it is.
  const long islands = std::count_if(r.grains.begin(), r.grains.end(), [&](const grain_record& g) {
    return g.npoints < o.min_points;
  });
  std::string line = file_part(path) + ": " + std::to_string(npoints) + " points, " +
                     std::to_string(r.nunindexed) + " unindexed, " + std::to_string(ngrains) +
                     " grains, " + std::to_string(r.ndissolved) + " dissolved, " +
                     std::to_string(islands) + " small islands kept, " +
                     std::to_string(r.junctions.size()) + " junctions, " +
                     std::to_string(r.segments.size()) + " segments; wrote " + grain_map + ", " +
                     segments + ", " + table;
  for (const std::string& note : layout.notes) line += "; " + note;
  say(line);
}

}  // namespace tjmap
