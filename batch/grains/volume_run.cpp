#include "grains/volume_run.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "grains/angle_texts.hpp"
#include "grains/section_files.hpp"
#include "io/console.hpp"
#include "maps/section_stack.hpp"
#include "reconstruct/volume.hpp"
#include "reconstruct/volume_sections.hpp"
#include "text/number_format.hpp"
#include "threads/first_failure.hpp"
#include "threads/worker_pool.hpp"

namespace tjmap {
namespace {

constexpr long voxels_per_thread = 1L << 16;  // the least work that pays for a thread

}  // namespace

void grains_of_volume(const map_series& series, const grains_options& o, const source_options& so,
                      int threads) {
  section_stack stack;
  read_section_stack(series, so, threads, stack);
  for (const source_map& m : stack.sections)
    for (const std::string& w : m.warnings) warn(m.path, w);
  const long nsections = long(stack.sections.size());
  const voxel_grid grid(stack.columns, stack.rows, nsections, stack.plane.x.data(),
                        stack.plane.y.data());

  reconstruction_options ro;
  ro.threshold = o.angle * (orientation::const1 / 180.0f);
  ro.min_points = o.min_points;
  ro.threads = int(std::clamp<long>(grid.nvoxels() / voxels_per_thread, 1, threads));
  reconstruction r;
  reconstruct_volume(grid, stack.voxels, ro, r);
  // The orientations are needed no more: given back on a worker of their own.
  task_group release;
  release.start([&stack] {
    stack.voxels.q = point_array<orientation::quat>();
    stack.voxels.indexed = point_array<std::uint8_t>();
  });
  const long ngrains = long(r.grains.size());
  const std::vector<section_tally> tallies =
      tally_sections(grid, r.grain_of.data(), ngrains, threads);

  const std::vector<char> radian_texts = grain_angle_texts(r, false);
  const bool any_degrees = std::any_of(stack.sections.begin(), stack.sections.end(),
                                       [](const source_map& m) {
                                         return m.rewritable() && m.layout.degrees;
                                       });
  const std::vector<char> degree_texts =
      any_degrees ? grain_angle_texts(r, true) : std::vector<char>();
  release.wait();

  const volume_sections v{series, stack, r, tallies, radian_texts, degree_texts, o};
  std::vector<section_files> files(static_cast<std::size_t>(nsections));
  std::vector<held_console> held(static_cast<std::size_t>(nsections));
  parallel_for_first_failure(nsections, threads, [&](long k, int) {
    console_hold hold(held[std::size_t(k)]);
    files[std::size_t(k)] = write_section_files(v, k);
  });
  for (section_files& f : files) f.commit();
  for (held_console& h : held) h.replay();

  const std::string first = series.file(series.range.nfirst);
  std::string line = first + " to " + series.file(series.range.nlast) + ", " +
                     std::to_string(nsections) + " sections of " + std::to_string(stack.columns) +
                     " x " + std::to_string(stack.rows) + " as a volume: " +
                     std::to_string(grid.nvoxels()) + " voxels, " + std::to_string(r.nunindexed) +
                     " of no grain, " + std::to_string(ngrains) + " grains, " +
                     std::to_string(r.ndissolved) + " dissolved; wrote the grain map, segment " +
                     "file and grain table of every section";
  for (const std::string& note : stack.notes) line += "; " + note;
  say(line);
}

}  // namespace tjmap
