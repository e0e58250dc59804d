#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "database/folder/dbtag.h"
#include "platform/dao/dao.h"

// The text of a database error: its own text for data locked on another
// workstation (3186) and for a firm or owner database of another version,
// else "Błąd <number> związany z bazą danych:" with the engine's description.
std::string FormatDbErrorText(const platform::dao::CdbException& error);
// Shows that text in the message box (OK only); never throws.
void ShowDaoError(const platform::dao::CdbException& error);

// Whether the database has a table (relation) of exactly that name, letter
// case included. A database error passes to the caller.
bool TableExists(platform::dao::CdbDatabase& db, const std::string& name);
bool RelationExists(platform::dao::CdbDatabase& db, const std::string& name);
// Whether the table definition has a field (index) of exactly that name.
bool FieldExists(platform::dao::CdbTableDef& table, const std::string& name);
bool IndexExists(platform::dao::CdbTableDef& table, const std::string& name);

// The value of a Long Binary field: a copy of the bytes, or null for length
// 0. False (the value left as it was) for a negative length.
bool MakeBinaryVariant(platform::dao::Variant& value, const void* data, std::int32_t length);
// Copies a byte value of exactly length bytes into the buffer; false (the
// buffer left as it was) for any other value.
bool ReadBinaryVariant(const platform::dao::Variant& value, void* buffer, std::int32_t length);

// Paths inside the database folder: FRM0007.MDB and WSL0012.MDB (the ID with
// at least four digits), BUSINESS/<firm ID> and PERSON/<owner ID>. Nothing
// is tested or made on disk.
std::string GetFirmDatabasePath(std::int32_t firmId);
std::string GetOwnerDatabasePath(std::int32_t ownerId);
std::string GetFirmFolder(std::int32_t firmId);
std::string GetOwnerFolder(std::int32_t ownerId);
// The same names in another database folder (the target of an import).
std::string FirmDatabasePathIn(const std::string& folder, std::int32_t firmId);
std::string OwnerDatabasePathIn(const std::string& folder, std::int32_t ownerId);
std::string FirmFolderIn(const std::string& folder, std::int32_t firmId);
std::string OwnerFolderIn(const std::string& folder, std::int32_t ownerId);

// A browser's step: the recordset one row forward (or back), and whether it
// then stands on a row the browser keeps to. False at either end, after a
// database error, or where keeps says no (a database error in it as well).
bool StepWithin(platform::dao::CdbRecordset& rs, bool forward, const std::function<bool()>& keeps);
