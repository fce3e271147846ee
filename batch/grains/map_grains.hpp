#pragma once
// One map of a series through tjmap-grains: read from its source, its grains
// reconstructed, its grain map, segment file, grain table, boundary table and junction
// table written, its summary and its character told.

#include <functional>

#include "grains/character_summary.hpp"
#include "grains/options.hpp"
#include "maps/series.hpp"
#include "maps/source_options.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// Reconstructs map `number` of the series named by name, writes its five files and
/// tells its summary line and its character line, whose counts go to tally. r is kept
/// over a series (its per-point table is made once).
/// before_commit, when given, is called once every file is written and closed, just before
/// they are put in place: a series worked on ahead waits there for the map's turn (and
/// throws to give it up, leaving none of its files).
void grains_of_map(const map_name& name, int number, const grains_options& o,
                   const source_options& so, int threads, reconstruction& r,
                   character_tally& tally, const std::function<void()>& before_commit = {});

}  // namespace tjmap
