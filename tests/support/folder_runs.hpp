#pragma once
// The programs run in a scratch folder as a user runs them there, and what the folder
// holds afterwards.

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

/// The files the folder holds, by name.
inline std::vector<std::string> files_in(const scratch_dir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tjmap::test
