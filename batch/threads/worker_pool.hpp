#pragma once
// Worker threads started once and kept for the rest of the process, and tasks run on them.
//
// Every task started gets a worker of its own at once: an idle one, or a new one when none
// is idle (the pool then grows, and keeps that worker for later). No task ever waits in a
// queue behind another, so tasks may wait on each other (a producer and its consumer, a
// reader and the page drawn from it) and a task may itself start tasks or split work
// (nested calls run on further workers, never inline); none of this can deadlock, whatever
// the pool's size. The pool grows to the most tasks that ever ran at once, and a series of
// maps reuses those workers instead of starting threads for every map.

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace tjmap {

class task_group;

class worker_pool {
 public:
  worker_pool() = default;
  /// Stops the workers; every task group of the pool must have ended.
  ~worker_pool();
  worker_pool(const worker_pool&) = delete;
  worker_pool& operator=(const worker_pool&) = delete;

  /// The process's pool, started empty. It is never destroyed, so that no worker is
  /// stopped while the process exits.
  static worker_pool& shared();

  /// Workers started so far (busy or idle).
  int size() const;

 private:
  friend class task_group;
  struct job {
    virtual ~job() = default;
    virtual void run() = 0;
    task_group* group = nullptr;
  };
  struct worker {
    std::condition_variable wake;
    job* next = nullptr;  // the task handed to it, until it takes it
    std::thread thread;
  };

  /// Hands j to an idle worker, or to a new one.
  void launch(std::unique_ptr<job> j);
  void serve(worker& self);

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<worker>> workers_;
  std::vector<worker*> idle_;  // the last one freed at the back, taken first
  bool stopping_ = false;
};

/// Tasks started on a pool and waited for together. Tasks may be started from any thread.
class task_group {
 public:
  explicit task_group(worker_pool& pool = worker_pool::shared()) : pool_(pool) {}
  /// Waits for every task; a failure not yet thrown by wait() is then dropped.
  ~task_group() { wait_all(); }
  task_group(const task_group&) = delete;
  task_group& operator=(const task_group&) = delete;

  /// Runs task() on a worker of its own, at once.
  template <class Task>
  void start(Task&& task) {
    struct held final : worker_pool::job {
      std::decay_t<Task> task;
      explicit held(Task&& t) : task(std::forward<Task>(t)) {}
      void run() override { task(); }
    };
    auto j = std::make_unique<held>(std::forward<Task>(task));
    j->group = this;
    {
      std::lock_guard lock(mutex_);
      ++running_;
    }
    try {
      pool_.launch(std::move(j));
    } catch (...) {
      ended(nullptr);
      throw;
    }
  }

  /// Waits for every task started; then throws the first exception one of them threw.
  void wait() {
    wait_all();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  friend class worker_pool;
  void wait_all() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return running_ == 0; });
  }
  /// A task ended, having thrown failure (null: none).
  void ended(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    if (failure && !failure_) failure_ = std::move(failure);
    --running_;
    // Under the lock: once wait_all sees no task running, no worker touches the group.
    ended_.notify_all();
  }

  worker_pool& pool_;
  std::mutex mutex_;
  std::condition_variable ended_;
  int running_ = 0;
  std::exception_ptr failure_;
};

/// Calls f(t) for t = 0 .. n - 1 all at once, f(0) on the calling thread and each other on
/// a worker of its own; returns once every call has returned, then throws the first
/// exception a worker's call threw (one thrown by f(0) is thrown once the others ended).
template <class F>
void run_on_threads(int n, F&& f) {
  task_group group;
  for (int t = 1; t < n; ++t) group.start([&f, t] { f(t); });
  f(0);
  group.wait();
}

}  // namespace tjmap
