// Single-precision orientation mathematics: Euler angles, orientation matrices,
// vectors, axis-angle pairs, crystal symmetry operators and misorientation search.
//
// Conventions shared by every routine:
//  - Euler angles are Bunge (phi1, Phi, phi2), in radians unless a routine says degrees.
//  - A gmatrix stores g(i,j) (row i, column j, both from 1) at index (i-1) + 3*(j-1):
//    column by column.
//  - The matrix of etog carries sample coordinates into crystal coordinates:
//    g = Z(phi2) X(Phi) Z(phi1), each factor a passive rotation.
//  - All arithmetic is single precision, in the order each routine documents, so that
//    results are the same on every compiler and processor.
//  - Routines write their results into output arguments and check nothing.
//
// C and Fortran programs call the same routines through <orientation/orientation.h>.
#pragma once

#include <array>

namespace orientation {

/// Three Euler angles phi1, Phi, phi2 (radians, or degrees before dtorad3).
using euler3 = std::array<float, 3>;
/// Three vector components x, y, z.
using vec3 = std::array<float, 3>;
/// A 3x3 matrix stored column by column: g(i,j) at (i-1) + 3*(j-1).
using gmatrix = std::array<float, 9>;
/// Up to 24 symmetry operators, each stored like a gmatrix, one after another.
using symoptab = std::array<float, 216>;
/// A unit quaternion (w, x, y, z): the rotation v -> q v q^-1.
using quat = std::array<float, 4>;

/// The shared constant pi, 3.1415927 in single precision (bit pattern 0x40490FDB).
inline constexpr float const1 = 3.1415927f;

// --- Euler angles and orientation matrices -----------------------------------------

/// Arc cosine with its argument clamped to [-1, 1]: above 1 gives 0, below -1 gives pi.
float acos2(float x);
/// Degrees to radians, each angle times (pi / 180); d and r may be the same triple.
void dtorad3(const euler3& d, euler3& r);
/// Radians to degrees, each angle times (180 / pi); r and d may be the same triple.
void radtod3(const euler3& r, euler3& d);
/// Orientation matrix of the Euler angles e.
void etog(const euler3& e, gmatrix& g);
/// Euler angles of the orientation matrix g; phi1, phi2 in [0, 2pi], Phi in [0, pi], each
/// to a few ulps at every Phi (sin Phi from the off-diagonal elements, angles by atan2f).
/// Where the third row or column is zero off the diagonal (Phi = 0 or pi exactly), the
/// whole turn about the third axis comes back in phi1: (phi1, 0, 0) for Phi = 0 and
/// (phi1, pi, 0) for Phi = pi, so that etog of the result gives g back.
void gtoe(const gmatrix& g, euler3& e);
/// Matrix product c = a * b; c must be distinct from a and b.
void mtom(const gmatrix& a, const gmatrix& b, gmatrix& c);
/// Matrix times vector w = g * v; w must be distinct from v.
void mtov(const gmatrix& g, const vec3& v, vec3& w);
/// Transpose b = a^T, bit for bit; b must be distinct from a.
void trans(const gmatrix& a, gmatrix& b);

// --- Vectors and axis-angle pairs ----------------------------------------------------

/// Length of v, as powf(sum of squares, 0.5f).
void vlen(const vec3& v, float& len);
/// u = v / |v|; a zero vector gives (2, 0, 0). u may be the same vector as v.
void normalize(const vec3& v, vec3& u);
/// Cross product c = a x b.
void cross(const vec3& a, const vec3& b, vec3& c);
/// Angle between a and b, in radians.
void angtween(const vec3& a, const vec3& b, float& ang);
/// Unit vector of polar angle theta (from the third axis) and azimuth phi.
void anglestov(float theta, float phi, vec3& v);
/// Polar angle and azimuth (theta, phi) of v; turns v into the upper hemisphere in place.
void vtoangles(vec3& v, std::array<float, 2>& p);
/// Matrix of the rotation by omega about the axis r (the transpose of gtoaa's form).
void aatog(const vec3& r, float omega, gmatrix& g);
/// Axis r and angle omega in [0, pi] of the matrix g. For omega = 0 the axis is
/// (0, 0, 1); within about 0.3 degrees of a half turn it is read from the diagonal,
/// a unit vector of either sense.
void gtoaa(const gmatrix& g, vec3& r, float& omega);

// --- Crystal classes -----------------------------------------------------------------
//
// The class codes every symmetry routine takes: first the five classes whose operators
// get_symop tables and whose disorientations have their axis in a standard triangle, then
// the rotation groups of the other Laue classes (each fold about z, the monoclinic
// two-fold along y). A phase's class is its proper point group; the Laue class it stands
// for is given after it.

inline constexpr int class_tetragonal = 1;      ///< 422 (4/mmm)
inline constexpr int class_hexagonal = 2;       ///< 622 (6/mmm)
inline constexpr int class_cubic = 3;           ///< 432 (m-3m)
inline constexpr int class_trigonal = 4;        ///< 32 (-3m)
inline constexpr int class_orthorhombic = 5;    ///< 222 (mmm)
inline constexpr int class_triclinic = 6;       ///< 1 (-1)
inline constexpr int class_monoclinic = 7;      ///< 2, its two-fold along y (2/m)
inline constexpr int class_tetragonal_low = 8;  ///< 4 (4/m)
inline constexpr int class_trigonal_low = 9;    ///< 3 (-3)
inline constexpr int class_hexagonal_low = 10;  ///< 6 (6/m)
inline constexpr int class_cubic_low = 11;      ///< 23 (m-3)
/// The number of classes: the codes are 1 to class_count.
inline constexpr int class_count = 11;

// --- Crystal symmetry operators ------------------------------------------------------

/// Fills table with the operators of class_tetragonal (422), class_hexagonal (622),
/// class_cubic (432), class_trigonal (32) or class_orthorhombic (222), codes 1 to 5, and
/// stores their number in count; slots above count are zero matrices.
/// Any other code leaves the table all zeros and count unchanged.
void get_symop(int code, symoptab& table, int& count);
/// Copies operator n (from 1) of table into s.
void symop(const symoptab& table, int n, gmatrix& s);

// --- Misorientation search -----------------------------------------------------------

/// Smallest misorientation between e1 and e2 over operators 1..count of table.
/// angle is always written (3.1415 when nothing was recorded); g and axis only when a
/// candidate is recorded.
void disg(const symoptab& table, int count, const euler3& e1, const euler3& e2, gmatrix& g,
          vec3& axis, float& angle);
/// As disg, restricted to axes with three strictly positive components and angles
/// below pi/2 (the starting bound, returned when nothing was recorded).
void disgfz(const symoptab& table, int count, const euler3& e1, const euler3& e2, gmatrix& g,
            vec3& axis, float& angle);

/// The standard disorientation of two orientations e1, e2 of one phase of any class
/// (class_tetragonal to class_cubic_low, codes 1 to class_count): the smallest rotation
/// angle over all symmetry-equivalent misorientations S_i G1 G2^T S_j^T and their
/// inverses, with G = etog(e) and the class's operators built here (the trigonal ones with
/// sqrt(3)/2).
/// g is that misorientation's matrix; axis and angle are what gtoaa reads from it
/// (g(1,2) - g(2,1) = 2 axis(3) sin angle), the axis a unit vector in the class's standard
/// triangle, edges included ([hk0] at 30 and 60 degrees: directions in the xy plane at
/// that angle from x):
///   422  [001]-[100]-[110]     axis(1) >= axis(2) >= 0, axis(3) >= 0
///   622  [001]-[100]-[at 30]   axis(2) >= 0, axis(1) >= sqrt(3) axis(2), axis(3) >= 0
///   432  [001]-[101]-[111]     axis(3) >= axis(1) >= axis(2) >= 0
///   32   [001]-[100]-[at 60]   axis(2) >= 0, sqrt(3) axis(1) >= axis(2), axis(3) >= 0
///   222  [001]-[100]-[010]     all three >= 0
/// For codes 6 to 11 (class_triclinic to class_cubic_low) no triangle is promised: the
/// axis is one of the smallest angle, with axis(3) >= 0.
/// The angle, in [0, pi], is 2 atan2(|vector part|, |scalar part|) of the misorientation's
/// quaternion, which keeps its accuracy at small angles. Identical orientations give angle
/// 0, axis (0, 0, 1) and the identity matrix. status is 0; for a code outside 1 to
/// class_count it is 1 and g, axis and angle are left as they were.
void disorientation(int code, const euler3& e1, const euler3& e2, gmatrix& g, vec3& axis,
                    float& angle, int& status);

// --- Whole maps: quaternions, disorientations over arrays, mean orientations ----------
//
// These routines take arrays of n entries, write nothing past n, allocate nothing, leave
// their inputs unchanged and may be called from many threads at once. A quaternion and
// its negative are the same orientation; either sign may be given.

/// The unit quaternion q, w >= 0, whose rotation v -> q v q^-1 has the matrix etog(e).
void etoq(const euler3& e, quat& q);
/// Euler angles of the quaternion q (either sign), in gtoe's ranges and with gtoe's forms
/// where Phi is 0 or pi (x = y = 0, or w = z = 0, exactly).
void qtoe(const quat& q, euler3& e);

/// For n pairs (q1[k], q2[k]): angle[k], the disorientation angle under a class code 1 to
/// class_count (as disorientation), and, when axis is not null, axis[k], its axis as
/// disorientation gives it (in the class's standard triangle for codes 1 to 5). Identical
/// orientations give 0 about (0, 0, 1). status 0; n < 0 or another code: status 1 and
/// nothing written.
void disorientations(int code, int n, const quat* q1, const quat* q2, float* angle, vec3* axis,
                     int& status);
/// For n pairs: below[k] = 1 when the angle disorientations gives for pair k is below
/// threshold (radians), else 0: the test a grain reconstruction makes for every pair of
/// neighbours, with the very angles of disorientations. status 0; n < 0 or another code:
/// status 1 and nothing written.
void disorientations_below(int code, int n, const quat* q1, const quat* q2, float threshold,
                           unsigned char* below, int& status);
/// The mean of n orientations of one grain under a class code 1 to class_count, each
/// weighted by weight[k] (all equal when weight is null): each is turned to its symmetry equivalent
/// closest to the first, signs agreeing, and the normalised sum taken; then once more with
/// that mean as the reference. mean has w >= 0; spread, when not null, is the (weighted)
/// mean disorientation angle to the mean in radians (0 for n = 1). status 0; n <= 0, a
/// weight <= 0 or another code: status 1 and nothing written.
void mean_orientation(int code, int n, const quat* q, const float* weight, quat& mean,
                      float* spread, int& status);

// --- Coincidence-site-lattice boundaries of a cubic phase -----------------------------
//
// The CSL misorientations of the cubic lattice: the turn by theta about [h k l] with
// tan(theta / 2) = (n / m) sqrt(h^2 + k^2 + l^2) and Sigma = m^2 + n^2 (h^2 + k^2 + l^2) with
// every factor 2 taken out; up to Sigma 29 there are 21 (3, 5, 7, 9, 11, 13a, 13b, 15, 17a,
// 17b, 19a, 19b, 21a, 21b, 23, 25a, 25b, 27a, 27b, 29a, 29b).
// csl_sigmas takes arrays as the whole-map routines do, with their promises: nothing
// written past n, nothing allocated, the inputs unchanged, any number of threads at once.

/// Criteria of csl_sigmas, by the largest deviation (degrees) they allow from Sigma n:
inline constexpr int csl_brandon = 1;       ///< 15 / n^(1/2)
inline constexpr int csl_palumbo_aust = 2;  ///< 15 / n^(5/6)

/// For n pairs (q1[k], q2[k]) of orientations of one cubic phase (either sign): sigma[k] and
/// deviation[k] (degrees) of their boundary. A disorientation angle up to 15 degrees is a
/// low-angle boundary, sigma 1, its deviation that angle (the angle of disorientations, in
/// degrees). Otherwise the boundary is of the lowest Sigma, up to max_sigma, whose criterion
/// it meets, deviation being the smallest angle of Si D Sj R^-1 over the cubic operators Si,
/// Sj, with D = q1 q2^-1 or its inverse and R the CSL rotation; of two of one Sigma (13a,
/// 13b) the one of smaller deviation, reported as the Sigma itself (13). A boundary of no
/// Sigma up to max_sigma gets sigma 0 and deviation NaN. status 0; n < 0, a criterion other
/// than csl_brandon or csl_palumbo_aust, or max_sigma outside 3 to 29: status 1 and nothing
/// written.
void csl_sigmas(int criterion, int max_sigma, int n, const quat* q1, const quat* q2, int* sigma,
                float* deviation, int& status);

}  // namespace orientation
