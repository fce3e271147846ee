#include "threads/worker_pool.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <mutex>
#include <set>
#include <stdexcept>

#include "threads/ends_in_time.hpp"
#include "threads/parallel_for.hpp"
#include "threads/progress_gate.hpp"

namespace tjmap {
namespace {

using test::ends_in_time;

/// The kernel's id of the calling thread: unlike std::thread::id, not reused at once by a
/// thread started after one that ended.
long thread_number() { return long(::gettid()); }

TEST(WorkerPool, TasksRunAtOnceOnWorkersStartedOnceAndReused) {
  worker_pool pool;
  std::set<long> seen[2];
  std::mutex seen_mutex;
  for (int round = 0; round < 2; ++round) {
    std::barrier all_running(4);  // returns only once the four tasks run side by side
    task_group group(pool);
    for (int t = 0; t < 4; ++t)
      group.start([&, round] {
        all_running.arrive_and_wait();
        std::lock_guard lock(seen_mutex);
        seen[round].insert(thread_number());
      });
    group.wait();
    EXPECT_EQ(pool.size(), 4) << "round " << round;
  }
  EXPECT_EQ(seen[0].size(), 4u);
  EXPECT_EQ(seen[1], seen[0]);  // the same threads, not new ones
}

TEST(WorkerPool, ParallelForStartsNoThreadsTheSecondTime) {
  std::set<long> seen;
  std::mutex seen_mutex;
  auto record = [&](long, int) {
    ::usleep(200);
    std::lock_guard lock(seen_mutex);
    seen.insert(thread_number());
  };
  parallel_for(200, 4, record);
  const int size = worker_pool::shared().size();
  EXPECT_GE(size, 3);
  parallel_for(200, 4, record);
  parallel_for(200, 2, record);
  EXPECT_EQ(worker_pool::shared().size(), size);
  EXPECT_LE(seen.size(), 4u);  // the caller and the same three workers every time
}

TEST(WorkerPool, AFailureIsThrownByWaitAfterEveryTaskEnded) {
  worker_pool pool;
  task_group group(pool);
  std::atomic<int> ended{0};
  group.start([] { throw std::runtime_error("first"); });
  for (int t = 0; t < 3; ++t)
    group.start([&] {
      ::usleep(20000);
      ++ended;
    });
  try {
    group.wait();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first");
  }
  EXPECT_EQ(ended.load(), 3);
  group.wait();  // thrown once only
}

// A producer and a consumer that each wait for the other, on a pool of one worker: the
// second task gets a worker of its own instead of waiting for the first to end.
TEST(WorkerPool, TasksWaitingOnEachOtherNeverDeadlockOnAPoolOfOne) {
  worker_pool pool;
  task_group(pool).start([] {});
  ASSERT_EQ(pool.size(), 1);
  ends_in_time([&] {
    constexpr long rounds = 200;
    progress_gate<> produced, consumed;
    long seen = 0;
    task_group group(pool);
    group.start([&] {  // the consumer, first on the one worker
      for (long k = 1; k <= rounds; ++k) {
        seen = produced.wait_for(k).count;
        consumed.publish(k);
      }
    });
    group.start([&] {  // the producer: one ahead of the consumer at most
      for (long k = 1; k <= rounds; ++k) {
        produced.publish(k);
        consumed.wait_for(k);
      }
    });
    group.wait();
    EXPECT_EQ(seen, rounds);
  });
  EXPECT_EQ(pool.size(), 2);
}

}  // namespace
}  // namespace tjmap
