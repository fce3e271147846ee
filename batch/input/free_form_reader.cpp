#include "input/free_form_reader.hpp"
