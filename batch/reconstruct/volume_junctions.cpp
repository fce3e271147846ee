#include "reconstruct/volume_junctions.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <utility>

#include "threads/parallel_parts.hpp"

namespace tjmap {
namespace {

/// Directions from a vertex: 2 * axis, plus one backwards (0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z).
constexpr int axis_of(int d) { return d >> 1; }

enum edge_kind { no_line = 0, triple_edge = 3, four_grain_edge = 4 };

/// What the grains of an edge's four voxels make of it; a triple-line edge's three grains
/// go to t, ascending.
int kind_of(int g0, int g1, int g2, int g3, int t[3]) {
  if (g0 == 0 || g1 == 0 || g2 == 0 || g3 == 0) return no_line;
  auto order = [](int& a, int& b) {
    if (b < a) std::swap(a, b);
  };
  order(g0, g1);
  order(g2, g3);
  order(g0, g2);
  order(g1, g3);
  order(g1, g2);
  const int distinct = 1 + (g1 != g0) + (g2 != g1) + (g3 != g2);
  if (distinct == 4) return four_grain_edge;
  if (distinct != 3) return no_line;
  t[0] = g0;
  t[1] = g1 != g0 ? g1 : g2;
  t[2] = g3;
  return triple_edge;
}

bool same_triple(const int a[3], const int b[3]) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

/// The edges of the voxel grid and the grains around them.
class voxel_edges {
 public:
  voxel_edges(const voxel_grid& grid, const int* grain_of)
      : g_(grain_of),
        nx_(grid.columns()),
        ny_(grid.rows()),
        nz_(grid.sections()),
        plane_(nx_ * ny_),
        vrow_(nx_ + 1),
        vplane_((nx_ + 1) * (ny_ + 1)) {}

  long nx() const { return nx_; }
  long ny() const { return ny_; }
  long nz() const { return nz_; }
  long vertex(const vertex_place& p) const { return p.c * vplane_ + p.b * vrow_ + p.a; }
  long nvertices() const { return vplane_ * (nz_ + 1); }
  static vertex_place moved(vertex_place p, int d) {
    const long s = (d & 1) ? -1 : 1;
    (axis_of(d) == 0 ? p.a : axis_of(d) == 1 ? p.b : p.c) += s;
    return p;
  }
  /// The axis of the edge between two neighbouring vertices, and its lower end.
  std::pair<int, long> edge_between(long u, long w) const {
    const long d = u < w ? w - u : u - w;
    return {d == 1 ? 0 : d == vrow_ ? 1 : 2, std::min(u, w)};
  }

  /// The kind of the edge along axis whose lower end is p (0 where a voxel of it is
  /// missing); a triple-line edge's grains to t.
  int kind(int axis, const vertex_place& p, int t[3]) const {
    const long a = p.a, b = p.b, c = p.c;
    if (axis == 0) {
      if (a < 0 || a >= nx_ || b < 1 || b >= ny_ || c < 1 || c >= nz_) return no_line;
      const int* v = g_ + (c - 1) * plane_ + (b - 1) * nx_ + a;
      return kind_of(v[0], v[nx_], v[plane_], v[plane_ + nx_], t);
    }
    if (axis == 1) {
      if (a < 1 || a >= nx_ || b < 0 || b >= ny_ || c < 1 || c >= nz_) return no_line;
      const int* v = g_ + (c - 1) * plane_ + b * nx_ + a - 1;
      return kind_of(v[0], v[1], v[plane_], v[plane_ + 1], t);
    }
    if (a < 1 || a >= nx_ || b < 1 || b >= ny_ || c < 0 || c >= nz_) return no_line;
    const int* v = g_ + c * plane_ + (b - 1) * nx_ + a - 1;
    return kind_of(v[0], v[1], v[nx_], v[nx_ + 1], t);
  }

  /// The kind of the edge that leaves p in direction d.
  int leaving(const vertex_place& p, int d, int t[3]) const {
    return kind(axis_of(d), (d & 1) ? moved(p, d) : p, t);
  }

  /// The directions in which triple-line edges of the triple t leave p; returns how many.
  int triple_directions(const vertex_place& p, const int t[3], int dirs[6]) const {
    int n = 0, u[3];
    for (int d = 0; d < 6; ++d)
      if (leaving(p, d, u) == triple_edge && same_triple(u, t)) dirs[n++] = d;
    return n;
  }

