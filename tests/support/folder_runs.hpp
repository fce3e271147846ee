#pragma once
// Command lines run in a scratch folder as a user runs them there, and what they leave:
// the folder's files, the data lines of a text they wrote.

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_dir.hpp"

namespace tjmap::test {

/// Runs a command line in the folder ("PROGRAM ARGS"), standard input empty.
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

/// The lines of a text after its lines starting with '#'.
inline std::vector<std::string> data_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.empty() || line[0] != '#') lines.push_back(line);
  return lines;
}

}  // namespace tjmap::test
