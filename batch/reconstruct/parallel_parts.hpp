#pragma once
// Work split over threads: contiguous parts of a range, or chunks taken in turn. The
// reconstruction's results never depend on the split, only its speed does.
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tjmap {

/// Runs part(k, begin, end) for the parts k = 0 .. nparts - 1 of [0, n), nparts =
/// min(threads, n) contiguous parts of nearly equal length, each on a thread of its own
/// (the first on the calling thread). Returns nparts.
template <class Part>
int run_parts(int threads, long n, Part&& part) {
  const int nparts = int(std::max(1L, std::min<long>(std::max(threads, 1), n)));
  auto bounds = [&](int k) { return n * k / nparts; };
  if (nparts == 1) {
    part(0, 0L, n);
    return 1;
  }
  std::vector<std::thread> workers;
  workers.reserve(nparts - 1);
  for (int k = 1; k < nparts; ++k)
    workers.emplace_back([&, k] { part(k, bounds(k), bounds(k + 1)); });
  part(0, bounds(0), bounds(1));
  for (auto& w : workers) w.join();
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
