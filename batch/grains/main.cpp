// tjmap-grains: from raw orientation maps to grains, a grain map, the triple-junction
// segments and a grain table for each map of a series.
#include "grains/grains_run.hpp"

int main(int argc, char** argv) { return tjmap::grains_run(argc, argv); }
