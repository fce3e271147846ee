#include "grains/map_grains.hpp"

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "grains/generated_grain_map.hpp"
#include "grains/grain_file_names.hpp"
#include "grains/generated_map_writer.hpp"
#include "grains/angle_texts.hpp"
#include "grains/map_character.hpp"
#include "grains/grain_map_rewrite.hpp"
#include "grains/row_padding.hpp"
#include "grains/grain_table.hpp"
#include "grains/segment_file.hpp"
#include "grains/tjmap_limits.hpp"
#include "grains/options.hpp"
#include "maps/map_source.hpp"
#include "maps/refusal.hpp"
#include "maps/series.hpp"
#include "io/console.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "io/replacement_set.hpp"
#include "reconstruct/reconstruction.hpp"
#include "text/case_insensitive.hpp"
#include "threads/worker_pool.hpp"
#include "text/number_format.hpp"


namespace tjmap {
namespace {

constexpr long points_per_thread = 1L << 16;  // the least work that pays for a thread

std::string file_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void write_text_file(const std::string& text, const char* what, replacement_file& file) {
  write_all(file.fd(), text.data(), text.size(), file.path(), what);
}

}  // namespace

void grains_of_map(const map_name& name, int number, const grains_options& o,
                   const source_options& so, int threads, reconstruction& r,
                   character_tally& tally, const std::function<void()>& before_commit) {
  const std::string path = name.folder + numbered_name(name.base, number, name.extension.c_str());
  const auto [grain_map, segments, table, boundaries, junctions] =
      grain_file_names_of(name, number);
  source_map m;
  read_source_header(path, format_of_extension(name.extension), m, so);
  const map_layout& layout = m.layout;
  // The map's files are put in place together, or none of them; another run writing them
  // waits until this one is done.
  replacement_set files(name.folder + grain_map);
  auto add_grain_map = [&] {
    return &files.add(name.folder + grain_map, "cannot create the grain map",
                      "cannot close the grain map", "cannot put the grain map in place");
  };
  replacement_file* map_file = nullptr;
  piece_progress progress;  // before the writers, which tell it when they stop
  std::optional<grain_map_writer> writer;
  std::optional<generated_map_writer> generated;
  int working = threads;
  if (m.grid) {
    // A source whose header gives the grain map's (an HDF5 map): the grain map is begun
    // while the points are read, as an ".ang" map's is.
    try {
      map_file = add_grain_map();
    } catch (const io_error&) {
    }
    if (map_file)
      generated.emplace(m.text, m.columns, generated_grain_map_header(file_part(path), m),
                        *map_file, threads, progress);
    // The writer's thread and the workers that make its lines have CPUs of their own,
    // where there are many.
    working = threads > 8 ? threads - 1 - generated_map_writer::early_workers : threads;
  } else if (m.rewritable()) {
    // The grain map is begun while the map is read, laid out and reconstructed: its lines
    // go out with the angles of no grain as their pieces are parsed (its size and the tails
    // of its lines do not depend on the grains), and the grains' angles go over them at
    // the end. A name that cannot be created now is tried again, and its failure told, in
    // its turn below.
    try {
      map_file = add_grain_map();
    } catch (const io_error&) {
    }
    if (map_file) writer.emplace(m.text, *map_file, threads, &progress);
    // The writer's thread has a CPU of its own, where there are many.
    working = threads > 8 ? threads - 1 : threads;
  }
  read_source_points(m, so, working, writer || generated ? &progress : nullptr);
  for (const std::string& w : m.warnings) warn(path, w);
  map_points& points = m.text.points;
  // A hexagonal grid of equally long rows gets padding points after its odd rows, which the
  // early writing of the map's own text has no room for: it is written anew at the end.
  odd_row_pads pads;
  if (m.rewritable() && pads_odd_rows(points)) {
    pads = odd_row_pads_of(points, layout.xstep);
    writer.reset();
    // What the early writing put there is written over from the start.
    if (map_file && !map_file->in_place() && ::ftruncate(map_file->fd().get(), 0) != 0)
      throw_file_failure(map_file->path(), "cannot write the grain map", errno);
  }

  reconstruction_options ro;
  ro.threshold = o.angle * (orientation::const1 / 180.0f);
  ro.min_points = o.min_points;
  // Threads pay only on a large map: a small one, as in a series of many, is done on
  // fewer (the result is the same on any number).
  ro.threads = int(std::clamp<long>(points.npoints() / points_per_thread, 1, working));
  const long npoints = points.npoints();
  reconstruct(points, ro, r);
  // The boundaries' and junctions' character and their tables are made on a worker of
  // their own while the grain map is written, which takes longer.
  map_character character;
  task_group characterizing;
  characterizing.start([&, phase_class = points.phase_class] {
    character = characterize_map(r, phase_class, layout, o.csl, 1);
  });
  std::vector<char> texts;
  if (generated) {
    texts = grain_angle_texts(r, false);
    generated->finish(r.grain_of, texts);
  } else if (!m.rewritable()) {
    // A grain map made from the points: their coordinates and columns, angles in radians.
    texts = grain_angle_texts(r, false);
    map_file = add_grain_map();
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
      if (!map_file) map_file = add_grain_map();
      write_padded_grain_map(m.text, pads, r.grain_of, texts, *map_file, threads);
    } else {
      if (!map_file) {
        map_file = add_grain_map();
        writer.emplace(m.text, *map_file, threads);
      }
      writer->finish(r.grain_of, texts);
    }
  }
  replacement_file& segment_file =
      files.add(name.folder + segments, "cannot create the segment file",
                "cannot close the segment file", "cannot put the segment file in place");
  write_text_file(segment_file_text({file_part(path), o.text(), number}, r),
                  "cannot write the segment file", segment_file);
  replacement_file& table_file =
      files.add(name.folder + table, "cannot create the grain table",
                "cannot close the grain table", "cannot put the grain table in place");
  write_text_file(grain_table_text(r, layout, texts), "cannot write the grain table", table_file);
  characterizing.wait();
  replacement_file& boundary_file =
      files.add(name.folder + boundaries, "cannot create the boundary table",
                "cannot close the boundary table", "cannot put the boundary table in place");
  write_text_file(character.boundary_table, "cannot write the boundary table", boundary_file);
  replacement_file& junction_file =
      files.add(name.folder + junctions, "cannot create the junction table",
                "cannot close the junction table", "cannot put the junction table in place");
  write_text_file(character.junction_table, "cannot write the junction table", junction_file);
  if (before_commit) before_commit();
  files.commit();

  const long ngrains = long(r.grains.size());
  warn_of_tjmap_limits(path, name.folder + segments, ngrains, long(r.segments.size()), o);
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
  tally = character.tally;
  say(file_part(path) + ": " + character_summary(tally, o.csl) + "; wrote " + boundaries + ", " +
      junctions);
}

}  // namespace tjmap
