/*
 * Asks for the missing UPO of waiting register rows, for firms, their employees and owners, and
 * gathers the outcomes in one report. FetchMissingUposForAllFirms opens the session and the gates
 * once, then goes through the databases and hands each opened register to
 * FetchMissingUposOfRegister, once per sub key. That function collects the waiting row ids first
 * and then refreshes the rows one by one. Rows and firms left out for lack of rights, and the
 * failures of the JPK gates, are counted along the way and told once at the end.
 */
#include <strings.h>

#include <algorithm>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/text/numbers.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/bulk/bulkruns.h"
#include "edeclarations/bulk/bulksearch.h"
#include "edeclarations/gateway/edekgateway.h"
#include "edeclarations/jpk/jpkgate.h"
#include "edeclarations/kit/runprogress.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/register/employees.h"
#include "edeclarations/register/registerrow.h"
#include "edeclarations/register/sendingrow.h"
#include "edeclarations/upo/fetchupo.h"
#include "platform/dao/dao.h"
#include "shell/app/apphelpers.h"
#include "shell/app/appstate.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

bool HasRight(int rightClass, int option, std::int32_t object) {
  const CurrentUser* user = GetCurrentUser();
  // Without a current user the right counts as given.
  return !user || user->HasRight(static_cast<std::int16_t>(rightClass),
                                 static_cast<std::int16_t>(option), object, false);
}

std::string Field(CdbRecordset& rs, const char* name) {
  std::string text;
  ReadFieldString(rs, name, &text);
  return text;
}

CdbRecordset OpenRegisterForUpdate(DbRef& db) {
  // Opened as a table because SetIndex and Seek work only on that kind of recordset, and without
  // the read-only flag because the refresh updates rows through it.
  return db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable);
}

// The waiting row ids of the sub key, at most kMaxWaitingRowsPerRegister.
std::vector<std::int32_t> CollectWaiting(CdbRecordset& rs, const std::string& sub, bool skipPayroll,
                                         int& payroll, bool skipVat, int& vat) {
  std::vector<std::int32_t> ids;
  // This index orders rows by sub and then by status, so Seek lands on the first row of the sub
  // with status 3000 or more, and the first row outside the range ends the search. With statuses
  // 2500, 3100, 3200 and 4000 the loop looks at 3100 and 3200 and stops at 4000.
  rs.SetIndex("status");
  rs.Seek(">=", {Variant(sub), Variant(std::int16_t{3000})});
  for (; !rs.GetNoMatch() && !rs.GetEOF() &&
         static_cast<int>(ids.size()) < kMaxWaitingRowsPerRegister;
       rs.MoveNext()) {
    std::int16_t status = 0;
    ReadFieldAsShort(rs, "status", &status);
    if (strcasecmp(Field(rs, "sub").c_str(), sub.c_str()) != 0 || status < 3000 || status > 3999)
      break;
    // Tested before the rights, so that the payroll and VAT counters take in only rows that would
    // have been fetched.
    if (!IsWaitingRow(status, Field(rs, "ref"), Field(rs, "UPO"))) continue;
    if (SkippedForRights(Field(rs, "symbol"), skipPayroll, payroll, skipVat, vat)) continue;
    std::int32_t id = 0;
    ReadFieldAsLong(rs, "id", &id);
    ids.push_back(id);
  }
  return ids;
}

// The eight columns stand in the order in which FetchMissingUposOfRegister fills its cells.
ReportData& PrepareReport(ReportData& report) {
  report.title = std::string("Raport z pobierania UPO") + (GetTestGateway() ? " na niby" : "");
  for (const auto& [title, width] :
       {std::pair{"Firma / właściciel", 40}, std::pair{"Pracownik", 24},
        std::pair{"Symbol deklaracji", 12}, std::pair{"Okres", 21}, std::pair{"Korekta", 3},
        std::pair{"UPO", 4}, std::pair{"Status", 60}, std::pair{"Podpis", 20}})
    report.AddColumn(title, width, 0, 0, 2);
  return report;
}

}  // namespace

