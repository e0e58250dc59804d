#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/date.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox.h"
#include "platform/dao/database.h"

// One row of a declaration register as the register window, the receipt
// fetching and the bulk runs read it, and the rules of the window's commands.

struct EdekRegisterRow {
  std::int32_t id = 0;
  std::string sub;
  std::string symbol;
  std::string name;
  PackedDate from_date = 0;
  PackedDate thru_date = 0;
  std::uint8_t type = 0;  // 0 e-declaration gateway, 1 JPK gateway
  std::uint8_t korekta = 0;
  std::uint8_t auth = 0;
  bool complete = false;
  int status = 0;
  std::string doc;
  std::string UPO;
  std::string info;
  std::string ref;
  std::string note;
  std::int64_t time_sent = 0;
  std::int64_t time_chgd = 0;
  std::int32_t chgd_by = 0;
};

// Reads the current row; with texts also UPO, info and note, with document
// also doc.
void ReadRegisterRow(platform::dao::CdbRecordset& rs, EdekRegisterRow& row, bool texts = true,
                     bool document = true);

// The colour marking of a row (0 none, 1 to 8).
int RegisterRowMarking(int status, int auth);
// Sent, answered as waiting, with a reference number and without a receipt.
bool IsWaitingRow(int status, std::string_view ref, std::string_view upo);
// Filed rows (32 to 3999) are never deleted.
bool CanDeleteRegisterRow(int status);
// "Pobierz": waiting for the gateway's receipt (2000 to 3999), or a JPK row
// sent and not yet answered, or a JPK row of status 4300.
bool CanFetchRowStatus(const EdekRegisterRow& row);
// "Złożona omyłkowo": a filed row of a symbol that allows it.
bool CanMarkFiledByMistake(const EdekRegisterRow& row);
// The four hand statuses (0, 16, 32, 48) of a row not filed through the gateway.
bool CanSetHandStatus(const EdekRegisterRow& row, int target);
// Who signed can be shown: signed (24) or filed through the gateway.
bool CanShowSigner(int status);
// The menu text of "who signed" for the row.
std::string SignerCommandText(int status, int auth);
// The document can be shown and saved.
bool CanShowDocument(const EdekRegisterRow& row);
// The date of filing can be given in the annotation dialog (32 to 48).
bool AnnotationDateEnabled(int status);
// "Wysłano": "%Y-%m-%d" below 1000, "%Y-%m-%d %H:%M" from 1000; empty for none.
std::string FormatTimeSentCell(int status, std::int64_t timeSent);

// A row of the same sub key and symbol, as the index "symbol" gives them
// walking back from the changed row's period end.
struct PeriodRow {
  std::int32_t id = 0;
  int status = 0;
  PackedDate thru = 0;
};

// What a hand change of the status to target must do, before anything is
// written.
struct StatusChangePlan {
  bool proceed = false;
  std::string refusal;  // told (with refusalType) when not proceeding; empty: silent
  unsigned refusalType = MB_OK;
  bool confirmFiling = false;     // EdekRegKey::ConfirmNewFiling first
  std::string mistakeQuestion;    // asked (OK/Cancel) before marking filed by mistake
  std::string signatureQuestion;  // asked before the signature or data are dropped
  int timeSent = 0;               // -1 cleared, 1 set to now, 0 kept
  std::string info;               // written as info when not empty
};
StatusChangePlan PlanStatusChange(const EdekRegisterRow& row, int target,
                                  const std::vector<PeriodRow>& earlier);

// The stored document without its signature or authorisation data (the
// declaration element of a qualified signature); empty when it cannot be read.
std::string DocumentWithoutSignature(const EdekRegisterRow& row);

// The hand change of a row's status (the commands 42294 to 42297 and 42330):
// the plan's checks and questions, then one write. True when the row changed.
bool ChangeRegisterRowStatus(platform::dao::CdbDatabase& db, std::uint8_t owner, std::int32_t id,
                             std::int32_t rowId, int target);

// The annotation dialog's result: a changed date writes the time of filing
// (that day at noon, none for a null date), the time of change and who
// changed it; a changed text writes the note. True when the row changed.
bool AnnotateRegisterRow(platform::dao::CdbDatabase& db, std::int32_t rowId,
                         const std::string* note, const CDate* sentDay);

// "Czy usunąć zaznaczoną pozycję?", then the row goes; filed rows never do.
bool DeleteRegisterRow(platform::dao::CdbDatabase& db, std::int32_t rowId);

// Who made the last change: "administrator", the current user's name, or the
// user's description.
std::string WhoChangedText(std::int32_t chgdBy);
