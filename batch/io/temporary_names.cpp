#include "io/temporary_names.hpp"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>

namespace tjmap {
namespace {

/// Twelve characters no other name of this process, and with all odds of no other
/// process, has: a counter of the process mixed with a seed drawn once.
std::string unique_tag() {
  static const std::uint64_t seed = [] {
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device() ^
           std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (std::uint64_t(::getpid()) << 17);
  }();
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * (counter.fetch_add(1) + 1);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;  // splitmix64: every step a new value
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string tag(temporary_tag_size, '0');
  for (char& c : tag) {
    c = digits[z % 36];
    z /= 36;
  }
  return tag;
}

/// Characters of a file's own name that its temporaries' names keep whole.
constexpr std::size_t base_room = NAME_MAX - temporary_suffix.size() - temporary_tag_size;

}  // namespace

std::string temporary_name(const std::string& target_path) {
  const std::size_t slash = target_path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::string name = target_path;
  // The temporary's own name must stay within the longest name a folder holds.
  if (name.size() - base > base_room) name.resize(base + base_room);
  name += temporary_suffix;
  name += unique_tag();
  return name;
}

bool is_temporary_of(std::string_view entry, std::string_view base) {
  if (base.size() > base_room) return false;
  if (entry.size() != base.size() + temporary_suffix.size() + temporary_tag_size ||
      !entry.starts_with(base) ||
      entry.substr(base.size(), temporary_suffix.size()) != temporary_suffix)
    return false;
  for (const char c : entry.substr(base.size() + temporary_suffix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

}  // namespace tjmap
