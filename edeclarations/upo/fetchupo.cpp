#include "edeclarations/upo/fetchupo.h"

#include <strings.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "base/app/appcontext.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/text/numbers.h"
#include "base/xml/xmldom.h"
#include "base/xml/xmlelem.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/gateway/edekgateway.h"
#include "edeclarations/jpk/jpkgate.h"
#include "edeclarations/kit/runprogress.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/register/employees.h"
#include "edeclarations/register/registerrow.h"
#include "edeclarations/register/sendingrow.h"
#include "edeclarations/upo/upolist.h"
#include "platform/dao/dao.h"
#include "shell/app/apphelpers.h"
#include "shell/app/appstate.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

int MonthIndexOf(PackedDate day) { return PackedYear(day) * 12 + PackedMonth(day) - 1; }

bool SubMatches(CdbRecordset& rs, const std::string& sub) {
  if (rs.GetNoMatch() || rs.GetEOF() || rs.GetBOF()) return false;
  std::string rowSub;
  ReadFieldString(rs, "sub", &rowSub);
  return strcasecmp(rowSub.c_str(), sub.c_str()) == 0;
}

}  // namespace

int ApplyRowAnswer(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                   const PackedDate* firstDay, const PackedDate* lastDay, CdbRecordset& rs,
                   std::string_view symbol, const std::string& newUpo,
                   const std::string& newDescription, int newStatus, std::string& upo,
                   std::string& description, int& status, std::int64_t& timeChanged, bool quiet) {
  const bool upoChanged = !newUpo.empty() && newUpo != upo;
  if (!upoChanged && newStatus == status) return kRefreshUnchanged;
  try {
    rs.Edit();
    if (newStatus != status) SetFieldShort(rs, "status", static_cast<std::int16_t>(newStatus));
    if (newDescription != description) SetFieldString(rs, "info", newDescription);
    if (upoChanged) SetFieldString(rs, "UPO", newUpo);
    timeChanged = std::time(nullptr);
    WriteFieldTime(rs, "time_chgd", &timeChanged);
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
  } catch (const CdbException& e) {
    try {
      rs.CancelUpdate();
    } catch (const CdbException&) {
    }
    if (!quiet) ShowDaoError(e);
    return kRefreshDbError;
  }
  status = newStatus;
  description = newDescription;
  if (upoChanged) {
    upo = newUpo;
    AddUpoToPrintList(displayName, owner, id, symbol, firstDay ? *firstDay : 0,
                      lastDay ? *lastDay : 0, upo);
  }
  return kRefreshUpdated;
}

int RefreshEdekRowStatus(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                         const PackedDate* firstDay, const PackedDate* lastDay,
                         EdekGatewaySession& session, CdbRecordset& rs, std::string_view symbol,
                         std::string_view ref, std::string& upo, std::string& description,
                         int& status, std::int64_t& timeChanged, bool quiet) {
  if (ref.empty()) return kRefreshNoAnswer;
  std::string newUpo, newDescription;
  int newStatus = 0;
  if (!session.RequestUpo(ref, newUpo, newStatus, newDescription, quiet)) return kRefreshNoAnswer;
  return ApplyRowAnswer(displayName, owner, id, firstDay, lastDay, rs, symbol, newUpo,
                        newDescription, newStatus, upo, description, status, timeChanged, quiet);
}

int Gate::RefreshRowStatus(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                           const PackedDate* firstDay, const PackedDate* lastDay, CdbRecordset& rs,
                           std::string_view symbol, std::string_view ref, std::string& upo,
                           std::string& description, int& status, std::int64_t& timeChanged,
                           bool quiet, std::string* error) {
  if (ref.empty()) return kRefreshNoAnswer;
  std::string newUpo, newDescription;
  int newStatus = 0;
  const std::string failure = QueryStatus(ref, newStatus, newDescription, newUpo);
  if (!failure.empty()) {
    if (error)
      *error = failure;
    else
      MsgBox(failure);
    return kRefreshNoAnswer;
  }
  if (newStatus >= 1000 && newStatus <= 1999) newStatus += 3000;
  return ApplyRowAnswer(displayName, owner, id, firstDay, lastDay, rs, symbol, newUpo,
                        newDescription, newStatus, upo, description, status, timeChanged, quiet);
}

