#pragma once

#include <string>
#include <vector>

namespace tjmap::submit {

/// Where a started program's standard output or error goes: a file (created or
/// replaced), or "" for this program's own stream; out_fd, when not -1, is an open
/// descriptor its standard output goes to instead.
struct redirect {
  std::string out;
  std::string err;
  int out_fd = -1;
};

/// Status of a program that could not be started at all (not found, not executable).
inline constexpr int not_started = -1;

/// Runs the program argv[0], looked up on PATH, with the arguments argv and standard
/// input from /dev/null; no shell is involved. Returns its exit status, 128 + the signal
/// when a signal ended it, or not_started (then error says why). An interruptible program
/// is ended when this one is interrupted (see catch_interruptions).
int run_program(const std::vector<std::string>& argv, const redirect& to, std::string& error,
                bool interruptible = false);

/// From now on SIGINT, SIGTERM and SIGHUP do not end this program: they end the
/// interruptible program run_program is running (with SIGTERM) and are remembered, for
/// interrupted() to tell.
void catch_interruptions();

/// True once one of those signals has come.
bool interrupted();

}  // namespace tjmap::submit
