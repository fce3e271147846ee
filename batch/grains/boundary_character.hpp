#pragma once
// What each boundary between two grains is: the disorientation of their mean orientations
// and, for a cubic phase, the coincidence-site-lattice Sigma it is of.

#include <orientation/orientation.hpp>

#include <vector>

#include "grains/csl_rule.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// One boundary: both grains of one phase (measured), or a phase boundary (nothing but
/// special = false holds).
struct boundary_character {
  bool measured = false;
  float angle = 0;           ///< disorientation angle, degrees
  orientation::vec3 axis{};  ///< its axis, as orientation::disorientation gives it
  int sigma = 0;             ///< 1 low angle (up to 15 degrees), 3 to 29 a cubic CSL, 0 neither
  float deviation = 0;       ///< degrees from that CSL (for sigma 1 the angle); none for 0
  bool special = false;      ///< 1 <= sigma <= max_sigma
};

/// The character of each of r.boundaries, in its order. phase_class holds the class code
/// of each phase index (map_points::phase_class). Angle and axis are those of
/// orientation::disorientation on the Euler angles of the two grains' mean orientations
/// (qtoe, as the grain table writes them) under their phase's class; a cubic phase's
/// (class_cubic) sigma and deviation are those of orientation::csl_sigmas on the two
/// means, any other class's are 1 and the angle up to 15 degrees, else 0. A grain of no
/// known class gets what a phase boundary gets.
std::vector<boundary_character> characterize_boundaries(const reconstruction& r,
                                                        const std::vector<int>& phase_class,
                                                        const csl_rule& rule, int threads);

}  // namespace tjmap
