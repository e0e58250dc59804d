#include "exchange/export/ownerexport.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "database/fields/fieldhelpers.h"
#include "database/folder/dbtag.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/shared/joblog.h"
#include "exchange/export/objectsteps.h"
#include "exchange/export/tablewriter.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;
namespace fs = std::filesystem;
namespace pw = platform::win;

namespace {

constexpr std::size_t kOwnerFileCount = static_cast<std::size_t>(OwnerFile::kCount);
constexpr std::array<int, kOwnerFileCount> kOwnerProgress = {3, 0, 0, 0, 0, 0};
constexpr int kOwnerFinalSteps = 2;
constexpr int kOwnerSteps = 5;
constexpr int kOldestOwnerGeneration = 56;

StepWriters<OwnerRun, kOwnerFileCount>& OwnerWriters() {
  static StepWriters<OwnerRun, kOwnerFileCount> writers;
  return writers;
}

struct OwnerLeftOut {
  std::string reason;
};

void RunOwnerSteps(OwnerRun& run, OwnerFile from, std::size_t to) {
  OwnerWriters().RunSteps(run, *run.ctx.progress, kOwnerProgress, static_cast<std::size_t>(from),
                          to);
}

void RunOwnerFiles(OwnerRun& run) {
  const std::string path = GetOwnerDatabasePath(run.id);
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(path);
  if (GetDbTag(db) < kOldestOwnerGeneration)
    throw OwnerLeftOut{"Baza danych " + path + " ma przestarzałą strukturę"};
  db.SetMappedReads(false);
  run.db = &db;
  RunOwnerSteps(run, OwnerFile::Declarations, static_cast<std::size_t>(OwnerFile::MainRows));
  run.db = nullptr;
  db.Close();
  RunOwnerSteps(run, OwnerFile::MainRows, kOwnerFileCount);
}

// An owner table of the main database: the rows of this owner (index
// PrimaryKey led by the owner's column).
ExportTableLayout OwnerRows(const char* file, const char* table, const char* key, std::int32_t id) {
  ExportTableLayout layout{file, table, "PrimaryKey", {}, {}, {dao::Variant(id)}, {}};
  layout.within = [key, id](dao::CdbRecordset& rs) { return LongFromVariant(rs.FieldValue(key)) == id; };
  return layout;
}

}  // namespace

void RegisterOwnerFile(OwnerFile step, OwnerFileWriter write) {
  OwnerWriters().Add(static_cast<std::size_t>(step), std::move(write));
}

void ClearOwnerFileWriters() { OwnerWriters().Clear(); }

TsvLine OwnerLine(std::int32_t id, const OwnerRecord& o) {
  namespace f = ownerflag;
  const std::uint16_t flags = o.Flags();
  const std::string payer = o.PayerFirm();
  TsvLine line;
  line.Number(id).Text(o.Code()).Text(o.Surname()).Text(o.FirstName()).Text(o.SecondName());
  line.Text(o.FatherName()).Text(o.MotherName()).Date(o.BirthDate()).Text(o.BirthPlace());
  line.Text(o.Nip()).Text(o.Pesel()).Flag(flags & f::kEstate).Text(o.CountryCode());
  line.Text(o.Country()).Text(o.Voivodeship()).Text(o.District()).Text(o.Commune());
  line.Text(o.Town()).Text(o.Street()).Text(o.HouseNumber()).Text(o.FlatNumber());
  line.Text(o.PostalCode()).Text(o.PostOffice()).Text(o.PostBox()).Text(o.Phone()).Text(o.Fax());
  line.Text(o.Email()).Text(o.TaxOffice()).Text(o.BankAccount()).Text(o.ZusAccount());
  line.Text(o.InsuranceTitle()).Stored(payer == "0" ? std::string() : payer);
  line.Flag(flags & f::kTaxFreeAmount).Flag(flags & f::kPension).Flag(flags & f::kDisability);
  line.Flag(flags & f::kSickness).Flag(flags & f::kAccident).Flag(flags & f::kPreferential);
  // The PDF password must not travel readable.
  line.Date(o.InsuranceFrom()).Sealed(o.PdfPassword()).Integer(o.Marking());
  line.Text(o.ZusShortName()).Hex(o.Sw2022());
  // The date of death goes with the estate mark; an archive without it
  // restores none (unknown).
  line.Date(o.IsEstate() ? o.DeathDate() : 0);
  return line;
}

