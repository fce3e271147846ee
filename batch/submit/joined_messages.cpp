/*
 * Merges the tasks' messages in one pass: lines without the warning marker are kept, a task's
 * repeat summary is added to the digest, and another warning is kept only if the digest sees it
 * first. The digest's own summary follows the last kept warning.
 */
#include "submit/joined_messages.hpp"

#include <string_view>
#include <vector>

#include "io/warning_digest.hpp"

namespace tjmap::submit {

std::string joined_messages(const std::string& tasks) {
  constexpr std::string_view marker = ": warning: ";
  warning_digest digest;
  // Views into tasks, which must stay unchanged until joined is built.
  std::vector<std::string_view> kept;
  std::size_t warnings_end = 0;  // kept lines up to the last warning: the rest end the run
  for (std::size_t at = 0; at < tasks.size();) {
    std::size_t end = tasks.find('\n', at);
    if (end == std::string::npos) end = tasks.size();
    const std::string_view line(tasks.data() + at, end - at);
    at = end + 1;
    const std::size_t split = line.find(marker);
    if (split == std::string_view::npos) {
      kept.push_back(line);
      continue;
    }
    // Tried before first(), so that a summary line is counted and not taken for a warning of its
    // own.
    if (const auto repeat = warning_digest::parse(line)) {
      digest.add(repeat->what, repeat->n, repeat->from, repeat->to);
      continue;
    }
    if (digest.first(line.substr(0, split), line.substr(split + marker.size()))) {
      kept.push_back(line);
      warnings_end = kept.size();
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < warnings_end; ++i) joined.append(kept[i]) += '\n';
  for (const std::string& line : digest.summary()) joined += line + '\n';
  for (std::size_t i = warnings_end; i < kept.size(); ++i) joined.append(kept[i]) += '\n';
  return joined;
}

}  // namespace tjmap::submit
