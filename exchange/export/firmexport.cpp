/*
 * Exports one firm into its own folder under b and adds its line to the firms' file last.
 * ExportFirm reads the firm's record, copies what lies outside the firm database, then has
 * RunFirmFiles open that database and run the registered writers over one shared FirmRun. Writers
 * must therefore be registered beforehand. A database error or an outdated structure drops a firm
 * that is on the export's list and lets the export go on; for a firm not on the list it ends the
 * export.
 */
#include "exchange/export/firmexport.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "base/app/databaseid.h"
#include "base/text/identifiers.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/dbtag.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/shared/joblog.h"
#include "exchange/export/generalfiles.h"
#include "exchange/export/objectsteps.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/firmimport.h"
#include "exchange/kdx/firmline.h"
#include "exchange/kdx/settingstree.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;
namespace fs = std::filesystem;
namespace pw = platform::win;

namespace {

// Sizes both the table of writers and kProgress. A FirmFile value added without its entry in
// kProgress leaves the last share at 0, which the sum check below does not notice.
constexpr std::size_t kFirmFileCount = static_cast<std::size_t>(FirmFile::kCount);
// The documents' 10 and the invoices' 11 + 1 + 1; after the registers 1,
// after the staff and the registers of declarations 1 + 8; the final step 1.
constexpr std::array<int, kFirmFileCount> kProgress = {1, 0, 2, 1, 1, 1, 1, 13,
                                                       1, 1, 10, 1, 11, 8, 0};
// Kept out of kProgress because it belongs to no writer; ExportFirm takes it once the firm's line
// is written.
constexpr int kFinalStep = 1;
constexpr int kFirmSteps = 53;
// The shares add up to 52 and the final step makes 53. Changing a writer's share without
// kFirmSteps stops the build.
static_assert([] {
  int sum = kFinalStep;
  for (int p : kProgress) sum += p;
  return sum == kFirmSteps;
}());

// The oldest generation of a firm database the archive can carry.
constexpr int kOldestGeneration = 64;

// Created on first use, so registration does not depend on the order in which static objects are
// initialised.
StepWriters<FirmRun, kFirmFileCount>& Writers() {
  static StepWriters<FirmRun, kFirmFileCount> writers;
  return writers;
}

// Reasons a firm is left out: the database's own errors, and a text.
struct FirmLeftOut {
  // Logged by LeaveOut for a firm on the list, otherwise passed on as the text of ExportAbort.
  std::string reason;
};

// A list the firm does not have is skipped. The error_code overloads report no exception, so a
// failed copy does not stop the firm's export.
void CopyPeriodLists(const FirmRun& run) {
  for (const char* name : {"Prds_PIT", "Prds_VAT", "Prds_UE"}) {
    const std::string from = pw::JoinPath(run.settingsFolder, name);
    std::error_code ec;
    if (fs::is_regular_file(from, ec))
      fs::copy_file(from, pw::JoinPath(run.folder, name), fs::copy_options::overwrite_existing,
                    ec);
  }
}

void WriteLogo(const FirmRun& run, dao::CdbRecordset& firma) {
  const dao::Variant& jpg = firma.FieldValue("jpg");
  if (jpg.IsNull() || jpg.IsEmpty()) return;
  // A null or empty field means no logo and passes silently; a value of another type is logged as
  // a problem. Either way the firm's export goes on.
  if (jpg.vt() != dao::VT_BINARY) {
    JobLogProblem("Błąd odczytu logo firmy");
    if (GetExportShowErrors() && !IsJobLogQuiet()) MsgBox("Błąd odczytu logo firmy");
    return;
  }
  if (jpg.bytes().empty()) return;
  // A file error is caught here so that a logo that cannot be written does not cost the whole
  // firm.
  try {
    WriteFileBytes(pw::JoinPath(run.folder, "logo.jpg"),
               std::string(jpg.bytes().begin(), jpg.bytes().end()));
  } catch (const FileError& e) {
    JobLogProblem("Nie wyeksportowano logo firmy");
    if (GetExportShowErrors() && !IsJobLogQuiet()) ShowFileException(e);
  }
}

// Copies run.record, so the record must have been read first.
FirmLine MakeFirmLine(const FirmRun& run, dao::CdbRecordset& firma) {
  FirmLine line;
  line.key = std::to_string(run.id);
  line.record = run.record;
  ReadFieldAsLong(firma, "jpg_cx", &line.jpgCx);
  ReadFieldAsLong(firma, "jpg_cy", &line.jpgCy);
  ReadFieldString(firma, "token1", &line.storedToken1);
  ReadFieldString(firma, "token2", &line.storedToken2);
  return line;
}

// The steps that read the firm database, in their order.
void RunFirmFiles(FirmRun& run) {
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(run.id));
  // Checked before any writer runs: tag 63 leaves the firm out, 64 is accepted.
  if (GetDbTag(db) < kOldestGeneration)
    throw FirmLeftOut{"Baza danych " + GetFirmDatabasePath(run.id) + " ma przestarzałą strukturę"};
  // A long walk: pages read as needed rather than mapped whole.
  db.SetMappedReads(false);
  // The database is local to this function, so writers may use run.db only while the steps run and
  // must not keep it.
  run.db = &db;
  // Documents must stay ahead of Registers in this order, because it fills the set that Registers
  // reads.
  Writers().RunSteps(run, *run.ctx.progress, kProgress, 0, kFirmFileCount);
  run.db = nullptr;
  db.Close();
}

