#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/detail/fieldvalue.h"

namespace platform::dao::detail {

struct DbState;

// Raises the damaged-value error (3049) of a value of table's field. The row
// is named by its primary key, read by its row id; where the row id is not
// known (null) the row holding the value is looked up; where the table has no
// primary key it is named by its row id.
[[noreturn]] void ThrowDamagedValue(DbState& db, const std::string& table,
                                    const std::string& field, const std::int64_t* rowid,
                                    const StoredValue& value);

// The row's key as a report names it: "ID=17", "dt=2024-03-01", or "nr 5".
std::string RowKeyText(DbState& db, const std::string& table, std::int64_t rowid);

}  // namespace platform::dao::detail
