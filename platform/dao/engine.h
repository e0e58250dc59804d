#pragma once

#include <memory>
#include <string>

#include "platform/dao/database.h"
#include "platform/dao/workspace.h"

namespace platform::dao {

// The hidden lock file the layer keeps beside a database file (".<name>.ldb").
std::string LockFilePathOf(const std::string& dbPath);

namespace detail {
struct EngineState;
}

// The database engine: its default workspace, opening, creating, compacting
// and repairing files, and its settings. Copies share one engine.
class CdbDBEngine {
 public:
  CdbDBEngine();

  // How long a write waits for a lock held elsewhere before it fails with
  // error 3186 (milliseconds; 5000 unless set). Applies to files opened
  // afterwards.
  void SetBusyTimeout(int milliseconds);
  int GetBusyTimeout() const;

  // The default workspace (workspace 0).
  CdbWorkspace DefaultWorkspace() const;
  CdbWorkspace CreateWorkspace(const std::string& name);

  // Opens a file in the default workspace. exclusive: no other open of the
  // file anywhere (error 3045 while one exists, and other opens fail while
  // this one lasts). readOnly: no writes (error 3027).
  CdbDatabase OpenDatabase(const std::string& path, bool exclusive = false, bool readOnly = false,
                           const std::string& connect = {});
  // Creates an empty database file (error 3204 when the file exists).
  CdbDatabase CreateDatabase(const std::string& path, const std::string& locale = {},
                             int options = 0);

  // Writes a compacted copy of a closed file into a new file (error 3204
  // when it exists, 3196 while the source is open anywhere). The source is
  // left as it was.
  void CompactDatabase(const std::string& source, const std::string& destination,
                       const std::string& locale = {}, int options = -1);
  // Compacts a closed file in place: the compacted copy is written to
  // tempPath, checked, and put in the file's place, all under the file's
  // exclusive lock; the original stays until the copy is complete.
  void CompactDatabaseInPlace(const std::string& path, const std::string& tempPath);
  // Repairs a closed file in place: when its integrity check fails, a new
  // file is built of every row and object that can still be read and put in
  // its place once complete. Error 3196 while the file is open anywhere.
  void RepairDatabase(const std::string& path);

  // Idle processing of the designed engine; nothing to do here.
  void Idle(int options = 0);

  // Transactions of the default workspace.
  void BeginTrans();
  void CommitTrans(long options = 0);
  void Rollback();

 private:
  std::shared_ptr<detail::EngineState> state_;
};

}  // namespace platform::dao
