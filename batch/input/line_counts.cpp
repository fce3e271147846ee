#include "input/line_counts.hpp"
