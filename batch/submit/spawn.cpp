/*
 * Starts a program directly, connects its streams and waits for it to end. The signal handler does
 * no more than set a flag, which run_program turns into a SIGTERM for an interruptible child and
 * interrupted() reports to the caller.
 */
#include "submit/spawn.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace tjmap::submit {
namespace {

volatile std::sig_atomic_t interruption = 0;

void note_interruption(int) { interruption = 1; }

}  // namespace

void catch_interruptions() {
  struct sigaction action = {};
  action.sa_handler = note_interruption;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait below returns, to pass the signal on
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

bool interrupted() { return interruption != 0; }

int run_program(const std::vector<std::string>& argv, const redirect& to, std::string& error,
                bool interruptible) {
  std::vector<char*> args;
  // The pointers borrow the strings of argv, which must stay unchanged during the call; the list
  // has to end with a null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const int mode = O_WRONLY | O_CREAT | O_TRUNC;
  // An open descriptor takes precedence over a file name.
  if (to.out_fd >= 0)
    posix_spawn_file_actions_adddup2(&actions, to.out_fd, 1);
  else if (!to.out.empty())
    posix_spawn_file_actions_addopen(&actions, 1, to.out.c_str(), mode, 0666);
  if (!to.err.empty()) posix_spawn_file_actions_addopen(&actions, 2, to.err.c_str(), mode, 0666);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    error = argv[0] + ": cannot start: " + std::strerror(rc);
    return not_started;
  }
  int raw = 0;
  bool passed_on = false;
  for (;;) {
    // The flag is never cleared, so passed_on keeps a further pass of the loop from sending
    // SIGTERM again.
    if (interruptible && interruption && !passed_on) {
      ::kill(pid, SIGTERM);
      passed_on = true;
    }
    if (::waitpid(pid, &raw, 0) >= 0) break;
    if (errno != EINTR) {
      error = argv[0] + ": lost track of it: " + std::strerror(errno);
      return not_started;
    }
  }
  // A child ended by SIGTERM, signal 15, gives 143.
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return WEXITSTATUS(raw);
}

}  // namespace tjmap::submit
