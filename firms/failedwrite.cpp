/*
 * Closes a failed database write: rollback first, then the message, then false.
 */
#include "firms/failedwrite.h"

#include "database/pool/dbhelpers.h"

bool FailedWrite(platform::dao::CdbWorkspace& workspace, const platform::dao::CdbException& error) {
  // DAO raises an error for a Rollback without a transaction, so the level is checked first.
  if (workspace.GetTransactionLevel() > 0) workspace.Rollback();
  ShowDaoError(error);
  return false;
}
