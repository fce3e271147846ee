#pragma once
// The temporaries of the process, known to a handler of SIGINT and SIGTERM that removes
// them all before the process ends with the signal's status. replacement_file, the only
// code that makes temporaries, creates them here and forgets them once renamed or removed.

#include <string>

namespace tjmap {

/// Creates the file at path for writing, exclusively (it must not exist), with mode 0666
/// less the umask, and enters it among the temporaries a signal removes. Returns the
/// descriptor and sets slot to the file's entry; -1 with errno set when it cannot be
/// created (EEXIST when the name is taken). Installs the signal handler on first use,
/// for each of the two signals that still has its default action.
int create_temporary(const std::string& path, int& slot);

/// The temporary of slot was renamed or removed: a signal no longer removes it.
void forget_temporary(int slot);

}  // namespace tjmap
