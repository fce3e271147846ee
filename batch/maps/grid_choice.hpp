#pragma once

#include <string>
#include <vector>

#include "input/ang_header.hpp"
#include "input/grid_survey.hpp"
#include "maps/map_cut.hpp"

namespace tjmap {

/// One grid value for "input.txt" and where it came from, in words for the summary.
template <typename T>
struct sourced {
  T value{};
  std::string from;
};

/// The grid values tjmap is to be given, decided from the header and the coordinates.
struct grid_choice {
  sourced<int> grid;  ///< 0 hexagonal, 1 square
  sourced<int> nrows;
  sourced<int> ncolsodd;
  sourced<int> ncolseven;
  sourced<float> xstep;
  sourced<float> ystep;
  std::vector<std::string> warnings;  ///< disagreements and what tjmap will leave out
  std::vector<std::string> notes;     ///< what else the summary should say about the grid
  /// A map cut short: the complete rows given, the points of the last row left out (its
  /// warning is among the warnings).
  map_cut cut;
};

/// Decides the grid values. Where the coordinates lay out a regular grid they decide,
/// and a header value that disagrees is a warning; the header fills in what the
/// coordinates cannot tell (the points are not in row order, a single row). The rows
/// given to tjmap are the complete ones, so that it never reads past the last point: a
/// last row shorter than its turn is left out, with the warning of a map cut short
/// (maps/map_cut.hpp).
grid_choice choose_grid(const ang_header& header, const grid_survey& survey);

/// Points tjmap reads from a map with these grid values (the dropped ones included).
long points_read(int grid, int nrows, int ncolseven);

/// True when a and b are both steps (finite and positive) and differ by at most 1 % of the
/// larger: a stated step that is no step never agrees.
bool steps_agree(float a, float b);

}  // namespace tjmap
