#pragma once
// Which boundaries are special: the criterion of a coincidence-site-lattice boundary and
// the largest Sigma searched, as --csl and --max-sigma give them.

#include <orientation/orientation.hpp>

#include <string_view>

namespace tjmap {

struct csl_rule {
  int criterion = orientation::csl_brandon;  ///< csl_brandon or csl_palumbo_aust
  int max_sigma = 29;                        ///< 3 to 29: higher CSLs are not searched
};

/// The criterion named "brandon" or "palumbo-aust": false for another name.
inline bool criterion_of_name(std::string_view name, int& criterion) {
  if (name == "brandon")
    criterion = orientation::csl_brandon;
  else if (name == "palumbo-aust")
    criterion = orientation::csl_palumbo_aust;
  else
    return false;
  return true;
}

/// The criterion's name as the summaries write it: "Brandon" or "Palumbo-Aust".
inline const char* criterion_title(int criterion) {
  return criterion == orientation::csl_palumbo_aust ? "Palumbo-Aust" : "Brandon";
}

}  // namespace tjmap
