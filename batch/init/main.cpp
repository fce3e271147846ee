// tjmap-init: writes a ready "input.txt" for tjmap from one map of a series and prints
// what it found and decided.
#include "init/init_run.hpp"

int main(int argc, char** argv) { return tjmap::init_run(argc, argv); }
