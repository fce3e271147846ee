/* A C program calling the orientation library through <orientation/orientation.h>:
 * conventions of etog, the clamps of acos2, in-place conversions, and a misorientation
 * search over the cubic operators. Exits nonzero on the first failed check. */
#include <math.h>
#include <stdio.h>

#include <orientation/orientation.h>

static int failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

static int near(float a, float b, float tol) { return fabsf(a - b) <= tol; }

static void check_acos2(void) {
  check(acos2(1.5f) == 0.0f, "acos2 above 1 gives 0");
  check(acos2(-1.5f) == ORIENTATION_PI, "acos2 below -1 gives pi");
  check(acos2(0.5f) == acosf(0.5f), "acos2 inside the range is the arc cosine");
}

static void check_etog_and_in_place(void) {
  /* phi1 = 90 degrees, converted in place: g(1,2) = +sin phi1, g(2,1) = -sin phi1. */
  float e[3] = {90.0f, 0.0f, 0.0f};
  float g[9];
  dtorad3(e, e);
  check(near(e[0], ORIENTATION_PI / 2.0f, 1e-6f) && e[1] == 0.0f && e[2] == 0.0f,
        "dtorad3 converts in place");
  etog(e, g);
  check(near(g[3], 1.0f, 1e-6f), "etog puts +sin phi1 at g(1,2)");
  check(near(g[1], -1.0f, 1e-6f), "etog puts -sin phi1 at g(2,1)");
  check(g[8] == 1.0f, "etog of a turn about the third axis keeps g(3,3) = 1");

  float v[3] = {0.0f, 0.0f, 5.0f};
  normalize(v, v);
  check(v[0] == 0.0f && v[1] == 0.0f && v[2] == 1.0f, "normalize works in place");

  float down[3] = {0.0f, 0.0f, -1.0f};
  float p[2];
  vtoangles(down, p);
  check(down[2] == 1.0f, "vtoangles turns the vector into the upper hemisphere");
  check(p[0] == 0.0f, "vtoangles gives theta 0 for the third axis");
}

