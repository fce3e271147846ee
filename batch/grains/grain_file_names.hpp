#pragma once
// The names of the files tjmap-grains writes beside map NNN of a series BASE_NNN.

#include <string>

#include "maps/series.hpp"

namespace tjmap {

struct grain_file_names {
  std::string grain_map;   ///< BASE_grains_NNN.ang
  std::string segments;    ///< BASE_grains_tj_NNN.txt
  std::string table;       ///< BASE_grains_NNN.csv
  std::string boundaries;  ///< BASE_grains_boundaries_NNN.csv
  std::string junctions;   ///< BASE_grains_junctions_NNN.csv
};

/// The names (without the folder) of the files of map number of the series named by name.
inline grain_file_names grain_file_names_of(const map_name& name, int number) {
  return {numbered_name(name.base + "_grains", number, ".ang"),
          numbered_name(name.base + "_grains_tj", number, ".txt"),
          numbered_name(name.base + "_grains", number, ".csv"),
          numbered_name(name.base + "_grains_boundaries", number, ".csv"),
          numbered_name(name.base + "_grains_junctions", number, ".csv")};
}

}  // namespace tjmap
