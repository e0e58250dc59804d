/*
 * Connects the restorers with the transfer import and supplies the archive service used for
 * setting up a database folder. InstallTransferImport registers layouts and functions under firm
 * stages and general steps, and restores nothing itself. The service's callbacks read a label,
 * import a whole archive into a new folder, and refresh the payroll parameters from the sample
 * archive. That refresh does not go through the registered steps: it parses the sample completely
 * in memory and then replaces rows in a transaction of its own.
 */
#include "exchange/restore/restoreinstall.h"

#include <vector>

#include "base/app/appfiles.h"
#include "base/dates/date.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/archiveservice.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "exchange/export/dictionaryfiles.h"
#include "exchange/kdx/importdriver.h"
#include "exchange/kdx/label.h"
#include "exchange/restore/conversions.h"
#include "exchange/restore/declarationtables.h"
#include "exchange/restore/documenttables.h"
#include "exchange/restore/firmtables.h"
#include "exchange/restore/folderfiles.h"
#include "exchange/restore/generaltables.h"
#include "exchange/restore/invoicetables.h"
#include "exchange/restore/ownerimport.h"
#include "exchange/restore/stafftables.h"
#include "exchange/restore/usertables.h"
#include "exchange/restore/vattables.h"
#include "exchange/restore/vouchertables.h"
#include "platform/dao/dao.h"
#include "platform/win/folders.h"
#include "platform/zip/zipreader.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

void FirmTables(FirmStage stage, std::vector<TableLayout> layouts) {
  for (TableLayout& layout : layouts) RegisterFirmTable(stage, std::move(layout));
}

void GeneralTable(GeneralImport step, TableLayout layout) {
  // The registered step runs after this function has returned, so it shares ownership of the
  // layout instead of referring to the local parameter.
  auto kept = std::make_shared<const TableLayout>(std::move(layout));
  RegisterGeneralImport(step, [kept](RestoreContext& run) { RunTableStep(*kept, run); });
}

bool SameAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds A to Z alone, by adding 32 ('P', 80, becomes 'p', 112); other bytes must match
    // exactly, whatever the locale.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The whole of one entry of an archive (its name without regard to ASCII
// case), at most limit bytes; false when it cannot be had whole.
bool ReadArchiveEntry(const std::string& archive, const std::string& name, std::size_t limit,
                      std::string& bytes) {
  namespace zip = platform::zip;
  zip::ZipReader reader;
  if (!reader.Open(archive)) return false;
  for (auto s = reader.First(); s == zip::ZipStatus::Ok; s = reader.Next()) {
    // The first file with a matching name decides the result; later entries of the same name are
    // not looked at.
    if (reader.Entry().IsFolder() || !SameAscii(reader.Entry().name, name)) continue;
    if (reader.OpenEntry() != zip::ZipStatus::Ok) return false;
    char buffer[16384];
    long n = 0;
    while ((n = reader.Read(buffer, sizeof buffer)) > 0) {
      // Data is appended, so the caller has to pass an empty string, and after a false result it
      // may hold part of the entry.
      bytes.append(buffer, static_cast<std::size_t>(n));
      // The limit counts unpacked bytes as they arrive, so bytes can exceed it by at most one
      // buffer before the read is given up.
      if (bytes.size() > limit) return false;
    }
    reader.CloseEntry();
    // The loop ends on zero or on a negative result; zero alone means that the entry was read to
    // its end.
    return n == 0;
  }
  return false;
}

bool ReadLabelForSetup(const std::string& path, ArchiveLabel& label) {
  TransferLabel t;
  // An unreadable label returns before anything is assigned, so the caller's label stays as it
  // was.
  if (!ReadArchiveLabel(t, path)) return false;
  label.kind = t.kind;
  label.version = static_cast<short>(t.version);
  // Texts and numbers are known by their position alone, so a changed order here has to be
  // followed wherever the ArchiveLabel is read.
  label.texts[0] = t.created;
  label.texts[1] = t.creator;
  label.texts[2] = t.EngineDisplayName();
  label.numbers[0] = t.firmCount;
  label.numbers[1] = t.ownerCount;
  return true;
}

