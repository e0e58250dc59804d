#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/dao.h"

// A person's contribution-free periods ("obs", plain records of 96 bytes) and
// individual ZUS settings ("PodstUb.tsu", a legacy record file) of a
// generation-38 folder into the tables obs and pu: of the main database for
// an owner (PERSON/<id>), of an owner's database for a cooperating person.
// The recordsets are table-type recordsets on those tables; parentId is the
// person's row in the relation's primary table. A missing file adds nothing.

// Reads at most 256 records; a trailing part of a record is ignored. Throws
// FileError when the file cannot be read; a database error passes on.
void ConvertObsFile(platform::dao::CdbRecordset& obs, const std::string& folder,
                    std::int32_t parentId);
// A record-file error (RecordFileError) or a database error passes on.
void ConvertPodstUbFile(platform::dao::CdbRecordset& pu, const std::string& folder,
                        std::int32_t parentId);
