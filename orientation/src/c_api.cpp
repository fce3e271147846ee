// C-linkage entry points of the orientation library, declared in <orientation/orientation.h>.
//
// Each forwards to the C++ routine of the same name. Arguments are copied into local
// arrays and the results copied back, so a C or Fortran caller may pass the same pointer
// for an input and an output of any routine. Outputs that a routine may leave untouched
// (those of disg, disgfz and disorientation) are loaded from the caller first, so that
// untouched values come back bit for bit.
#include <orientation/orientation.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include <orientation/orientation.hpp>

namespace {

template <std::size_t N>
std::array<float, N> load(const float* p) {
  std::array<float, N> a;
  std::copy_n(p, N, a.begin());
  return a;
}

template <std::size_t N>
void store(const std::array<float, N>& a, float* p) {
  std::copy_n(a.begin(), N, p);
}

using euler3 = orientation::euler3;
using vec3 = orientation::vec3;
using gmatrix = orientation::gmatrix;
using symoptab = orientation::symoptab;
using angle_pair = std::array<float, 2>;
using quat = orientation::quat;

// Arrays of quaternions and vectors are handed to the C++ routines as they lie: a quat is
// four floats and a vec3 three, with nothing between them.
static_assert(sizeof(quat) == 4 * sizeof(float) && alignof(quat) == alignof(float));
static_assert(sizeof(vec3) == 3 * sizeof(float) && alignof(vec3) == alignof(float));

// The C header's class codes are the C++ header's.
static_assert(ORIENTATION_CLASS_TETRAGONAL == orientation::class_tetragonal &&
              ORIENTATION_CLASS_HEXAGONAL == orientation::class_hexagonal &&
              ORIENTATION_CLASS_CUBIC == orientation::class_cubic &&
              ORIENTATION_CLASS_TRIGONAL == orientation::class_trigonal &&
              ORIENTATION_CLASS_ORTHORHOMBIC == orientation::class_orthorhombic &&
              ORIENTATION_CLASS_TRICLINIC == orientation::class_triclinic &&
              ORIENTATION_CLASS_MONOCLINIC == orientation::class_monoclinic &&
              ORIENTATION_CLASS_TETRAGONAL_LOW == orientation::class_tetragonal_low &&
              ORIENTATION_CLASS_TRIGONAL_LOW == orientation::class_trigonal_low &&
              ORIENTATION_CLASS_HEXAGONAL_LOW == orientation::class_hexagonal_low &&
              ORIENTATION_CLASS_CUBIC_LOW == orientation::class_cubic_low &&
              ORIENTATION_CLASS_COUNT == orientation::class_count);
const quat* quats(const float* p) { return reinterpret_cast<const quat*>(p); }

using search_routine = void (*)(const symoptab&, int, const euler3&, const euler3&, gmatrix&, vec3&,
                                float&);

/// Runs disg or disgfz on the caller's arrays. g and axis start as the caller's values,
/// since the search leaves them untouched when it records nothing.
void search(search_routine routine, const float table[216], int count, const float e1[3],
            const float e2[3], float g[9], float axis[3], float* angle) {
  gmatrix best_g = load<9>(g);
  vec3 best_axis = load<3>(axis);
  float best_angle = 0.0f;
  routine(load<216>(table), count, load<3>(e1), load<3>(e2), best_g, best_axis, best_angle);
  store(best_g, g);
  store(best_axis, axis);
  *angle = best_angle;
}

}  // namespace

