#pragma once

#include <stdexcept>
#include <string>

namespace tjmap {

/// A request the grains program will not carry out (exit status 2): a map whose points
/// are not in row order, a phase without a class, a confidence index that the lines do
/// not hold. The message names the file and what is refused.
class refusal : public std::runtime_error {
 public:
  explicit refusal(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tjmap
