#include <orientation/orientation.hpp>
