#pragma once
// The three files of each section of a volume, from the volume's grains: the grain map
// (each point with its volume grain's mean), the segment file of the section's grid with
// the volume's grain numbers, and the grain table of the volume's grains present in it.

#include <memory>
#include <string>
#include <vector>

#include "grains/options.hpp"
#include "io/file_io.hpp"
#include "maps/section_stack.hpp"
#include "maps/series.hpp"
#include "reconstruct/reconstruction.hpp"
#include "reconstruct/volume_sections.hpp"

namespace tjmap {

/// What the files of every section are made from.
struct volume_sections {
  const map_series& series;
  const section_stack& stack;
  const reconstruction& grains;               ///< the volume's
  const std::vector<section_tally>& tallies;  ///< per section
  const std::vector<char>& radian_texts;      ///< the volume's grains' angles, radians
  const std::vector<char>& degree_texts;      ///< and degrees (empty: no section needs them)
  const grains_options& options;
};

/// The three files of one section, each written whole into its temporary and closed.
struct section_files {
  std::unique_ptr<replacement_file> map, segments, table;

  /// Puts the three in place.
  void commit();
};

/// Writes the files of section k on the calling thread (and, for an ".ang" section, a
/// worker beside it), and warns of what tjmap will not take whole.
section_files write_section_files(const volume_sections& v, long k);

}  // namespace tjmap
