#pragma once
// The temporaries of the process, known to a handler of SIGINT and SIGTERM that removes
// them all before the process ends with the signal's status. replacement_file, the only
// code that makes temporaries, creates them here and forgets them once renamed or removed;
// a commit of several files holds the signals off until it is done.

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

/// Installs the signal handler as create_temporary does, before a file is made that a
/// signal is to remove.
void remove_temporaries_on_signals();

/// Enters the existing file at path among those a signal removes (a lock file of the
/// process's own); the slot for forget_temporary, -1 when none is free.
int remember_temporary(const std::string& path);

/// While one lives, SIGINT and SIGTERM wait: one that comes meanwhile ends the process as
/// the last hold goes, its temporaries removed then. Files being put in place together
/// are thus all put in place, or none, before a signal ends the process.
class signal_hold {
 public:
  signal_hold();
  ~signal_hold();
  signal_hold(const signal_hold&) = delete;
  signal_hold& operator=(const signal_hold&) = delete;
};

}  // namespace tjmap