// The whole archive into the new folder the wizard made (its empty main
// database in place).
bool ImportIntoNewFolder(const std::string& path, const std::string& folder, const ArchiveLabel&) {
  // The label is read again from the archive because the request needs the source seed and the
  // sealed and UTF-8 marks, which ReadLabelForSetup does not pass on.
  TransferLabel t;
  if (!ReadArchiveLabel(t, path)) return false;
  ImportRequest request;
  request.archivePath = path;
  request.databaseFolder = folder;
  // The kind is fixed and not taken from the label, since this path imports the whole archive.
  request.kind = kWholeDatabase;
  request.version = t.version;
  request.firmCount = t.firmCount;
  request.ownerCount = t.ownerCount;
  request.sourceSeed = t.SourceSeed();
  request.archiveSealed = t.sealed;
  request.archiveUtf8 = t.utf8;
  return ImportDatabaseArchive(request);
}

}  // namespace

void RefreshParmsFromDemo(const std::string& databaseFolder) {
  std::string bytes;
  // The entry may unpack to 16 MiB at most (16 shifted left by 20 is 16,777,216 bytes); a larger
  // one counts as unreadable and the database is not opened.
  if (!ReadArchiveEntry(MakeProgramFilePath("demo", "kdx"), "parms.tsv", 16u << 20, bytes)) return;
  std::vector<ParmsRec> periods;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    // A last line without a line feed ends at the end of the data and is read like the others.
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A sample that does not read whole refreshes nothing: its periods
    // replace all the older ones.
    const TsvFields fields(line, FieldCountOf(PayrollParmsColumns().columns()));
    // More columns than PayrollParmsColumns knows also reject the whole sample, not just this
    // line.
    if (fields.extra() > 0) return;
    try {
      periods.push_back(ParseParmsLine(fields));
    } catch (const UnreadField&) {
      return;
    }
    at = end + 1;
  }
  if (periods.empty()) return;
  // The refresh has its own workspace, so its commit or rollback does not touch transactions of
  // other workspaces.
  dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("parms");
  bool begun = false;
  try {
    dao::CdbDatabase main = ws.OpenDatabase(platform::win::JoinPath(databaseFolder, "MAIN.MDB"));
    ws.BeginTrans();
    begun = true;
    // The last line is taken for the newest period, so parms.tsv must be sorted by from_date,
    // oldest first. If it ends with 1 January 2020, rows up to that day are replaced and a row of
    // 2021 stays.
    const CDate newest(periods.back().from_date);
    // With dbFailOnError a failed delete raises an exception, so the inserts do not run on top of
    // a half-cleared table.
    main.Execute("DELETE FROM parms WHERE from_date <= ?", dao::dbFailOnError,
                 {dao::Variant::Date(newest.ToOleDateValue())});
    dao::CdbRecordset rs = main.OpenRecordset("parms", dao::dbOpenTable);
    for (const ParmsRec& p : periods) {
      rs.AddNew();
      const CDate from(p.from_date);
      WriteFieldDate(rs, "from_date", &from);
      p.Write(rs);
      rs.Update();
    }
    rs.Close();
    ws.CommitTrans();
    // Cleared right after the commit, so an error from the Close calls below does not lead to a
    // rollback of a transaction that has already ended.
    begun = false;
    main.Close();
    ws.Close();
  } catch (const dao::CdbException& e) {
    // A rollback that fails as well is swallowed here, so that the user is shown the first error,
    // the one that stopped the refresh.
    try {
      if (begun) ws.Rollback();
    } catch (const dao::CdbException&) {
    }
    ShowDaoError(e);
  }
}

