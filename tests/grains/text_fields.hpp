#pragma once
// The lines and fields of the text files the whole runs of tjmap-grains leave.

#include <sstream>
#include <string>
#include <vector>

namespace tjmap::test {

/// The lines of a text after its lines starting with '#'.
inline std::vector<std::string> data_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.empty() || line[0] != '#') lines.push_back(line);
  return lines;
}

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
