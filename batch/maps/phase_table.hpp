#pragma once
// The phases of a map's points: every phase id its lines name gets the phase index of its
// header block, or under --symmetry, when it has none, a phase of its own; a point that may
// belong to a grain and names a phase without a known class is refused. The points' phase
// bytes, places in the phase ids of their stretch of points (a piece of the file), become
// phase indices.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "maps/map_layout.hpp"
#include "maps/phase_blocks.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// Points [begin, end), whose phase bytes are places in ids (or phase_none,
/// phase_unreadable).
struct phase_stretch {
  long begin = 0, end = 0;
  const std::vector<std::int32_t>* ids = nullptr;
};

/// The first point of a stretch that names each phase byte, and the first of them that
/// may belong to a grain; -1: none.
struct phase_uses {
  std::array<long, 256> first, first_indexed;

  void clear() {
    first.fill(-1);
    first_indexed.fill(-1);
  }
  void note(std::uint8_t code, long i, bool indexed) {
    if (first[code] < 0) first[code] = i;
    if (indexed && first_indexed[code] < 0) first_indexed[code] = i;
  }
};

/// What the phases of a map settled.
struct phase_table {
  std::vector<int> numbers;        ///< per phase index: its number (its block's K, or its id)
  std::vector<int> classes;        ///< per phase index: its class code
  std::vector<std::string> notes;  ///< for the summary (a phase taken as cubic)
  std::map<std::int32_t, std::uint8_t> index_of;  ///< phase index of each id named (else 0)
  std::uint8_t none_index = 0;                    ///< of the lines without a phase
};

/// Settles the phases from each stretch's uses. symmetry is a class code that overrides
/// every phase's, or 0. Throws refusal for a point that may belong to a grain whose phase is
/// no whole number, has no block (without symmetry) or a block whose code names no class
/// (without symmetry), and for lines that name more than max_map_phases phases.
phase_table settle_phases(const std::vector<phase_stretch>& stretches,
                          const std::vector<phase_uses>& uses,
                          const std::vector<phase_block>& blocks, int symmetry,
                          const layout_rules& rules);

/// Turns every point's phase byte into its phase index, on `threads` threads.
void index_phases(map_points& points, const std::vector<phase_stretch>& stretches,
                  const phase_table& table, int threads);

}  // namespace tjmap
