/*
 * Signs the checked declarations of a bulk list and offers a report on the outcome.
 * SignCheckedEntries walks the checked entries in list order, opens the register once per run of
 * neighbours with the same subject and sub, and lets SignOne replace the stored document with its
 * signed text. A reason string carries the result between them: empty means signed, anything else
 * goes into the report's last column. The counters kept on the way drive the progress bar and the
 * closing summary.
 */
#include <strings.h>

#include <ctime>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/bulk/bulkruns.h"
#include "edeclarations/kit/runprogress.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/signing/xades.h"
#include "platform/dao/dao.h"
#include "shell/app/apphelpers.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

const char* const kNotOpened = "nie udało się otworzyć rejestru deklaracji";

// The subs may differ in letter case, so "1a" and "1A" of one subject share one opening of the
// register.
bool SameGroup(const BulkEntry& a, const BulkEntry& b) {
  return a.subject == b.subject && strcasecmp(a.sub.c_str(), b.sub.c_str()) == 0;
}

// Fills the first five of the seven report columns; the caller must add the check and the reason
// next, in that order.
void AddEntryCells(ReportData& report, const BulkEntry& e, const SubjectNames& names) {
  report.AddRow();
  report.AddText(SubjectName(names, e.subject, ""));
  // With an empty sub SubjectName gives the subject's own name, as in the column before, so the
  // employee cell is left blank instead.
  report.AddText(e.sub.empty() ? std::string() : SubjectName(names, e.subject, e.sub));
  report.AddText(e.symbol);
  report.AddText(FormatPeriod(e.firstDay, e.lastDay));
  AddCorrectionCell(report, e.korekta);
}

// The reason the entry's row was not signed, or empty when it was.
std::string SignOne(CdbRecordset& rs, const BulkEntry& e, const XadesSigner& signer) {
  std::uint8_t type = 0;
  std::string doc;
  try {
    // Needs the index "id" that the caller has set. The status is read afresh, so a row that is no
    // longer ready is refused even though the list still shows it.
    rs.Seek("=", {Variant(e.rowId)});
    std::int16_t status = 0;
    if (!rs.GetNoMatch()) ReadFieldAsShort(rs, "status", &status);
    if (rs.GetNoMatch() || status != kEdekReady) return "nie znaleziono gotowej deklaracji";
    std::uint8_t complete = 0;
    ReadFieldBool(rs, "complete", &complete);
    if (!complete) return "trzeba podpisać i wysłać indywidualnie";
    ReadFieldByte(rs, "type", &type);
    ReadFieldString(rs, "doc", &doc);
  } catch (const CdbException&) {
    return "nie znaleziono gotowej deklaracji";
  }
  // The type decides which root element the document must have, and also how a parse failure is
  // worded.
  const XmlElemRef root = ParseXml(doc, type == 1 ? "InitUpload" : "Deklaracja", false);
  if (!root) return type == 1 ? "błąd odczytu dokumentu" : "błąd odczytu deklaracji";
  // The signature is built before Edit, so a failure here leaves the row untouched.
  const std::string signedText = BuildXadesSignature(root, signer);
  if (signedText.empty()) return "błąd podpisywania";
  try {
    // Document and status go out in one Update, so a row does not become kEdekSigned while still
    // holding the unsigned text.
    rs.Edit();
    SetFieldString(rs, "doc", signedText);
    SetFieldShort(rs, "status", kEdekSigned);
    const std::int64_t now = std::time(nullptr);
    WriteFieldTime(rs, "time_chgd", &now);
    SetFieldLong(rs, "chgd_by", static_cast<std::int32_t>(GetCurrentUserId()));
    rs.Update();
  } catch (const CdbException&) {
    // The recordset serves the next entries of the group too, so the pending edit is dropped. A
    // failure of that changes nothing in the answer, which is a write error already.
    try {
      rs.CancelUpdate();
    } catch (const CdbException&) {
    }
    return "błąd zapisu do rejestru deklaracji";
  }
  return {};
}

}  // namespace

