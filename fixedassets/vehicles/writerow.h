#pragma once

#include <functional>
#include <string>

#include "platform/dao/dao.h"

// The outcome of writing one row from a dialog.
enum class WriteResult { kWritten, kDuplicate, kFailed };

// Runs a write of one row. A database failure cancels the pending AddNew or
// Edit of rs (when given), shows duplicateText for a repeated key (3022) when
// there is one, else the database's text, and answers how it ended, so the
// dialog can stay open with what was typed.
WriteResult WriteRow(platform::dao::CdbRecordset* rs, const std::string& duplicateText,
                     const std::function<void()>& write);
