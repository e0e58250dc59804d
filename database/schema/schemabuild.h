#pragma once

#include <string>
#include <vector>

#include "database/schema/schemadecl.h"
#include "platform/dao/database.h"

namespace schema {

// A declared field (index) of a table, to be appended to it.
platform::dao::CdbField MakeField(platform::dao::CdbTableDef& table, const FieldDecl& field);
platform::dao::CdbIndex MakeIndex(platform::dao::CdbTableDef& table, const IndexDecl& index);

// Creates one declared table (fields and indexes) in an open database.
void CreateTable(platform::dao::CdbDatabase& db, const TableDecl& table);
// Creates and appends one declared relation.
void CreateRelation(platform::dao::CdbDatabase& db, const RelationDecl& relation);

// Creates every declared table and relation in an open, empty database and
// sets the version mark of firm and owner files. A database error passes to
// the caller as CdbException.
void CreateSchema(platform::dao::CdbDatabase& db, const DatabaseDecl& decl);

// Creates the declared stored queries the database lacks (older files were
// made without some). A database error passes to the caller.
void CreateMissingQueries(platform::dao::CdbDatabase& db, const DatabaseDecl& decl);

// Makes a database file holding the declaration: built under a temporary name
// in the same folder and renamed to path (replacing a file there) only when
// complete. A database error passes to the caller; nothing half-made stays.
void CreateDatabaseFile(const std::string& path, const DatabaseDecl& decl);

// The differences between an open database's catalog and the declaration, one
// line each: missing or extra tables, fields of another type, size or
// attributes, missing or differing indexes and relations, a wrong version
// mark. Empty when the database matches.
std::vector<std::string> CompareWithSchema(platform::dao::CdbDatabase& db, const DatabaseDecl& decl);

}  // namespace schema
