// Placeholder until the reconstruction lands: every point belongs to no grain.
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

reconstruction reconstruct(const map_points& points, const reconstruction_options&) {
  reconstruction r;
  r.grain_of.assign(std::size_t(points.npoints()), 0);
  r.nunindexed = points.npoints();
  return r;
}

}  // namespace tjmap
