#include "grains/volume_run.hpp"

#include <algorithm>
#include <charconv>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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

/// The double nearest the shortest decimal text of v: a step as the file (or the command
/// line) wrote it, 0.4 rather than 0.4000000059604645.
double decimal_of(float v) {
  const std::string text = shortest_text(v);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

/// One of the volume's own files, written whole into its temporary and closed; a failure
/// is kept to be told in its turn.
struct volume_file {
  volume_file(std::string file_name, std::string called)
      : name(std::move(file_name)), what(std::move(called)) {}

  std::string name;  ///< in the series' folder
  std::string what;  ///< what its messages call it
  std::unique_ptr<replacement_file> file;
  std::exception_ptr failure;

  void make(const std::string& folder, const std::function<void(const replacement_file&)>& write) {
    try {
      file = std::make_unique<replacement_file>(folder + name, ("cannot create " + what).c_str());
      write(*file);
      file->close(("cannot close " + what).c_str());
    } catch (...) {
      failure = std::current_exception();
    }
  }
  void make_text(const std::string& folder, const std::function<std::string()>& text) {
    make(folder, [&](const replacement_file& f) {
      const std::string t = text();
      write_all(f.fd(), t.data(), t.size(), f.path(), ("cannot write " + what).c_str());
    });
  }
  void commit() {
    file->commit(("cannot close " + what).c_str(), ("cannot put " + what + " in place").c_str());
  }
};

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
  // The voxels are needed no more (the grains hold what the files take): given back on a
  // worker of their own.
  task_group release;
  release.start([&stack] { stack.voxels = map_points(); });
  const long ngrains = long(r.grains.size());
  const std::vector<section_tally> tallies =
      tally_sections(grid, r.grain_of.data(), ngrains, threads);
  const double zstep = decimal_of(*o.volume);
  const std::vector<grain_extent> extents = grain_extents(tallies, ngrains, zstep);
  const std::vector<char> radian_texts = grain_angle_texts(r, false);
  const bool any_degrees =
      std::any_of(stack.sections.begin(), stack.sections.end(),
                  [](const source_map& m) { return m.rewritable() && m.layout.degrees; });
  const std::vector<char> degree_texts =
      any_degrees ? grain_angle_texts(r, true) : std::vector<char>();
  release.wait();

  // The volume's tables in the units of the first section's grain map.
  const source_map& front = stack.sections[0];
  const bool degrees = front.rewritable() && front.layout.degrees;
  volume_junctions junctions;
  volume_model model{grid,
                     {},
                     r,
                     extents,
                     junctions,
                     stack.phase_numbers,
                     degrees ? degree_texts : radian_texts,
                     series.range.nfirst};
  model.geometry.spacing = {decimal_of(stack.xstep), decimal_of(stack.ystep), zstep};
  model.geometry.origin = {stack.plane.x[0] - 0.5 * model.geometry.spacing[0],
                           stack.plane.y[0] - 0.5 * model.geometry.spacing[1],
                           -0.5 * model.geometry.spacing[2]};

  // Every file at once: the image on a few workers of its own, the lines found and
  // written on another, the sections' files on all CPUs but two (with a section's file
  // on every CPU, the image's one writer waits for a CPU: the run takes longer).
  const std::string& folder = series.name.folder;
  const std::string& base = series.name.base;
  volume_file image{base + "_volume.vti", "the volume image"},
      lines{base + "_triple_lines.vtp", "the triple lines"},
      grain_table{base + "_volume_grains.csv", "the volume's grain table"},
      line_table{base + "_triple_lines.csv", "the triple-line table"},
      point_table{base + "_quadruple_points.csv", "the quadruple-point table"};
  task_group writers;
  writers.start([&] {
    image.make(folder, [&](const replacement_file& f) {
      write_volume_image(model, f, std::max(2, threads / 4));
    });
  });
  writers.start([&] {
    try {
      junctions = find_volume_junctions(grid, r.grain_of.data(), threads);
    } catch (...) {
      lines.failure = std::current_exception();
      return;
    }
    lines.make(folder, [&](const replacement_file& f) {
      write_triple_line_polydata(model, f, std::max(1, threads / 4));
    });
    line_table.make_text(folder, [&] { return triple_line_table_text(model); });
    point_table.make_text(folder, [&] { return quadruple_point_table_text(model); });
  });
  grain_table.make_text(folder, [&] { return volume_grain_table_text(model); });
  const volume_sections v{series, stack, r, tallies, radian_texts, degree_texts, o};
  std::vector<section_files> files(static_cast<std::size_t>(nsections));
  std::vector<held_console> held(static_cast<std::size_t>(nsections));
  std::exception_ptr sections_failure;
  try {
    parallel_for_first_failure(nsections, std::max(1, threads - 2), [&](long k, int) {
      console_hold hold(held[std::size_t(k)]);
      files[std::size_t(k)] = write_section_files(v, k);
    });
  } catch (...) {
    sections_failure = std::current_exception();
  }
  writers.wait();
  // Of several failures, the same one is told on any number of threads.
  volume_file* own[] = {&image, &lines, &grain_table, &line_table, &point_table};
  if (sections_failure) std::rethrow_exception(sections_failure);
  for (volume_file* f : own)
    if (f->failure) std::rethrow_exception(f->failure);
  for (section_files& f : files) f.commit();
  for (volume_file* f : own) f->commit();
  for (held_console& h : held) h.replay();

  double length = 0;
  for (const triple_line& line : junctions.lines) length += model.geometry.length(line);
  std::string say_line =
      series.file(series.range.nfirst) + " to " + series.file(series.range.nlast) + ", " +
      std::to_string(nsections) + " sections of " + std::to_string(stack.columns) + " x " +
      std::to_string(stack.rows) + " as a volume: " + std::to_string(grid.nvoxels()) + " voxels, " +
      std::to_string(r.nunindexed) + " of no grain, " + std::to_string(ngrains) + " grains, " +
      std::to_string(r.ndissolved) + " dissolved, " + std::to_string(junctions.lines.size()) +
      " triple lines of length " + fixed_text(length, 6) + " in all, " +
      std::to_string(junctions.four_grain_edges) + " four-grain edges, " +
      std::to_string(junctions.points.size()) + " quadruple points; wrote ";
  for (const volume_file* f : own) say_line += f->name + ", ";
  say_line += "and the grain map, segment file and grain table of every section";
  for (const std::string& note : stack.notes) say_line += "; " + note;
  say(say_line);
}

}  // namespace tjmap
