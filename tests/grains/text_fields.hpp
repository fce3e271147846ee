#pragma once
// The fields of the lines of the text files the whole runs of tjmap-grains leave.

#include <sstream>
#include <string>
#include <vector>

namespace tjmap::test {

/// The fields of a line: its words for a separator ' ', else its fields between separators.
inline std::vector<std::string> fields_of(const std::string& line, char separator) {
  std::vector<std::string> f;
  std::istringstream in(line);
  if (separator == ' ') {
    for (std::string v; in >> v;) f.push_back(v);
  } else {
    for (std::string v; std::getline(in, v, separator);) f.push_back(v);
  }
  return f;
}

}  // namespace tjmap::test
