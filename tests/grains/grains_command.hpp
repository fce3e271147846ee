#pragma once
// tjmap-grains run in a scratch folder as a user runs it.

#include <string>

#include "support/folder_runs.hpp"

namespace tjmap::test {

/// tjmap-grains with the arguments given, in the folder.
inline run_result grains(const scratch_dir& dir, const std::string& args) {
  return run_in(dir, "'" TJMAP_GRAINS_BINARY "' " + args);
}

}  // namespace tjmap::test
