#pragma once
// The header of a Channel Text File (".ctf"): the lines before its column line
// ("Phase X Y Bands Error Euler1 Euler2 Euler3 MAD BC BS"), of which the grains program
// takes the job mode, the grid it states (XCells, YCells, XStep, YStep) and one line per
// phase (lattice lengths and angles, name, Laue group).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "maps/phase_blocks.hpp"
#include "input/ang_header.hpp"

namespace tjmap {

/// One phase line of the header; the phases are numbered 1, 2, ... in header order.
struct ctf_phase {
  std::array<float, 6> lattice{};  ///< a, b, c, alpha, beta, gamma as the line gives them
  std::string name;
  int laue_group = 0;  ///< as written; 1 to 11 name a class
};

struct ctf_header {
  int nheader = 0;           ///< lines up to and including the column line
  long long data_start = 0;  ///< byte offset of the first data line
  std::string job_mode;      ///< the JobMode value ("Grid" for a map on a grid); "" unstated
  std::optional<int> xcells, ycells;
  std::optional<float> xstep, ystep;
  std::vector<ctf_phase> phases;

  /// The grid the header states, as the grid choice takes an ".ang" header's.
  ang_header grid() const;
  /// The phases as the layout takes them: block K is phase line K, with its Laue group
  /// (none without phase lines).
  std::vector<phase_block> blocks() const;
};

/// The columns a data line holds, in this order; a line ends after MAD at the earliest.
inline constexpr const char* ctf_columns = "Phase X Y Bands Error Euler1 Euler2 Euler3 MAD BC BS";
inline constexpr int ctf_required_columns = 9;  ///< Phase to MAD
inline constexpr int ctf_read_columns = 11;     ///< Phase to BS

/// Reads the header of the Channel Text File at path through a bounded buffer, up to its
/// column line. Throws io_error naming the file (and the line) when it cannot be read, has
/// no column line, its column line names other columns, or a phase line cannot be read.
ctf_header read_ctf_header(const std::string& path);

}  // namespace tjmap
