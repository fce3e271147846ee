#include "main/map_series.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "io/console.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "input/file_names.hpp"
#include "main/process_map.hpp"
#include "main/run.hpp"
#include "threads/worker_pool.hpp"

namespace tjmap {
namespace {

/// One map of the series and what was made of it ahead of its turn.
struct series_map {
  enum class state { open, taken, done };
  state progress = state::open;
  bool usable = false;  // the work ahead went through like the work in turn would
  map_outcome outcome = map_outcome::go_on;
  held_console console;                    // its console lines, held for its turn
  std::unique_ptr<replacement_file> page;  // the temporary holding its page, if any
};

class map_series {
 public:
  map_series(const run_params& params, const map_shape& shape, const page_layout& layout,
             int workers, int threads_per_map)
      : params_(params),
        shape_(shape),
        layout_(layout),
        maps_(std::size_t(params.nlast - params.nfirst + 1)),
        lookahead_(2 * workers),
        threads_per_map_(threads_per_map) {
    try {
      for (int i = 0; i < workers; ++i) workers_.start([this] { work(); });
    } catch (...) {
      stop();
      throw;
    }
  }

  /// Stops the workers (each ends the map it is on) and removes every temporary left.
  ~map_series() {
    stop();
    for (series_map& m : maps_) m.page.reset();
  }

  map_series(const map_series&) = delete;
  map_series& operator=(const map_series&) = delete;

  /// Commits the maps in order; the exit status of the maps.
  int run() {
    int status = exit_done;
    for (int i = 0; i < int(maps_.size()); ++i) {
      series_map& m = maps_[std::size_t(i)];
      bool mine = false;
      {
        std::unique_lock lock(mutex_);
        if (m.progress == series_map::state::open) {
          // No worker has come to it yet: its turn runs it here and now.
          m.progress = series_map::state::taken;
          next_open_ = i + 1;
          mine = true;
        } else {
          changed_.wait(lock, [&] { return m.progress == series_map::state::done; });
        }
      }
      const int n = params_.nfirst + i;
      const map_outcome outcome = mine ? run_in_turn(n) : commit(n, m);
      {
        std::lock_guard lock(mutex_);
        turn_ = i + 1;
      }
      changed_.notify_all();
      if (outcome == map_outcome::stop) return exit_refused;
      if (outcome == map_outcome::go_on_unrenderable) status = exit_unrenderable;
    }
    return status;
  }

 private:
  /// A worker: takes the next open map within the lookahead, until none is left.
  void work() {
    std::unique_ptr<map_tables> tables;
    for (;;) {
      int i;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
          return stopping_ || next_open_ >= int(maps_.size()) || next_open_ < turn_ + lookahead_;
        });
        if (stopping_ || next_open_ >= int(maps_.size())) return;
        i = next_open_++;
        maps_[std::size_t(i)].progress = series_map::state::taken;
      }
      series_map& m = maps_[std::size_t(i)];
      work_ahead(params_.nfirst + i, m, tables);
      {
        std::lock_guard lock(mutex_);
        m.progress = series_map::state::done;
      }
      changed_.notify_all();
    }
  }

  /// Map n ahead of its turn; m.usable tells whether it stands for the map's turn.
  void work_ahead(int n, series_map& m, std::unique_ptr<map_tables>& tables) {
    try {
      if (!tables) tables = std::make_unique<map_tables>();
      const map_files files = name_map_files(n, params_);
      // A page written in place (a device, a FIFO) takes its bytes in order, in its turn
      // only: such a map is not worked on ahead.
      m.page = replacement_file::with_temporary(files.psfile, "cannot create the page file");
      if (m.page) {
        console_hold hold(m.console);
        m.outcome =
            process_map_ahead(n, params_, shape_, layout_, *tables, *m.page, threads_per_map_);
        m.usable = true;
      }
    } catch (...) {
      // Whatever went wrong is met again, and told, in the map's turn.
      m.usable = false;
    }
    if (!m.usable || m.outcome == map_outcome::stop) m.page.reset();
    if (!m.usable) m.console.clear();
  }

  /// Map n in its turn, after work ahead: its lines and page, or the map run again.
  map_outcome commit(int n, series_map& m) {
    if (m.usable) {
      try {
        if (m.page) m.page->commit("cannot close the page file", "cannot replace the page file");
        m.page.reset();
        m.console.replay();
        return m.outcome;
      } catch (const io_error&) {
        // Its turn meets the failure again, and tells it.
      }
    }
    m.page.reset();
    m.console.clear();
    return run_in_turn(n);
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    workers_.wait();
  }

  map_outcome run_in_turn(int n) {
    if (!own_tables_) own_tables_ = std::make_unique<map_tables>();
    return process_map(n, params_, shape_, layout_, *own_tables_, threads_per_map_);
  }

  const run_params& params_;
  const map_shape& shape_;
  const page_layout& layout_;
  std::vector<series_map> maps_;  // map nfirst + i at i
  const int lookahead_;           // maps a worker may be ahead of the turn
  const int threads_per_map_;     // threads each map is read and drawn on
  std::unique_ptr<map_tables> own_tables_;

  std::mutex mutex_;
  std::condition_variable changed_;
  int next_open_ = 0;  // the first map no one has taken
  int turn_ = 0;       // the map whose turn it is
  bool stopping_ = false;
  task_group workers_;  // last: its tasks end before the rest goes
};

}  // namespace

long bytes_per_map_in_flight(const map_shape& shape) {
  const long points = long(shape.nrows > 0 ? shape.nrows : 1) * (shape.ncols > 0 ? shape.ncols : 1);
  return points * long(sizeof(map_point)) + (long(8) << 20);
}

int process_maps_in_parallel(const run_params& params, const map_shape& shape,
                             const page_layout& layout, int workers, int threads_per_map) {
  map_series series(params, shape, layout, workers, threads_per_map);
  return series.run();
}

}  // namespace tjmap