// Every failure raises rows, but a text is kept once: three failures with two equal answers give
// rows 3 and two texts.
void GatewayFailures::Add(const std::string& text) {
  ++rows;
  if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

std::string GatewayFailures::Summary() const {
  if (rows == 0) return {};
  // A few different answers are enough to tell what went wrong.
  constexpr std::size_t kShownTexts = 5;
  std::string text = "Nie udało się pobrać statusu dokumentów JPK: " + std::to_string(rows) +
                     " (w raporcie \"[błąd pobierania]\").\n";
  // Seven different texts show as the first five followed by "...".
  for (std::size_t i = 0; i < texts.size() && i < kShownTexts; ++i) text += "\n" + texts[i];
  if (texts.size() > kShownTexts) text += "\n...";
  return text;
}

int FetchMissingUposOfRegister(CdbRecordset& rs, EdekGatewaySession& session, Gate* eDocuments,
                               Gate* microJpk, ReportData& report, std::int32_t subject,
                               const std::string& sub, const std::string& subjectName,
                               const std::string& employeeName, bool skipPayroll, int& payroll,
                               bool skipVat, int& vat, GatewayFailures* failures) {
  // The sign bit of the subject marks an owner and the other 31 bits are the id: 0x80000007 is
  // owner 7, while 7 is firm 7.
  const bool owner = subject < 0;
  const std::int32_t id = static_cast<std::int32_t>(subject & 0x7FFFFFFF);
  const std::string& displayName = employeeName.empty() ? subjectName : employeeName;
  int added = 0;
  // Turns false after a failed record update. The remaining rows are still listed, with the status
  // they have, but the gateway is no longer asked about them.
  bool fetching = true;
  try {
    // The ids are gathered before any refresh, because a refresh can change the status, which is
    // part of the index being walked, and rows could then be missed or met twice.
    const std::vector<std::int32_t> ids =
        CollectWaiting(rs, sub, skipPayroll, payroll, skipVat, vat);
    // CollectWaiting leaves the index "status" set, while the Seek below looks up by id.
    rs.SetIndex("id");
    for (std::int32_t rowId : ids) {
      rs.Seek("=", {Variant(rowId)});
      if (rs.GetNoMatch()) continue;
      EdekRegisterRow row;
      ReadRegisterRow(rs, row);
      // The row is checked again after reading, as it may have been settled since its id was
      // collected; it then gets no report line.
      if (!IsWaitingRow(row.status, row.ref, row.UPO)) continue;
      report.AddRow();
      report.AddText(subjectName);
      report.AddText(employeeName);
      report.AddText(row.symbol);
      report.AddText(FormatPeriod(row.from_date, row.thru_date));
      AddCorrectionCell(report, row.korekta);
      ++added;
      int result = kRefreshUnchanged;
      if (fetching) {
        std::int64_t changed = 0;
        // The default for a type 1 row whose gate is null: nothing is asked and the row is listed
        // as a fetch error.
        result = kRefreshNoAnswer;
        if (row.type == 1) {
          // Among type 1 rows auth 2 selects the micro gate and any other value the eDocuments
          // gate.
          if (Gate* gate = row.auth == 2 ? microJpk : eDocuments) {
            std::string error;
            result = gate->RefreshRowStatus(displayName, owner, id, &row.from_date, &row.thru_date,
                                            rs, row.symbol, row.ref, row.UPO, row.info, row.status,
                                            changed, true, failures ? &error : nullptr);
            // Only these rows feed the common summary; a failed refresh through the session shows
            // in the report alone.
            if (failures && !error.empty()) failures->Add(error);
          }
        } else {
          result = RefreshEdekRowStatus(displayName, owner, id, &row.from_date, &row.thru_date,
                                        session, rs, row.symbol, row.ref, row.UPO, row.info,
                                        row.status, changed, true);
        }
      }
      if (result == kRefreshNoAnswer) {
        // Each branch adds exactly one check and one text, which keeps the signature column in its
        // place.
        report.AddCheck(false);
        report.AddText("[błąd pobierania]");
      } else if (result == kRefreshDbError) {
        fetching = false;
        report.AddCheck(false);
        report.AddText("[błąd aktualizacji rekordu]");
      } else {
        // Also reached for rows not asked about, which then show their stored status. The tick
        // means that a UPO is there, not that the call succeeded.
        report.AddCheck(!row.UPO.empty());
        report.AddText(EdekStatusTextFitted(row.status, row.info, 60));
      }
      report.AddText(AuthKindText(row.auth));
    }
  } catch (const CdbException& e) {
    // The error ends this register only; the caller still gets the number of rows listed so far.
    ShowDaoError(e);
  }
  return added;
}

void FetchMissingUposForAllFirms() {
  EdekGatewaySession session;
  if (!session.Open()) return;
  // Without the JPK subsystem there are no JPK gateways: their rows are
  // listed as not fetched.
  JpkGateHolder eDocuments(JpkGateKind::EDocuments);
  JpkGateHolder micro(MicroJpkGateKind());
  for (JpkGateHolder* holder : {&eDocuments, &micro}) {
    // A missing gate stops the run only when the holder has an error text; without one the run
    // goes on with a null gate.
    if (!holder->Connected() && !holder->error().empty()) {
      MsgBox(holder->error());
      return;
    }
  }
  std::unique_ptr<RunProgress> progress = CreateRunProgress(true);
  progress->SetText("Przygotowanie do pobierania");
  ReportData report;
  PrepareReport(report);
  RightsSkips skipped;
  GatewayFailures failures;
  int rows = 0;
  bool cancelled = false;
  // Rights are looked at only when login security is on; otherwise no firm, owner or row is
  // skipped for them.
  const bool logins = IsLoginSecurityOn() != 0;
  try {
    CdbRecordset firms = GetMainDatabase()->OpenRecordset("Firma", platform::dao::dbOpenTable,
                                                          platform::dao::dbReadOnly);
    // The index sets the order of the walk, and so the order of firms in the report.
    firms.SetIndex("NAZWA_SKROC");
    if (!firms.GetEOF()) {
      progress->SetText("Pobieranie UPO firm i ich pracowników...");
      progress->SetRange(static_cast<int>(firms.GetRecordCount()));
      progress->SetPos(0);
    }
    for (int step = 1; !firms.GetEOF() && !cancelled; firms.MoveNext(), ++step) {
      std::int32_t id = 0;
      ReadFieldAsLong(firms, "ID", &id);
      if (logins && !HasRight(2, 9, id)) {
        ++skipped.firms;
        // The continue bypasses the SetPos at the end of the loop, so a skipped firm moves the bar
        // here.
        progress->SetPos(step);
        continue;
      }
      // Lacking one of these rights does not skip the firm, only its payroll or VAT rows, which
      // are counted for the closing message.
      const bool skipPayroll = logins && !HasRight(2, 8, id);
      const bool skipVat = logins && !HasRight(2, 2, id);
      if (progress->Pump()) {
        cancelled = true;
        break;
      }
      const std::string name = Field(firms, "NAZWA_SKROC");
      const std::int32_t subject = MakeSubjectId(false, id);
      // What an earlier sending left unwritten first.
      RetryUnsettledSendingsOfDatabase(0, id);
      // The inner try confines a failure to one firm: its error is shown and the walk goes on with
      // the next.
      try {
        DbRef db;
        OpenFirmDatabase(db, id);
        CdbRecordset rs = OpenRegisterForUpdate(db);
        // The empty sub selects the firm's own rows. The employees follow on the same recordset,
        // each under the hex form of the id.
        rows += FetchMissingUposOfRegister(rs, session, eDocuments.Connected(), micro.Connected(),
                                           report, subject, "", name, "", skipPayroll,
                                           skipped.payroll, skipVat, skipped.vat, &failures);
        for (const EmployeeEntry& e : LoadEmployees(*db.GetDatabase(), false)) {
          if (progress->Pump()) {
            cancelled = true;
            // Leaves only the employee loop; the condition of the firm loop then ends the walk,
            // and the owners are passed over.
            break;
          }
          // VAT rows are not skipped for employees, but the parameter is a reference and needs a
          // variable; its value is not used.
          int noVat = 0;
          rows += FetchMissingUposOfRegister(rs, session, eDocuments.Connected(), micro.Connected(),
                                             report, subject, FormatHex(e.id), name,
                                             e.surname + " " + e.firstName, skipPayroll,
                                             skipped.payroll, false, noVat, &failures);
        }
      } catch (const CdbException& e) {
        ShowDaoError(e);
      }
      progress->SetPos(step);
    }
    if (!cancelled) {
      CdbRecordset owners = GetMainDatabase()->OpenRecordset("Wsl", platform::dao::dbOpenTable,
                                                             platform::dao::dbReadOnly);
      owners.SetIndex("NAZWA");
      progress->SetText("Pobieranie UPO właścicieli...");
      // The bar starts again from zero with the number of owners as its new range.
      progress->SetRange(static_cast<int>(owners.GetRecordCount()));
      progress->SetPos(0);
      for (int step = 1; !owners.GetEOF(); owners.MoveNext(), ++step) {
        std::int32_t id = 0;
        ReadFieldAsLong(owners, "ID", &id);
        if (logins && !HasRight(3, 9, id)) {
          ++skipped.owners;
        } else {
          if (progress->Pump()) {
            cancelled = true;
            break;
          }
          const std::string name = Field(owners, "NAZWISKO") + " " + Field(owners, "IMIE1");
          RetryUnsettledSendingsOfDatabase(1, id);
          try {
            DbRef db;
            OpenOwnerDatabase(db, id);
            CdbRecordset rs = OpenRegisterForUpdate(db);
            // Stands in for both counters, as neither kind of row is skipped for owners.
            int none = 0;
            rows += FetchMissingUposOfRegister(rs, session, eDocuments.Connected(),
                                               micro.Connected(), report, MakeSubjectId(true, id),
                                               "", name, "", false, none, false, none, &failures);
          } catch (const CdbException& e) {
            ShowDaoError(e);
          }
        }
        progress->SetPos(step);
      }
    }
  } catch (const CdbException& e) {
    // Reached when walking the firm or owner table itself fails. The run ends without summary or
    // report, unlike an error in a single database.
    ShowDaoError(e);
    return;
  }
  // The progress, the gates and the session are closed before the closing messages, so no
  // connection is held while a box waits for an answer.
  progress.reset();
  eDocuments.Close();
  micro.Close();
  session.Close();
  // One word on the gateway's failures instead of a box per waiting row.
  if (const std::string summary = failures.Summary(); !summary.empty())
    MsgBox(summary, MB_OK | MB_ICONWARNING);
  ConfirmRightsSkips(skipped, false);
  if (rows > 0) {
    if (cancelled) {
      // Marks the report as partial, so that firms absent from it are not taken for having nothing
      // to fetch.
      report.AddRow();
      report.AddText("operacja przerwana przez użytkownika");
    }
    report.Show("UPO2", false, 0, 0);
  } else if (!cancelled) {
    MsgBox("Nie stwierdzono brakujących UPO", MB_OK | MB_ICONINFORMATION);
  }
}
