// tjmap: draws triple-junction line segments over EBSD orientation maps, one PostScript
// page per map. Started with no arguments in a folder that holds "input.txt"; the
// command line and the environment are not consulted.
#include "main/run.hpp"

int main() { return tjmap::run(); }
