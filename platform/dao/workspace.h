#pragma once

#include <memory>
#include <string>

#include "platform/dao/database.h"

namespace platform::dao {

namespace detail {
struct WorkspaceState;
}

// A workspace: the databases opened in it and its transaction. A
// transaction covers every database written while it lasts: CommitTrans
// commits them in the order they were first written, Rollback undoes all of
// them. Transactions nest up to five levels.
class CdbWorkspace {
 public:
  CdbWorkspace();
  explicit CdbWorkspace(std::shared_ptr<detail::WorkspaceState> state);

  std::string GetName() const;
  CdbDatabase OpenDatabase(const std::string& path, bool exclusive = false, bool readOnly = false,
                           const std::string& connect = {});
  CdbDatabase CreateDatabase(const std::string& path, const std::string& locale = {},
                             int options = 0);

  void BeginTrans();
  void CommitTrans(long options = 0);
  void Rollback();
  // The nesting depth of the open transaction, 0 without one.
  int GetTransactionLevel() const;

  // Rolls back an open transaction and closes the workspace's databases.
  void Close();

 private:
  detail::WorkspaceState& S() const;
  std::shared_ptr<detail::WorkspaceState> state_;
};

}  // namespace platform::dao
