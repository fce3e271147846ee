/* The orientation library for C and Fortran callers: the same routines as
 * <orientation/orientation.hpp>, with C linkage, each under its own name.
 *
 * Arrays are passed as pointers to float:
 *   Euler triple phi1, Phi, phi2 (radians unless a routine says degrees): 3 floats;
 *   vector x, y, z: 3 floats;
 *   matrix: 9 floats, column by column, g(i,j) at (i-1) + 3*(j-1) counted from 0;
 *   operator table: 216 floats, 24 matrices of 9 one after another;
 *   angle pair theta, phi: 2 floats;
 *   quaternion w, x, y, z: 4 floats, and n of them 4n floats one after another.
 * Scalar inputs are passed by value, scalar outputs through pointers. All arithmetic
 * is single precision and matches the C++ routines bit for bit.
 *
 * Fortran programs bind to these names with bind(C, name="..."): arrays as real(c_float)
 * arrays, scalar inputs with the value attribute, scalar outputs as plain dummies.
 *
 * A C++ file may include both headers; it then calls the C++ routines qualified
 * (orientation::acos2), since ::acos2 and orientation::acos2 take the same argument.
 */
#ifndef ORIENTATION_ORIENTATION_H
#define ORIENTATION_ORIENTATION_H

/* The shared constant pi of the library, 3.1415927 in single precision. */
#define ORIENTATION_PI 3.1415927f

