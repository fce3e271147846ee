#include "input/segment_reader.hpp"
