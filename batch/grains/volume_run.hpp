#pragma once
// A series through tjmap-grains --volume: its maps read as the sections of one volume, the
// grains of its voxels reconstructed, every section's three files and the volume's files
// written, its summary told.

#include "grains/options.hpp"
#include "maps/series.hpp"
#include "maps/source_options.hpp"

namespace tjmap {

/// Reconstructs the series as one volume, its sections o.volume apart, and writes every
/// file, all of them or, when one fails, none (each through a temporary put in place at
/// the end); throws io_error or refusal.
void grains_of_volume(const map_series& series, const grains_options& o, const source_options& so,
                      int threads);

}  // namespace tjmap
