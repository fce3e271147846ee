#pragma once

#include <string>

namespace tjmap {

/// The one MAPFILE that follows a program's options, argv[i] on: false, with why, when
/// there is none or more than one.
bool take_mapfile(int argc, char** argv, int i, std::string& mapfile, std::string& why);

}  // namespace tjmap
