/*
 * Exports one owner as a line of the owners' file and a folder of its own, and defines the columns
 * of that line and of three tables in the folder. ExportOwner reads the record from the
 * recordset's current row, composes the line, has the registered writers fill the folder and
 * writes the line last. The writers sit in a list shared by the whole process, so they must be
 * registered before the export that needs them. They run in two stretches, first with the owner's
 * database open, then with it closed. A database error or an outdated database drops the owner
 * from an export of many, but ends the export of a single one.
 */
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

// A new OwnerFile value placed before kCount lengthens the arrays by itself; its progress
// allotment is then 0 unless one is given below.
constexpr std::size_t kOwnerFileCount = static_cast<std::size_t>(OwnerFile::kCount);
// Progress by step, indexed by OwnerFile. The sum and kOwnerFinalSteps together make kOwnerSteps,
// 3 + 2 = 5, so the steps end exactly where ExportOwner advances to before its final part.
constexpr std::array<int, kOwnerFileCount> kOwnerProgress = {3, 0, 0, 0, 0, 0};
constexpr int kOwnerFinalSteps = 2;
constexpr int kOwnerSteps = 5;
// The lowest database tag accepted: RunOwnerFiles refuses 55 and takes 56.
constexpr int kOldestOwnerGeneration = 56;

// The local static is built at its first use, so registering works even from static initialisers
// of other source files, whose order the language leaves open.
StepWriters<OwnerRun, kOwnerFileCount>& OwnerWriters() {
  static StepWriters<OwnerRun, kOwnerFileCount> writers;
  return writers;
}

// Thrown for an owner whose database is too old. The type is local to this file, so ExportOwner
// has to catch it and either leave the owner out or pass the reason on in an ExportAbort.
struct OwnerLeftOut {
  std::string reason;
};

void RunOwnerSteps(OwnerRun& run, OwnerFile from, std::size_t to) {
  OwnerWriters().RunSteps(run, *run.ctx.progress, kOwnerProgress, static_cast<std::size_t>(from),
                          to);
}

// Steps before MainRows reach the owner's database through run.db; MainRows and those after it
// find the pointer null. The order of OwnerFile thus decides which writers may use the database: a
// new step that needs it has to stand before MainRows.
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
  // The ID serves twice: as the key value for the index and, in within, as the test that a row is
  // this owner's. The columns stay empty here, so the caller must set them before exporting.
  ExportTableLayout layout{file, table, "PrimaryKey", {}, {}, {dao::Variant(id)}, {}};
  // The lambda keeps key as a bare pointer, so the text must outlive the layout; the callers pass
  // string literals.
  layout.within = [key, id](dao::CdbRecordset& rs) { return LongFromVariant(rs.FieldValue(key)) == id; };
  return layout;
}

}  // namespace

// Writers add up: a second one for the same step runs after the first and does not replace it.
// kCount is no step; as an index it would lie just past the array.
void RegisterOwnerFile(OwnerFile step, OwnerFileWriter write) {
  OwnerWriters().Add(static_cast<std::size_t>(step), std::move(write));
}

void ClearOwnerFileWriters() { OwnerWriters().Clear(); }

