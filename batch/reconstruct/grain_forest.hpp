#pragma once
// The grains of a map while they are being made: a forest over the points in which every
// link goes from a point to one of smaller index, so that the root of a grain is its
// first point in the file.
#include <memory>
#include <vector>

namespace tjmap {

struct grain_forest {
  int* parent = nullptr;        ///< per point: its parent, itself at a root, -1 in no grain
  std::unique_ptr<int[]> size;  ///< per root: the grain's points
  std::vector<int> linked;      ///< former roots, linked under another root since

  /// The root of x, halving the path on the way.
  int root(int x) {
    while (parent[x] != x) {
      parent[x] = parent[parent[x]];
      x = parent[x];
    }
    return x;
  }

  /// Joins the grains of the roots a != b: the root of larger index goes under the other,
  /// which keeps the sizes and is returned.
  int link(int a, int b) {
    if (b < a) std::swap(a, b);
    parent[b] = a;
    size[a] += size[b];
    linked.push_back(b);
    return a;
  }
};

/// Points every point straight at its root (threads share the work): first every former
/// root, then every other point in one parallel pass, which suffices because every other
/// point's parent is a root or a former root.
void flatten(grain_forest& forest, long npoints, int threads);

}  // namespace tjmap
