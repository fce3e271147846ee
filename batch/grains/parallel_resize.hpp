#pragma once
// Sizing the large per-point arrays of a map: their pages are faulted in by several
// threads at once (the kernel zeroes each page on its first touch, which one thread filling
// a few hundred megabytes would pay alone), then the elements are made.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "grains/parallel_for.hpp"

namespace tjmap {

/// Resizes v to n elements (value-initialised), its pages faulted in on `threads` threads.
template <typename T>
void resize_in_parallel(std::vector<T>& v, std::size_t n, int threads) {
  v.clear();
  v.reserve(n);
  const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin =
      (reinterpret_cast<std::uintptr_t>(v.data()) + page - 1) & ~(page - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(v.data() + n) & ~(page - 1);
  constexpr std::uintptr_t stretch = std::uintptr_t(8) << 20;
  if (end > begin + stretch) {
    // Only a hint: where the kernel cannot, the pages are faulted in by resize below.
    parallel_for(long((end - begin + stretch - 1) / stretch), threads, [&](long i, int) {
      const std::uintptr_t a = begin + std::uintptr_t(i) * stretch;
      const std::uintptr_t b = std::min(end, a + stretch);
      ::madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
    });
  }
  v.resize(n);
}

}  // namespace tjmap
