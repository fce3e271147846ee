#include "io/temporary_registry.hpp"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>

namespace tjmap {
namespace {

// A fixed table, so that the handler needs no allocation and no lock: a slot is free,
// taken (its path being written) or live (its file may exist; the handler removes it).
// Paths are kept as given: the programs never change their working folder. A volume of
// tjmap-grains holds the three files of each of up to 1000 sections and its own five
// until every one is written; the table's pages are only touched where slots are used.
constexpr int slot_count = 4096;
enum slot_state : int { free_slot = 0, taken_slot = 1, live_slot = 2 };

// The states apart from the paths, so that a look at every state touches one page.
std::atomic<int> states[slot_count];
char paths[slot_count][PATH_MAX];
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Creations under way, and whether a signal has come. A creation counts itself before it
// looks at `stopping` and makes its slot live before it opens the file; the handler sets
// `stopping` and waits for the creations under way before it removes the live ones. So a
// file is either created early enough to be removed or not created at all.
std::atomic<int> creating{0};
std::atomic<bool> stopping{false};
thread_local int creating_here = 0;  // a creation under way on this thread

// Holds under way, and the signal that came during one: it ends the process as the last
// hold goes. The handler sets `pending` before it looks at `holds`, and a hold that ends
// looks at `pending` after it leaves `holds`; whichever takes the signal from `pending`
// ends the process, so a signal is neither lost nor acted on twice.
std::atomic<int> holds{0};
std::atomic<int> pending{0};

void end_on_signal(int sig) {
  stopping.store(true);
  // The creations on other threads finish their open in a moment; a creation on this
  // thread, interrupted, never resumes (its live slot is removed below).
  for (int waited = 0; creating.load() > creating_here && waited < 2000; ++waited) {
    const timespec ms{0, 1000000};
    ::nanosleep(&ms, nullptr);
  }
  for (int i = 0; i < slot_count; ++i)
    if (states[i].load() == live_slot) ::unlink(paths[i]);
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
  ::raise(sig);  // delivered once the handler returns: the process ends with its status
}

void remove_temporaries_and_end(int sig) {
  pending.store(sig);
  if (holds.load() > 0) return;  // the hold under way ends the process as it goes
  if (const int taken = pending.exchange(0)) end_on_signal(taken);
}

void install_handler() {
  struct sigaction action = {};
  action.sa_handler = remove_temporaries_and_end;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM}) {
    // A signal ignored (a run in the background) or handled by the program itself is
    // left as it is.
    struct sigaction now;
    if (::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_DFL &&
        !(now.sa_flags & SA_SIGINFO))
      ::sigaction(sig, &action, nullptr);
  }
}

void install_once() {
  static std::once_flag installed;
  std::call_once(installed, install_handler);
}

}  // namespace

int create_temporary(const std::string& path, int& slot_out) {
  install_once();
  if (path.size() >= sizeof paths[0]) {
    errno = ENAMETOOLONG;
    return -1;
  }
  ++creating_here;
  creating.fetch_add(1);
  if (stopping.load()) {
    // The process is ending on a signal: nothing new may appear.
    creating.fetch_sub(1);
    for (;;) ::pause();
  }
  int found = -1;
  for (int i = 0; i < slot_count && found < 0; ++i) {
    int expected = free_slot;
    if (states[i].compare_exchange_strong(expected, taken_slot)) found = i;
  }
  int fd = -1;
  int error = EMFILE;  // every slot in use
  if (found >= 0) {
    std::memcpy(paths[found], path.c_str(), path.size() + 1);
    states[found].store(live_slot);
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    error = errno;
    if (fd < 0) states[found].store(free_slot);
  }
  creating.fetch_sub(1);
  --creating_here;
  slot_out = fd >= 0 ? found : -1;
  errno = error;
  return fd;
}

void forget_temporary(int slot) {
  if (slot >= 0 && slot < slot_count) states[slot].store(free_slot);
}

void remove_temporaries_on_signals() { install_once(); }

int remember_temporary(const std::string& path) {
  install_once();
  if (path.size() >= sizeof paths[0]) return -1;
  for (int i = 0; i < slot_count; ++i) {
    int expected = free_slot;
    if (states[i].compare_exchange_strong(expected, taken_slot)) {
      std::memcpy(paths[i], path.c_str(), path.size() + 1);
      states[i].store(live_slot);
      return i;
    }
  }
  return -1;
}

signal_hold::signal_hold() { holds.fetch_add(1); }

signal_hold::~signal_hold() {
  if (holds.fetch_sub(1) == 1)
    if (const int taken = pending.exchange(0)) end_on_signal(taken);
}

}  // namespace tjmap
