#pragma once
// Runs a step with the test process's CPUs narrowed to its first one, so that a program it
// starts takes one thread (the tools size their threads from their affinity).

#include <sched.h>

#include <stdexcept>
#include <utility>

namespace tjmap::test {

template <typename F>
auto on_one_cpu(F&& step) {
  cpu_set_t all, one;
  CPU_ZERO(&all);
  if (sched_getaffinity(0, sizeof all, &all) != 0) throw std::runtime_error("sched_getaffinity");
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &one);
      break;
    }
  if (sched_setaffinity(0, sizeof one, &one) != 0) throw std::runtime_error("sched_setaffinity");
  struct restore {
    cpu_set_t& all;
    ~restore() { sched_setaffinity(0, sizeof all, &all); }
  } back{all};
  return std::forward<F>(step)();
}

}  // namespace tjmap::test
