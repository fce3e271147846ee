#pragma once
#include "threads/parallel_for.hpp"
