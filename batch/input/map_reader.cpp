#include "input/map_reader.hpp"

#include <memory>
#include <stdexcept>

#include "input/data_point.hpp"
#include "input/free_form_reader.hpp"
#include "input/grain_numbering.hpp"
#include "input/parallel_points.hpp"

namespace tjmap {
namespace {

using orientation::euler3;

/// Data bytes of a map file below which its lines are read on the calling thread only.
constexpr long long parallel_data_bytes = 4 << 20;

/// Reads the map file's data lines one after another. The first data line is read once:
/// it seeds grain 1 and is then handed out again as the first line of the full pass.
/// With threads, the lines after it come from a parallel_points feed for as long as they
/// are ordinary lines, and from the free-form reader from the first other one on.
class point_source {
 public:
  point_source(const std::string& angfile, int nangheader, bool degrees, int threads)
      : in_(angfile), degrees_(degrees) {
    if (!in_.skip_lines(nangheader) || !read(seed_)) throw in_.end_of_file("the first data line");
    if (threads > 1) {
      const long long start = in_.position();
      if (file_size(angfile) - start >= parallel_data_bytes)
        feed_ =
            std::make_unique<parallel_points>(angfile, start, in_.line_number(), degrees, threads);
    }
  }

  const data_point& seed() const { return seed_; }
  long line_number() const { return feed_ ? feed_->lines_handed_out() : in_.line_number(); }

  /// The next data line of the pass, named (r, c) in an end-of-file error.
  void next(data_point& p, int r, int c) {
    if (seed_pending_) {
      seed_pending_ = false;
      p = seed_;
      return;
    }
    if (feed_) {
      if (feed_->next(p)) return;
      in_.resume_at(feed_->offset(), feed_->lines());
      feed_.reset();
    }
    if (!read(p))
      throw in_.end_of_file("point (" + std::to_string(r) + ", " + std::to_string(c) + ")");
  }

 private:
  bool read(data_point& p) {
    float v[5];
    if (!in_.read_reals(v, 5, map_line_values)) return false;
    p.angles = {v[0], v[1], v[2]};
    if (degrees_) orientation::dtorad3(p.angles, p.angles);
    p.x = v[3];
    p.y = v[4];
    return true;
  }

  free_form_reader in_;
  bool degrees_;
  data_point seed_;
  bool seed_pending_ = true;
  std::unique_ptr<parallel_points> feed_;
};

}  // namespace

/// Tells a row_progress that the reading ended, however it ends.
class reading_end {
 public:
  explicit reading_end(row_progress* progress) : progress_(progress) {}
  ~reading_end() {
    if (progress_) progress_->finish(complete_);
  }
  reading_end(const reading_end&) = delete;
  reading_end& operator=(const reading_end&) = delete;
  void completed() { complete_ = true; }

 private:
  row_progress* progress_;
  bool complete_ = false;
};

map_read read_map(const std::string& angfile, int nangheader, const map_shape& shape,
                  point_map& map, grain_table& grains, map_checks* checks, int threads,
                  row_progress* progress) {
  reading_end end(progress);
  const int nrows = shape.nrows, ncols = shape.ncols;
  if (nrows > max_rows || ncols > max_cols)
    throw std::length_error(angfile + ": the map holds at most " + std::to_string(max_rows) +
                            " rows of " + std::to_string(max_cols) + " points");
  const bool hexagonal = shape.grid == map_shape::grid_kind::hexagonal;

  point_source points(angfile, nangheader, shape.units == map_shape::angle_units::degrees, threads);
  map.set_shape(nrows, ncols);

  // Grain 1 is the first data line's orientation.
  const data_point& seed = points.seed();
  grain_numbering numbering(grains, seed.angles);
  map.at(1, 1) = {1, seed.x, seed.y};

  data_point p;
  for (int r = 1; r <= nrows; ++r) {
    for (int c = 1; c <= ncols; ++c) {
      points.next(p, r, c);
      const int g = numbering.number(p.angles);
      if (g == 0) {
        if (checks) checks->grains_read(grains, map, false);
        return {map_status::grain_limit, grains.ngrains};
      }
      map.at(r, c) = {g, p.x, p.y};
    }
    if (checks) checks->row(r, &map.at(r, 1), ncols);
    if (progress) progress->publish(r, grains.ngrains);
    // The odd rows of a hexagonal grid hold one point more: read and dropped.
    if (hexagonal && r % 2 == 1) {
      points.next(p, r, ncols + 1);
      if (checks) checks->dropped_point(p.x, p.y);
    }
  }
  if (checks) {
    checks->grains_read(grains, map, true);
    checks->end_of_points(points.line_number());
  }
  end.completed();
  return {map_status::complete, grains.ngrains};
}

}  // namespace tjmap
