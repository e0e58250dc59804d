// A database folder of every generation the program upgrades from, made from
// that generation's schema file, is brought to the current generation by the
// start-up and then holds what a new folder holds, table by table and column
// by column; the records of the books are saved into it and read back whole.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/app/databaseid.h"
#include "base/dates/dateformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/databaseini.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/dbpool.h"
#include "database/restructure/copystage.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schematext.h"
#include "database/testing/olderfolder.h"
#include "database/testing/testdatabases.h"
#include "documents/posting/docseries.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "fixedassets/assets/assetfilter.h"
#include "fixedassets/assets/assetstore.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/invoicesave.h"
#include "invoicing/tests/invoicingtest.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/records/eerec.h"
#include "payroll/records/payrollentry.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "platform/win/staging.h"
#include "venmark/subsystems.h"

namespace {

namespace dao = platform::dao;
using schema::DbKind;

constexpr std::int32_t kFirm = 1;

struct KindFile {
  const char* file;  // in the folder upgraded
  const char* like;  // in a new folder
  DbKind kind;
};
constexpr KindFile kFiles[] = {{"MAIN.MDB", "MAIN.MDB", DbKind::Main},
                               {"FRM0001.MDB", "FRM.MDB", DbKind::Firm},
                               {"WSL0001.MDB", "WSL.MDB", DbKind::Owner}};

std::vector<int> UpgradedGenerations() {
  std::vector<int> out;
  for (int g = kOldestGeneration; g < kCurrentGeneration; ++g)
    if (g != 28 && g != 39) out.push_back(g);
  return out;
}

PackedDate D(int y, int m, int d) { return MakePackedDate(y, m, d); }

class UpgradedFolder : public ::testing::TestWithParam<int> {
 protected:
  UpgradedFolder() {
    static std::once_flag once;
    std::call_once(once, [] {
      kalder::testing::EnsureApplication();
      InstallSubsystems();
    });
  }
  ~UpgradedFolder() override {
    firm.Release();
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder({});
  }

  // The catalogs of a new folder's main database and templates: what a
  // folder of the current generation has.
  std::vector<schema::DatabaseDecl> NewFolderCatalogs() {
    const std::string path = dir.file("new");
    platform::win::CreateDirectories(path);
    ScopedMsgBoxAnswers none;
    EXPECT_TRUE(OpenNewDatabaseFolder(path));
    for (const MsgBoxRequest& m : none.asked()) ADD_FAILURE() << m.text;
    CloseMainDatabase();
    SetDatabaseFolder({});
    std::vector<schema::DatabaseDecl> out;
    dao::CdbDBEngine engine;
    for (const KindFile& f : kFiles) {
      dao::CdbDatabase db = engine.OpenDatabase(path + "/" + f.like, false, true);
      out.push_back(schema::ReadCatalog(db, f.kind));
      db.Close();
    }
    return out;
  }

  // The start-up's check of the folder, the archive and closing questions
  // answered yes; every further message fails.
  bool Upgrade(const std::string& path) {
    ScopedMsgBoxAnswers answers({IDYES, IDOK});
    const CopyDialogRunner previous =
        SetCopyDialogRunner([](const std::string&, std::string&) { return 7; });
    std::string folder = path;
    const bool ok = UpgradeDatabase(folder, false);
    SetCopyDialogRunner(previous);
    for (std::size_t i = 2; i < answers.asked().size(); ++i)
      ADD_FAILURE() << answers.asked()[i].text;
    return ok;
  }

  // The folder opened as the program opens it after the start-up.
  void OpenAsProgram(const std::string& path) {
    SetDatabaseFolder(path);
    SetMainDatabase(GetDbEngine().OpenDatabase(path + "/MAIN.MDB"));
    InitDatabaseId();
    OpenFirmDatabase(firm, kFirm);
    ASSERT_FALSE(firm.IsEmpty());
  }
  dao::CdbDatabase& FirmDb() { return *firm.GetDatabase(); }

