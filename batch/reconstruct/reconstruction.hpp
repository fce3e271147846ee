#pragma once
// Grain reconstruction of one orientation map held in memory: neighbouring points whose
// disorientation is below a threshold are joined into grains, small grains are dissolved
// into their neighbours, each grain gets a mean orientation, and the triple junctions and
// the boundary segments between them are traced. No file and no console: readers and
// writers sit around it.
#include <orientation/orientation.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tjmap {

/// An allocator whose elements are left as they are when a vector is sized (not zeroed):
/// the per-point arrays of a large map are sized once and then filled by several threads,
/// each touching its own part of them first, instead of one thread zeroing them all.
template <class T>
struct uninitialized_allocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = uninitialized_allocator<U>;
  };
  uninitialized_allocator() = default;
  template <class U>
  uninitialized_allocator(const uninitialized_allocator<U>&) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

/// A per-point array: sized without zeroing (see uninitialized_allocator).
template <class T>
using point_array = std::vector<T, uninitialized_allocator<T>>;

/// The points of one map, in file order (row by row), as the reconstruction needs them.
///
/// Row r holds the points [row_start[r], row_start[r + 1]). Every point of row r lies at
/// the half-step position row_offset[r] + 2 c (c its place in the row, from 0): on a
/// square grid every offset is 0 and a point's neighbours are left, right, above and
/// below (same position in the adjacent rows); on a hexagonal grid the offsets of adjacent
/// rows differ by one and a point's neighbours in an adjacent row are the points at the
/// positions one half step to either side.
struct map_points {
  bool hexagonal = false;
  std::vector<long> row_start;  ///< nrows + 1 entries, the last the number of points
  std::vector<int> row_offset;  ///< nrows entries: half-step position of each row's first point
  point_array<orientation::quat> q;   ///< unit quaternion of each point (etoq of its angles)
  point_array<double> x, y;           ///< coordinates as the file gives them
  point_array<std::uint8_t> phase;    ///< phase index (0..phase_class.size()-1) of each point
  point_array<std::uint8_t> indexed;  ///< 1: the point may belong to a grain; 0: it belongs to none
  std::vector<int> phase_class;       ///< class code of the library (1..11) of each phase index

  long npoints() const { return static_cast<long>(q.size()); }
  /// Sizes the per-point arrays (q, x, y, phase, indexed) to n points, new ones unset.
  void resize_points(std::size_t n) {
    q.resize(n);
    x.resize(n);
    y.resize(n);
    phase.resize(n);
    indexed.resize(n);
  }
  /// Copies point from over point to, in every per-point array.
  void move_point(std::size_t from, std::size_t to) {
    q[to] = q[from];
    x[to] = x[from];
    y[to] = y[from];
    phase[to] = phase[from];
    indexed[to] = indexed[from];
  }
  long nrows() const { return static_cast<long>(row_offset.size()); }
};

/// How grains are made.
struct reconstruction_options {
  float threshold = 0.0f;  ///< radians: neighbours are joined when their disorientation is below it
  long min_points = 5;     ///< grains of fewer points are dissolved into a neighbouring grain
  int threads = 1;         ///< worker threads; every result is the same for any number
};

/// One grain, numbered by its place in reconstruction::grains (number = index + 1).
struct grain_record {
  long first_point = 0;      ///< first point in the file of all its points
  long npoints = 0;          ///< its points, those taken in by dissolving included
  long nown = 0;             ///< its own points (joined by the threshold, none taken in)
  int phase = 0;             ///< phase index of its first own point
  double x = 0, y = 0;       ///< centroid of all its points
  orientation::quat mean{};  ///< mean orientation of its own points, w >= 0
  float spread = 0.0f;       ///< mean disorientation of its own points to the mean, radians
};

/// A triple junction: an interior vertex where three or more distinct grains meet.
struct junction_record {
  double x = 0, y = 0;      ///< the mean of the centres of the cells around it
  std::vector<int> grains;  ///< the distinct grains around it, ascending
};

/// A boundary chain between two grains whose two ends are junctions.
struct segment_record {
  int grain1 = 0, grain2 = 0;             ///< the grains on its two sides, grain1 < grain2
  int end1grain = 0, end2grain = 0;       ///< the lowest-numbered other grain at each end
  double length = 0;                      ///< sum of the distances between consecutive vertices
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  ///< end 1 has the smaller y, then x
};

/// Two grains that share at least one side of their cells.
struct boundary_record {
  int grain1 = 0, grain2 = 0;  ///< grain1 < grain2
  double length = 0;           ///< the total length of the sides they share
};

/// Everything the reconstruction finds.
struct reconstruction {
  std::vector<int> grain_of;               ///< per point: its grain number, 0 for none
  std::vector<grain_record> grains;        ///< grain n at index n - 1
  long nunindexed = 0;                     ///< points that belong to no grain
  long ndissolved = 0;                     ///< grains merged into a neighbour
  std::vector<junction_record> junctions;  ///< sorted by y, then x
  std::vector<segment_record> segments;    ///< sorted by grain1, grain2, y1, x1, y2, x2
  std::vector<boundary_record> boundaries;  ///< sorted by grain1, grain2
  /// The grains' numbers where they are not 1, 2, ... in order (a section of a volume:
  /// the volume's grains present in it, ascending); empty: grain n at index n - 1.
  std::vector<int> numbers;

  /// The number of the grain at index g of grains.
  int number(std::size_t g) const { return numbers.empty() ? int(g + 1) : numbers[g]; }
};

/// Reconstructs the grains of the points. The points must be in row order as map_points
/// describes them, fewer than 2^31 of them, and every phase's class one of the library's
/// codes 1 to 11 (a point of another class joins no neighbour, and its grain's mean is left
/// all zeros); every result is the same for any number of threads.
reconstruction reconstruct(const map_points& points, const reconstruction_options& options);

/// The same, into result, every field replaced; grain_of keeps its storage, so that over a
/// series of maps of one size it is allocated (and zeroed, on one thread) only once.
void reconstruct(const map_points& points, const reconstruction_options& options,
                 reconstruction& result);

}  // namespace tjmap
