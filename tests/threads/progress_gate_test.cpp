#include "threads/progress_gate.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include "threads/progress_marks.hpp"
#include "threads/worker_pool.hpp"

namespace tjmap {
namespace {

// A consumer waiting for k sees a count of at least k, the detail published with that
// count, and everything the producer wrote before publishing it.
TEST(ProgressGate, AWaitSeesTheCountItWaitedForWithItsDetailAndData) {
  constexpr long n = 2000;
  progress_gate<long> gate;
  std::vector<long> data(static_cast<std::size_t>(n), -1);
  std::atomic<bool> wrong{false};
  task_group group;
  group.start([&] {
    for (long k = 1; k <= n; k += 7) {
      const progress_gate<long>::state s = gate.wait_for(k);
      if (s.count < k || s.detail != 3 * s.count || s.ended) wrong = true;
      for (long i = 0; i < s.count; ++i)
        if (data[std::size_t(i)] != i) wrong = true;
    }
  });
  for (long i = 0; i < n; ++i) {
    data[std::size_t(i)] = i;
    gate.publish(i + 1, 3 * (i + 1));
  }
  group.wait();
  EXPECT_FALSE(wrong.load());
}

TEST(ProgressGate, EndAndCancelReleaseEveryWait) {
  for (const bool cancelled : {false, true}) {
    progress_gate<> gate;
    gate.publish(4);
    EXPECT_EQ(gate.wait_for(3).count, 4);  // reached already: no wait
    std::atomic<int> released{0};
    progress_gate<>::state seen[3];
    task_group group;
    for (int t = 0; t < 3; ++t)
      group.start([&, t] {
        seen[t] = gate.wait_for(100);
        ++released;
      });
    ::usleep(20000);
    EXPECT_EQ(released.load(), 0);  // nothing reached 100 yet
    if (cancelled)
      gate.cancel();
    else
      gate.end();
    group.wait();
    for (const progress_gate<>::state& s : seen) {
      EXPECT_EQ(s.count, 4);
      EXPECT_TRUE(s.ended);
      EXPECT_EQ(s.cancelled, cancelled);
    }
  }
}

// Items done in any order count from the first one on; a failed item stops the count
// before it, and cancelling fails every wait.
TEST(ProgressMarks, CountTheLeadingItemsDoneInAnyOrder) {
  progress_marks marks;
  std::atomic<int> result{-1};
  task_group group;
  group.start([&] { result = marks.wait_done(2); });
  marks.mark(2);
  marks.mark(0);
  EXPECT_TRUE(marks.wait_done(0));
  ::usleep(20000);
  EXPECT_EQ(result.load(), -1);  // item 1 is not done yet
  marks.mark(1);
  group.wait();
  EXPECT_EQ(result.load(), 1);

  marks.mark(4, false);
  marks.mark(3);
  EXPECT_TRUE(marks.wait_done(3));
  EXPECT_FALSE(marks.wait_done(4));
  EXPECT_FALSE(marks.wait_done(9));  // after a failed item: never counted
  marks.cancel();
  EXPECT_FALSE(marks.wait_done(0));
}

}  // namespace
}  // namespace tjmap