// Built once, at the first call. The order of the calls below is the order of the columns, so one
// inserted in the middle shifts the position of those after it, and many have no name to be found
// by.
const RecordColumns<OwnerListLine>& OwnerLineColumns() {
  using K = ColumnKind;
  using L = OwnerListLine;
  using O = OwnerRecord;
  static const RecordColumns<L> columns = [] {
    RecordColumns<L> c;
    // Ties a column to a getter and a setter of the record, so one entry serves writing and
    // reading. The inner lambdas copy get and set because they outlive this call; c is needed by
    // reference only during the building.
    const auto text = [&c](const char* field, int width, std::string (O::*get)() const,
                           void (O::*set)(std::string_view)) {
      c.Add({field, K::Text, width}, [get](const L& l) { return (l.record.*get)(); },
            [set](L& l, const std::string& v) { (l.record.*set)(v); });
    };
    const auto date = [&c](const char* field, PackedDate (O::*get)() const, void (O::*set)(PackedDate)) {
      c.Add({field, K::Date}, [get](const L& l) { return (l.record.*get)(); },
            [set](L& l, PackedDate v) { (l.record.*set)(v); });
    };
    // Splits the record's flag word into one column a bit. The mask yields a number, hence the
    // comparison: flags 6 with bit 4 give 4, which is written as true.
    const auto flag = [&c](const char* field, std::uint16_t bit) {
      c.Add({field, K::Flag}, [bit](const L& l) { return (l.record.Flags() & bit) != 0; },
            [bit](L& l, bool v) { l.record.SetFlags(bit, v); });
    };
    namespace f = ownerflag;
    // Named where the row keeps the value too; the rest lives in the block.
    // The key is read by the import's own rule (a plain number).
    c.Own({"ID", K::Number}, [](const L& l, TsvLine& line) { line.Number(l.id); },
          [](const TsvFields&, int, L&) {});
    text("CODE", 5, &O::Code, &O::SetCode);
    text("NAZWISKO", 30, &O::Surname, &O::SetSurname);
    text("IMIE1", 15, &O::FirstName, &O::SetFirstName);
    text("IMIE2", 15, &O::SecondName, &O::SetSecondName);
    text("IMIE_OJCA", 15, &O::FatherName, &O::SetFatherName);
    text("IMIE_MATKI", 15, &O::MotherName, &O::SetMotherName);
    date("DATA_URODZ", &O::BirthDate, &O::SetBirthDate);
    text("MIEJSC_URODZ", 30, &O::BirthPlace, &O::SetBirthPlace);
    text("NIP", 15, &O::Nip, &O::SetNip);
    text("PESEL", 11, &O::Pesel, &O::SetPesel);
    flag("", f::kEstate);
    text("", 2, &O::CountryCode, &O::SetCountryCode);
    text("KRAJ", 24, &O::Country, &O::SetCountry);
    text("WOJEWODZTWO", 24, &O::Voivodeship, &O::SetVoivodeship);
    text("POWIAT", 24, &O::District, &O::SetDistrict);
    text("GMINA", 24, &O::Commune, &O::SetCommune);
    text("MIEJSCOWOSC", 30, &O::Town, &O::SetTown);
    text("ULICA", 30, &O::Street, &O::SetStreet);
    text("NR_DOMU", 7, &O::HouseNumber, &O::SetHouseNumber);
    text("NR_LOKALU", 4, &O::FlatNumber, &O::SetFlatNumber);
    text("KOD", 9, &O::PostalCode, &O::SetPostalCode);
    text("POCZTA", 30, &O::PostOffice, &O::SetPostOffice);
    text("SKR_POCZTOWA", 5, &O::PostBox, &O::SetPostBox);
    text("TEL", 20, &O::Phone, &O::SetPhone);
    text("FAX", 12, &O::Fax, &O::SetFax);
    text("", 254, &O::Email, &O::SetEmail);
    text("URZ_NAZWA", 40, &O::TaxOffice, &O::SetTaxOffice);
    text("BANK_NR_RACH", 40, &O::BankAccount, &O::SetBankAccount);
    text("", 40, &O::ZusAccount, &O::SetZusAccount);
    text("", 6, &O::InsuranceTitle, &O::SetInsuranceTitle);
    // The paying firm's ID as stored; "0" (none) travels empty.
    c.Add({"", K::Stored, 8},
          [](const L& l) {
            const std::string payer = l.record.PayerFirm();
            return payer == "0" ? std::string() : payer;
          },
          [](L& l, const std::string& v) { l.record.SetPayerFirm(v); });
    flag("", f::kTaxFreeAmount);
    flag("", f::kPension);
    flag("", f::kDisability);
    flag("", f::kSickness);
    flag("", f::kAccident);
    flag("", f::kPreferential);
    date("", &O::InsuranceFrom, &O::SetInsuranceFrom);
    // The PDF password must not travel readable.
    c.Own({"", K::Sealed, 32}, [](const L& l, TsvLine& line) { line.Sealed(l.record.PdfPassword()); },
          [](const TsvFields& fields, int i, L& l) {
            const SealedValue pdf = fields.Sealed(i, l.archiveSealed);
            // Assigned on success as well, so a line object used again does not carry over the
            // mark of an earlier read.
            l.pdfUnreadable = pdf.unreadable;
            l.record.SetPdfPassword(pdf.unreadable ? std::string() : pdf.plain);
          });
    c.Add({"", K::Integer}, [](const L& l) { return l.record.Marking(); },
          [](L& l, std::uint8_t v) { l.record.SetMarking(v); });
    text("", 31, &O::ZusShortName, &O::SetZusShortName);
    c.Add({"sw2022", K::Hex}, [](const L& l) { return l.record.Sw2022(); },
          [](L& l, std::uint8_t v) { l.record.SetSw2022(v); });
    // The date of death goes with the estate mark (read before it); an
    // archive without it restores none (unknown).
    c.Add({"DATA_SMIERCI", K::Date}, [](const L& l) { return l.record.IsEstate() ? l.record.DeathDate() : 0; },
          [](L& l, PackedDate v) { l.record.SetDeathDate(l.record.IsEstate() ? v : 0); });
    return c;
  }();
  return columns;
}

