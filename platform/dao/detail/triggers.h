#pragma once

#include <string>
#include <vector>

namespace platform::dao::detail {

struct DbState;
struct TableObj;

// The layer's triggers carry what SQLite's own columns do not: required
// fields, zero-length and size limits, null keys of primary and required
// indexes (checked before a write, raising "dao:<number>:<name>"), the
// numbering of counter fields and Yes/No values kept as -1/0 (fixed after a
// write), and relations (a related record required, related records
// refusing a delete or key change, or cascading ones).
//
// Both functions work on the tables named and every table related to one of
// them, since the triggers of a relation name the columns of both tables.
void DropLayerTriggers(DbState& db, const std::vector<std::string>& tables);
void CreateLayerTriggers(DbState& db, const std::vector<std::string>& tables);

// Rebuilds a table from its catalog definition, keeping rows, row ids and
// indexes (a changed default). The caller has dropped the layer's triggers.
void RebuildTable(DbState& db, TableObj& t);

}  // namespace platform::dao::detail
