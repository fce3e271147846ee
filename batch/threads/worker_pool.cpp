#include "threads/worker_pool.hpp"

namespace tjmap {

worker_pool::~worker_pool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (const std::unique_ptr<worker>& w : workers_) {
    w->wake.notify_one();
    w->thread.join();
  }
}

worker_pool& worker_pool::shared() {
  static worker_pool* const pool = new worker_pool;
  return *pool;
}

int worker_pool::size() const {
  std::lock_guard lock(mutex_);
  return int(workers_.size());
}

void worker_pool::launch(std::unique_ptr<job> j) {
  std::unique_lock lock(mutex_);
  if (idle_.empty()) {
    // Room first, so that nothing throws once the thread runs; idle_ holds every worker
    // at most.
    workers_.reserve(workers_.size() + 1);
    idle_.reserve(workers_.size() + 1);
    auto w = std::make_unique<worker>();
    worker& self = *w;
    self.next = j.get();
    self.thread = std::thread([this, &self] { serve(self); });
    workers_.push_back(std::move(w));
    j.release();
    return;
  }
  worker& w = *idle_.back();
  idle_.pop_back();
  w.next = j.release();
  lock.unlock();
  w.wake.notify_one();
}

void worker_pool::serve(worker& self) {
  std::unique_lock lock(mutex_);
  for (;;) {
    self.wake.wait(lock, [&] { return self.next != nullptr || stopping_; });
    if (!self.next) return;
    std::unique_ptr<job> j(std::exchange(self.next, nullptr));
    lock.unlock();
    std::exception_ptr failure;
    try {
      j->run();
    } catch (...) {
      failure = std::current_exception();
    }
    task_group& group = *j->group;
    j.reset();  // the task's captures go before its group hears that it ended
    lock.lock();
    // Idle before the group hears of it: a caller that waits for the group and starts
    // more work finds this worker free instead of starting another.
    idle_.push_back(&self);
    lock.unlock();
    group.ended(std::move(failure));
    lock.lock();
  }
}

}  // namespace tjmap
