// The rotational symmetry operators of the five classes with tables (codes 1 to 5), and
// access to one of them.
#include <orientation/orientation.hpp>

#include <cstddef>

namespace orientation {

namespace {

// One operator as its three rows, row 1 first; copied into the table column by column.
using rows3 = float[3][3];

constexpr float h = 0.8660254f;  // hexagonal: the float nearest sqrt(3)/2
constexpr float t = 0.866f;      // trigonal: 0.866 itself, so these are not exactly orthogonal

// clang-format off
constexpr rows3 tetragonal[8] = {
  {{ 1, 0, 0}, { 0, 1, 0}, { 0, 0, 1}},
  {{-1, 0, 0}, { 0, 1, 0}, { 0, 0,-1}},
  {{ 1, 0, 0}, { 0,-1, 0}, { 0, 0,-1}},
  {{-1, 0, 0}, { 0,-1, 0}, { 0, 0, 1}},
  {{ 0, 1, 0}, {-1, 0, 0}, { 0, 0, 1}},
  {{ 0,-1, 0}, { 1, 0, 0}, { 0, 0, 1}},
  {{ 0, 1, 0}, { 1, 0, 0}, { 0, 0,-1}},
  {{ 0,-1, 0}, {-1, 0, 0}, { 0, 0,-1}},
};

constexpr rows3 hexagonal[12] = {
  {{ 1.0f,  0,     0}, { 0,     1.0f,  0}, {0, 0,  1}},
  {{-0.5f,  h,     0}, {-h,    -0.5f,  0}, {0, 0,  1}},
  {{-0.5f, -h,     0}, { h,    -0.5f,  0}, {0, 0,  1}},
  {{ 0.5f,  h,     0}, {-h,     0.5f,  0}, {0, 0,  1}},
  {{-1.0f,  0,     0}, { 0,    -1.0f,  0}, {0, 0,  1}},
  {{ 0.5f, -h,     0}, { h,     0.5f,  0}, {0, 0,  1}},
  {{-0.5f, -h,     0}, {-h,     0.5f,  0}, {0, 0, -1}},
  {{ 1.0f,  0,     0}, { 0,    -1.0f,  0}, {0, 0, -1}},
  {{-0.5f,  h,     0}, { h,     0.5f,  0}, {0, 0, -1}},
  {{ 0.5f,  h,     0}, { h,    -0.5f,  0}, {0, 0, -1}},
  {{-1.0f,  0,     0}, { 0,     1.0f,  0}, {0, 0, -1}},
  {{ 0.5f, -h,     0}, {-h,    -0.5f,  0}, {0, 0, -1}},
};

constexpr rows3 cubic[24] = {
  {{ 1, 0, 0}, { 0, 1, 0}, { 0, 0, 1}},
  {{ 0, 0, 1}, { 1, 0, 0}, { 0, 1, 0}},
  {{ 0, 1, 0}, { 0, 0, 1}, { 1, 0, 0}},
  {{ 0,-1, 0}, { 0, 0, 1}, {-1, 0, 0}},
  {{ 0,-1, 0}, { 0, 0,-1}, { 1, 0, 0}},
  {{ 0, 1, 0}, { 0, 0,-1}, {-1, 0, 0}},
  {{ 0, 0,-1}, { 1, 0, 0}, { 0,-1, 0}},
  {{ 0, 0,-1}, {-1, 0, 0}, { 0, 1, 0}},
  {{ 0, 0, 1}, {-1, 0, 0}, { 0,-1, 0}},
  {{-1, 0, 0}, { 0, 1, 0}, { 0, 0,-1}},
  {{-1, 0, 0}, { 0,-1, 0}, { 0, 0, 1}},
  {{ 1, 0, 0}, { 0,-1, 0}, { 0, 0,-1}},
  {{ 0, 0,-1}, { 0,-1, 0}, {-1, 0, 0}},
  {{ 0, 0, 1}, { 0,-1, 0}, { 1, 0, 0}},
  {{ 0, 0, 1}, { 0, 1, 0}, {-1, 0, 0}},
  {{ 0, 0,-1}, { 0, 1, 0}, { 1, 0, 0}},
  {{-1, 0, 0}, { 0, 0,-1}, { 0,-1, 0}},
  {{ 1, 0, 0}, { 0, 0,-1}, { 0, 1, 0}},
  {{ 1, 0, 0}, { 0, 0, 1}, { 0,-1, 0}},
  {{-1, 0, 0}, { 0, 0, 1}, { 0, 1, 0}},
  {{ 0,-1, 0}, {-1, 0, 0}, { 0, 0,-1}},
  {{ 0, 1, 0}, {-1, 0, 0}, { 0, 0, 1}},
  {{ 0, 1, 0}, { 1, 0, 0}, { 0, 0,-1}},
  {{ 0,-1, 0}, { 1, 0, 0}, { 0, 0, 1}},
};

constexpr rows3 trigonal[6] = {
  {{ 1.0f,  0,     0}, { 0,     1.0f,  0}, {0, 0,  1}},
  {{-0.5f,  t,     0}, {-t,    -0.5f,  0}, {0, 0,  1}},
  {{-0.5f, -t,     0}, { t,    -0.5f,  0}, {0, 0,  1}},
  {{ 0.5f,  t,     0}, { t,    -0.5f,  0}, {0, 0, -1}},
  {{-1.0f,  0,     0}, { 0,     1.0f,  0}, {0, 0, -1}},
  {{ 0.5f, -t,     0}, {-t,    -0.5f,  0}, {0, 0, -1}},
};

constexpr rows3 orthorhombic[4] = {
  {{ 1, 0, 0}, { 0, 1, 0}, { 0, 0, 1}},
  {{-1, 0, 0}, { 0, 1, 0}, { 0, 0,-1}},
  {{-1, 0, 0}, { 0,-1, 0}, { 0, 0, 1}},
  {{ 1, 0, 0}, { 0,-1, 0}, { 0, 0,-1}},
};
// clang-format on

template <std::size_t N>
void fill(const rows3 (&ops)[N], symoptab& table, int& count) {
  for (std::size_t n = 0; n < N; ++n)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) table[r + 3 * c + 9 * n] = ops[n][r][c];
  count = static_cast<int>(N);
}

}  // namespace

void get_symop(int code, symoptab& table, int& count) {
  table.fill(0.0f);  // every slot, whatever the code: nothing of an earlier fill survives
  switch (code) {
    case class_tetragonal:
      fill(tetragonal, table, count);
      break;
    case class_hexagonal:
      fill(hexagonal, table, count);
      break;
    case class_cubic:
      fill(cubic, table, count);
      break;
    case class_trigonal:
      fill(trigonal, table, count);
      break;
    case class_orthorhombic:
      fill(orthorhombic, table, count);
      break;
    default:
      break;  // unknown class: all zeros, count not written
  }
}

void symop(const symoptab& table, int n, gmatrix& s) {
  const int base = 9 * (n - 1);  // n is not checked, as callers keep 1 <= n <= 24
  for (int k = 0; k < 9; ++k) s[k] = table[base + k];
}

}  // namespace orientation
