/*
 * Writes VTK XML files whose arrays follow the XML as raw bytes. The head is made first, with each
 * array's offset worked out from the sizes of those before it; the data are then cut into
 * stretches, made on several threads and written one after another. Both steps must get the same
 * arrays in the same order, or the offsets point to the wrong bytes.
 */
#include "grains/vtk_appended.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "io/ordered_ring.hpp"

namespace tjmap {
namespace {

constexpr std::size_t stretch_bytes = std::size_t(4) << 20;  // bytes made by one worker at once
static_assert(std::endian::native == std::endian::little,
              "the appended data are the machine's bytes, which VTK reads as little-endian");

/// A stretch of an array's tuples, the array's length before the first.
struct stretch {
  std::size_t array, begin, end;
};

}  // namespace

// Gives the shortest text that reads back as the same double, so origin and spacing lose nothing.
std::string vtk_number(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string vtk_file_line(const char* type) {
  return std::string("<?xml version=\"1.0\"?>\n<VTKFile type=\"") + type +
         "\" version=\"1.0\" byte_order=\"LittleEndian\" header_type=\"UInt64\">\n";
}

std::vector<std::string> data_array_elements(const std::vector<appended_array>& arrays,
                                             const std::string& indent) {
  std::vector<std::string> elements;
  // Counts from the byte after the underscore. Each array takes its 8-byte length and its data:
  // after 10 Int32 values the next offset is 48.
  std::uint64_t offset = 0;
  for (const appended_array& a : arrays) {
    std::string e = indent + "<DataArray type=\"" + a.type + "\" Name=\"" + a.name + "\"";
    if (a.components != 1) e += " NumberOfComponents=\"" + std::to_string(a.components) + "\"";
    e += " format=\"appended\" offset=\"" + std::to_string(offset) + "\"/>\n";
    elements.push_back(e);
    offset += sizeof(std::uint64_t) + a.bytes();
  }
  return elements;
}

void write_appended_file(const replacement_file& out, const std::string& head,
                         const std::vector<appended_array>& arrays, int threads, const char* what) {
  // The underscore marks where the data begin, so nothing may be written between it and the first
  // array.
  const std::string start = head + "  <AppendedData encoding=\"raw\">\n   _";
  write_all(out.fd(), start.data(), start.size(), out.path(), what);
  std::vector<stretch> stretches;
  for (std::size_t a = 0; a < arrays.size(); ++a) {
    // Stretches hold whole tuples, and at least one however large: 24-byte tuples go 174762 to a
    // stretch.
    const std::size_t per =
        std::max<std::size_t>(1, stretch_bytes / std::max<std::size_t>(1, arrays[a].tuple_size));
    std::size_t begin = 0;
    // Runs once even for an empty array, whose length of 0 must still be written or the later
    // offsets would be 8 bytes out.
    do {
      const std::size_t end = std::min(arrays[a].count, begin + per);
      stretches.push_back({a, begin, end});
      begin = end;
    } while (begin < arrays[a].count);
  }
  run_ordered_ring(
      long(stretches.size()), threads,
      [&](long k, std::vector<char>&, std::vector<char>& bytes) {
        const stretch& s = stretches[std::size_t(k)];
        const appended_array& a = arrays[s.array];
        // Only an array's first stretch carries the length, which covers the whole array and not
        // the stretch.
        const std::size_t prefix = s.begin == 0 ? sizeof(std::uint64_t) : 0;
        bytes.resize(prefix + (s.end - s.begin) * a.tuple_size);
        if (prefix) {
          const std::uint64_t n = a.bytes();
          std::memcpy(bytes.data(), &n, prefix);
        }
        if (s.end > s.begin) a.fill(s.begin, s.end, bytes.data() + prefix);
        return bytes.size();
      },
      [&](long, const char* data, std::size_t size) {
        write_all(out.fd(), data, size, out.path(), what);
      });
  const std::string end = "\n  </AppendedData>\n</VTKFile>\n";
  write_all(out.fd(), end.data(), end.size(), out.path(), what);
}

}  // namespace tjmap
