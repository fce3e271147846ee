#pragma once
// The phase groups of a scan's header (Phases/K, or Phase/K in the EDAX layout): each
// phase's name, the source of its crystal class and its lattice constants.

#include <string>
#include <vector>

#include "hdf5/h5_file.hpp"
#include "hdf5/h5_map.hpp"

namespace tjmap::h5 {

/// The phases of the group `group` (the scan's EBSD/Header/Phases, or Phase in the EDAX
/// layout), in order of their numbers; none when the file has no such group. A phase value
/// the file lacks stays empty; one it holds in a form that cannot be read throws io_error
/// naming the dataset. A group not named by a number and a space group number out of
/// range each add a warning.
std::vector<h5_phase> read_phases(const file& f, const std::string& group, h5_layout kind,
                                  std::vector<std::string>& warnings);

}  // namespace tjmap::h5
