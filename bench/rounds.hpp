// Timing in rounds for the speed programs: the seconds a call takes, and the median and the
// best of the rates the rounds gave.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

template <class F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

inline double best(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

inline volatile float sink;  // results land here so that no call is optimised away

}  // namespace bench
