#pragma once

#include "platform/dao/exception.h"

// Shows a caught database error to the user (OK only); never throws.
void ReportDaoError(const platform::dao::CdbException& e);
