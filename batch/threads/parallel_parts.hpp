#pragma once
// Work split over threads: contiguous parts of a range, or chunks taken in turn. Results
// must never depend on the split, only the speed does.

#include <algorithm>
#include <atomic>

#include "threads/worker_pool.hpp"

namespace tjmap {

/// Runs part(k, begin, end) for the parts k = 0 .. nparts - 1 of [0, n), nparts =
/// min(threads, n) contiguous parts of nearly equal length, all at once, each on a thread
/// of its own (the first on the calling thread, the others on the shared pool's workers).
/// Returns nparts; throws the first exception a part threw, once every part has ended.
template <class Part>
int run_parts(int threads, long n, Part&& part) {
  const int nparts = int(std::max(1L, std::min<long>(std::max(threads, 1), n)));
  auto bounds = [&](int k) { return n * k / nparts; };
  if (nparts == 1) {
    part(0, 0L, n);
    return 1;
  }
  run_on_threads(nparts, [&](int k) { part(k, bounds(k), bounds(k + 1)); });
  return nparts;
}

/// Runs chunk(worker, begin, end) over [0, n) in chunks of chunk_size, each taken by the
/// next free one of min(threads, chunks) workers: for work of uneven cost per item.
template <class Chunk>
void run_chunks(int threads, long n, long chunk_size, Chunk&& chunk) {
  const long nchunks = (n + chunk_size - 1) / chunk_size;
  std::atomic<long> next{0};
  run_parts(threads, nchunks, [&](int worker, long, long) {
    for (long c; (c = next.fetch_add(1, std::memory_order_relaxed)) < nchunks;)
      chunk(worker, c * chunk_size, std::min(n, (c + 1) * chunk_size));
  });
}

}  // namespace tjmap
