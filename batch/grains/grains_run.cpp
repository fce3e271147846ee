#include "grains/grains_run.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "grains/character_summary.hpp"
#include "grains/grain_file_names.hpp"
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
#include "threads/progress_gate.hpp"
#include "threads/worker_pool.hpp"

#ifndef TJMAP_VERSION
#define TJMAP_VERSION "unknown"
#endif

namespace tjmap {
namespace {

enum : int { grains_written = 0, grains_io_error = 1, grains_refused = 2 };

/// Maps of a series worked on at once: several where every map is a small text map (its
/// reading and its grains then use a thread or two at most) and every name it writes is
/// absent or a plain file (a device or a pipe takes its bytes at once, in no turn); else
/// one. HDF5 maps are read one at a time: the library serves one caller at once.
int maps_worked_at_once(const map_series& series, int threads) {
  constexpr std::uintmax_t small_map_bytes = 4u << 20;
  const map_range& range = series.range;
  if (threads <= 1 || range.nlast == range.nfirst) return 1;
  if (format_of_extension(series.name.extension) == map_format::hdf5) return 1;
  for (int n = range.nfirst; n <= range.nlast; ++n) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(series.path(n), ec);
    if (ec || size > small_map_bytes) return 1;
    const grain_file_names f = grain_file_names_of(series.name, n);
    for (const std::string* out : {&f.grain_map, &f.segments, &f.table, &f.boundaries,
                                   &f.junctions}) {
      const auto st = std::filesystem::symlink_status(series.name.folder + *out, ec);
      if (!ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) return 1;
    }
  }
  return std::min(threads, 8);
}

int grains_sequence(const grains_options& o) {
  const std::optional<map_series> series = find_series(o.mapfile, map_extensions);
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
  character_tally totals;
  const int ahead = maps_worked_at_once(*series, threads);
  if (ahead <= 1) {
    reconstruction r;  // kept over the series: its per-point table is made once
    for (int n = range.nfirst; n <= range.nlast; ++n) {
      progress.show("tjmap-grains: map " + std::to_string(n - range.nfirst + 1) + " of " +
                    std::to_string(nmaps) + ": " + series->file(n));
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
  } else {
    // Small maps are worked on several at once, each on a worker of its own: every map's
    // files wait for the maps before it to be put in place (or to fail, and then are given
    // up), and its console is told in its turn, so the folder and the console are those of
    // one map after another.
    struct turn {
      held_console held;
      character_tally tally;
      std::exception_ptr failure;
    };
    struct given_up {};  // a map after one that failed: its files are not put in place
    std::vector<turn> turns(static_cast<std::size_t>(nmaps));
    std::vector<reconstruction> slots(static_cast<std::size_t>(ahead));
    progress_gate<int> resolved;  // maps settled in order; detail 1 while all were put in place
    resolved.publish(0, 1);
    task_group workers;
    auto start = [&](int i) {
      workers.start([&, i] {
        turn& t = turns[std::size_t(i)];
        bool committed = false;
        try {
          console_hold hold(t.held);
          grains_of_map(series->name, range.nfirst + i, o, so, 1,
                        slots[std::size_t(i % ahead)], t.tally, [&] {
                          if (resolved.wait_for(i).detail == 0) throw given_up{};
                        });
          committed = true;
        } catch (const given_up&) {
        } catch (...) {
          t.failure = std::current_exception();
        }
        resolved.wait_for(i);  // a map settles after those before it
        resolved.publish(i + 1, committed ? 1 : 0);
      });
    };
    for (int i = 0; i < std::min(ahead, nmaps); ++i) start(i);
    for (int i = 0; i < nmaps; ++i) {
      progress.show("tjmap-grains: map " + std::to_string(i + 1) + " of " +
                    std::to_string(nmaps) + ": " + series->file(range.nfirst + i));
      resolved.wait_for(i + 1);
      turn& t = turns[std::size_t(i)];
      progress.wipe();
      if (t.failure) {
        workers.wait();  // the maps after it give up their files
        std::rethrow_exception(t.failure);
      }
      t.held.replay();
      totals.add(t.tally);
      if (i + ahead < nmaps) start(i + ahead);
    }
    workers.wait();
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