std::vector<std::string> InitUploadFileNames(std::string_view document) {
  std::vector<std::string> names;
  const XmlElemRef root = ParseXml(document, "InitUpload", true);
  for (XmlElemRef doc = root.GetChild("DocumentList").FirstChild(); doc; doc = doc.NextSibling())
    if (doc.GetName() == "Document") names.push_back(doc.GetChild("FileName").GetText());
  return names;
}

namespace {

// Why an earlier upload of a JPK document (what: its symbol, period and
// reference) holds the next one back, given the gateway's status of it or
// the failure to ask it; empty when it was refused.
std::string JpkHoldText(const std::string& what, int status, const std::string& description,
                        const std::string& error) {
  if (!error.empty())
    return "Nie udało się sprawdzić statusu wcześniej wysłanego dokumentu " + what + ":\n" +
           error + "\n\nDokumentu nie wysłano ponownie - mógł już zostać złożony.";
  const std::string answer = ".\nOdpowiedź z Ministerstwa Finansów (kod " +
                             std::to_string(status % 1000) + "):\n" + description + ".";
  if (status >= 2000 && status <= 2999)
    return "Ministerstwo Finansów przyjęło już wcześniej wysłany dokument " + what + answer +
           "\n\nDokumentu nie wysłano ponownie - zostałby złożony po raz drugi.";
  // Still in processing, or a reference the gateway does not know yet.
  if (status <= 3999 || status == 4300)
    return "Wcześniej wysłany dokument " + what + " nie ma jeszcze ostatecznego statusu" + answer +
           "\n\nDokumentu nie wysłano ponownie - mógł już zostać złożony. Jego status "
           "zostanie sprawdzony przy pobieraniu brakujących UPO.";
  return {};
}

}  // namespace

namespace {

// Whether an upload that announced held holds one of the files; a document
// that names no file cannot be told apart: it counts.
bool AnnouncesOneOf(const std::vector<std::string>& held, const std::vector<std::string>& fileNames) {
  if (fileNames.empty() || held.empty()) return true;
  return std::any_of(held.begin(), held.end(), [&](const std::string& name) {
    return std::find(fileNames.begin(), fileNames.end(), name) != fileNames.end();
  });
}

}  // namespace

SameDocumentTest HoldsOneOfJpkFiles(std::vector<std::string> fileNames) {
  return [fileNames = std::move(fileNames)](CdbRecordset& rs) {
    std::string doc;
    ReadFieldString(rs, "doc", &doc);
    return AnnouncesOneOf(InitUploadFileNames(doc), fileNames);
  };
}

std::string EarlierJpkUploadHold(Gate& gate, std::string_view displayName, std::int32_t firmId,
                                 std::string_view symbol, PackedDate lastDay, std::uint8_t korekta,
                                 const std::vector<std::string>& fileNames, bool quiet) {
  const auto holdsFile = [&fileNames](const std::vector<std::string>& held) {
    return AnnouncesOneOf(held, fileNames);
  };
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "symbol", false);
    rs.Seek(">=", {Variant(std::string()), Variant(std::string(symbol)),
                   Variant(static_cast<std::int32_t>(lastDay))});
    for (; SubMatches(rs, ""); rs.MoveNext()) {
      EdekRegisterRow row;
      ReadRegisterRow(rs, row, false, false);
      if (row.symbol != symbol || row.thru_date != lastDay) break;
      std::string upo, doc;
      ReadFieldString(rs, "UPO", &upo);
      // The micro services take no packages; their rows are theirs.
      if (row.type != 1 || row.auth == 2 || row.korekta != korekta ||
          !IsWaitingRow(row.status, row.ref, upo))
        continue;
      ReadFieldString(rs, "doc", &doc);
      if (!holdsFile(InitUploadFileNames(doc))) continue;
      std::string description, error;
      ReadFieldString(rs, "info", &description);
      std::int64_t changed = 0;
      gate.RefreshRowStatus(displayName, 0, firmId, &row.from_date, &row.thru_date, rs, row.symbol,
                            row.ref, upo, description, row.status, changed, quiet, &error);
      const std::string held =
          JpkHoldText(row.symbol + " za " + FormatPeriod(row.from_date, row.thru_date) +
                          " (numer referencyjny " + row.ref + ")",
                      row.status, description, error);
      if (!held.empty()) return held;
    }
  } catch (const CdbException& e) {
    if (!quiet) ShowDaoError(e);
    return "Nie udało się odczytać rejestru deklaracji, więc nie wiadomo, czy dokument nie został "
           "już złożony. Dokumentu nie wysłano.";
  }
  // Uploads the register could not take are known only to this program, by
  // their reference (every upload that went out has one): asked the same way.
  for (const UnregisteredSending& s :
       EdekRegKey(0, firmId, "").UnregisteredSendings(symbol, lastDay, korekta)) {
    if (s.reference.empty() || !holdsFile(s.fileNames)) continue;
    int status = 0;
    std::string description, upo;
    const std::string error = gate.QueryStatus(s.reference, status, description, upo);
    if (status >= 1000 && status <= 1999) status += 3000;
    const std::string held =
        JpkHoldText(std::string(symbol) + " za " +
                        (s.firstDay ? FormatPeriod(s.firstDay, lastDay) : "ten okres") +
                        " (numer referencyjny " + s.reference +
                        "), którego nie udało się zapisać w rejestrze deklaracji",
                    status, description, error);
    if (!held.empty()) return held;
  }
  return {};
}

