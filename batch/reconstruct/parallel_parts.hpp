#pragma once
#include "threads/parallel_parts.hpp"