  /// All 8 voxels around interior vertex p belong to one grain (or all to none).
  bool uniform(const vertex_place& p) const {
    const int* v = g_ + (p.c - 1) * plane_ + (p.b - 1) * nx_ + p.a - 1;
    const int g = v[0];
    return v[1] == g && v[nx_] == g && v[nx_ + 1] == g && v[plane_] == g && v[plane_ + 1] == g &&
           v[plane_ + nx_] == g && v[plane_ + nx_ + 1] == g;
  }
  bool interior(const vertex_place& p) const {
    return p.a >= 1 && p.a < nx_ && p.b >= 1 && p.b < ny_ && p.c >= 1 && p.c < nz_;
  }

  /// The grains of the 8 voxels around interior vertex p, ascending and distinct, when
  /// every one belongs to a grain; returns how many (0 where one belongs to none).
  int grains_around(const vertex_place& p, int out[8]) const {
    const int* v = g_ + (p.c - 1) * plane_ + (p.b - 1) * nx_ + p.a - 1;
    const long at[8] = {0, 1, nx_, nx_ + 1, plane_, plane_ + 1, plane_ + nx_, plane_ + nx_ + 1};
    for (int k = 0; k < 8; ++k) {
      out[k] = v[at[k]];
      if (out[k] == 0) return 0;
    }
    std::sort(out, out + 8);
    return int(std::unique(out, out + 8) - out);
  }

 private:
  const int* g_;
  long nx_, ny_, nz_, plane_, vrow_, vplane_;
};

/// Where a walk along a line stopped: the vertex, and the direction from it back along
/// the last edge.
struct walk_end {
  long vertex;
  int arrival;
};

/// Follows the line of triple t that leaves p in direction d until a vertex that joins
/// other than two of its edges, or until stop; its vertices go to path, its edges'
/// axes are counted in along.
walk_end walk(const voxel_edges& e, vertex_place p, int d, const int t[3], long stop,
              std::vector<long>& path, long along[3]) {
  path.push_back(e.vertex(p));
  for (;;) {
    ++along[axis_of(d)];
    p = voxel_edges::moved(p, d);
    const long v = e.vertex(p);
    path.push_back(v);
    const int back = d ^ 1;
    if (v == stop) return {v, back};
    int dirs[6];
    if (e.triple_directions(p, t, dirs) != 2) return {v, back};
    d = dirs[0] == back ? dirs[1] : dirs[0];
  }
}

/// What one slab of vertex sections finds.
struct slab {
  std::vector<triple_line> lines;
  std::vector<long> vertices;
  std::vector<quadruple_point> points;
  long triple_edges = 0, four_grain_edges = 0;
};

/// Calls f(p) for every vertex of sections [c0, c1) that may have an edge of three or more
/// grains leaving it along +x, +y or +z, or be a quadruple point: every vertex on the
/// volume's faces, and every other whose 8 voxels are not all of one grain.
template <class F>
void for_each_mixed_vertex(const voxel_edges& e, long c0, long c1, F&& f) {
  for (long c = c0; c < c1; ++c)
    for (long b = 0; b <= e.ny(); ++b)
      for (long a = 0; a <= e.nx(); ++a) {
        const vertex_place p{a, b, c};
        if (e.interior(p) && e.uniform(p)) continue;
        f(p);
      }
}

/// Every line of the slab's edges that ends (at a vertex of other than two edges of its
/// triple), followed from each end and kept from the end that comes first; the four-grain
/// edges and the quadruple points.
void scan_slab(const voxel_edges& e, long c0, long c1, slab& out) {
  std::vector<long> path;
  auto follow = [&](const vertex_place& p, int d, const int t[3]) {
    path.clear();
    triple_line line{};
    const walk_end end = walk(e, p, d, t, -1, path, line.along);
    if (std::tie(path.front(), d) >= std::tie(end.vertex, end.arrival)) return;
    std::copy(t, t + 3, line.grains);
    line.first = long(out.vertices.size());
    line.nvertices = long(path.size());
    line.direction = d;
    out.vertices.insert(out.vertices.end(), path.begin(), path.end());
    out.lines.push_back(line);
  };
  for_each_mixed_vertex(e, c0, c1, [&](const vertex_place& p) {
    for (int axis = 0; axis < 3; ++axis) {
      int t[3], dirs[6];
      const int kind = e.kind(axis, p, t);
      if (kind == four_grain_edge) ++out.four_grain_edges;
      if (kind != triple_edge) continue;
      ++out.triple_edges;
      if (e.triple_directions(p, t, dirs) != 2) follow(p, 2 * axis, t);
      const vertex_place q = voxel_edges::moved(p, 2 * axis);
      if (e.triple_directions(q, t, dirs) != 2) follow(q, 2 * axis + 1, t);
    }
    if (!e.interior(p)) return;
    quadruple_point point;
    point.ngrains = e.grains_around(p, point.grains);
    if (point.ngrains < 4) return;
    point.vertex = e.vertex(p);
    out.points.push_back(point);
  });
}

/// The edges of the lines found so far, marked per axis by their lower ends.
class edge_marks {
 public:
  explicit edge_marks(long nvertices) {
    for (auto& m : marks_) m.assign(std::size_t(nvertices / 64 + 1), 0);
  }
  void mark(int axis, long v) { marks_[axis][std::size_t(v >> 6)] |= std::uint64_t(1) << (v & 63); }
  bool marked(int axis, long v) const {
    return (marks_[axis][std::size_t(v >> 6)] >> (v & 63)) & 1;
  }
  void mark_path(const voxel_edges& e, const long* vertices, long n) {
    for (long k = 0; k + 1 < n; ++k) {
      const auto [axis, low] = e.edge_between(vertices[k], vertices[k + 1]);
      mark(axis, low);
    }
  }