void LeaveOut(FirmRun& run, const std::string& reason, int progressStart) {
  DropObjectFolder(run.folder, run.ctx.firmIds, run.id);
  JobLogProblem("Nie wyeksportowano firmy %s (NIP %s): %s", run.record.ShortName().c_str(),
                run.record.Nip().c_str(), reason.c_str());
  // Jumps to the firm's end wherever it failed: a firm begun at 53 leaves the progress at 106, as
  // a full export would.
  run.ctx.progress->AdvanceTo(progressStart + kFirmSteps);
}

}  // namespace

// The step must be below FirmFile::kCount, as the array is indexed without a check.
int FirmFileProgress(FirmFile step) { return kProgress[static_cast<std::size_t>(step)]; }

void RegisterFirmFile(FirmFile step, FirmFileWriter write) {
  Writers().Add(static_cast<std::size_t>(step), std::move(write));
}

void ClearFirmFileWriters() { Writers().Clear(); }

void ExportSuspensions(dao::CdbDatabase& db, const std::string& folder) {
  ExportTableLayout layout{"suspens.tsv", "suspens", "PrimaryKey", SuspensionPeriodColumns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    // An end date of 2200-12-31 is written as the zero date; any other end date goes out
    // unchanged.
    const PackedDate end = FieldDate(rs, "thru_date");
    line.Date(FieldDate(rs, "from_date")).Date(end == MakePackedDate(2200, 12, 31) ? 0 : end);
  };
  ExportTable(db, folder, layout);
}

void ExportFirm(ExportContext& ctx, std::int32_t id, dao::CdbRecordset& firma, TsvWriter& frm) {
  const int progressStart = ctx.progress->position();
  // The problem count is taken now, to be compared at the end. A new run for each firm also keeps
  // one firm's left-out documents from reaching another.
  FirmRun run{ctx, id, {}, GetFirmFolder(id), nullptr, FirmRecord(), {}, JobLogProblemCount()};
  const std::string b = pw::JoinPath(ctx.folder, "b");
  run.folder = pw::JoinPath(b, std::to_string(id));
  std::error_code ec;
  fs::create_directory(b, ec);
  // The result for b is ignored, since an earlier firm may have created it. Here an existing
  // folder also gives false and ends the export, so a firm's ID may come only once per archive
  // folder.
  if (!fs::create_directory(run.folder, ec))
    throw ExportAbort{"Nie udało się utworzyć katalogu tymczasowego firmy\n" + run.folder};

  // Kind F carries no list of firms: there the firm's failure ends the export.
  const bool oneOfMany = std::find(ctx.firmIds.begin(), ctx.firmIds.end(), id) != ctx.firmIds.end();
  // Only database errors and FirmLeftOut are handled below; exceptions of other types go on to the
  // caller.
  try {
    run.record.Read(firma, 0);
    run.nipDigits = DigitsOnly(run.record.Nip());
    ctx.progress->SetText("Eksport danych firmy " + run.record.ShortName() + "...");
    const std::string alias = run.record.Alias();
    JobLogLine("\nEksport firmy %s, NIP %s%s", run.record.ShortName().c_str(),
               run.record.Nip().c_str(), alias.empty() ? "" : (", alias " + alias).c_str());
    const FirmLine line = MakeFirmLine(run, firma);
    CopyPeriodLists(run);
    WriteNotesText(run.settingsFolder, run.folder);
    WriteLogo(run, firma);
    RunFirmFiles(run);
    ExportDaysOff(run.folder, id);
    if (auto error = WriteSettingsTree(pw::JoinPath(run.folder, "profile.tsv"),
                                       pw::JoinPath(run.settingsFolder, "business.ini")))
      throw *error;
    // The line last: the firm is in the archive only whole.
    if (!frm.Write(WriteFirmLine(line, GetDatabaseId()))) throw frm.error();
  } catch (const dao::CdbException& e) {
    if (!oneOfMany) throw;
    ShowExportDbError(e);
    // Falls back to what() when the database gave no description, so that the log has a reason.
    LeaveOut(run, e.Description().empty() ? e.what() : e.Description(), progressStart);
    return;
  } catch (const FirmLeftOut& e) {
    if (!oneOfMany) throw ExportAbort{e.reason};
    LeaveOut(run, e.reason, progressStart);
    return;
  }
  // Steps such as the logo log a problem and carry on, so getting here is not enough for the
  // success line.
  if (JobLogProblemCount() == run.startErrors) JobLogLine("eksport przebiegł prawidłowo");
  // Evens out steps the writers did not take: from a start of 0 this goes to 52, and the final
  // step to 53, where LeaveOut ends too.
  ctx.progress->AdvanceTo(progressStart + kFirmSteps - kFinalStep);
  ctx.progress->Step(kFinalStep);
}

}  // namespace kdx
