#include "grains/grains_run.hpp"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "grains/character_summary.hpp"
#include "grains/map_grains.hpp"
#include "grains/options.hpp"
#include "grains/progress_line.hpp"
#include "grains/volume_run.hpp"
#include "io/console.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "io/usable_cpus.hpp"
#include "maps/refusal.hpp"
#include "maps/series.hpp"
#include "maps/source_options.hpp"
#include "reconstruct/reconstruction.hpp"

#ifndef TJMAP_VERSION
#define TJMAP_VERSION "unknown"
#endif

namespace tjmap {
namespace {

enum : int { grains_written = 0, grains_io_error = 1, grains_refused = 2 };

int grains_sequence(const grains_options& o) {
  const std::optional<map_series> series =
      find_series(o.mapfile, {".ang", ".ctf", ".h5oina", ".h5"});
  if (!series) {
    const bool ctf = o.mapfile.find(".ctf") != std::string::npos;
    const char* const h5 = o.mapfile.find(".h5oina") != std::string::npos ? ".h5oina"
                           : o.mapfile.find(".h5") != std::string::npos   ? ".h5"
                                                                          : nullptr;
    report_failure(o.mapfile +
                   (h5 ? ": a map file is named BASE_NNN.h5oina or BASE_NNN.h5 (a base name, "
                         "an underscore, three digits, the extension) so that its series can "
                         "be numbered; rename it, e.g. to " +
                             suggested_map_name(o.mapfile, h5)
                       : ": a map file is named BASE_NNN.ang or BASE_NNN.ctf (a base name, an "
                         "underscore, three digits, the extension) so that its series can be "
                         "numbered; rename it, e.g. to " +
                             suggested_map_name(o.mapfile, ctf ? ".ctf" : ".ang")));
    return grains_refused;
  }
  open_map_for_reading(o.mapfile);  // the named map must be there and readable
  const map_range& range = series->range;
  const source_options so{o.min_ci, o.min_mad, o.symmetry, o.scan};
  check_source_options(series->path(range.nfirst), format_of_extension(series->name.extension),
                       so);
  const int threads = usable_cpus();
  if (o.volume) {
    grains_of_volume(*series, o, so, threads);
    return grains_written;
  }
  const int nmaps = range.nlast - range.nfirst + 1;
  progress_line progress(nmaps > 1);
  reconstruction r;  // kept over the series: its per-point table is made once
  character_tally totals;
  for (int n = range.nfirst; n <= range.nlast; ++n) {
    progress.show("tjmap-grains: map " + std::to_string(n - range.nfirst + 1) + " of " +
                  std::to_string(nmaps) + ": " +
                  series->file(n));
    try {
      held_console held;
      {
        console_hold hold(held);
        character_tally tally;
        grains_of_map(series->name, n, o, so, threads, r, tally);
        totals.add(tally);
      }
      progress.wipe();
      held.replay();
    } catch (...) {
      progress.wipe();
      throw;
    }
  }
  if (nmaps > 1)
    say(series->file(range.nfirst) + " to " + series->file(range.nlast) + ", " +
        std::to_string(nmaps) + " maps: " + character_summary(totals, o.csl));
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
  // A warning every map of the series gives is told for the first, then once for the rest.
  series_warnings repeats;
  try {
    status = grains_sequence(*options);
    repeats.tell();
  } catch (const refusal& e) {
    repeats.tell();
    report_failure(e.what());
    status = grains_refused;
  } catch (const std::exception& e) {  // io_error, or memory that could not be had
    repeats.tell();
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