std::string SignSummaryText(int checked, int processed, int signedCount) {
  if (signedCount >= checked) return "Pomyślnie podpisano wszystkie zaznaczone deklaracje.";
  // Tested before signedCount, to tell a run stopped before its first entry from one where every
  // attempt failed.
  if (processed == 0) return "Zaniechano podpisania deklaracji.";
  if (signedCount == 0) return "Nie podpisano żadnej deklaracji.";
  std::string summary = "Podpisano " + std::to_string(signedCount) + " z " +
                        std::to_string(checked) + " zaznaczonych deklaracji.";
  // For 5 checked, 3 processed and 2 signed the text says 2 of 5 signed and 2 abandoned; the one
  // that failed shows only in the report.
  if (processed < checked)
    summary += "\nZaniechano podpisania " + std::to_string(checked - processed) + " deklaracji.";
  return summary;
}

void SignCheckedEntries(std::vector<BulkEntry>& entries, const SubjectNames& names,
                        const XadesSigner& signer) {
  const int checkedCount = static_cast<int>(CountChecked(entries));
  std::unique_ptr<RunProgress> progress = CreateRunProgress(true);
  progress->SetText("Podpisywanie deklaracji...");
  progress->SetRange(checkedCount);
  progress->SetPos(0);
  ReportData report;
  report.title =
      std::string("Raport z podpisywania deklaracji") + (GetTestGateway() ? " na niby" : "");
  for (const auto& [title, width] :
       {std::pair{"Firma / właściciel", 40}, std::pair{"Pracownik", 24},
        std::pair{"Symbol deklaracji", 12}, std::pair{"Okres", 21}, std::pair{"Korekta", 3},
        std::pair{"Podpisano?", 3}, std::pair{"Dlaczego nie podpisano", 40}})
    report.AddColumn(title, width, 0, 0, 2);

  int processed = 0;
  int signedCount = 0;
  std::size_t i = NextChecked(entries, 0);
  while (i < entries.size()) {
    // Cancelling is possible only between groups; a group once begun is finished. On a break i
    // stays on the first entry not tried.
    if (progress->Pump()) break;
    const BulkEntry first = entries[i];
    std::string groupReason;
    // Declared per group and in this order, so the recordset is destroyed before its database
    // reference, and both before the next group opens its own.
    DbRef db;
    CdbRecordset rs;
    try {
      OpenRegisterDatabase(db, first.owner(), first.objectId());
      rs = db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable);
      rs.SetIndex("id");
    } catch (const CdbException&) {
      // A register that does not open costs only its own group: its entries are listed with this
      // reason and the run goes on.
      groupReason = kNotOpened;
    }
    const EdekRegKey key(first.owner(), first.objectId(), first.sub);
    do {
      const BulkEntry& e = entries[i];
      const std::string reason = groupReason.empty() ? SignOne(rs, e, signer) : groupReason;
      if (reason.empty()) {
        ++signedCount;
        NotifyRegisterRow(key, e.rowId);
      }
      AddEntryCells(report, e, names);
      report.AddCheck(reason.empty());
      report.AddText(reason);
      // Failed entries count as processed too, so the bar reaches its end unless the run is
      // cancelled.
      progress->SetPos(++processed);
      i = NextChecked(entries, i + 1);
    } while (i < entries.size() && SameGroup(entries[i], first));
  }
  progress.reset();

  const std::size_t stopped = i;
  std::string summary = SignSummaryText(checkedCount, processed, signedCount);
  summary += "\nCzy przedstawić szczegółowy raport?";
  if (MsgBox(summary, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
  // Lists the checked entries a cancelled run did not reach. After a full run stopped lies past
  // the last entry and nothing is added.
  for (std::size_t j = NextChecked(entries, stopped); j < entries.size();
       j = NextChecked(entries, j + 1)) {
    AddEntryCells(report, entries[j], names);
    report.AddCheck(false);
    report.AddText("zaniechano");
  }
  report.Show("Podpisy", false, 0, 0);
}
