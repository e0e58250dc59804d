#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "edeclarations/register/sendingrow.h"
#include "platform/dao/recordset.h"

class EdekGatewaySession;
class Gate;

// Brings waiting rows of the declaration registers up to date: rows sent and
// answered with a status of 3000 to 3999, holding a reference number and no
// receipt yet.

// Results of the row refreshers.
inline constexpr int kRefreshNoAnswer = 0;
inline constexpr int kRefreshUnchanged = 1;
inline constexpr int kRefreshDbError = 2;
inline constexpr int kRefreshUpdated = 3;

// Asks the e-declaration gateway for the row's receipt (the recordset on the
// row) and writes what changed: status, description and receipt (the in/out
// arguments take the new values) and the time of change. A received receipt
// joins the list of receipts to print.
int RefreshEdekRowStatus(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                         const PackedDate* firstDay, const PackedDate* lastDay,
                         EdekGatewaySession& session, platform::dao::CdbRecordset& rs,
                         std::string_view symbol, std::string_view ref, std::string& upo,
                         std::string& description, int& status, std::int64_t& timeChanged,
                         bool quiet);

// Writes a gateway's answer into the row when it differs from what the row
// holds (the shared second half of both refreshers): kRefreshUpdated,
// kRefreshUnchanged or kRefreshDbError.
int ApplyRowAnswer(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                   const PackedDate* firstDay, const PackedDate* lastDay,
                   platform::dao::CdbRecordset& rs, std::string_view symbol,
                   const std::string& newUpo, const std::string& newDescription, int newStatus,
                   std::string& upo, std::string& description, int& status,
                   std::int64_t& timeChanged, bool quiet);

// Before a JPK document goes to the e-document gateway again: the firm's
// waiting rows of the symbol, period end and correction that hold one of its
// files (any file when fileNames is empty) are asked about through the gate
// and brought up to date; then, by their reference, the uploads of them
// this program sent but the register could not take (NoteUnregisteredSending
// of the firm's register). Empty when the upload may go (no such row or
// upload, or each was refused); else the text of why it may not: the gateway
// has taken an earlier upload, is still processing it, or could not tell.
std::string EarlierJpkUploadHold(Gate& gate, std::string_view displayName, std::int32_t firmId,
                                 std::string_view symbol, PackedDate lastDay, std::uint8_t korekta,
                                 const std::vector<std::string>& fileNames, bool quiet);
// The test of a register row of a JPK upload holding one of the files (its
// stored description names one, or names none).
SameDocumentTest HoldsOneOfJpkFiles(std::vector<std::string> fileNames);
// The file names an upload document (InitUpload, signed or not) announces;
// none when it cannot be read.
std::vector<std::string> InitUploadFileNames(std::string_view document);

// Asks the gateways about every waiting row of one register's sub key, under
// the progress window "Pobieranie brakujących UPO" (cancel between rows). True
// when the register holds any row of the sub key.
bool RefreshWaitingRowsOfRegister(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                                  long subNumber);

// The register window's title, "Deklaracje%s - %s", and its tab text.
std::string RegisterWindowTitle(std::string_view displayName);
std::string RegisterWindowTabText(std::string_view tabText);

// The yearly summary of the employees' e-declarations of a firm for the months
// of the working year (asks whether to fetch missing receipts first): report
// "DeklPrac2", or "Zestawienie jest puste".
void ReportEmployeesEdeclarationsForMonths(std::int32_t firmId, std::string_view firmName, int year,
                                           int firstMonth, int lastMonth);
