#pragma once

#include "platform/dao/dao.h"

// Ends a write that met a database error: the workspace's open transaction
// is rolled back and the error told; false, for the writer to return.
bool FailedWrite(platform::dao::CdbWorkspace& workspace, const platform::dao::CdbException& error);
