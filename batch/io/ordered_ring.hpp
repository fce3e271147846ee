#pragma once
// Items made on worker threads and taken in order by one thread: the workers make items
// 0, 1, 2, ... into a ring of slots, each as soon as a slot is free for it, and the calling
// thread takes them one after another as they are ready, as one writer writes a file in
// order (more writers to one file only queue on its lock in the kernel). Each slot tells by
// itself which item may go into it next and which it holds, so that a hand-over wakes one
// thread only. The first failure (an exception, of a worker or of the taker) stops all,
// and is thrown again once every worker has stopped.

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

#include "threads/worker_pool.hpp"

namespace tjmap {

/// make(k, work, out) makes item k into out (work: scratch of the slot, kept between
/// items) and returns its size in bytes; take(k, data, size) takes it, on the calling
/// thread, in order of k. Workers: at most min(n, threads), each with two slots.
template <class Make, class Take>
void run_ordered_ring(long n, int threads, Make&& make, Take&& take) {
  const int workers = int(std::clamp<long>(n, 1, std::max(1, threads)));
  const long nslots = 2L * workers;
  struct slot {
    std::vector<char> work, out;
    std::size_t size = 0;
    std::atomic<long> next{0};   // the item that may be made into it next
    std::atomic<long> held{-1};  // the item it holds, made
  };
  constexpr long stop = -2;  // in next and held: a failure stopped the work
  std::vector<slot> slots(static_cast<std::size_t>(nslots));
  for (long i = 0; i < nslots; ++i) slots[std::size_t(i)].next = i;
  std::atomic<long> next_item{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  auto fail = [&](std::exception_ptr e) {
    {
      std::lock_guard lock(failure_mutex);
      if (!failure) failure = e;
    }
    failed = true;
    for (slot& s : slots) {
      s.next = stop;
      s.next.notify_all();
      s.held = stop;
      s.held.notify_all();
    }
  };
  auto work = [&] {
    for (;;) {
      const long k = next_item.fetch_add(1);
      if (k >= n || failed) return;
      slot& s = slots[std::size_t(k % nslots)];
      for (long m = s.next.load(); m != k; m = s.next.load()) {
        if (m == stop) return;
        s.next.wait(m);
      }
      try {
        s.size = make(k, s.work, s.out);
      } catch (...) {
        fail(std::current_exception());
        return;
      }
      s.held = k;
      s.held.notify_one();
    }
  };
  task_group pool;
  for (int w = 0; w < workers; ++w) pool.start(work);
  try {
    for (long k = 0; k < n && !failed; ++k) {
      slot& s = slots[std::size_t(k % nslots)];
      long h = s.held.load();
      for (; h != k && h != stop; h = s.held.load()) s.held.wait(h);
      if (h == stop) break;
      take(k, s.out.data(), s.size);
      s.held = -1;
      s.next = k + nslots;
      s.next.notify_one();
    }
  } catch (...) {
    fail(std::current_exception());
  }
  pool.wait();  // the workers keep their failures to themselves: none is thrown here
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tjmap
