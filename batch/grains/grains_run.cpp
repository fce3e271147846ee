#include "grains/grains_run.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "grains/generated_grain_map.hpp"
#include "grains/angle_texts.hpp"
#include "grains/grain_map_rewrite.hpp"
#include "grains/grain_table.hpp"
#include "grains/segment_file.hpp"
#include "grains/options.hpp"
#include "grains/progress_line.hpp"
#include "maps/map_source.hpp"
#include "maps/refusal.hpp"
#include "maps/series.hpp"
#include "io/console.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "io/usable_cpus.hpp"
#include "reconstruct/reconstruction.hpp"
#include "text/case_insensitive.hpp"
#include "text/number_format.hpp"

#ifndef TJMAP_VERSION
#define TJMAP_VERSION "unknown"
#endif

namespace tjmap {
namespace {

enum : int { grains_written = 0, grains_io_error = 1, grains_refused = 2 };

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
    write_generated_grain_map(points, m.columns, generated_grain_map_header(file_part(path), m),
                              r.grain_of, texts, *map_file, threads);
  }
  // The rewritten grain map needs only the grains of the points now: the point arrays are
  // given back on a thread of their own while it is written.
  std::thread release([p = std::move(points)]() mutable { p = map_points{}; });
  struct joined {
    std::thread& t;
    ~joined() { t.join(); }
  } join_release{release};
  if (m.rewritable()) {
    texts = grain_angle_texts(r, layout.degrees);
    if (!map_file) {
      map_file.emplace(name.folder + grain_map, "cannot create the grain map");
      writer.emplace(m.text, *map_file, threads);
    }
    writer->finish(r.grain_of, texts);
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
  std::string line = file_part(path) + ": " + std::to_string(npoints) + " points, " +
                     std::to_string(r.nunindexed) + " unindexed, " + std::to_string(ngrains) +
                     " grains, " + std::to_string(r.ndissolved) + " dissolved, " +
                     std::to_string(r.junctions.size()) + " junctions, " +
                     std::to_string(r.segments.size()) + " segments; wrote " + grain_map + ", " +
                     segments + ", " + table;
  for (const std::string& note : layout.notes) line += "; " + note;
  say(line);
}

int grains_sequence(const grains_options& o) {
  std::optional<map_name> name;
  for (const char* extension : map_extensions)
    if (!name) name = parse_map_name(o.mapfile, extension);
  if (!name) {
    const bool ctf = o.mapfile.find(".ctf") != std::string::npos;
    report_failure(o.mapfile +
                   ": a map file is named BASE_NNN.ang or BASE_NNN.ctf (a base name, an "
                   "underscore, three digits, the extension) so that its series can be "
                   "numbered; rename it, e.g. to " +
                   suggested_map_name(o.mapfile, ctf ? ".ctf" : ".ang"));
    return grains_refused;
  }
  open_for_reading(o.mapfile);  // the named map must be there and readable
  const map_range range = find_map_range(*name);
  const source_options so{o.min_ci, o.min_mad, o.symmetry};
  check_source_options(name->folder + numbered_name(name->base, range.nfirst,
                                                    name->extension.c_str()),
                       format_of_extension(name->extension), so);
  const int threads = usable_cpus();
  const int nmaps = range.nlast - range.nfirst + 1;
  progress_line progress(nmaps > 1);
  reconstruction r;  // kept over the series: its per-point table is made once
  for (int n = range.nfirst; n <= range.nlast; ++n) {
    progress.show("tjmap-grains: map " + std::to_string(n - range.nfirst + 1) + " of " +
                  std::to_string(nmaps) + ": " +
                  numbered_name(name->base, n, name->extension.c_str()));
    try {
      held_console held;
      {
        console_hold hold(held);
        grains_of_map(*name, n, o, so, threads, r);
      }
      progress.wipe();
      held.replay();
    } catch (...) {
      progress.wipe();
      throw;
    }
  }
  return grains_written;
}

}  // namespace

int grains_run(int argc, char** argv) {
  std::string why;
  const auto options = parse_grains_options(argc, argv, why);
  if (!options) {
    report_failure("tjmap-grains: " + why + "\n" + grains_usage);
    return grains_refused;
  }
  if (options->help) {
    std::fputs(grains_help, stdout);
    return grains_written;
  }
  if (options->version) {
    say("tjmap-grains " TJMAP_VERSION);
    return grains_written;
  }
  int status;
  try {
    status = grains_sequence(*options);
  } catch (const refusal& e) {
    report_failure(e.what());
    status = grains_refused;
  } catch (const std::exception& e) {  // io_error, or memory that could not be had
    report_failure(e.what());
    status = grains_io_error;
  }
  if (!flush_console()) {
    report_failure("standard output: cannot write the summary");
    return grains_io_error;
  }
  return status;
}

}  // namespace tjmap