void ExportVehicleBills(dao::CdbDatabase& ownerDb, const std::string& folder) {
  ExportTableLayout layout{"w3.tsv",
                       "W3",
                       "Index1",
                       {{"DATA", ColumnKind::Date},
                        {"PZD_NR", ColumnKind::Text},
                        {"NR", ColumnKind::Text},
                        {"OPIS", ColumnKind::Text},
                        {"WARTOSC", ColumnKind::Amount}},
                       {},
                       {},
                       {}};
  ExportTable(ownerDb, folder, layout);
}

const FileColumns& OwnerVehicleColumns() {
  static const FileColumns columns = {{"PZD_NR", ColumnKind::Text, 8},
                                      {"PZD_MARKA", ColumnKind::Text, 15},
                                      {"PZD_RODZAJ", ColumnKind::Integer}};
  return columns;
}

const FileColumns& OwnerHolidayColumns() {
  static const FileColumns columns = {{"yr", ColumnKind::Number},
                                      {"mth", ColumnKind::Number},
                                      {"code", ColumnKind::Stored, 4},
                                      {"no_chorob", ColumnKind::Flag},
                                      {"no_FP", ColumnKind::Flag}};
  return columns;
}

void ExportOwnerVehicles(dao::CdbDatabase& mainDb, std::int32_t id, const std::string& folder) {
  ExportTableLayout layout = OwnerRows("w2.tsv", "W2", "WSL_ID", id);
  layout.columns = OwnerVehicleColumns();
  ExportTable(mainDb, folder, layout);
}

void ExportOwnerHolidays(dao::CdbDatabase& mainDb, std::int32_t id, const std::string& folder) {
  ExportTableLayout layout = OwnerRows("holidays.tsv", "holidays", "wsl_id", id);
  layout.columns = OwnerHolidayColumns();
  ExportTable(mainDb, folder, layout);
}

void ExportOwner(ExportContext& ctx, std::int32_t id, dao::CdbRecordset& wsl, TsvWriter& owners) {
  const int progressStart = ctx.progress->position();
  const int startErrors = JobLogProblemCount();
  OwnerRun run{ctx, id, {}, GetOwnerFolder(id), nullptr, OwnerRecord()};
  const std::string p = pw::JoinPath(ctx.folder, "p");
  run.folder = pw::JoinPath(p, std::to_string(id));
  std::error_code ec;
  fs::create_directory(p, ec);
  if (!fs::create_directory(run.folder, ec))
    throw ExportAbort{"Nie udało się utworzyć tymczasowego katalogu właściciela\n" + run.folder};

  const bool oneOfMany =
      std::find(ctx.ownerIds.begin(), ctx.ownerIds.end(), id) != ctx.ownerIds.end();
  const auto leaveOut = [&](const std::string& reason) {
    DropObjectFolder(run.folder, ctx.ownerIds, id);
    JobLogProblem("Nie wyeksportowano właściciela %s %s (NIP %s): %s",
                  run.record.FirstName().c_str(), run.record.Surname().c_str(),
                  run.record.Nip().c_str(), reason.c_str());
    ctx.progress->AdvanceTo(progressStart + kOwnerSteps);
  };
  try {
    run.record.Init();
    run.record.Read(wsl, 0);
    const OwnerRecord& o = run.record;
    ctx.progress->SetText("Eksport danych właściciela " + o.FirstName() + " " + o.Surname() +
                          " ...");
    const std::string code = o.Code();
    JobLogLine("\nEksport właściciela %s %s, NIP %s%s", o.FirstName().c_str(),
               o.Surname().c_str(), o.Nip().c_str(), code.empty() ? "" : (", kod " + code).c_str());
    const TsvLine line = OwnerLine(id, o);
    WriteNotesText(run.settingsFolder, run.folder);
    RunOwnerFiles(run);
    if (!owners.Write(line)) throw owners.error();
  } catch (const dao::CdbException& e) {
    if (!oneOfMany) throw;
    ShowExportDbError(e);
    leaveOut(e.Description().empty() ? e.what() : e.Description());
    return;
  } catch (const OwnerLeftOut& e) {
    if (!oneOfMany) throw ExportAbort{e.reason};
    leaveOut(e.reason);
    return;
  }
  if (JobLogProblemCount() == startErrors) JobLogLine("eksport przebiegł prawidłowo");
  ctx.progress->AdvanceTo(progressStart + kOwnerSteps - kOwnerFinalSteps);
  ctx.progress->Step(kOwnerFinalSteps);
}

}  // namespace kdx
