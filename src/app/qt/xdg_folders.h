// XDG folders: the base-directory rules say that a relative value of
// $XDG_CONFIG_HOME and its kin is invalid and to be ignored, in favour of
// the default ($HOME/.config and so on). Qt takes the value as it stands,
// and start-up moves the process to the program's own folder, so a relative
// value would put the remembered password (and Qt's own dialog settings)
// beside the program. Start-up therefore removes relative values from the
// environment before Qt reads any of them: every reader then falls back to
// the defaults, whatever it does with the variables.
#pragma once

namespace zorvanel::qt {

// Unsets $XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_CACHE_HOME, $XDG_STATE_HOME
// and $XDG_RUNTIME_DIR when they hold a relative path, and drops the
// relative entries of $XDG_CONFIG_DIRS and $XDG_DATA_DIRS (the variable
// itself when none is left). Empty values are left alone: they already mean
// the default. REQUIRES: no other thread reads the environment meanwhile.
void IgnoreRelativeXdgFolders();

}  // namespace zorvanel::qt
