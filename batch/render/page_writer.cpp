#include "render/page_writer.hpp"
