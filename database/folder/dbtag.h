#pragma once

#include "platform/dao/database.h"

// The version mark of a firm or owner database file: the database property
// TAG (Integer) = 100 + version. A file without it has version 0.

// The version: the first property named "TAG", its 16-bit value modulo 100;
// 0 when there is none.
short GetDbTag(platform::dao::CdbDatabase& db);

// True when the file carries the property TAG.
bool HasDbTag(platform::dao::CdbDatabase& db);

// Writes version + 100: into the existing property when exists, else as a new
// Integer property TAG appended to the database's properties.
void SetDbTag(platform::dao::CdbDatabase& db, bool exists, int version);
