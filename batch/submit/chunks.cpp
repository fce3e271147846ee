/*
 * Splits a range of map numbers into consecutive, nearly equal pieces and words a piece for
 * messages.
 */
#include "submit/chunks.hpp"

#include <algorithm>

#include "text/number_format.hpp"

namespace tjmap::submit {

int default_tasks(int nmaps) {
  // Rounds up: 9 maps give (9 + 7) / 8 = 2 tasks, and 0 maps are raised to 1.
  return std::clamp((nmaps + maps_per_task - 1) / maps_per_task, 1, max_tasks);
}

std::vector<chunk> split_range(int nfirst, int nlast, int ntasks) {
  std::vector<chunk> chunks;
  const int nmaps = nlast - nfirst + 1;
  if (nmaps <= 0) return chunks;
  ntasks = std::clamp(ntasks, 1, nmaps);
  // 10 maps in 4 tasks: base 2 and larger 2 give the sizes 3, 3, 2, 2.
  const int base = nmaps / ntasks, larger = nmaps % ntasks;
  int first = nfirst;
  for (int k = 0; k < ntasks; ++k) {
    const int size = base + (k < larger ? 1 : 0);
    chunks.push_back({first, first + size - 1});
    first += size;
  }
  return chunks;
}

std::string describe_task(int index, const chunk& c) {
  std::string text = "task " + std::to_string(index);
  if (c.first == c.last) return text + " (map " + three_digits(c.first) + ")";
  return text + " (maps " + three_digits(c.first) + " to " + three_digits(c.last) + ")";
}

}  // namespace tjmap::submit
