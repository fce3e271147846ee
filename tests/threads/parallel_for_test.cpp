/*
 * Checks that parallel_for, run_parts and run_chunks hand out a whole range, with worker numbers
 * in bounds and failures passed to the caller. The bodies run on several threads, so they count in
 * atomics or write to a slot picked by their item, part or worker number. The calls return only
 * when the work has ended, and the tests then read those results on the calling thread. The nested
 * case runs under a time limit, so that a deadlock fails instead of hanging.
 */
#include "threads/parallel_for.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "threads/ends_in_time.hpp"
#include "threads/parallel_parts.hpp"

namespace tjmap {
namespace {

using test::ends_in_time;

TEST(ParallelFor, RunsEveryItemOnceOnWorkersInRange) {
  const struct {
    long n;
    int threads;
  } cases[] = {{0, 4}, {1, 4}, {3, 8}, {50, 1}, {5000, 4}, {5000, 0}};
  for (const auto& c : cases) {
    std::vector<std::atomic<int>> runs(std::size_t(c.n));
    std::atomic<bool> bad_worker{false};
    // Worker numbers stay below both the thread count and the item count: 3 items on 8 threads
    // allow 0 to 2. A thread count of 0 is taken as 1.
    const int workers = c.n < 1 ? 1 : int(std::min<long>(std::max(c.threads, 1), c.n));
    parallel_for(c.n, c.threads, [&](long i, int w) {
      ++runs[std::size_t(i)];
      if (w < 0 || w >= workers) bad_worker = true;
    });
    for (long i = 0; i < c.n; ++i)
      ASSERT_EQ(runs[std::size_t(i)].load(), 1) << "item " << i << " of " << c.n;
    EXPECT_FALSE(bad_worker.load()) << c.n << " items on " << c.threads;
  }
}

// The first failure stops the handing out; it reaches the caller only once no item runs.
TEST(ParallelFor, AFailureStopsTheHandingOutAndIsThrownOnceAllStopped) {
  for (const int threads : {1, 4}) {
    constexpr long n = 100000;
    std::atomic<long> ran{0};
    std::atomic<int> running{0};
    try {
      parallel_for(n, threads, [&](long i, int) {
        ++running;
        ++ran;
        ::usleep(100);
        // Counted down before the throw, or the failing item itself would leave running at 1 and
        // break the check in the handler.
        --running;
        if (i == 10) throw std::runtime_error("item 10");
      });
      ADD_FAILURE() << "no exception on " << threads;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "item 10");
      EXPECT_EQ(running.load(), 0) << threads;
    }
    // One thread takes the items in order, so exactly 0 to 10 run. With four, others may go on
    // while item 10 fails, so only a loose bound of 10000 holds.
    if (threads == 1)
      EXPECT_EQ(ran.load(), 11);
    else
      EXPECT_LT(ran.load(), n / 10);
  }
}

// Per-worker buffers give the same results whatever the number of threads.
TEST(ParallelFor, ResultsAreTheSameOnOneAndOnManyThreads) {
  auto squares = [](int threads) {
    constexpr long n = 3000;
    std::vector<std::string> buffers(static_cast<std::size_t>(threads));
    std::vector<long> out(static_cast<std::size_t>(n));
    parallel_for(n, threads, [&](long i, int w) {
      // Used without a lock, which holds only if no two items run at once under the same w.
      std::string& b = buffers[std::size_t(w)];
      b.assign(std::size_t(i % 97), 'x');
      out[std::size_t(i)] = i * i + long(b.size());
    });
    return out;
  };
  const std::vector<long> one = squares(1);
  for (const int threads : {2, 7}) EXPECT_EQ(squares(threads), one) << threads;
}

// A split from inside a worker runs on further workers: nothing waits on a busy worker.
TEST(ParallelFor, NestedCallsRunEveryItemAndEnd) {
  ends_in_time([] {
    std::vector<std::atomic<int>> runs(8 * 50);
    std::atomic<bool> bad_worker{false};
    parallel_for(8, 4, [&](long i, int) {
      parallel_for(50, 3, [&](long j, int w) {
        // Gives each pair its own slot: the last, i = 7 and j = 49, lands on 399 of 400.
        ++runs[std::size_t(i * 50 + j)];
        if (w < 0 || w >= 3) bad_worker = true;
      });
    });
    for (std::size_t k = 0; k < runs.size(); ++k) ASSERT_EQ(runs[k].load(), 1) << k;
    EXPECT_FALSE(bad_worker.load());
  });
}

TEST(RunParts, SplitsTheRangeAsBefore) {
  using range = std::pair<long, long>;
  // Ten items in three parts are cut at 3 and 6, the last part taking the extra one. Two items
  // make only two parts, and an empty range still makes one call, with {0, 0}.
  const struct {
    int threads;
    long n;
    std::vector<range> parts;
  } cases[] = {
      {3, 10, {{0, 3}, {3, 6}, {6, 10}}},
      {4, 2, {{0, 1}, {1, 2}}},
      {0, 5, {{0, 5}}},
      {5, 0, {{0, 0}}},
      {7, 7, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}}},
  };
  for (const auto& c : cases) {
    // Filled with {-1, -1}, which no part yields, so a part that never ran shows up in the
    // comparison.
    std::vector<range> got(c.parts.size(), {-1, -1});
    const int nparts = run_parts(c.threads, c.n, [&](int k, long begin, long end) {
      got[std::size_t(k)] = {begin, end};
    });
    EXPECT_EQ(nparts, int(c.parts.size())) << c.threads << " threads, " << c.n;
    EXPECT_EQ(got, c.parts) << c.threads << " threads, " << c.n;
  }
}

TEST(RunChunks, TakesEveryChunkOnceOnWorkersInRange) {
  // Not a multiple of the chunk, so the last chunk is the short one from 1000 to 1003.
  constexpr long n = 1003, chunk = 10;
  std::vector<std::atomic<int>> runs(static_cast<std::size_t>(n));
  std::atomic<bool> bad{false};
  run_chunks(3, n, chunk, [&](int w, long begin, long end) {
    if (w < 0 || w >= 3 || begin % chunk != 0 || end != std::min(n, begin + chunk)) bad = true;
    for (long i = begin; i < end; ++i) ++runs[std::size_t(i)];
  });
  for (long i = 0; i < n; ++i) ASSERT_EQ(runs[std::size_t(i)].load(), 1) << i;
  EXPECT_FALSE(bad.load());
}

}  // namespace
}  // namespace tjmap