  void SaveAndReadAPurchaseDocument();
  void SaveAndReadAnInvoice();
  void SaveAndReadAPayrollRow(std::int32_t employee);
  void SaveAndReadAFixedAsset();
  void SaveAndReadAContractBill(std::int32_t employee);
  void SaveAndReadTheFirmsToken();
  std::int32_t AddEmployee();

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR",
                                        std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  // Nothing here has to outlive a crash: the commits skip their syncs.
  platform::win::UnsyncedFolderScope unsynced{dir.path()};
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  DbRef firm;
};

// A purchase from a contractor whose tax number the packed field cannot hold.
void UpgradedFolder::SaveAndReadAPurchaseDocument() {
  DocTables t;
  t.Open(FirmDb());
  DocRecord r;
  r.Init(regkind::kBookVat, D(2024, 3, 12), 1);
  r.group = 2;
  r.subKind = 1;
  r.netToBook = 1;
  r.netBasic = Zloty(1000);
  r.vatBasic = Zloty(230);
  r.ComputeTotals();
  r.SetNumber("FZ/7/2024");
  r.SetContractorName("Dostawca AG");
  r.SetContractorNip("CHE-123.456.789 MWST");
  r.DataVAT = r.InvDate = r.receiptDate = r.DocDate;
  DocSeries series(t, regkind::kBookVat, kFirm, 2024, 3, false);
  series.Add(r, {{r.DataVAT, r.GrossTotal(), RegisterLine::kClosing}}, {});
  ASSERT_TRUE(series.Save());
  ASSERT_EQ(series.savedIds().size(), 1u);
  dao::CdbRecordset rs = FirmDb().OpenRecordset("Ledger", dao::dbOpenTable);
  rs.SetIndex("ID");
  rs.Seek("=", {dao::Variant::Long(series.savedIds()[0])});
  ASSERT_FALSE(rs.GetNoMatch());
  DocRecord read;
  ASSERT_TRUE(read.ReadLedgerRow(rs, false));
  EXPECT_EQ(read.GetNumber(), "FZ/7/2024");
  EXPECT_EQ(read.GetContractorVatId(), "CHE-123.456.789 MWST");
  EXPECT_EQ(read.GrossTotal(), Zloty(1230));
  t.Close();
}

void UpgradedFolder::SaveAndReadAnInvoice() {
  ClipInvoice doc = invoicing_test::Invoice(
      CDate(2024, 3, 20), 1, {invoicing_test::Line("U1", "Usługa doradcza", 2, 150, 0)});
  InvoiceSaveRequest request;
  request.doc = &doc;
  request.rememberChoices = false;
  const InvoiceSaveOutcome out = SaveInvoiceDocument(FirmDb(), request);
  ASSERT_EQ(out.result, InvoiceSaveResult::kSaved);
  ClipInvoice read;
  ASSERT_TRUE(LoadInvoiceById(read, FirmDb(), out.id, false));
  EXPECT_EQ(read.number, 1);
  EXPECT_EQ(read.name, "Nabywca sp. z o.o.");
  // 2 × 150.00 net and 23 % VAT (the first rate of the set of 2011).
  EXPECT_EQ(read.total, Zloty(369));
  ASSERT_EQ(read.lines.size(), 1u);
  EXPECT_EQ(read.lines[0].price, Zloty(150));
}

std::int32_t UpgradedFolder::AddEmployee() {
  EeRec e;
  e.nazwisko = "Nowak";
  e.imie1 = "Anna";
  e.PESEL = "85010112345";
  e.kod_kraju = "PL";
  dao::CdbRecordset rs = FirmDb().OpenRecordset("ee", dao::dbOpenTable);
  rs.AddNew();
  e.Write(rs);
  rs.Update();
  rs.SetBookmark(rs.GetLastModified());
  std::int32_t id = 0;
  ReadFieldAsLong(rs, "id", &id);
  return id;
}

// A row of March 2024's list whose benefits have a maternity part.
void UpgradedFolder::SaveAndReadAPayrollRow(std::int32_t employee) {
  PayrollEntry p;
  p.InitNew();
  p.ee_id = employee;
  p.PESEL = "85010112345";
  p.nazwisko = "Nowak";
  p.imie = "Anna";
  p.zasilki_zus = Zloty(800);
  p.zasilki_macierz = Zloty(500);
  p.unions = Zloty(12, 50);
  dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
  rs.AddNew();
  p.Write(rs);
  SetFieldShort(rs, "mth", 2024 * 12 + 2);
  rs.Update();
  dao::CdbRecordset back = FirmDb().OpenRecordset("SELECT * FROM payroll WHERE ee_id = ?",
                                                  dao::dbOpenSnapshot, 0, {dao::Variant(employee)});
  ASSERT_FALSE(back.GetEOF());
  PayrollEntry read;
  read.Read(back);
  EXPECT_EQ(read.nazwisko, "Nowak");
  EXPECT_EQ(read.zasilki_zus, Zloty(800));
  EXPECT_EQ(read.zasilki_macierz, Zloty(500));
  EXPECT_EQ(read.unions, Zloty(12, 50));
}

void UpgradedFolder::SaveAndReadAFixedAsset() {
  AssetRow a;
  a.lp = 1;
  a.krst = "491";
  a.description = "Komputer przenośny";
  a.accepted = a.acquired = D(2024, 2, 5);
  a.initialValue = Zloty(6150);
  a.document = "FV 12/2024";
  std::int32_t id = 0;
  ASSERT_TRUE(StoreNewAsset(FirmDb(), a, 3000, 100, &id));
  AssetCondition byId;
  byId.sql = "ID = ?";
  byId.params.emplace_back(id);
  const std::vector<AssetRow> rows = ReadAssets(FirmDb(), byId);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].description, "Komputer przenośny");
  EXPECT_EQ(rows[0].initialValue, Zloty(6150));
  EXPECT_EQ(rows[0].document, "FV 12/2024");
  EXPECT_NE(rows[0].endDate, PackedDate{0});
}

