#pragma once
// A warning that a series repeats for every map, told once: for the first map it applies
// to, then once more at the end with the number of further maps it applies to. Two
// warnings are the same when their words are (the file aside).

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tjmap {

class warning_digest {
 public:
  /// True when the warning is to be told now: its words were not told for another file
  /// before. Otherwise the file is counted among its further ones.
  bool first(std::string_view file, std::string_view what);

  /// Counts n further files, from `from` to `to`, for the warning of these words: a
  /// summary line of a part of the series, read back (see parse).
  void add(std::string_view what, long n, std::string_view from, std::string_view to);

  /// One line (without its line end) per warning told for further files, in the order the
  /// warnings were first told: "FROM to TO: warning: the same for N further maps: WHAT"
  /// ("FROM: warning: the same for 1 further map: WHAT" for one).
  std::vector<std::string> summary() const;

  /// A summary line read back: its words, further files and their first and last.
  struct repeat {
    std::string what, from, to;
    long n = 0;
  };
  static std::optional<repeat> parse(std::string_view line);

 private:
  struct entry {
    std::string what, last_file, from, to;
    long further = 0;
  };
  std::vector<entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace tjmap