void InstallTransferImport() {
  // The contractors' layout is used twice: here for the firm's own database, and among the general
  // steps with TargetDb::Main.
  FirmTables(FirmStage::Contractors, {ContractorsLayout(TargetDb::Object)});
  FirmTables(FirmStage::Vehicles, VehicleLayouts());
  FirmTables(FirmStage::FixedAssets, FixedAssetLayouts());
  FirmTables(FirmStage::Equipment, {EquipmentLayout()});
  FirmTables(FirmStage::BankAndGoods, BankAndGoodsLayouts());
  FirmTables(FirmStage::Ksef, KsefLayouts());
  FirmTables(FirmStage::Invoices, {InvoicesLayout()});
  FirmTables(FirmStage::InvoicePayments, InvoicePaymentLayouts());
  FirmTables(FirmStage::InvoiceNotes, {InvoiceNotesTable()});
  FirmTables(FirmStage::Vouchers, VoucherLayouts());
  FirmTables(FirmStage::RatiosAndStocktakings, RatiosAndStocktakingLayouts());
  FirmTables(FirmStage::Documents, {DocumentsLayout(), UnreadDocumentsLayout()});
  FirmTables(FirmStage::PurchaseRegisters, {PurchaseRegisterLayout()});
  FirmTables(FirmStage::SalesAndBook, SalesAndBookLayouts());
  // Registered as a function, not as layouts, because its tables depend on each other: without the
  // employees the rest is skipped, and stored reductions are filled in after the tables.
  RegisterFirmStep(FirmStage::EmployeesAndPayroll, RestoreEmployeesAndPayroll);
  FirmTables(FirmStage::MonthlySettings, MonthlySettingsLayouts());
  RegisterFirmStep(FirmStage::DeclarationRegisters,
                   [](RestoreContext& run) { RestoreDeclarationRegisters(run, false); });
  // The firm's days off go to its own folder; the Calendars step below calls the same function
  // with the database folder.
  RegisterFirmStep(FirmStage::DaysOff,
                   [](RestoreContext& run) { RestoreDaysOff(run.archiveFolder, run.objectFolder); });

  // An account set has several layouts, and each is registered separately under the same step.
  for (TableLayout& layout : AccountSetLayouts()) GeneralTable(GeneralImport::AccountSets, std::move(layout));
  GeneralTable(GeneralImport::Contractors, ContractorsLayout(TargetDb::Main));
  RegisterGeneralImport(GeneralImport::IncomeSources, RestoreIncomeSources);
  GeneralTable(GeneralImport::OwnerFirmLinks, OwnerLinksLayout("WslXFrm", "FRM_ID"));
  GeneralTable(GeneralImport::OwnerSourceLinks, OwnerLinksLayout("WslXZrd", "ZRD_ID"));
  GeneralTable(GeneralImport::Users, UsersLayout());
  GeneralTable(GeneralImport::UserGroups, GroupsLayout());
  GeneralTable(GeneralImport::GroupMembers, GroupMembersLayout());
  for (TableLayout& layout : RightsLayouts()) GeneralTable(GeneralImport::Rights, std::move(layout));
  GeneralTable(GeneralImport::AuthAmounts, AuthAmountsLayout());
  GeneralTable(GeneralImport::MileageRates, MileageRatesLayout());
  GeneralTable(GeneralImport::Banks, BanksLayout());
  GeneralTable(GeneralImport::EcbRates, EcbRatesLayout());
  GeneralTable(GeneralImport::TaxOffices, TaxOfficesLayout());
  GeneralTable(GeneralImport::VehicleExpenseKinds, RouteDescriptionsLayout());
  RegisterGeneralImport(GeneralImport::Palettes, RestorePalettes);
  RegisterGeneralImport(GeneralImport::Calendars, [](RestoreContext& run) {
    RestoreDaysOff(run.archiveFolder, run.databaseFolder);
  });
  GeneralTable(GeneralImport::PayrollParms, PayrollParmsLayout());
  GeneralTable(GeneralImport::Currencies, CurrenciesLayout());
  GeneralTable(GeneralImport::NbpRates, NbpRatesLayout());
  RegisterGeneralImport(GeneralImport::InterestRates, RestoreInterestRates);
  RegisterGeneralImport(GeneralImport::Templates, RestoreTemplates);

  // These two are single hooks, set directly and not tied to a stage or step.
  SetAccountSetCopy(ReadAccountSet);
  SetOwnerImport(ImportOwner);
  RegisterArchiveConversions();

  // The service is filled completely before it is handed over, so it is not installed with a
  // callback still unset.
  ArchiveService service;
  service.readLabel = ReadLabelForSetup;
  service.importArchive = ImportIntoNewFolder;
  service.refreshParms = RefreshParmsFromDemo;
  SetArchiveService(std::move(service));
}

}  // namespace kdx
