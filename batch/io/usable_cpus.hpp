#pragma once

namespace tjmap {

/// The number of CPUs this process may run on (its affinity mask, so that taskset limits
/// it); at least 1. The only source of the number of threads of a run.
int usable_cpus();

}  // namespace tjmap
