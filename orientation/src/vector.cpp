// Vector routines: length, unit vector, cross product, angle between two vectors and
// the conversions between a direction and its polar and azimuthal angles.
#include <orientation/orientation.hpp>

#include <math.h>

namespace orientation {

namespace {

// Every length is powf of the sum of squares, added x, y, z in that order.
float length_of(const vec3& v) {
  return powf(((v[0] * v[0]) + (v[1] * v[1])) + (v[2] * v[2]), 0.5f);
}

}  // namespace

void vlen(const vec3& v, float& len) { len = length_of(v); }

void normalize(const vec3& v, vec3& u) {
  const float l = length_of(v);
  if (l == 0.0f) {
    // Deliberately not a unit vector, so a zero input stays recognisable.
    u = {2.0f, 0.0f, 0.0f};
    return;
  }
  // Component by component after l is known, so u may be the same vector as v.
  u[0] = v[0] / l;
  u[1] = v[1] / l;
  u[2] = v[2] / l;
}

void cross(const vec3& a, const vec3& b, vec3& c) {
  const float x = a[1] * b[2] - a[2] * b[1];
  const float y = a[2] * b[0] - a[0] * b[2];
  const float z = a[0] * b[1] - a[1] * b[0];
  c = {x, y, z};
}

void angtween(const vec3& a, const vec3& b, float& ang) {
  const float la = length_of(a);
  const float lb = length_of(b);
  const float p = ((a[0] * b[0]) + (a[1] * b[1])) + (a[2] * b[2]);
  // No guard for a zero length: 0/0 passes through acos2 as a NaN.
  ang = acos2(p / (lb * la));
}

void anglestov(float theta, float phi, vec3& v) {
  const float st = sinf(theta);
  v = {st * cosf(phi), st * sinf(phi), cosf(theta)};
}

void vtoangles(vec3& v, std::array<float, 2>& p) {
  if (v[2] < 0.0f) {  // strict: a third component of -0.0 leaves v as it is
    v[0] = -v[0];
    v[1] = -v[1];
    v[2] = -v[2];
  }
  const float theta = acos2(v[2]);  // v is taken as a unit vector, not normalised
  const float phi = atan2f(v[1], v[0]);
  p[0] = theta;
  p[1] = phi;
  if (phi < 0.0f) p[1] = (const1 + const1) + phi;
}

}  // namespace orientation