void UpgradedFolder::SaveAndReadAContractBill(std::int32_t employee) {
  ContractRec r;
  r.doc_date = r.from_date = r.thru_date = r.bill_date = D(2024, 3, 15);
  r.number = 1;
  r.bill_amt = Zloty(2000);
  r.subject1 = "Przegląd dokumentacji";
  ContractSaveRequest q;
  q.firmId = kFirm;
  q.employeeId = employee;
  q.surname = "Nowak";
  q.firstName = "Anna";
  ASSERT_EQ(SaveContract(q, r), ContractSaveResult::kSaved);
  dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT * FROM contract WHERE ee_id = ?",
                                                dao::dbOpenSnapshot, 0, {dao::Variant(employee)});
  ASSERT_FALSE(rs.GetEOF());
  ContractRec read;
  read.Read(rs);
  EXPECT_EQ(read.number, 1);
  EXPECT_EQ(read.bill_amt, Zloty(2000));
  EXPECT_EQ(read.subject1, "Przegląd dokumentacji");
}

// A token of the longest form KSeF gives, sealed into the firm's row.
void UpgradedFolder::SaveAndReadTheFirmsToken() {
  const std::string token(64, 'K');
  FirmRecord f;
  ASSERT_TRUE(f.Load(kFirm));
  f.token1 = token;
  ASSERT_TRUE(f.Save());
  FirmRecord read;
  ASSERT_TRUE(read.Load(kFirm));
  EXPECT_EQ(read.token1, token);
}

TEST_P(UpgradedFolder, HoldsWhatANewFolderHoldsAndKeepsWhatIsSaved) {
  const int generation = GetParam();
  const std::vector<schema::DatabaseDecl> current = NewFolderCatalogs();
  const std::string path = dir.file("old");
  MakeFolderAtGeneration(path, generation, 1, 1);
  ASSERT_TRUE(Upgrade(path));
  ASSERT_EQ(ReadDbGeneration(path), kCurrentGeneration);
  {
    dao::CdbDBEngine engine;
    for (std::size_t i = 0; i < std::size(kFiles); ++i) {
      dao::CdbDatabase db = engine.OpenDatabase(path + "/" + kFiles[i].file, false, true);
      for (const std::string& difference : schema::CompareWithSchema(db, current[i]))
        ADD_FAILURE() << kFiles[i].file << " " << difference;
      db.Close();
    }
  }
  // Whatever the records' saving and reading tell fails.
  ScopedMsgBoxAnswers told;
  OpenAsProgram(path);
  SaveAndReadAPurchaseDocument();
  SaveAndReadAnInvoice();
  const std::int32_t employee = AddEmployee();
  SaveAndReadAPayrollRow(employee);
  SaveAndReadAFixedAsset();
  SaveAndReadAContractBill(employee);
  SaveAndReadTheFirmsToken();
  for (const MsgBoxRequest& m : told.asked()) ADD_FAILURE() << m.text;
}

INSTANTIATE_TEST_SUITE_P(Generations, UpgradedFolder, ::testing::ValuesIn(UpgradedGenerations()));

}  // namespace
