#pragma once

#include <stdexcept>
#include <string>

#include "database/schema/schemadecl.h"
#include "platform/dao/database.h"

// A schema as text, one line per table, field, index, relation and query, so
// that the schema files of older generations can be kept apart from the
// current declaration, read by people and compared line by line:
//
//   kind firm
//   version 64
//   table Ledger
//   field ID Long auto
//   field RD Text 80 azl
//   field ver Byte default=0
//   index Master : DocDate ord ID
//   index ID primary : ID
//   relation doc_pay Ledger doc_pay ID doc_id 4352
//   query Ulepsz_STID SELECT * FROM Ulepsz WHERE STID = :STID
//
// A default runs to the end of its line, as does a query's SQL. Empty lines
// and lines beginning with '#' are comments. Field types: Boolean, Byte,
// Integer, Long, Currency, Single, Double, Date, Binary n, Text n,
// LongBinary, Memo; index marks: primary, unique, ignorenulls.
namespace schema {

// A text that is no schema: the line (from 1) and what is wrong in it.
class SchemaTextError : public std::runtime_error {
 public:
  SchemaTextError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

const char* KindName(DbKind kind);

// The declaration as text, tables and their parts in declared order.
std::string WriteSchemaText(const DatabaseDecl& decl);
// The declaration of kind held in text, which may hold more than one kind;
// SchemaTextError when a line cannot be read or the kind is not there.
DatabaseDecl ReadSchemaText(const std::string& text, DbKind kind);

// What an open database holds, as a declaration: its tables (system tables
// left out), fields, indexes (the relations' own left out), relations, stored
// queries and version mark. A database error passes to the caller.
DatabaseDecl ReadCatalog(platform::dao::CdbDatabase& db, DbKind kind);

}  // namespace schema
