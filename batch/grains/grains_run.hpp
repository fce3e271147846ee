#pragma once

namespace tjmap {

/// tjmap-grains: reads the command line, reconstructs the grains of every map of the
/// series of MAPFILE and writes each map's grain map, segment file and grain table.
/// Returns the exit status: 0 written, 1 a map that cannot be read or a file that cannot
/// be written, 2 a refused request. A map that fails leaves none of its own files; the
/// maps before it keep theirs, and the run stops there.
int grains_run(int argc, char** argv);

}  // namespace tjmap