static void check_search(void) {
  float table[216];
  int count = 7;
  get_symop(ORIENTATION_CLASS_TRICLINIC, table, &count);
  check(count == 7, "a class without an operator table keeps the count");

  get_symop(ORIENTATION_CLASS_CUBIC, table, &count);
  check(count == 24, "the cubic class has 24 operators");
  float s[9];
  symop(table, 3, s);
  /* rows (0, 1, 0), (0, 0, 1), (1, 0, 0), stored column by column */
  const float expected_op3[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  int same = 1;
  for (int k = 0; k < 9; ++k) same = same && s[k] == expected_op3[k];
  check(same, "cubic operator 3 is stored column by column");

  /* e2 is e1 turned by cubic operator 18, a quarter turn about x: the search over the
   * cubic operators finds them (nearly) identical. */
  const float e1[3] = {0.4f, 0.7f, 1.1f};
  float g1[9], op[9], turned[9], e2[3];
  etog(e1, g1);
  symop(table, 18, op);
  mtom(op, g1, turned);
  gtoe(turned, e2);

  float g[9], axis[3], angle = -1.0f;
  disg(table, count, e1, e2, g, axis, &angle);
  check(angle >= 0.0f && angle < 2e-3f, "disg of symmetry-equivalent orientations is ~0");

  /* With no operators nothing is recorded: the bound comes back, g and axis stay. */
  for (int k = 0; k < 9; ++k) g[k] = 7.0f;
  axis[0] = axis[1] = axis[2] = 7.0f;
  disg(table, 0, e1, e2, g, axis, &angle);
  check(angle == 3.1415f, "disg with count 0 returns its starting bound");
  check(g[0] == 7.0f && g[8] == 7.0f && axis[2] == 7.0f, "disg with count 0 writes no g or axis");
}

/* The whole-map routines through flat float arrays: a quaternion of etoq, two pairs of
 * disorientations with and without axes, the threshold test, and a weighted mean. */
static void check_whole_map(void) {
  const float e[3] = {0.4f, 0.7f, 1.1f};
  float q[8], back[3];
  etoq(e, q);
  check(q[0] >= 0.0f && near(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-6f),
        "etoq gives a unit quaternion with w >= 0");
  qtoe(q, back);
  check(near(back[0], e[0], 1e-5f) && near(back[1], e[1], 1e-5f) && near(back[2], e[2], 1e-5f),
        "qtoe gives the angles back");
  /* The second orientation: the first turned by 5 degrees about the crystal [001]. */
  const float h = 0.5f * 5.0f * ORIENTATION_PI / 180.0f;
  const float t[4] = {cosf(h), 0.0f, 0.0f, -sinf(h)};
  q[4] = t[0] * q[0] - t[3] * q[3];
  q[5] = t[0] * q[1] - t[3] * q[2];
  q[6] = t[0] * q[2] + t[3] * q[1];
  q[7] = t[0] * q[3] + t[3] * q[0];
  const float a[8] = {q[0], q[1], q[2], q[3], q[0], q[1], q[2], q[3]};
  float angle[3] = {-1.0f, -1.0f, 99.0f}, axis[6];
  int status = -1;
  disorientations(ORIENTATION_CLASS_CUBIC, 2, a, q, angle, axis, &status);
  check(status == 0 && angle[0] == 0.0f && near(angle[1], 5.0f * ORIENTATION_PI / 180.0f, 1e-5f),
        "disorientations gives 0 and 5 degrees");
  check(near(axis[5], 1.0f, 1e-5f) && angle[2] == 99.0f, "about [001], nothing past n");
  disorientations(ORIENTATION_CLASS_CUBIC, 2, a, q, angle, NULL, &status);
  check(status == 0, "disorientations without axes");
  unsigned char below[2] = {7, 7};
  disorientations_below(ORIENTATION_CLASS_CUBIC, 2, a, q, 0.05f, below, &status);
  check(status == 0 && below[0] == 1 && below[1] == 0, "below 0.05 rad: the first pair only");
  disorientations(ORIENTATION_CLASS_COUNT + 1, 2, a, q, angle, NULL, &status);
  check(status == 1, "an unknown class code is refused");

  const float weight[2] = {1.0f, 3.0f};
  float mean[4], spread = -1.0f;
  mean_orientation(ORIENTATION_CLASS_CUBIC, 2, q, weight, mean, &spread, &status);
  check(status == 0 && mean[0] >= 0.0f, "mean_orientation of two");
  /* The mean lies 3.75 degrees from the first and 1.25 from the second: (3.75 + 3 * 1.25) / 4. */
  check(near(spread, 1.875f * ORIENTATION_PI / 180.0f, 1e-4f), "the weighted spread is 1.875 degrees");
  mean_orientation(ORIENTATION_CLASS_CUBIC, 2, q, NULL, mean, NULL, &status);
  check(status == 0, "mean_orientation without weights or spread");
}

/* csl_sigmas through flat arrays: 60 degrees about [111] (Sigma 3), 5 degrees (a low-angle
 * boundary) and 45 degrees about [100], 1.40 degrees from Sigma 29a: inside Brandon's 2.79,
 * outside Palumbo-Aust's 0.91, and out of reach below max_sigma 29. */
static void check_csl(void) {
  const float t = 0.28867513f; /* sin 30 / sqrt 3 */
  const float h = 0.5f * 5.0f * ORIENTATION_PI / 180.0f;
  const float q1[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const float q2[12] = {0.8660254f, t, t, t, cosf(h), 0, sinf(h), 0, 0.9238795f, 0.38268343f, 0, 0};
  int sigma[4] = {-1, -1, -1, -1}, status = -1;
  float deviation[4] = {-1, -1, -1, -1};
  csl_sigmas(ORIENTATION_CSL_BRANDON, 29, 3, q1, q2, sigma, deviation, &status);
  check(status == 0 && sigma[0] == 3 && near(deviation[0], 0.0f, 1e-4f),
        "Sigma 3 at 60 degrees about [111]");
  check(sigma[1] == 1 && near(deviation[1], 5.0f, 1e-4f), "a low-angle boundary of 5 degrees");
  check(sigma[2] == 29 && near(deviation[2], 1.3972f, 1e-3f), "Sigma 29 by Brandon's criterion");
  check(sigma[3] == -1 && deviation[3] == -1.0f, "csl_sigmas writes nothing past n");
  csl_sigmas(ORIENTATION_CSL_PALUMBO_AUST, 29, 3, q1, q2, sigma, deviation, &status);
  check(status == 0 && sigma[2] == 0 && deviation[2] != deviation[2],
        "of no Sigma by Palumbo-Aust's");
  csl_sigmas(ORIENTATION_CSL_BRANDON, 27, 3, q1, q2, sigma, deviation, &status);
  check(status == 0 && sigma[0] == 3 && sigma[2] == 0,
        "Sigma 29 is out of reach below max_sigma 29");
  sigma[0] = -1;
  csl_sigmas(3, 29, 3, q1, q2, sigma, deviation, &status);
  check(status == 1 && sigma[0] == -1, "an unknown criterion is refused, nothing written");
}

int main(void) {
  check_acos2();
  check_etog_and_in_place();
  check_search();
  check_whole_map();
  check_csl();
  if (failures == 0) printf("all checks passed\n");
  return failures == 0 ? 0 : 1;
}
