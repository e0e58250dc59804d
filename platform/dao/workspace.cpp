/*
 * Forwards the calls on a workspace handle to a shared state object, so copies of a handle act on
 * the same databases and the same transaction. A default-constructed handle has no state, and the
 * calls that need one throw through S() instead of dereferencing null.
 */
#include "platform/dao/workspace.h"

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao {

CdbWorkspace::CdbWorkspace() = default;

CdbWorkspace::CdbWorkspace(std::shared_ptr<detail::WorkspaceState> state)
    : state_(std::move(state)) {}

detail::WorkspaceState& CdbWorkspace::S() const {
  if (!state_) ThrowDaoError(err::kObjectInvalid);
  return *state_;
}

std::string CdbWorkspace::GetName() const { return S().name; }

// The connect string is ignored, as are the locale and options of CreateDatabase.
CdbDatabase CdbWorkspace::OpenDatabase(const std::string& path, bool exclusive, bool readOnly,
                                       const std::string&) {
  return CdbDatabase(S().Open(path, exclusive, readOnly));
}

CdbDatabase CdbWorkspace::CreateDatabase(const std::string& path, const std::string&, int) {
  return CdbDatabase(S().Create(path));
}

void CdbWorkspace::BeginTrans() { S().BeginTrans(); }

void CdbWorkspace::CommitTrans(long) { S().CommitTrans(); }

void CdbWorkspace::Rollback() { S().Rollback(); }

int CdbWorkspace::GetTransactionLevel() const { return S().level; }

void CdbWorkspace::Close() { S().Close(); }

}  // namespace platform::dao
