// tjmap-grains as a user runs it, in a scratch folder of generated maps.
#include <gtest/gtest.h>

#include "grains/raw_map_fixtures.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::raw_map_spec;
using test::run_result;
using test::scratch_dir;

TEST(GrainsRun, Placeholder) {}

}  // namespace
}  // namespace tjmap
