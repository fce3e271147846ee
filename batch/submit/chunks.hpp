#pragma once

#include <string>
#include <vector>

namespace tjmap::submit {

/// The consecutive map numbers one array task runs.
struct chunk {
  int first = 0;
  int last = 0;
  int size() const { return last - first + 1; }
};

/// Tasks a series gets by default: about one per maps_per_task maps, at most max_tasks.
inline constexpr int maps_per_task = 8;
inline constexpr int max_tasks = 64;

/// The default number of tasks for nmaps maps (at least one).
int default_tasks(int nmaps);

/// Splits nfirst..nlast into ntasks consecutive chunks in map order whose sizes differ by
/// at most one, the larger ones first. Fewer chunks when there are fewer maps than tasks;
/// none when nfirst > nlast.
std::vector<chunk> split_range(int nfirst, int nlast, int ntasks);

/// "task K (maps AAA to BBB)", or "(map AAA)" for a chunk of one map.
std::string describe_task(int index, const chunk& c);

}  // namespace tjmap::submit
