/*
 * Works out each boundary's angle, axis, Sigma and special flag in two parallel passes. The first
 * turns every grain's mean quaternion into Euler angles, which the second needs complete. The
 * second takes the boundaries in chunks, measures the pairs of one known phase one by one, and
 * gathers the cubic ones for a single csl_sigmas call per chunk. Each result goes to the slot of
 * its boundary's own index, so the order is that of r.boundaries however the chunks are shared
 * out.
 */
#include "grains/boundary_character.hpp"

#include <algorithm>

#include "threads/parallel_parts.hpp"

namespace tjmap {
namespace {

// Also the length of the arrays each chunk keeps on its stack, so a chunk must never hold more
// boundaries than this.
constexpr long boundaries_per_chunk = 512;
constexpr float low_angle = 15.0f;  // degrees: up to this a boundary is of Sigma 1

/// The class code of the phase index, 0 for none known.
int class_of(const std::vector<int>& phase_class, int phase) {
  if (phase < 0 || std::size_t(phase) >= phase_class.size()) return 0;
  const int code = phase_class[std::size_t(phase)];
  // A code outside the known classes becomes 0, which keeps it from reaching disorientation.
  return code >= 1 && code <= orientation::class_count ? code : 0;
}

}  // namespace

std::vector<boundary_character> characterize_boundaries(const reconstruction& r,
                                                        const std::vector<int>& phase_class,
                                                        const csl_rule& rule, int threads) {
  const std::vector<boundary_record>& boundaries = r.boundaries;
  std::vector<boundary_character> out(boundaries.size());
  std::vector<orientation::euler3> angles(r.grains.size());
  // Done once per grain, since a grain usually takes part in several boundaries.
  run_parts(threads, long(r.grains.size()), [&](int, long g0, long g1) {
    for (long g = g0; g < g1; ++g) orientation::qtoe(r.grains[std::size_t(g)].mean, angles[std::size_t(g)]);
  });
  const float to_degrees = 180.0f / orientation::const1;  // as csl_sigmas converts
  run_chunks(threads, long(boundaries.size()), boundaries_per_chunk, [&](int, long k0, long k1) {
    // The chunk's cubic pairs, for csl_sigmas at once.
    orientation::quat q1[boundaries_per_chunk], q2[boundaries_per_chunk];
    int sigma[boundaries_per_chunk], index[boundaries_per_chunk];
    float deviation[boundaries_per_chunk];
    int ncubic = 0;
    for (long k = k0; k < k1; ++k) {
      const boundary_record& b = boundaries[std::size_t(k)];
      // Grain numbers count from 1: grain 7 is r.grains[6].
      const grain_record &a = r.grains[std::size_t(b.grain1 - 1)], &c = r.grains[std::size_t(b.grain2 - 1)];
      const int code = class_of(phase_class, a.phase);
      // A skipped boundary keeps the defaults of its record, so its sigma of 0 leaves special
      // false below.
      if (a.phase != c.phase || code == 0) continue;
      boundary_character& bc = out[std::size_t(k)];
      orientation::gmatrix g;
      float angle = 0;
      int status = 0;
      orientation::disorientation(code, angles[std::size_t(b.grain1 - 1)],
                                  angles[std::size_t(b.grain2 - 1)], g, bc.axis, angle, status);
      bc.measured = true;
      bc.angle = angle * to_degrees;
      if (code == orientation::class_cubic) {
        q1[ncubic] = a.mean;
        q2[ncubic] = c.mean;
        // The offset within the chunk leads back from the packed pair to its boundary: with k0 =
        // 1024, boundary 1030 is kept as 6.
        index[ncubic++] = int(k - k0);
      } else {
        bc.sigma = bc.angle <= low_angle ? 1 : 0;
      }
    }
    int status = 0;
    if (ncubic > 0)
      orientation::csl_sigmas(rule.criterion, rule.max_sigma, ncubic, q1, q2, sigma, deviation,
                              status);
    for (int j = 0; j < ncubic; ++j) {
      boundary_character& bc = out[std::size_t(k0 + index[j])];
      bc.sigma = sigma[j];
      bc.deviation = deviation[j];
    }
    for (long k = k0; k < k1; ++k) {
      boundary_character& bc = out[std::size_t(k)];
      // Must follow the copying of the csl_sigmas results, because it replaces their deviation for
      // Sigma 1.
      if (bc.sigma == 1) bc.deviation = bc.angle;  // the angle as the table writes it
      // The lower bound keeps out sigma 0, while low-angle boundaries count as special.
      bc.special = bc.sigma >= 1 && bc.sigma <= rule.max_sigma;
    }
  });
  return out;
}

}  // namespace tjmap
