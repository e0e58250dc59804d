/*
 * Carries the engine-level calls to the shared engine state, to the default workspace or to the
 * file maintenance functions. The constructor puts the default workspace first in the list and
 * DefaultWorkspace reads the front, so opens, creates and transactions made on the engine land in
 * that workspace. Compaction and repair bypass the workspaces: they work on paths and take only
 * the busy timeout from the state.
 */
#include "platform/dao/engine.h"

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/filelock.h"
#include "platform/dao/detail/maintenance.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao {

std::string LockFilePathOf(const std::string& dbPath) { return detail::LockFilePath(dbPath); }

// The list is never empty after this, which DefaultWorkspace needs for front(). CreateWorkspace
// appends behind this entry, so the default stays at position 0.
CdbDBEngine::CdbDBEngine() : state_(std::make_shared<detail::EngineState>()) {
  auto ws = std::make_shared<detail::WorkspaceState>();
  ws->engine = state_;
  ws->name = "#Default Workspace#";
  state_->workspaces.push_back(ws);
}

// Negative times are stored as 0, so after SetBusyTimeout(-1) GetBusyTimeout returns 0.
void CdbDBEngine::SetBusyTimeout(int milliseconds) {
  state_->busyTimeoutMs = milliseconds < 0 ? 0 : milliseconds;
}

int CdbDBEngine::GetBusyTimeout() const { return state_->busyTimeoutMs; }

CdbWorkspace CdbDBEngine::DefaultWorkspace() const {
  return CdbWorkspace(state_->workspaces.front());
}

CdbWorkspace CdbDBEngine::CreateWorkspace(const std::string& name) {
  auto ws = std::make_shared<detail::WorkspaceState>();
  ws->engine = state_;
  ws->name = name;
  state_->workspaces.push_back(ws);
  return CdbWorkspace(ws);
}

CdbDatabase CdbDBEngine::OpenDatabase(const std::string& path, bool exclusive, bool readOnly,
                                      const std::string& connect) {
  return DefaultWorkspace().OpenDatabase(path, exclusive, readOnly, connect);
}

CdbDatabase CdbDBEngine::CreateDatabase(const std::string& path, const std::string& locale,
                                        int options) {
  return DefaultWorkspace().CreateDatabase(path, locale, options);
}

// The locale and options arguments have no effect on the copy.
void CdbDBEngine::CompactDatabase(const std::string& source, const std::string& destination,
                                  const std::string&, int) {
  detail::CompactFile(source, destination, state_->busyTimeoutMs);
}

void CdbDBEngine::CompactDatabaseInPlace(const std::string& path, const std::string& tempPath) {
  detail::CompactFileInPlace(path, tempPath, state_->busyTimeoutMs);
}

void CdbDBEngine::RepairDatabase(const std::string& path) {
  detail::RepairFile(path, state_->busyTimeoutMs);
}

void CdbDBEngine::Idle(int) {}

void CdbDBEngine::BeginTrans() { DefaultWorkspace().BeginTrans(); }

void CdbDBEngine::CommitTrans(long options) { DefaultWorkspace().CommitTrans(options); }

void CdbDBEngine::Rollback() { DefaultWorkspace().Rollback(); }

}  // namespace platform::dao