 private:
  std::vector<std::uint64_t> marks_[3];
};

/// The closed loops: the triple-line edges on no line found from an end, each loop begun
/// at the first of them in the order of their lower ends (its smallest vertex), along the
/// first axis.
void find_loops(const voxel_edges& e, int nparts, std::vector<triple_line>& lines,
                std::vector<long>& vertices) {
  edge_marks marks(e.nvertices());
  for (const triple_line& line : lines)
    marks.mark_path(e, vertices.data() + line.first, line.nvertices);
  struct edge {
    vertex_place low;
    int axis;
  };
  std::vector<std::vector<edge>> left(static_cast<std::size_t>(nparts));
  run_parts(nparts, e.nz() + 1, [&](int k, long c0, long c1) {
    for_each_mixed_vertex(e, c0, c1, [&](const vertex_place& p) {
      for (int axis = 0; axis < 3; ++axis) {
        int t[3];
        if (e.kind(axis, p, t) == triple_edge && !marks.marked(axis, e.vertex(p)))
          left[std::size_t(k)].push_back({p, axis});
      }
    });
  });
  std::vector<long> path;
  for (const auto& part : left)
    for (const edge& start : part) {
      if (marks.marked(start.axis, e.vertex(start.low))) continue;
      triple_line line{};
      e.kind(start.axis, start.low, line.grains);
      path.clear();
      walk(e, start.low, 2 * start.axis, line.grains, e.vertex(start.low), path, line.along);
      marks.mark_path(e, path.data(), long(path.size()));
      line.first = long(vertices.size());
      line.nvertices = long(path.size());
      line.direction = 2 * start.axis;
      line.closed = true;
      vertices.insert(vertices.end(), path.begin(), path.end());
      lines.push_back(line);
    }
}

}  // namespace

volume_junctions find_volume_junctions(const voxel_grid& grid, const int* grain_of, int threads) {
  const voxel_edges e(grid, grain_of);
  volume_junctions result;
  const long nplanes = grid.sections() + 1;
  std::vector<slab> parts(std::size_t(std::clamp<long>(threads, 1, nplanes)));
  const int nparts = run_parts(int(parts.size()), nplanes, [&](int k, long c0, long c1) {
    scan_slab(e, c0, c1, parts[std::size_t(k)]);
  });
  parts.resize(std::size_t(nparts));
  std::vector<triple_line> lines;
  std::vector<long> vertices;
  long open_edges = 0;
  for (slab& part : parts) {
    for (triple_line line : part.lines) {
      line.first += long(vertices.size());
      open_edges += line.edges();
      lines.push_back(line);
    }
    vertices.insert(vertices.end(), part.vertices.begin(), part.vertices.end());
    result.points.insert(result.points.end(), part.points.begin(), part.points.end());
    result.triple_edges += part.triple_edges;
    result.four_grain_edges += part.four_grain_edges;
    std::vector<long>().swap(part.vertices);
  }
  if (open_edges < result.triple_edges) find_loops(e, nparts, lines, vertices);

  auto key = [&](const triple_line& l) {
    return std::make_tuple(l.grains[0], l.grains[1], l.grains[2], vertices[std::size_t(l.first)],
                           l.direction);
  };
  std::vector<std::size_t> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return key(lines[a]) < key(lines[b]); });
  result.lines.reserve(lines.size());
  result.vertices.reserve(vertices.size());
  for (std::size_t k : order) {
    triple_line line = lines[k];
    const auto from = vertices.begin() + line.first;
    line.first = long(result.vertices.size());
    result.vertices.insert(result.vertices.end(), from, from + line.nvertices);
    result.lines.push_back(line);
  }
  return result;
}

}  // namespace tjmap
