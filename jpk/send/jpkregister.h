#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "edeclarations/register/sendingrow.h"
#include "jpk/send/jpkpackage.h"

namespace platform::dao {
class CdbRecordset;
}

// The register row of a JPK hand-over (table edeklar or edektest of the
// firm's database, type 1) and its attachment rows.
struct JpkRegisterEntry {
  std::string symbol;
  std::string name;  // the system code without blanks
  PackedDate firstDay = 0;
  PackedDate lastDay = 0;
  std::uint8_t korekta = 0;
  int status = 0;
  std::string ref;
  std::uint8_t auth = 0;
  std::string doc;
  std::string upo;
  std::string info;
  std::string us;
};

enum class JpkRegisterResult {
  Written,
  Kept,    // the user kept the row the new one would have replaced
  Failed,  // a database or file error, told; nothing written
};

// Writes the row and, for each part, the packed zip "<prefix>.xml.zip" (read
// back later) and the encrypted "<prefix>.xml.zip.aes" (uploaded later), in
// one transaction, replacing the newest unfiled row (status below 32) of the
// symbol and period; a new status below that row's asks first. The key and
// the vector are never stored. rowId receives the new row's id.
JpkRegisterResult WriteJpkRegisterRow(std::int32_t firmId, const JpkRegisterEntry& entry,
                                      const std::vector<PackedJpkPart>& parts,
                                      std::int32_t& rowId);

// One JPK file of the firm's register as the sendings' rows know it: its
// symbol, period end and correction, a row holding the file.
SentDocument JpkSentDocument(std::string_view symbol, PackedDate lastDay, std::uint8_t korekta,
                             const std::string& fileName);
// The row of an upload the gateway has just given its reference (the entry:
// status 3000 kJpkStatusUnknown and the reference) with its parts, written
// under the register's lock before any part goes, unless rows of the file
// beyond known appeared (Conflict: nothing written). It replaces nothing
// yet: the answer does (SettleJpkSending).
SendingRowResult ReserveJpkSending(std::int32_t firmId, const JpkRegisterEntry& entry,
                                   const std::vector<PackedJpkPart>& parts,
                                   const std::string& fileName,
                                   const std::vector<std::int32_t>& known,
                                   std::vector<SentRow>& appeared, std::int32_t& rowId);
// The upload's answer (the entry's status, reference, description and
// receipt) written into its row, and the newest unfiled row of the period
// it replaces deleted with its attachments, in one transaction. False, told,
// when it cannot be written: the row stays as the reserved one.
bool SettleJpkSending(std::int32_t firmId, std::int32_t rowId, const JpkRegisterEntry& entry);

// The filed or unsettled rows (32 to 3999) of a symbol and period, of every
// correction and file, read once before the user is asked: what the
// questions before a hand-over count, and the rows its uploads need not ask
// about again (a filing that lands while the dialog is open is asked about
// under the register's lock).
struct JpkPeriodFilings {
  bool read = false;  // false: the register could not be read
  std::vector<SentRow> rows;
  // How many; with correctionNumbers a stored correction number above 1
  // takes over the count.
  int Count(bool correctionNumbers) const;
  // Those whose outcome is not known: a sending whose answer is not in, or a
  // status that cannot be read.
  int Unknown() const;
};
JpkPeriodFilings ReadJpkPeriodFilings(std::int32_t firmId, std::string_view symbol,
                                      PackedDate lastDay);

// The earlier filings of the period, the next correction number: for a
// JPK_V7 1 when its purpose is a correction ("<CelZlozenia poz=\"P_7\">2"),
// else, with a correction style, the filings counted with their correction
// numbers.
int CountEarlierFilings(const JpkPeriodFilings& filings, std::string_view symbol,
                        int correctionStyle, const JpkFile& first);

// The day after a period's last day: where a backwards seek on the register's
// symbol index starts (the next number when the date cannot be moved).
PackedDate JpkRegisterDayAfter(PackedDate day);
// The current row of the register is the firm's own row (no sub-firm) of the
// symbol and period end.
bool IsJpkRegisterRowOf(platform::dao::CdbRecordset& rs, std::string_view symbol, PackedDate lastDay);
