#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/dao/dao.h"

// A firm's payroll lists of generation 38 ("PRyymm.tsu" in its folder, a name
// whose number is 0 passed over; yy 90 and above 19yy, else 20yy) into
// payroll, one row per record as stored. The employee key of a record is
// looked up in keys (upper case, from ConvertEmployeeFolders) for ee_id (0
// when missing), and a PESEL "*" becomes "*<ee_id>". A record-file or
// database error passes on.
void ConvertPayrollLists(platform::dao::CdbDatabase& db, const std::string& firmFolder,
                         const std::map<std::string, std::int32_t>& keys);

// The firm's monthly PIT-4 data ("pit4.tsu") and advance payment dates
// ("zal_pit4.tsu") into pit4 and pit4_zal. A month twice is refused by the
// primary key; a record-file or database error passes on.
void ConvertPit4Files(platform::dao::CdbDatabase& db, const std::string& firmFolder);

// The employee references (sub, the legacy employee key) of the e-declaration
// registers edektest and edeklar into the new ID's lowercase hexadecimal
// text through keys: a register row naming no employee gets the empty text,
// a row of the companion table (edektesti, edeklari) naming none is deleted;
// an empty sub stays.
void ConvertDeclarationReferences(platform::dao::CdbDatabase& db,
                                  const std::map<std::string, std::int32_t>& keys);

// The firm's month states ("pms.tsu") into pms and document identifiers
// ("xid.tsu") into the Ledger rows they name (a document missing is passed
// over). A record-file or database error passes on (an empty identifier or
// one above 90 characters is refused).
void ConvertMonthStatesAndIdentifiers(platform::dao::CdbDatabase& db,
                                      const std::string& firmFolder);
