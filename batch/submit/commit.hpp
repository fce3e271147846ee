#pragma once

#include <functional>
#include <string>

#include "input/run_params.hpp"
#include "submit/series_plan.hpp"

namespace tjmap::submit {

/// What the commit of a series gives: the console of the whole run, the messages for
/// standard error (tjmap's own, then the commit's) and the exit status of the run.
struct commit_result {
  std::string console;
  std::string diagnostics;
  int status = 0;
};

/// Slurm's word for how task k ended ("CANCELLED", "TIMEOUT"), or "" when unknown.
using task_state_lookup = std::function<std::string(int k)>;

/// Commits the tasks of plan in map order, as one tjmap run would have left the series:
/// each finished task's pages are moved into the series folder and its console is joined
/// to the others. The
/// first task whose tjmap stopped the run (status 1 or 2) is the last one committed; a
/// task without a result (Slurm ended it, or it never ran) is an error that names it, and
/// nothing of it or of later tasks is committed. Status 3 (a page with an overflowed
/// field) is the run's status when no task stopped it.
commit_result commit_series(const series_plan& plan, const run_params& params,
                            const task_state_lookup& state_of);

}  // namespace tjmap::submit
