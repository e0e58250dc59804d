#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win/worklock.h"

namespace platform::win {

// A file the user keeps (an export, a copy of a JPK file, a printout saved
// to a folder, an archive), written beside its target and put in its place
// only when whole: the content goes to a temporary file of the target's
// folder (".<name>.<pid>.<n>.tmp", the next name where one is taken), which
// Commit syncs and renames over the target, then syncs the folder. Until
// then, and after any failure, a kill or a full disk, the target stays as it
// was; the temporary file of a failure is removed (that of a killed process
// goes later, see RemoveStaleTemporaryFiles). The temporary file is held
// (WorkLock) from before it is made until it is in place, so no sweep of
// another process or workstation removes it meanwhile. A target reached through a symbolic link is
// replaced where it lies when the link is this account's own in its own
// folder; another link is refused (ResolveTarget). An existing target keeps its mode; a new one is
// made with NewFileMode of its folder.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();  // abandons what was not committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Makes the temporary file for target; false (error() set) when it cannot.
  // First the asides of dead writers in the target's folder go
  // (RemoveStaleAsidesBeforeWrite), unless removeStaleAsides is false (the
  // settings files, whose folders the start sweeps).
  bool Open(const std::string& target, bool removeStaleAsides = true);
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view data) { return Write(data.data(), data.size()); }
  // Syncs, renames over the target and syncs the folder. False (error() set)
  // with the target unchanged when any of it fails; but when only the
  // folder's sync fails, the file is in place and error() is
  // NotDurableError (fileerrors.h) of the sync's errno: written, but it may
  // not survive a power loss.
  bool Commit();
  // The same, but only into a name no file stands under: a file that came
  // there meanwhile stays and the result is false with EEXIST.
  bool CommitNew();
  // The mode the file takes in place, instead of the target's or folder's.
  bool SetMode(unsigned mode);
  // Drops the temporary file.
  void Abandon();

  // A stdio stream of its own on the temporary file, for writers that write
  // through one; they flush and close it before Commit. nullptr (error()
  // set) when it cannot be made.
  std::FILE* OpenStream();

  bool IsOpen() const { return fd_ >= 0; }
  // The descriptor of the temporary file, for writers that write, seek or
  // sync it themselves (through Write or not).
  int fd() const { return fd_; }
  const std::string& target() const { return target_; }
  const std::string& temporaryPath() const { return temporary_; }
  // The errno of the first failure, 0 while none.
  int error() const { return error_; }

 private:
  bool Fail(int error);
  bool Finish(bool replace);

  int fd_ = -1;
  WorkLock hold_;  // the temporary file's, while it exists
  bool unsynced_ = false;
  bool swept_ = false;  // its folder swept before the write
  std::string target_;
  std::string folder_;
  std::string temporary_;
  int error_ = 0;
};

// Puts the whole content in place of the file (a ReplacingFile). False with
// errno set when the content is not in place; the file is then as it was;
// or with NotDurableError when the content is in place and only its
// folder's sync failed. A
// new file, where the folder's file system has files without a name, is
// written as one and linked in under its name when whole: nothing stands
// beside it meanwhile, also not after a kill.
bool WriteFileReplacing(const std::string& path, std::string_view content);

// Copies the file source over target the same way, in pieces. False with
// errno set (of the read or of the write) when target is not replaced; then
// *failed (when given) is the file the failure was of: source when it could
// not be read, else target.
bool CopyFileReplacing(const std::string& source, const std::string& target,
                       std::string* failed = nullptr);

// The same into a new file: target is made only when no file stands there
// (EEXIST, target failed, otherwise).
bool CopyFileAsNew(const std::string& source, const std::string& target,
                   std::string* failed = nullptr);

// Whether path is a symbolic link only this account could have made: its
// own, in a folder of its own that no other account may write in (the
// user's settings or documents), never in a folder shared with a group.
bool IsOwnLink(const std::string& path);

// The file a write that replaces path replaces: the path itself, or where
// a link of IsOwnLink leads. Any other link is refused (false, errno ELOOP)
// and left as it is: in a shared database folder no link leads out of it.
bool ResolveTarget(const std::string& path, std::string& target);

// The steps of every ReplacingFile a test may interrupt (kSyncFolder after
// the file is in place).
enum class ReplaceStep { kWrite, kSync, kRename, kSyncFolder };
// Told before each step with the target; a non-zero answer fails the step
// with that errno (a full disk, a read-only folder). A hook may also end the
// process there, as a kill would. Tests only; returns the previous hook.
using ReplaceHook = std::function<int(ReplaceStep step, const std::string& target)>;
ReplaceHook SetReplaceHook(ReplaceHook hook);

}  // namespace platform::win
