#pragma once
// The phases of an HDF5 map as the layout of its points takes them (the class of each from
// its layout's own statement: Oxford's Laue group, EDAX's symmetry code, Bruker's space
// group), and as its generated grain map's header describes them.

#include <string>
#include <vector>

#include "hdf5/h5_map.hpp"
#include "maps/map_source.hpp"

namespace tjmap {

/// The phase blocks of the map, and the class code every phase takes instead (--symmetry's,
/// or cubic for a file that describes no phase).
struct h5_phase_blocks {
  std::vector<phase_block> blocks;
  int symmetry = 0;
  std::vector<std::string> warnings;  ///< a phase taken as cubic, each a sentence
};

/// The blocks of the map's phases: a file that describes none is one phase, cubic unless
/// symmetry (the class code of --symmetry, or 0) is given, with a warning; a phase whose
/// group lacks the dataset of its class is cubic, with a warning, unless symmetry is given.
h5_phase_blocks h5_blocks(const h5_map& h, int symmetry);

/// The phases as the grain map's header describes them: the map's blocks (phases the points
/// name without one, made by symmetry, are not described, as in a Channel Text File's).
std::vector<source_phase> h5_source_phases(const h5_map& h, const h5_phase_blocks& b, int symmetry);

/// The file as the grain map's header names it ("an Oxford .h5oina map, slice 1").
std::string h5_source_kind(const h5_map& h);

/// The columns the grain map carries after x and y, as its header names them.
std::string h5_columns_text(h5_layout kind);

}  // namespace tjmap
