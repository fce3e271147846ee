#include "input/map_reader.hpp"
