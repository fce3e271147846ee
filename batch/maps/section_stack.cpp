/*
 * Reads a run of maps into one block of voxels. The first section is read alone, because its grid
 * fixes the size of the voxel arrays; the others are then read side by side, each into its own
 * slice of columns * rows voxels, so they need no lock. Phase bytes are copied as each section
 * numbers them and renumbered to one shared table after the last read, when every section's phases
 * are known.
 */
#include "maps/section_stack.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "maps/phase_blocks.hpp"
#include "maps/phase_codes.hpp"
#include "maps/refusal.hpp"
#include "threads/first_failure.hpp"
#include "threads/parallel_for.hpp"

namespace tjmap {
namespace {

/// The shortest text that reads back as v.
std::string number_text(double v) {
  // The shortest form of a double has at most 24 characters, as -2.2250738585072014e-308, so r.ec
  // need not be looked at.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string file_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// What every section's grid must share with the first's.
struct section_grid {
  long columns = 0, rows = 0;
  float xstep = 0, ystep = 0;
  double x0 = 0, y0 = 0;  ///< the first point's
};

/// The square grid of a section as its points lie: refused when hexagonal, or when its
/// rows are not all of one length beginning at one x.
section_grid plane_grid_of(const source_map& m) {
  const map_points& p = m.text.points;
  if (p.hexagonal)
    throw refusal(m.path +
                  ": a hexagonal grid: the sections of a volume lie on a square grid, each "
                  "voxel below the one of the section before");
  section_grid g;
  g.columns = m.layout.row1_length;
  g.rows = p.nrows();
  g.xstep = m.layout.xstep;
  g.ystep = m.layout.ystep;
  g.x0 = p.x[0];
  g.y0 = p.y[0];
  // With row_start 0, 5, 10, 14 the third row has 4 points, not 5, and is refused as row 3.
  for (long r = 0; r < p.nrows(); ++r) {
    const long length = p.row_start[std::size_t(r) + 1] - p.row_start[std::size_t(r)];
    if (length != g.columns)
      throw refusal(m.path + ": row " + std::to_string(r + 1) + " holds " + std::to_string(length) +
                    " points, row 1 " + std::to_string(g.columns) +
                    ": a section of a volume is a whole grid, every row as long as the first");
    // Equal lengths are not enough: a voxel's place is told by row and column alone, so a shifted
    // row would not lie below the same row of the section before.
    if (p.row_offset[std::size_t(r)] != 0)
      throw refusal(m.path + ": row " + std::to_string(r + 1) + " begins at x " +
                    number_text(p.x[std::size_t(p.row_start[std::size_t(r)])]) +
                    ", not at the x of the other rows: a section of a volume is a whole grid, "
                    "every row beginning at one x");
  }
  return g;
}

/// What differs between a section's grid and the first's, each "this, not that"; empty
/// when nothing does.
std::string differences(const section_grid& g, const section_grid& first) {
  std::string d;
  auto add = [&d](const std::string& what) { d += (d.empty() ? "" : "; ") + what; };
  if (g.columns != first.columns)
    add(std::to_string(g.columns) + " columns, not " + std::to_string(first.columns));
  if (g.rows != first.rows)
    add(std::to_string(g.rows) + " rows, not " + std::to_string(first.rows));
  // Steps and first points are compared exactly, with no tolerance.
  if (g.xstep != first.xstep)
    add("x step " + number_text(g.xstep) + ", not " + number_text(first.xstep));
  if (g.ystep != first.ystep)
    add("y step " + number_text(g.ystep) + ", not " + number_text(first.ystep));
  if (g.x0 != first.x0 || g.y0 != first.y0)
    add("first point at x " + number_text(g.x0) + ", y " + number_text(g.y0) + ", not x " +
        number_text(first.x0) + ", y " + number_text(first.y0));
  return d;
}

/// Copies the section's points into their place among the voxels.
void place_section(const map_points& p, long first_voxel, map_points& voxels) {
  // The voxels must already have their full size and the section must have passed the grid check,
  // so that n is columns * rows and the copy stays in its slice.
  const std::size_t n = std::size_t(p.npoints()), at = std::size_t(first_voxel);
  std::memcpy(voxels.q.data() + at, p.q.data(), n * sizeof(orientation::quat));
  std::memcpy(voxels.phase.data() + at, p.phase.data(), n);
  std::memcpy(voxels.indexed.data() + at, p.indexed.data(), n);
}

/// The phases of every section as one table, in the order the sections first name them;
/// each section's phase indices turned into the table's where they differ.
void merge_phases(section_stack& stack, const std::vector<std::vector<int>>& classes, int threads) {
  // The two lists run in parallel: entry i is the number and the class of the phase that voxel
  // byte i stands for.
  std::vector<int>& numbers = stack.phase_numbers;
  std::vector<int>& table = stack.voxels.phase_class;
  numbers = stack.sections[0].layout.phase_numbers;
  table = classes[0];
  const long nsections = long(stack.sections.size());
  std::vector<std::vector<std::uint8_t>> index_of(static_cast<std::size_t>(nsections));
  // Done in series order on one thread, so the table does not depend on the number of threads. If
  // the first section names phases 1, 2 and the second 2, 3, the table becomes 1, 2, 3 and the
  // second's index {1, 2}: its byte 0 becomes 1, its byte 1 becomes 2.
  for (long k = 1; k < nsections; ++k) {
    const source_map& m = stack.sections[std::size_t(k)];
    const std::vector<int>& own = m.layout.phase_numbers;
    // An index left empty marks a section whose bytes already fit the table; the last loop skips
    // it.
    bool same = own == numbers && classes[std::size_t(k)] == table;
    if (same) continue;
    std::vector<std::uint8_t>& index = index_of[std::size_t(k)];
    for (std::size_t p = 0; p < own.size(); ++p) {
      const int code = classes[std::size_t(k)][p];
      const auto at = std::find(numbers.begin(), numbers.end(), own[p]);
      if (at == numbers.end()) {
        // Tested before the phase is added, so that the new index still fits the byte.
        if (numbers.size() >= std::size_t(max_map_phases))
          throw refusal(m.path + ": phase " + std::to_string(own[p]) + ": the sections name " +
                        "more than " + std::to_string(max_map_phases) +
                        " phases (a voxel's phase is kept in one byte)");
        numbers.push_back(own[p]);
        table.push_back(code);
        index.push_back(std::uint8_t(numbers.size() - 1));
        continue;
      }
      const std::size_t i = std::size_t(at - numbers.begin());
      if (table[i] != code)
        throw refusal(m.path + ": phase " + std::to_string(own[p]) + " is " + class_name(code) +
                      " here and " + class_name(table[i]) + " in " +
                      file_part(stack.sections[0].path) +
                      " (the sections of a volume share their phases)");
      index.push_back(std::uint8_t(i));
    }
  }
  const long section = stack.columns * stack.rows;
  parallel_for(nsections, threads, [&](long k, int) {
    const std::vector<std::uint8_t>& index = index_of[std::size_t(k)];
    if (index.empty()) return;
    std::uint8_t* phase = stack.voxels.phase.data() + k * section;
    // Each byte is looked up just once: a second pass would renumber it again, 0 to 1 and then 1
    // to 2.
    for (long i = 0; i < section; ++i) phase[i] = index[phase[i]];
  });
}

}  // namespace

void read_section_stack(const map_series& series, const source_options& o, int threads,
                        section_stack& stack) {
  const map_range& range = series.range;
  const long nsections = range.nlast - range.nfirst + 1;
  const map_format format = format_of_extension(series.name.extension);
  stack.sections.assign(std::size_t(nsections), source_map{});
  // Kept apart from the sections, whose points are dropped once placed, because merge_phases needs
  // the classes afterwards.
  std::vector<std::vector<int>> classes(static_cast<std::size_t>(nsections));

  // The first section on every thread: its grid is every other's.
  source_map& first = stack.sections[0];
  read_source_header(series.path(range.nfirst), format, first);
  read_source_points(first, o, threads);
  const section_grid grid = plane_grid_of(first);
  stack.columns = grid.columns;
  stack.rows = grid.rows;
  stack.xstep = grid.xstep;
  stack.ystep = grid.ystep;
  const long section = grid.columns * grid.rows;
  // Refused before the voxel arrays are allocated. With sections of 1000 x 1000 points, 2147
  // sections pass and 2148 are refused.
  if (section * nsections > 0x7fffffffL)
    throw refusal(first.path + ": " + std::to_string(nsections) + " sections of " +
                  std::to_string(grid.columns) + " x " + std::to_string(grid.rows) +
                  " points: a volume is reconstructed with fewer than 2^31 voxels");
  map_points& voxels = stack.voxels;
  // Sized once, before the workers start: they write into this storage at the same time, so it
  // must not move.
  voxels.q.resize(std::size_t(section * nsections));
  voxels.phase.resize(std::size_t(section * nsections));
  voxels.indexed.resize(std::size_t(section * nsections));
  place_section(first.text.points, 0, voxels);
  classes[0] = first.text.points.phase_class;
  // Moved out only after the points are placed and the classes copied; the assignment after it
  // puts the moved-from points in a known, empty state.
  stack.plane = std::move(first.text.points);
  first.text.points = map_points{};

  // The others a section per worker (or a few workers each, when they are few).
  const int concurrent = int(std::clamp<long>(nsections - 1, 1, std::max(threads, 1)));
  const int inner = std::max(1, threads / concurrent);
  parallel_for_first_failure(nsections - 1, concurrent, [&](long item, int) {
    const long k = item + 1;
    source_map& m = stack.sections[std::size_t(k)];
    read_source_header(series.path(range.nfirst + int(k)), format, m);
    read_source_points(m, o, inner);
    // Must come before place_section: a larger section would write into its neighbour's slice.
    const std::string differ = differences(plane_grid_of(m), grid);
    if (!differ.empty())
      throw refusal(m.path + ": its grid differs from that of " + file_part(first.path) +
                    ", the first section: " + differ);
    place_section(m.text.points, k * section, voxels);
    classes[std::size_t(k)] = m.text.points.phase_class;
    // Frees the points now, so that about one section per worker is held beside the voxels.
    m.text.points = map_points{};
  });

  merge_phases(stack, classes, threads);
  stack.notes.clear();
  // Runs after the workers have ended, so the notes keep the order of the series.
  for (const source_map& m : stack.sections)
    for (const std::string& note : m.layout.notes)
      if (std::find(stack.notes.begin(), stack.notes.end(), note) == stack.notes.end())
        stack.notes.push_back(note);
}

}  // namespace tjmap