bool RefreshWaitingRowsOfRegister(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                                  long subNumber) {
  const std::unique_ptr<RunProgress> progress = CreateRunProgress(true);
  progress->SetText("Pobieranie brakujących UPO");
  EdekGatewaySession session;
  JpkGateHolder gates[] = {JpkGateHolder(JpkGateKind::EDocuments),
                           JpkGateHolder(JpkGateKind::MicroOld),
                           JpkGateHolder(JpkGateKind::MicroNew)};
  const CMonth now = GetCurrentMonth();
  const int currentIndex = now.year() * 12 + now.month() - 1;
  const std::string sub = FormatHex(subNumber);
  // A refusal the register could not take earlier is written first.
  RetryUnsettledSendings(EdekRegKey(owner, id, sub));
  bool met = false;
  try {
    DbRef db;
    OpenRegisterDatabase(db, owner, id);
    CdbRecordset rs =
        db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable);
    rs.SetIndex("period");
    rs.Seek(">=", {Variant(sub)});
    int firstIndex = 0;
    int range = 1;
    for (; SubMatches(rs, sub); rs.MoveNext()) {
      EdekRegisterRow row;
      ReadRegisterRow(rs, row, false, false);
      const int rowIndex = MonthIndexOf(row.thru_date);
      if (!met) {
        met = true;
        firstIndex = rowIndex;
        range = std::max(1, currentIndex - rowIndex + 1);
        progress->SetRange(range);
        progress->SetPos(0);
      } else {
        progress->SetPos(std::min(range, rowIndex - firstIndex));
      }
      std::string upo;
      ReadFieldString(rs, "UPO", &upo);
      if (!IsWaitingRow(row.status, row.ref, upo)) continue;
      if (progress->Pump()) break;
      progress->SetText("Aktualizacja statusu " + row.symbol + " za " +
                        FormatPeriod(row.from_date, row.thru_date));
      std::string description;
      ReadFieldString(rs, "info", &description);
      std::int64_t changed = 0;
      int result = kRefreshNoAnswer;
      if (row.type == 1) {
        JpkGateHolder& holder = gates[static_cast<int>(JpkGateKindOfRow(row.auth))];
        Gate* gate = holder.Connected();
        if (!gate) {
          // Without the JPK subsystem the row stays waiting; a refused
          // connection is told and ends the run.
          if (!holder.error().empty()) {
            MsgBox(holder.error());
            break;
          }
          continue;
        }
        result = gate->RefreshRowStatus(displayName, owner, id, &row.from_date, &row.thru_date, rs,
                                        row.symbol, row.ref, upo, description, row.status, changed,
                                        false);
      } else {
        if (!session.IsOpen() && !session.Open()) break;
        result = RefreshEdekRowStatus(displayName, owner, id, &row.from_date, &row.thru_date,
                                      session, rs, row.symbol, row.ref, upo, description,
                                      row.status, changed, false);
      }
      if (result == kRefreshDbError) break;
    }
    progress->SetPos(range);
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
  session.Close();
  return met;
}