#ifdef __cplusplus
extern "C" {
#endif

/* --- Euler angles and orientation matrices ------------------------------------- */

/* Arc cosine with x clamped to [-1, 1]: above 1 gives 0, below -1 gives pi. */
float acos2(float x);
/* Degrees to radians, each angle times (pi / 180); d and r may be the same triple. */
void dtorad3(const float d[3], float r[3]);
/* Radians to degrees, each angle times (180 / pi); r and d may be the same triple. */
void radtod3(const float r[3], float d[3]);
/* Orientation matrix g (sample to crystal coordinates) of the Euler angles e. */
void etog(const float e[3], float g[9]);
/* Euler angles e of the orientation matrix g; phi1, phi2 in [0, 2pi], Phi in [0, pi],
 * each to a few ulps at every Phi; (phi1, 0, 0) or (phi1, pi, 0) where Phi is 0 or pi. */
void gtoe(const float g[9], float e[3]);
/* Matrix product c = a * b. */
void mtom(const float a[9], const float b[9], float c[9]);
/* Matrix times vector w = g * v. */
void mtov(const float g[9], const float v[3], float w[3]);
/* Transpose b = a^T. */
void trans(const float a[9], float b[9]);

/* --- Vectors and axis-angle pairs ---------------------------------------------- */

/* Length of v into *len. */
void vlen(const float v[3], float* len);
/* u = v / |v|; a zero vector gives (2, 0, 0). u may be the same vector as v. */
void normalize(const float v[3], float u[3]);
/* Cross product c = a x b. */
void cross(const float a[3], const float b[3], float c[3]);
/* Angle between a and b, in radians, into *ang. */
void angtween(const float a[3], const float b[3], float* ang);
/* Unit vector v of polar angle theta (from the third axis) and azimuth phi. */
void anglestov(float theta, float phi, float v[3]);
/* Polar angle and azimuth p = (theta, phi) of v; turns v into the upper hemisphere. */
void vtoangles(float v[3], float p[2]);
/* Matrix g of the rotation by omega about the axis r (the transpose of gtoaa's form). */
void aatog(const float r[3], float omega, float g[9]);
/* Axis r and angle *omega in [0, pi] of the matrix g. */
void gtoaa(const float g[9], float r[3], float* omega);

/* --- Crystal classes ----------------------------------------------------------- */

/* The class codes of the symmetry routines, as <orientation/orientation.hpp> names them
 * (orientation::class_cubic is ORIENTATION_CLASS_CUBIC): each class's proper point group,
 * its Laue class after it. Codes 1 to 5 have operator tables and standard triangles. */
enum orientation_class {
  ORIENTATION_CLASS_TETRAGONAL = 1,      /* 422 (4/mmm) */
  ORIENTATION_CLASS_HEXAGONAL = 2,       /* 622 (6/mmm) */
  ORIENTATION_CLASS_CUBIC = 3,           /* 432 (m-3m) */
  ORIENTATION_CLASS_TRIGONAL = 4,        /* 32 (-3m) */
  ORIENTATION_CLASS_ORTHORHOMBIC = 5,    /* 222 (mmm) */
  ORIENTATION_CLASS_TRICLINIC = 6,       /* 1 (-1) */
  ORIENTATION_CLASS_MONOCLINIC = 7,      /* 2, its two-fold along y (2/m) */
  ORIENTATION_CLASS_TETRAGONAL_LOW = 8,  /* 4 (4/m) */
  ORIENTATION_CLASS_TRIGONAL_LOW = 9,    /* 3 (-3) */
  ORIENTATION_CLASS_HEXAGONAL_LOW = 10,  /* 6 (6/m) */
  ORIENTATION_CLASS_CUBIC_LOW = 11,      /* 23 (m-3) */
  ORIENTATION_CLASS_COUNT = 11           /* the number of classes: codes 1 to this */
};

/* --- Crystal symmetry operators ------------------------------------------------ */

/* Fills table with the operators of class code 1 (422), 2 (622), 3 (432), 4 (32) or
 * 5 (222) and their number into *count; any other code zeroes the table, keeps *count. */
void get_symop(int code, float table[216], int* count);
/* Copies operator n (from 1) of table into s. */
void symop(const float table[216], int n, float s[9]);

/* --- Misorientation search ----------------------------------------------------- */

/* Smallest misorientation between e1 and e2 over operators 1..count of table: *angle
 * always (3.1415 when nothing was recorded), g and axis only when a candidate is. */
void disg(const float table[216], int count, const float e1[3], const float e2[3], float g[9],
          float axis[3], float* angle);
/* As disg, restricted to axes with three strictly positive components and angles
 * below pi/2 (the starting bound, returned when nothing was recorded). */
void disgfz(const float table[216], int count, const float e1[3], const float e2[3], float g[9],
            float axis[3], float* angle);

/* The standard disorientation of e1 and e2 for class code 1 (422), 2 (622), 3 (432),
 * 4 (32), 5 (222), 6 (1), 7 (2 along y), 8 (4), 9 (3), 10 (6) or 11 (23): the smallest
 * angle over all symmetry-equivalent misorientations and
 * their inverses, its matrix g, and its axis (as gtoaa reads g) in the class's standard
 * triangle, edges included: 422 [001]-[100]-[110]; 622 [001]-[100]-[cos 30, sin 30, 0];
 * 432 [001]-[101]-[111]; 32 [001]-[100]-[cos 60, sin 60, 0]; 222 [001]-[100]-[010]
 * (the inequalities are listed in <orientation/orientation.hpp>); for codes 6 to 11 one
 * axis of the smallest angle with axis[2] >= 0.
 * Identical orientations give angle 0 about (0, 0, 1). *status is 0; for another code it
 * is 1 and g, axis and *angle keep their values. */
void disorientation(int code, const float e1[3], const float e2[3], float g[9], float axis[3],
                    float* angle, int* status);

/* --- Whole maps: quaternions, disorientations over arrays, mean orientations -------
 * Arrays of n entries; nothing is written past n, nothing is allocated, the inputs are
 * left as they were, and any number of threads may call at once. A null pointer for an
 * optional output means "not wanted", for weights "all equal". */

/* The unit quaternion q (w >= 0) whose rotation v -> q v q^-1 has the matrix etog(e). */
void etoq(const float e[3], float q[4]);
/* Euler angles e of q (either sign), in gtoe's ranges and with gtoe's forms at Phi = 0, pi. */
void qtoe(const float q[4], float e[3]);
/* For n pairs of quaternions (q1, q2: 4n floats each, either sign): angle[k] (n floats), the
 * disorientation angle under class code 1 to 11 as disorientation gives it, and, unless
 * axis is null, axis[3k..3k+2], its axis as disorientation gives it. *status 0; n < 0 or
 * another code: 1, nothing written. */
void disorientations(int code, int n, const float* q1, const float* q2, float* angle,
                     float* axis, int* status);
/* For n pairs: below[k] = 1 when the angle disorientations gives is below threshold
 * (radians), else 0. *status 0; n < 0 or another code: 1, nothing written. */
void disorientations_below(int code, int n, const float* q1, const float* q2, float threshold,
                           unsigned char* below, int* status);
/* The mean orientation of n quaternions q (4n floats) of one grain under class code 1 to 11,
 * weighted by weight (n positive floats, or null for equal weights), into mean (w >= 0),
 * and unless spread is null the (weighted) mean disorientation to it in radians.
 * *status 0; n <= 0, a weight <= 0 or another code: 1, nothing written. */
void mean_orientation(int code, int n, const float* q, const float* weight, float mean[4],
                      float* spread, int* status);

/* --- Coincidence-site-lattice boundaries of a cubic phase ----------------------- */

/* Criteria of csl_sigmas: the largest deviation from Sigma n is 15 / n^(1/2) degrees
 * (Brandon) or 15 / n^(5/6) (Palumbo-Aust). */
#define ORIENTATION_CSL_BRANDON 1
#define ORIENTATION_CSL_PALUMBO_AUST 2

/* For n pairs of quaternions of one cubic phase (q1, q2: 4n floats each, either sign):
 * sigma[k] (n ints) and deviation[k] (n floats, degrees) of their boundary: 1 and the
 * disorientation angle up to 15 degrees; else the lowest Sigma up to max_sigma (3 to 29)
 * whose criterion the boundary meets, with its deviation (of 13a and 13b the closer, as 13);
 * else 0 and NaN. *status 0; n < 0, another criterion or max_sigma outside 3 to 29: 1,
 * nothing written. */
void csl_sigmas(int criterion, int max_sigma, int n, const float* q1, const float* q2, int* sigma,
                float* deviation, int* status);

#ifdef __cplusplus
}
#endif

#endif
