#include "input/grid_survey.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "input/free_form_reader.hpp"
#include "io/file_io.hpp"
#include "input/grain_index.hpp"
#include "input/map_reader.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {
namespace {

bool is_unindexed(float a) { return std::fabs(a - unindexed_angle) < 1e-4f; }

/// Counts distinct triples of angles, as the map reader numbers grains, up to a cap
/// that the grain index has room for.
class distinct_counter {
 public:
  explicit distinct_counter(int cap) : cap_(std::min(cap, max_grains + 1)) {}

  void add(const orientation::euler3& e) {
    if (count_ > 0 && e[0] == last_[0] && e[1] == last_[1] && e[2] == last_[2]) return;
    last_ = e;
    if (count_ == cap_ || index_.find(e) != 0) return;
    index_.insert(e, ++count_);  // a triple holding a NaN is new every time, as in tjmap
  }
  int count() const { return count_; }
  int cap() const { return cap_; }

 private:
  int cap_;
  int count_ = 0;
  orientation::euler3 last_{};
  grain_index index_;
};

}  // namespace

float grid_survey::xstep() const {
  return row1_length > 1 ? (row1_x_last - row1_x_first) / float(row1_length - 1) : 0.0f;
}

float grid_survey::ystep() const {
  return nrows > 1 ? std::fabs(last_row_y - row1_y) / float(nrows - 1) : 0.0f;
}

bool grid_survey::regular() const {
  if (nrows == 0 || irregular_row != 0 || y_turns) return false;
  const long turn = nrows % 2 == 1 ? row1_length : row2_length;
  return nrows <= 2 || last_row_length <= turn;
}

namespace {

/// Where the file's last line starts when it has no line feed at its end; -1 when it has
/// one (or is empty, or no plain file).
long long unterminated_line_start(const std::string& path) {
  const owned_fd fd = open_for_reading(path);
  const long long size = file_size(fd);
  if (size <= 0) return -1;
  char c;
  if (read_some_at(fd, &c, 1, size - 1, path) != 1 || c == '\n') return -1;
  std::vector<char> chunk(4096);
  for (long long end = size; end > 0;) {
    const long long from = std::max(0LL, end - (long long)chunk.size());
    const std::size_t n = read_some_at(fd, chunk.data(), std::size_t(end - from), from, path);
    for (std::size_t i = n; i > 0; --i)
      if (chunk[i - 1] == '\n') return from + (long long)i;
    if (n == 0) break;
    end = from;
  }
  return 0;
}

}  // namespace

grid_survey survey_grid(const std::string& path, int nheader, int distinct_cap) {
  const long long last_line = unterminated_line_start(path);
  free_form_reader in(path);
  grid_survey s;
  distinct_counter distinct(distinct_cap);
  if (!in.skip_lines(nheader)) {
    s.distinct_cap = distinct.cap();
    return s;
  }
  float v[5];
  float row_y = 0;
  long row_length = 0;
  int y_direction = 0;  // +1 or -1 once the first change of row has shown it
  // Closes the current row when the next one begins.
  auto end_row = [&s](long length) {
    if (s.nrows == 1) {
      s.row1_length = length;
    } else if (s.nrows == 2) {
      s.row2_length = length;
    } else if (s.irregular_row == 0 &&
               length != (s.nrows % 2 == 1 ? s.row1_length : s.row2_length)) {
      s.irregular_row = s.nrows;
      s.irregular_length = length;
    }
  };
  // The last line, without a line feed, that cannot be read is a line cut off: it ends the
  // points.
  const auto read_point = [&] {
    try {
      return in.read_reals(v, 5, map_line_values);
    } catch (const io_error&) {
      if (last_line < 0 || in.position() < last_line) throw;
      s.line_cut = true;
      return false;
    }
  };
  while (read_point()) {
    const float x = v[3], y = v[4];
    if (s.npoints == 0) {
      s.xmin = s.xmax = x;
      s.ymin = s.ymax = y;
      s.row1_y = row_y = y;
      s.row1_x_first = x;
      s.nrows = 1;
    } else if (y != row_y) {
      end_row(row_length);
      const int direction = y > row_y ? 1 : -1;
      if (y_direction == 0)
        y_direction = direction;
      else if (direction != y_direction)
        s.y_turns = true;
      row_y = y;
      row_length = 0;
      if (++s.nrows == 2) s.row2_x_first = x;
    }
    if (s.nrows == 1) s.row1_x_last = x;
    ++row_length;
    ++s.npoints;
    s.xmin = std::min(s.xmin, x);
    s.xmax = std::max(s.xmax, x);
    s.ymin = std::min(s.ymin, y);
    s.ymax = std::max(s.ymax, y);

    bool unindexed = false;
    for (int i = 0; i < 3; ++i) {
      if (is_unindexed(v[i]))
        unindexed = true;
      else if (v[i] > s.max_angle)
        s.max_angle = v[i];
    }
    s.nunindexed += unindexed;
    distinct.add({v[0], v[1], v[2]});
  }
  if (s.nrows > 0) {
    // The last row is looked at as the last: it may be short.
    if (s.nrows <= 2) end_row(row_length);
    s.last_row_length = row_length;
    s.last_row_y = row_y;
  }
  s.ndistinct = distinct.count();
  s.distinct_cap = distinct.cap();
  return s;
}

}  // namespace tjmap
