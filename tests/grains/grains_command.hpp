#pragma once
// The programs run in a scratch folder as a user runs them, their streams and status kept.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scratch_dir.hpp"

namespace tjmap::test {

/// Runs a command line in the folder: "PROGRAM ARGS", PROGRAM one of the binaries.
inline run_result run_in(const scratch_dir& dir, const std::string& command) {
  const std::string out = dir.file(".out"), err = dir.file(".err");
  const std::string cmd = "cd '" + dir.path().string() + "' && " + command + " >'" + out + "' 2>'" +
                          err + "' </dev/null";
  const int raw = std::system(cmd.c_str());
  run_result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = dir.read(".out");
  r.err = dir.read(".err");
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

/// tjmap-grains with the arguments given, in the folder.
inline run_result grains(const scratch_dir& dir, const std::string& args) {
  return run_in(dir, "'" TJMAP_GRAINS_BINARY "' " + args);
}

}  // namespace tjmap::test
