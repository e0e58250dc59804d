#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::dao::detail {

struct DbState;
struct FieldDef;
struct FieldObj;
struct IndexObj;
struct TableObj;

// A table the layer creates declares the rules of its fields and key indexes
// that hold on insert and update alike (required fields, zero-length and size
// limits, null keys) as named CHECK constraints, CONSTRAINT "dao:<number>:
// <field>" CHECK(...), whose failure reads as that error. Triggers carry the
// rest, and every rule of a table whose definition does not declare it (made
// earlier, a field appended to a table with rows, a rule changed since).
//
// The column definition of a field with its rules' CHECK clauses.
std::string ColumnSql(const FieldDef& f, const std::string& checks);
std::string FieldChecks(const FieldDef& f);
// The null-key rules of the primary and required indexes among those, as
// table constraints each after a comma.
std::string IndexChecks(const std::vector<std::shared_ptr<FieldObj>>& fields,
                        const std::vector<std::shared_ptr<IndexObj>>& indexes);

// The layer's triggers carry what SQLite's own columns do not: required
// fields, zero-length and size limits, null keys of primary and required
// indexes (checked before a write, raising "dao:<number>:<name>"), the
// numbering of counter fields left null and Yes/No values kept as -1/0
// (fixed after a write, through the view "~<table>~fix"), a counter's seed
// moved past a number that leaves the table, and relations (a related
// record required, related records refusing a delete or key change, or
// cascading ones).
//
// Both functions work on the tables named and every table related to one of
// them, since the triggers of a relation name the columns of both tables.
void DropLayerTriggers(DbState& db, const std::vector<std::string>& tables);
void CreateLayerTriggers(DbState& db, const std::vector<std::string>& tables);

// The next number of a counter field: the larger of its seed and one past
// the largest number in the table (SQL of one value).
std::string NextCounterSql(const std::string& table, const std::string& col);

// Rebuilds a table from its catalog definition, keeping rows, row ids,
// indexes and the declared rules still wanted (a changed default, a declared
// rule gone). The caller has dropped the layer's triggers.
void RebuildTable(DbState& db, TableObj& t);

}  // namespace platform::dao::detail
