#pragma once
// How the store puts a file in place, in the order its commits rely on: the
// bytes go to a new private file beside the target and reach the disk
// (Write), the file is renamed over the target and the folder synced (Place),
// and only after the database committed is the change kept (Keep). Until
// then the destructor undoes it: a placed file is taken out again and a
// target it replaced comes back. Not exported.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace plat::pw {

class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  // Creates missing folders of the target (private ones). False with the last
  // error set when the file cannot be written.
  bool Write(const std::string& windowsTarget, const std::vector<BYTE>& bytes);
  // The same for a target already found on the host.
  bool WriteHost(const std::string& hostTarget, const std::vector<BYTE>& bytes);
  // Renames the written file over the target, keeping what it replaces until
  // Keep. False (and nothing placed) when a step fails.
  bool Place();
  // The change stays: what the target held before is dropped.
  void Keep();

 private:
  void Undo();

  std::string hostTarget_;
  std::string hostTemp_;    // the written file until placed
  std::string hostBackup_;  // the target's earlier file while placed
  bool placed_ = false;
};

// Makes the missing folders of a host path, each readable by its owner only.
bool MakePrivateFolders(const std::string& hostFolder);

}  // namespace plat::pw
