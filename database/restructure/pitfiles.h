#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/dao.h"

// An employee folder's PIT-11 files ("pit11_NN", records of 512 bytes, at
// most 64, descriptions of the marked ones in "pit11mNN"), PIT-40 files
// ("pit40_NN", 384 bytes) and contracts ("contract.tsu") of generation 38
// into the rows of the employee id (NN 90 and above 19NN, else 20NN; a file
// numbered 0 is passed over). The PIT records are stored whole, a PIT-11
// record through `Pit11Record` with its older contract groups folded in; a
// contract takes the surname and first name from the employee's personal
// record (eedata). False when a short PIT-40 file, a PIT-11 file ending in a
// part of a record (its whole records converted) or an unreadable description
// file was told; a PIT file that cannot be read (FileError), a record-file or
// database error passes on.
struct PitContractTables {
  platform::dao::CdbRecordset& pit11;
  platform::dao::CdbRecordset& pit40;
  platform::dao::CdbRecordset& contract;
};
bool ConvertPitAndContractFiles(const PitContractTables& tables, const std::string& folder,
                                std::int32_t id, const unsigned char* eedata);
