// Calls the installed library through both of its headers and checks a few results.
#include <orientation/orientation.h>
#include <orientation/orientation.hpp>

#include <cmath>
#include <cstdio>

int main() {
  int failures = 0;
  auto check = [&](bool ok, const char* what) {
    if (!ok) {
      std::printf("FAILED: %s\n", what);
      ++failures;
    }
  };

  // C++ interface: Euler angles to matrix and back.
  const orientation::euler3 e{0.5f, 1.0f, 1.5f};
  orientation::gmatrix g{};
  orientation::euler3 back{};
  orientation::etog(e, g);
  orientation::gtoe(g, back);
  check(std::fabs(back[0] - e[0]) < 1e-5f && std::fabs(back[1] - e[1]) < 1e-5f &&
            std::fabs(back[2] - e[2]) < 1e-5f,
        "gtoe(etog(e)) gives e back");

  // C interface, same library: the hexagonal operators and a search of e against itself.
  float table[216];
  int count = 0;
  get_symop(ORIENTATION_CLASS_HEXAGONAL, table, &count);
  check(count == 12, "the hexagonal class has 12 operators");
  float m[9], axis[3], angle = -1.0f;
  disg(table, count, e.data(), e.data(), m, axis, &angle);
  check(angle >= 0.0f && angle < 2e-3f, "an orientation is not misoriented from itself");
  check(acos2(-2.0f) == orientation::const1, "both headers share pi");

  if (failures == 0) std::printf("consumer: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
