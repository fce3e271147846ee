#pragma once

namespace tjmap {

/// Prints the tool's banner on standard output: its title and version between two rules.
void print_banner();

}  // namespace tjmap