std::string RegisterWindowTitle(std::string_view displayName) {
  return std::string("Deklaracje") + (GetTestGateway() ? " na niby" : "") + " - " +
         std::string(displayName);
}

std::string RegisterWindowTabText(std::string_view tabText) {
  std::string text;
  if (GetProgramSettings().tabSkipIcon) text = "Deklaracje";
  if (GetTestGateway()) {
    if (!text.empty()) text += ' ';
    text += "na niby";
  }
  if (!text.empty()) text += ", ";
  return text + std::string(tabText);
}

void ReportEmployeesEdeclarationsForMonths(std::int32_t firmId, std::string_view firmName, int year,
                                           int firstMonth, int lastMonth) {
  bool fetching = MsgBox("Czy pobrać brakujące UPO?", MB_YESNO | MB_ICONQUESTION) == IDYES;
  ReportData report;
  report.title = std::string(firmName) + ": Zestawienie" + (GetTestGateway() ? " na niby" : "") +
                 " e-deklaracji pracowników za " +
                 FormatMonthRangeYear(year, firstMonth, lastMonth);
  for (const auto& [title, width] :
       {std::pair{"Nazwisko", 20}, std::pair{"Imię", 15}, std::pair{"PESEL", 14},
        std::pair{"Symbol", 8}, std::pair{"Okres", 9}, std::pair{"Status", 60},
        std::pair{"Podpis", 20}})
    report.AddColumn(title, width, 0, 0, 0);

  std::vector<EmployeeEntry> employees;
  EdekGatewaySession session;
  bool cancelled = false;
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    employees = LoadEmployees(*db.GetDatabase(), true);
    if (!employees.empty()) {
      const std::unique_ptr<RunProgress> progress = CreateRunProgress(true);
      progress->SetRange(static_cast<int>(employees.size()));
      progress->SetPos(0);
      const PackedDate first = MakePackedDate(year, firstMonth, 1);
      const PackedDate last = PackedLastDayOfMonth(year, lastMonth);
      CdbRecordset rs =
          db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable);
      rs.SetIndex("period");
      int step = 0;
      for (const EmployeeEntry& e : employees) {
        const std::string name = e.firstName + " " + e.surname;
        progress->SetText(name);
        const std::string sub = FormatHex(e.id);
        rs.Seek(">=", {Variant(sub), Variant(static_cast<std::int32_t>(first))});
        for (; SubMatches(rs, sub); rs.MoveNext()) {
          EdekRegisterRow row;
          ReadRegisterRow(rs, row, false, false);
          if (row.thru_date > last) break;
          std::string upo, info;
          ReadFieldString(rs, "UPO", &upo);
          ReadFieldString(rs, "info", &info);
          if (fetching && row.status >= 3000 && row.status <= 3999 && !row.ref.empty() &&
              upo.empty()) {
            if (!session.IsOpen() && !session.Open()) {
              fetching = false;
            } else {
              std::int64_t changed = 0;
              if (RefreshEdekRowStatus(name, 0, firmId, &row.from_date, &row.thru_date, session, rs,
                                       row.symbol, row.ref, upo, info, row.status, changed,
                                       false) == kRefreshDbError)
                fetching = false;
            }
          }
          if (row.status == 0) continue;
          report.AddRow();
          report.AddText(e.surname);
          report.AddText(e.firstName);
          report.AddText(e.pesel);
          report.AddText(row.symbol);
          report.AddText(FormatPeriod(row.from_date, row.thru_date));
          report.AddText(EdekStatusTextFitted(row.status, info, 60));
          report.AddText(AuthKindText(row.auth));
        }
        progress->SetPos(++step);
        if (progress->Pump()) {
          cancelled = true;
          break;
        }
      }
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
  session.Close();
  if (cancelled) return;
  if (report.GetRows().empty()) {
    MsgBox("Zestawienie jest puste", MB_OK | MB_ICONINFORMATION);
    return;
  }
  report.Show("DeklPrac2", false, firmId, 0);
}
