// Products and transpose of 3x3 matrices stored column by column.
#include <orientation/orientation.hpp>

namespace orientation {

void mtom(const gmatrix& a, const gmatrix& b, gmatrix& c) {
  // Element (i,j) sits at i + 3j (from 0). Each sum starts at zero, so that a sum of
  // negative zeros comes out as +0, and adds k = 1, 2, 3 in order.
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum = sum + a[i + 3 * k] * b[k + 3 * j];
      c[i + 3 * j] = sum;
    }
  }
}

void mtov(const gmatrix& g, const vec3& v, vec3& w) {
  for (int i = 0; i < 3; ++i) {
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) sum = sum + g[i + 3 * k] * v[k];
    w[i] = sum;
  }
}

void trans(const gmatrix& a, gmatrix& b) {
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) b[i + 3 * j] = a[j + 3 * i];
}

}  // namespace orientation
