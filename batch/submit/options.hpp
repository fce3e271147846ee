#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tjmap::submit {

/// The command line of tjmap-submit.
struct options {
  bool wait = false;     ///< wait for the array, commit, print the console
  bool keep = false;     ///< keep the working folders after the commit
  bool dry_run = false;  ///< print the job script and the chunks, submit nothing
  bool help = false;     ///< print the usage and stop
  bool version = false;  ///< print the program's name and version and stop
  int tasks = 0;         ///< array tasks asked for; 0: the default for the series
  std::string commit;    ///< --commit FOLDER: how the commit job commits its series
  std::vector<std::string> sbatch_args;  ///< everything after "--", passed to sbatch
};

/// Reads the arguments (without the program name). Returns the options, or sets error to
/// a one-line message and returns nothing.
std::optional<options> parse_options(const std::vector<std::string>& args, std::string& error);

/// The usage text printed by --help.
extern const char* const usage_text;

}  // namespace tjmap::submit
