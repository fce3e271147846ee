#pragma once
// Items 0..n-1 shared out to worker threads one at a time, as each worker is free. The
// first failure a worker meets (an exception) stops the handing out and is thrown again
// to the caller once every worker has stopped; which items ran must then not matter.

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#include "threads/worker_pool.hpp"

namespace tjmap {

/// Calls work(item, worker) for every item, worker in 0..threads-1 naming the thread, so
/// that it may keep its own buffers. Worker 0 is the calling thread, the others workers of
/// the shared pool (run_on_threads); a call from inside work runs on further workers.
template <typename Work>
void parallel_for(long n, int threads, Work&& work) {
  threads = int(std::max(1L, std::min<long>(threads, n)));
  std::atomic<long> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  auto run = [&](int worker) {
    for (;;) {
      const long i = next.fetch_add(1);
      if (i >= n || failed.load()) return;
      try {
        work(i, worker);
      } catch (...) {
        std::lock_guard lock(failure_mutex);
        if (!failure) failure = std::current_exception();
        failed = true;
        return;
      }
    }
  };
  if (threads == 1)
    run(0);
  else
    run_on_threads(threads, run);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tjmap
