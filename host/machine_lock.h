#pragma once
// The machine folder is one command's at a time: a command holds an advisory
// lock (flock) on the folder of drive C: from the machine's start to the end
// of the process, so two commands on one machine never interleave their
// reads and writes of the registry, the drawings or the add-in's files.
#include <string>

namespace gridora::host {

// Takes the lock of the machine folder `folder` (which exists) for this
// process, releasing one it held on another folder. When another command
// holds it, waits; after a moment says so on stderr, and waits on. Throws
// HostError when the folder cannot be locked at all.
void LockMachineFolder(const std::string& folder);

// Releases the lock this process holds, if any: a command run inside another
// program (a test) ends with it.
void UnlockMachineFolder();

// Takes an exclusive flock on `descriptor`; when another process holds it,
// waits, after a moment saying on stderr that `what` ("the machine folder
// DIR") is in use by another command. Throws HostError when it cannot lock.
void LockWaiting(int descriptor, const std::string& what);

}  // namespace gridora::host
