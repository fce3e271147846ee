#pragma once
// Items shared out to workers as parallel_for does, where a failure must be told the same
// on any number of threads: of the items that fail, the one of smallest index is thrown.
// Once an item has failed, no item after it is begun; those before it all run.

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

#include "threads/parallel_for.hpp"

namespace tjmap {

/// Calls work(item, worker) for items 0..n-1 on `threads` workers; then throws the
/// exception of the first item (by index) that threw one.
template <typename Work>
void parallel_for_first_failure(long n, int threads, Work&& work) {
  std::vector<std::exception_ptr> failure(static_cast<std::size_t>(std::max(0L, n)));
  std::atomic<long> first_failed{n};
  parallel_for(n, threads, [&](long i, int worker) {
    if (i > first_failed.load()) return;
    try {
      work(i, worker);
    } catch (...) {
      failure[std::size_t(i)] = std::current_exception();
      for (long f = first_failed.load(); i < f && !first_failed.compare_exchange_weak(f, i);) {
      }
    }
  });
  if (first_failed.load() < n) std::rethrow_exception(failure[std::size_t(first_failed.load())]);
}

}  // namespace tjmap