// The columns are defined over OwnerListLine, so the record is copied into one first. The line
// gets the address of the static column list, which outlives it.
TsvLine OwnerLine(std::int32_t id, const OwnerRecord& o) {
  OwnerListLine l;
  l.id = id;
  l.record = o;
  TsvLine line(&OwnerLineColumns().columns());
  OwnerLineColumns().Write(l, line);
  return line;
}

const FileColumns& VehicleBillColumns() {
  static const FileColumns columns = {{"DATA", ColumnKind::Date},
                                      {"PZD_NR", ColumnKind::Text, 8},
                                      {"NR", ColumnKind::Text, 15},
                                      {"OPIS", ColumnKind::Text, 50},
                                      {"WARTOSC", ColumnKind::Amount}};
  return columns;
}

// No key and no row test are given: the database is the owner's own, unlike the main database,
// where OwnerRows has to pick the rows.
void ExportVehicleBills(dao::CdbDatabase& ownerDb, const std::string& folder) {
  ExportTable(ownerDb, folder, {"w3.tsv", "W3", "Index1", VehicleBillColumns(), {}, {}, {}});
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

// The column wsl_id is read to recognise the owner's rows but is not among the columns written.
void ExportOwnerHolidays(dao::CdbDatabase& mainDb, std::int32_t id, const std::string& folder) {
  ExportTableLayout layout = OwnerRows("holidays.tsv", "holidays", "wsl_id", id);
  layout.columns = OwnerHolidayColumns();
  ExportTable(mainDb, folder, layout);
}

// Progress moves by kOwnerSteps whether the owner is exported or left out, so a total counted
// beforehand holds in both cases.
void ExportOwner(ExportContext& ctx, std::int32_t id, dao::CdbRecordset& wsl, TsvWriter& owners) {
  const int progressStart = ctx.progress->position();
  const int startErrors = JobLogProblemCount();
  OwnerRun run{ctx, id, {}, GetOwnerFolder(id), nullptr, OwnerRecord()};
  const std::string p = pw::JoinPath(ctx.folder, "p");
  run.folder = pw::JoinPath(p, std::to_string(id));
  std::error_code ec;
  // The result is ignored because p already exists from the second owner on; a real failure shows
  // at the next call, which cannot make its folder inside.
  fs::create_directory(p, ec);
  // The call also returns false for a folder that exists already, so the same ID exported twice
  // into one folder aborts. This happens outside the try and therefore stops an export of many
  // owners too.
  if (!fs::create_directory(run.folder, ec))
    throw ExportAbort{"Nie udało się utworzyć tymczasowego katalogu właściciela\n" + run.folder};

  // Settled before anything can fail, because leaveOut takes the ID out of this very list.
  const bool oneOfMany =
      std::find(ctx.ownerIds.begin(), ctx.ownerIds.end(), id) != ctx.ownerIds.end();
  // Takes back the folder and the ID; the line needs no undoing, being written last. If reading
  // the record itself failed, the message shows whatever names the record held by then.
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
    // Composed before the writers run, so a change they make to run.record does not reach the
    // line.
    const TsvLine line = OwnerLine(id, o);
    WriteNotesText(run.settingsFolder, run.folder);
    RunOwnerFiles(run);
    if (!owners.Write(line)) throw owners.error();
  } catch (const dao::CdbException& e) {
    // A single owner leaves nothing to go on with, so the exception passes to the caller
    // unchanged.
    if (!oneOfMany) throw;
    ShowExportDbError(e);
    leaveOut(e.Description().empty() ? e.what() : e.Description());
    return;
  } catch (const OwnerLeftOut& e) {
    if (!oneOfMany) throw ExportAbort{e.reason};
    leaveOut(e.reason);
    return;
  }
  // Writers can log a problem without throwing, so success is reported only if the count has not
  // changed since the start.
  if (JobLogProblemCount() == startErrors) JobLogLine("eksport przebiegł prawidłowo");
  ctx.progress->AdvanceTo(progressStart + kOwnerSteps - kOwnerFinalSteps);
  ctx.progress->Step(kOwnerFinalSteps);
}

}  // namespace kdx
