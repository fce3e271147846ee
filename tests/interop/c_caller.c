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
  get_symop(6, table, &count);
  check(count == 7, "an unknown class code keeps the count");

  get_symop(3, table, &count);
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

int main(void) {
  check_acos2();
  check_etog_and_in_place();
  check_search();
  if (failures == 0) printf("all checks passed\n");
  return failures == 0 ? 0 : 1;
}