extern "C" {

// --- Euler angles and orientation matrices ---------------------------------------------

float acos2(float x) { return orientation::acos2(x); }

void dtorad3(const float d[3], float r[3]) {
  euler3 out{};
  orientation::dtorad3(load<3>(d), out);
  store(out, r);
}

void radtod3(const float r[3], float d[3]) {
  euler3 out{};
  orientation::radtod3(load<3>(r), out);
  store(out, d);
}

void etog(const float e[3], float g[9]) {
  gmatrix out{};
  orientation::etog(load<3>(e), out);
  store(out, g);
}

void gtoe(const float g[9], float e[3]) {
  euler3 out{};
  orientation::gtoe(load<9>(g), out);
  store(out, e);
}

void mtom(const float a[9], const float b[9], float c[9]) {
  gmatrix out{};
  orientation::mtom(load<9>(a), load<9>(b), out);
  store(out, c);
}

void mtov(const float g[9], const float v[3], float w[3]) {
  vec3 out{};
  orientation::mtov(load<9>(g), load<3>(v), out);
  store(out, w);
}

void trans(const float a[9], float b[9]) {
  gmatrix out{};
  orientation::trans(load<9>(a), out);
  store(out, b);
}

// --- Vectors and axis-angle pairs --------------------------------------------------------

void vlen(const float v[3], float* len) { orientation::vlen(load<3>(v), *len); }

void normalize(const float v[3], float u[3]) {
  vec3 out{};
  orientation::normalize(load<3>(v), out);
  store(out, u);
}

void cross(const float a[3], const float b[3], float c[3]) {
  vec3 out{};
  orientation::cross(load<3>(a), load<3>(b), out);
  store(out, c);
}

void angtween(const float a[3], const float b[3], float* ang) {
  orientation::angtween(load<3>(a), load<3>(b), *ang);
}

void anglestov(float theta, float phi, float v[3]) {
  vec3 out{};
  orientation::anglestov(theta, phi, out);
  store(out, v);
}

void vtoangles(float v[3], float p[2]) {
  vec3 inout = load<3>(v);
  angle_pair out{};
  orientation::vtoangles(inout, out);
  store(inout, v);
  store(out, p);
}

void aatog(const float r[3], float omega, float g[9]) {
  gmatrix out{};
  orientation::aatog(load<3>(r), omega, out);
  store(out, g);
}

void gtoaa(const float g[9], float r[3], float* omega) {
  vec3 axis{};
  float angle = 0.0f;
  orientation::gtoaa(load<9>(g), axis, angle);
  store(axis, r);
  *omega = angle;
}

// --- Crystal symmetry operators ----------------------------------------------------------

void get_symop(int code, float table[216], int* count) {
  symoptab out{};
  int n = *count;  // an unknown code leaves the count as the caller had it
  orientation::get_symop(code, out, n);
  store(out, table);
  *count = n;
}

void symop(const float table[216], int n, float s[9]) {
  gmatrix out{};
  orientation::symop(load<216>(table), n, out);
  store(out, s);
}

// --- Misorientation search ---------------------------------------------------------------

void disg(const float table[216], int count, const float e1[3], const float e2[3], float g[9],
          float axis[3], float* angle) {
  search(orientation::disg, table, count, e1, e2, g, axis, angle);
}

void disgfz(const float table[216], int count, const float e1[3], const float e2[3], float g[9],
            float axis[3], float* angle) {
  search(orientation::disgfz, table, count, e1, e2, g, axis, angle);
}

void disorientation(int code, const float e1[3], const float e2[3], float g[9], float axis[3],
                    float* angle, int* status) {
  gmatrix best_g = load<9>(g);  // an unknown code leaves the outputs as the caller had them
  vec3 best_axis = load<3>(axis);
  float best_angle = *angle;
  int result = 0;
  orientation::disorientation(code, load<3>(e1), load<3>(e2), best_g, best_axis, best_angle,
                              result);
  store(best_g, g);
  store(best_axis, axis);
  *angle = best_angle;
  *status = result;
}

// --- Whole maps ---------------------------------------------------------------------------

void etoq(const float e[3], float q[4]) {
  quat out{};
  orientation::etoq(load<3>(e), out);
  store(out, q);
}

void qtoe(const float q[4], float e[3]) {
  euler3 out{};
  orientation::qtoe(load<4>(q), out);
  store(out, e);
}

void disorientations(int code, int n, const float* q1, const float* q2, float* angle, float* axis,
                     int* status) {
  orientation::disorientations(code, n, quats(q1), quats(q2), angle, reinterpret_cast<vec3*>(axis),
                               *status);
}

void disorientations_below(int code, int n, const float* q1, const float* q2, float threshold,
                           unsigned char* below, int* status) {
  orientation::disorientations_below(code, n, quats(q1), quats(q2), threshold, below, *status);
}

void mean_orientation(int code, int n, const float* q, const float* weight, float mean[4],
                      float* spread, int* status) {
  quat out = load<4>(mean);  // a refused call leaves the caller's values
  orientation::mean_orientation(code, n, quats(q), weight, out, spread, *status);
  store(out, mean);
}

// --- Coincidence-site-lattice boundaries ------------------------------------------------

void csl_sigmas(int criterion, int max_sigma, int n, const float* q1, const float* q2, int* sigma,
                float* deviation, int* status) {
  orientation::csl_sigmas(criterion, max_sigma, n, quats(q1), quats(q2), sigma, deviation, *status);
}

}  // extern "C"
