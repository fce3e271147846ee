/*
 * Lays out random grains as Voronoi cells and writes them as orientation maps, either one flat map
 * or a section of a volume. Both ways draw distinct angle triples, then seeds, then a key for the
 * measurement columns from one random stream, so changing the order of the draws changes what a
 * seed number produces. The index of the nearest seed selects a point's angles, so angles and
 * seeds must keep the same order. Coordinates and angles stay integers in units of 10^-5 up to the
 * writing.
 */
#include "map_file.hpp"

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "nearest_seed.hpp"
#include "nearest_seed_3d.hpp"
#include "random_stream.hpp"
#include "text_file.hpp"

namespace tjbench {
namespace {

constexpr int angle_decimals = 5;
constexpr std::int64_t two_pi_units = 628318;  // 2 pi in units of 10^-5 rad, rounded down
// Rounded down as well, so a Phi of this many units stays below pi.
constexpr std::int64_t pi_units = 314159;

/// Euler angles in units of 10^-5 rad.
using angle_triple = std::array<std::int64_t, 3>;

/// ngrains distinct triples. Phi is never 0, so no grain is left undrawn; distinct five-decimal
/// values stay distinct in single precision (its spacing near 2 pi is about 5e-7).
std::vector<angle_triple> draw_orientations(int ngrains, random_stream& rng) {
  std::vector<angle_triple> angles;
  std::unordered_set<std::uint64_t> seen;
  while (int(angles.size()) < ngrains) {
    const angle_triple a{std::int64_t(rng.below(two_pi_units + 1)),
                         1 + std::int64_t(rng.below(pi_units)),
                         std::int64_t(rng.below(two_pi_units + 1))};
    // Packs the triple into one number without overlap, as each angle is at most 628318, less than
    // 2^20 = 1048576. A triple seen before is dropped and drawn anew.
    const std::uint64_t key =
        std::uint64_t(a[0]) << 40 | std::uint64_t(a[1]) << 20 | std::uint64_t(a[2]);
    if (seen.insert(key).second) angles.push_back(a);
  }
  return angles;
}

/// ngrains seeds on distinct kept points (columns below ncolseven), so each seed's own point
/// lies in its cell and no cell is empty.
std::vector<plane_point> draw_seeds(const case_shape& shape, int ngrains, random_stream& rng) {
  const std::int64_t nkept = std::int64_t(shape.nrows) * shape.ncolseven;
  // Without this check the loop below would never end when more grains are asked for than there
  // are kept points: 50 rows of 50 take at most 2500.
  if (ngrains < 1 || ngrains > nkept)
    throw std::runtime_error("grains must be between 1 and the number of points");
  std::vector<bool> taken(std::size_t(nkept), false);
  std::vector<plane_point> seeds;
  while (int(seeds.size()) < ngrains) {
    const std::int64_t k = std::int64_t(rng.below(std::uint64_t(nkept)));
    if (taken[std::size_t(k)]) continue;
    taken[std::size_t(k)] = true;
    // k counts the kept points row by row: with 10 kept columns, 23 is row 2, column 3.
    const int r = int(k / shape.ncolseven);
    const int c = int(k % shape.ncolseven);
    seeds.push_back({shape.x(r, c), shape.y(r)});
  }
  return seeds;
}

void write_header(text_file& out, const case_shape& shape) {
  const double xstep = double(shape.xstep) * 1e-5;
  const double ystep = double(shape.ystep) * 1e-5;
  char grid_lines[512];
  std::snprintf(grid_lines, sizeof grid_lines,
                "# GRID: %s\n# XSTEP: %.6f\n# YSTEP: %.6f\n# NCOLS_ODD: %d\n# NCOLS_EVEN: %d\n"
                "# NROWS: %d\n",
                shape.grid == 1 ? "SqrGrid" : "HexGrid", xstep, ystep, shape.ncolsodd,
                shape.ncolseven, shape.nrows);
  out.put(
      "# TEM_PIXperUM          1.000000\n"
      "# x-star                0.500000\n"
      "# y-star                0.500000\n"
      "# z-star                0.600000\n"
      "# WorkingDistance       15.000000\n"
      "#\n"
      "# Phase 1\n"
      "# MaterialName  \tSynthetic\n"
      "# Formula     \tSy\n"
      "# Info \t\tgrains laid out as Voronoi patches\n"
      "# Symmetry              43\n"
      "# LatticeConstants      3.600 3.600 3.600  90.000  90.000  90.000\n"
      "# NumberFamilies        0\n"
      "#\n");
  out.put(grid_lines);
  out.put(
      "#\n"
      "# OPERATOR: \tbench\n"
      "#\n"
      "# SAMPLEID: \t\n"
      "#\n"
      "# SCANID: \t\n"
      "#\n");
}

/// One point's line: its angles, coordinates and measurement columns (h varies them).
void write_point(text_file& out, const angle_triple& a, std::int64_t x, std::int64_t y,
                 std::uint64_t h) {
  out.fixed(a[0], angle_decimals, 9);
  out.put(' ');
  out.fixed(a[1], angle_decimals, 9);
  out.put(' ');
  out.fixed(a[2], angle_decimals, 9);
  out.put(' ');
  out.fixed(x, coordinate_decimals, 12);
  out.put(' ');
  out.fixed(y, coordinate_decimals, 12);
  out.put(' ');
  out.fixed(std::int64_t(h % 4000000), 3, 8);  // image quality
  out.put(' ');
  out.fixed(std::int64_t((h >> 22) % 1001), 3, 6);  // confidence index
  out.put(' ');
  out.integer(1, 2);  // phase
  out.put(' ');
  out.integer(std::int64_t((h >> 32) % 4096), 6);  // detector signal
  out.put(' ');
  out.fixed(std::int64_t((h >> 44) % 3000), 3, 6);  // fit
  out.put('\n');
}

}  // namespace

void write_map_file(const std::string& path, const case_shape& shape, int ngrains,
                    std::uint64_t seed) {
  random_stream rng(seed);
  const std::vector<angle_triple> angles = draw_orientations(ngrains, rng);
  const nearest_seed patches(draw_seeds(shape, ngrains, rng), shape.width(), shape.height());
  const std::uint64_t point_key = rng.next();

  // Opened only after the grains are drawn, so a grain count that draw_seeds refuses leaves the
  // file untouched.
  text_file out(path);
  write_header(out, shape);
  // Runs on across the rows, so each point hands mix a different key.
  std::uint64_t index = 0;
  for (int r = 0; r < shape.nrows; ++r) {
    const std::int64_t y = shape.y(r);
    for (int c = 0; c < shape.row_length(r); ++c, ++index) {
      const std::int64_t x = shape.x(r, c);
      // The measurement columns vary from point to point; nothing reads them.
      write_point(out, angles[std::size_t(patches.find({x, y}))], x, y,
                  random_stream::mix(point_key ^ index));
    }
  }
  out.close();
}

// Defined here, which keeps the angle type and the 3D search out of the header. angles[g] belongs
// to seed g of cells.
struct volume_case::grains {
  std::vector<angle_triple> angles;
  nearest_seed_3d cells;
};

// The box is as deep as the distance from the first section to the last: 5 sections at a step of
// 50000 give 200000, and section 4 lies on the far face. A single section gives depth 0 and puts
// every seed at z = 0. Unlike in draw_seeds, two seeds may coincide, so a grain can end up without
// a voxel.
volume_case::volume_case(const case_shape& shape, int nsections, int ngrains, std::uint64_t seed)
    : shape_(shape) {
  random_stream rng(seed);
  std::vector<angle_triple> angles = draw_orientations(ngrains, rng);
  const std::int64_t size[3] = {shape.width(), shape.height(),
                                std::int64_t(nsections - 1) * shape.xstep};
  std::vector<space_point> seeds;
  // The + 1 lets seeds lie on the far faces too. Braces evaluate left to right, so x, y and z are
  // drawn in this order with every compiler.
  for (int g = 0; g < ngrains; ++g)
    seeds.push_back({std::int64_t(rng.below(std::uint64_t(size[0]) + 1)),
                     std::int64_t(rng.below(std::uint64_t(size[1]) + 1)),
                     std::int64_t(rng.below(std::uint64_t(size[2]) + 1))});
  grains_ = std::make_unique<grains>(grains{std::move(angles), nearest_seed_3d(seeds, size)});
  point_key_ = rng.next();
}

// Must stand where grains is a complete type, since unique_ptr deletes it here.
volume_case::~volume_case() = default;

void volume_case::write_section(const std::string& path, int k) const {
  text_file out(path);
  write_header(out, shape_);
  const std::int64_t z = std::int64_t(k) * shape_.xstep;
  // Numbers the points through the whole volume, so no two sections share a key: with 100 x 100
  // points, section 3 starts at 30000.
  std::uint64_t index = std::uint64_t(k) * std::uint64_t(shape_.nrows) * std::uint64_t(shape_.ncolsodd);
  for (int r = 0; r < shape_.nrows; ++r) {
    const std::int64_t y = shape_.y(r);
    for (int c = 0; c < shape_.ncolsodd; ++c, ++index) {
      const std::int64_t x = shape_.x(r, c);
      const std::uint64_t h = random_stream::mix(point_key_ ^ index);
      // One voxel in 2000 misindexed: an orientation of its own, dissolved into its grain.
      angle_triple a = grains_->angles[std::size_t(grains_->cells.find({x, y, z}))];
      // Replaces phi1 and Phi and keeps a[2]. The shifted values fit a signed integer, so the
      // remainders are not negative, and the 1 + keeps Phi above 0.
      if (h % 2000 == 7) a = {std::int64_t(h >> 40) % 628318, 1 + std::int64_t(h >> 20) % 314158, a[2]};
      write_point(out, a, x, y, h);
    }
  }
  out.close();
}

}  // namespace tjbench
