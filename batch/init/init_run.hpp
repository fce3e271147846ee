#pragma once

namespace tjmap {

/// tjmap-init: reads the command line, looks at the map and its series, writes
/// "input.txt" beside the map and prints what it found and decided. Returns the exit
/// status: 0 written, 1 a map that cannot be read, 2 a refused request.
int init_run(int argc, char** argv);

}  // namespace tjmap
