#include "grains/volume_run.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grains/angle_texts.hpp"
#include "grains/section_files.hpp"
#include "grains/triple_line_files.hpp"
#include "grains/volume_image.hpp"
#include "grains/volume_model.hpp"
#include "io/console.hpp"
#include "maps/section_stack.hpp"
#include "reconstruct/volume.hpp"
#include "reconstruct/volume_junctions.hpp"
#include "reconstruct/volume_sections.hpp"
#include "text/number_format.hpp"
#include "threads/first_failure.hpp"
#include "threads/worker_pool.hpp"

namespace tjmap {
namespace {

constexpr long voxels_per_thread = 1L << 16;  // the least work that pays for a thread

/// A file of the volume, written whole into its temporary and closed.
std::unique_ptr<replacement_file> volume_file(const std::string& path, const char* what_create,
                                              const char* what_close,
                                              const std::function<void(const replacement_file&)>& write) {
  auto file = std::make_unique<replacement_file>(path, what_create);
  write(*file);
  file->close(what_close);
  return file;
}

/// The double nearest the shortest decimal text of v: a step as the file (or the command
/// line) wrote it, 0.4 rather than 0.4000000059604645.
double decimal_of(float v) {
  const std::string text = shortest_text(v);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

void write_text(const replacement_file& file, const std::string& text) {
  write_all(file.fd(), text.data(), text.size(), file.path(), "cannot write the table");
}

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

  const volume_junctions junctions = find_volume_junctions(grid, r.grain_of.data(), threads);
  const double zstep = decimal_of(*o.volume);
  const std::vector<grain_extent> extents = grain_extents(tallies, ngrains, zstep);

  const volume_sections v{series, stack, r, tallies, radian_texts, degree_texts, o};
  std::vector<section_files> files(static_cast<std::size_t>(nsections));
  std::vector<held_console> held(static_cast<std::size_t>(nsections));
  parallel_for_first_failure(nsections, threads, [&](long k, int) {
    console_hold hold(held[std::size_t(k)]);
    files[std::size_t(k)] = write_section_files(v, k);
  });

  // The volume's tables in the units of the first section's grain map.
  const source_map& front = stack.sections[0];
  const bool degrees = front.rewritable() && front.layout.degrees;
  volume_model model{grid,     {},       r,         extents, junctions, stack.voxels.phase,
                     stack.phase_numbers, degrees ? degree_texts : radian_texts,
                     series.range.nfirst};
  model.geometry.spacing = {decimal_of(stack.xstep), decimal_of(stack.ystep), zstep};
  model.geometry.origin = {stack.plane.x[0] - 0.5 * model.geometry.spacing[0],
                           stack.plane.y[0] - 0.5 * model.geometry.spacing[1],
                           -0.5 * model.geometry.spacing[2]};
  const std::string names[] = {series.name.base + "_volume.vti",
                               series.name.base + "_triple_lines.vtp",
                               series.name.base + "_volume_grains.csv",
                               series.name.base + "_triple_lines.csv",
                               series.name.base + "_quadruple_points.csv"};
  std::unique_ptr<replacement_file> volume_files[] = {
      volume_file(series.name.folder + names[0], "cannot create the volume", "cannot close the volume",
                  [&](const replacement_file& f) { write_volume_image(model, f, threads); }),
      volume_file(series.name.folder + names[1], "cannot create the triple lines",
                  "cannot close the triple lines",
                  [&](const replacement_file& f) { write_triple_line_polydata(model, f, threads); }),
      volume_file(series.name.folder + names[2], "cannot create the table", "cannot close the table",
                  [&](const replacement_file& f) { write_text(f, volume_grain_table_text(model)); }),
      volume_file(series.name.folder + names[3], "cannot create the table", "cannot close the table",
                  [&](const replacement_file& f) { write_text(f, triple_line_table_text(model)); }),
      volume_file(series.name.folder + names[4], "cannot create the table", "cannot close the table",
                  [&](const replacement_file& f) {
                    write_text(f, quadruple_point_table_text(model));
                  }),
  };
  for (section_files& f : files) f.commit();
  for (auto& f : volume_files) f->commit("cannot close the file", "cannot put the file in place");
  for (held_console& h : held) h.replay();

  double length = 0;
  for (const triple_line& line : junctions.lines) length += model.geometry.length(line);
  std::string line = series.file(series.range.nfirst) + " to " + series.file(series.range.nlast) +
                     ", " + std::to_string(nsections) + " sections of " +
                     std::to_string(stack.columns) + " x " + std::to_string(stack.rows) +
                     " as a volume: " + std::to_string(grid.nvoxels()) + " voxels, " +
                     std::to_string(r.nunindexed) + " of no grain, " + std::to_string(ngrains) +
                     " grains, " + std::to_string(r.ndissolved) + " dissolved, " +
                     std::to_string(junctions.lines.size()) + " triple lines of length " +
                     fixed_text(length, 6) + " in all, " +
                     std::to_string(junctions.four_grain_edges) + " four-grain edges, " +
                     std::to_string(junctions.points.size()) + " quadruple points; wrote ";
  for (const std::string& name : names) line += name + ", ";
  line += "and the grain map, segment file and grain table of every section";
  for (const std::string& note : stack.notes) line += "; " + note;
  say(line);
}

}  // namespace tjmap
