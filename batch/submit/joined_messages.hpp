#pragma once

#include <string>

namespace tjmap::submit {

/// The messages of the tasks' tjmap runs, in map order, as one run over the whole series
/// gives them: a warning that every map repeats is told by each task for its first map
/// and once more at its end for the rest (io/warning_digest.hpp); here it is told for the
/// series' first map and once for all the rest, before the message of a failure that
/// ended the run.
std::string joined_messages(const std::string& tasks);

}  // namespace tjmap::submit
