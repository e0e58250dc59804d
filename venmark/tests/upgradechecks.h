#pragma once

// What an upgraded or restored folder must be: of the shape of a new folder,
// file by file, table by table and column by column; able to take the
// records of the books and give them back whole; still holding the records
// the previous release typed into its folder (upgrade/tests/data/gen65).
// Shared by the program's and the archiver's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/msgbox/msgbox_answers.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/dbpool.h"
#include "database/restructure/copystage.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schematext.h"
#include "database/testing/testdatabases.h"
#include "documents/posting/docseries.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "fixedassets/assets/assetfilter.h"
#include "fixedassets/assets/assetstore.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/correction.h"
#include "invoicing/model/invoicesave.h"
#include "invoicing/tests/invoicingtest.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/records/eerec.h"
#include "payroll/records/payrollentry.h"
#include "vatregisters/oss/ossregister.h"

namespace upgradechecks {

namespace dao = platform::dao;

inline PackedDate D(int y, int m, int d) { return MakePackedDate(y, m, d); }

struct KindFile {
  const char* file;  // in the folder upgraded
  const char* like;  // in a new folder
  schema::DbKind kind;
};
inline constexpr KindFile kFiles[] = {{"MAIN.MDB", "MAIN.MDB", schema::DbKind::Main},
                                      {"FRM0001.MDB", "FRM.MDB", schema::DbKind::Firm},
                                      {"WSL0001.MDB", "WSL.MDB", schema::DbKind::Owner}};

// The catalogs of a new folder's main database and templates (made at path):
// what a folder of the current generation has.
inline std::vector<schema::DatabaseDecl> NewFolderCatalogs(const std::string& path) {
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

// One file of a folder (kFiles[index]) differs from a new folder's in
// nothing; every difference fails naming file, table and column.
inline void ExpectFileAsNew(const std::string& path, const std::vector<schema::DatabaseDecl>& current,
                            std::size_t index) {
  dao::CdbDBEngine engine;
  dao::CdbDatabase db = engine.OpenDatabase(path + "/" + kFiles[index].file, false, true);
  for (const std::string& difference : schema::CompareWithSchema(db, current[index]))
    ADD_FAILURE() << kFiles[index].file << " " << difference;
  db.Close();
}
inline void ExpectAsNew(const std::string& path, const std::vector<schema::DatabaseDecl>& current) {
  for (std::size_t i = 0; i < std::size(kFiles); ++i) ExpectFileAsNew(path, current, i);
}

// The start-up's check of the folder with the archive and closing questions
// answered yes; every further message fails. The questions asked come back
// in asked.
inline bool UpgradeAtStart(const std::string& path, std::vector<std::string>* asked = nullptr) {
  ScopedMsgBoxAnswers answers({IDYES, IDOK});
  const CopyDialogRunner previous = SetCopyDialogRunner([](const std::string&, std::string&) { return 7; });
  std::string folder = path;
  const bool ok = UpgradeDatabase(folder, false);
  SetCopyDialogRunner(previous);
  for (std::size_t i = 0; i < answers.asked().size(); ++i) {
    if (asked) asked->push_back(answers.asked()[i].text);
    if (i >= 2) ADD_FAILURE() << answers.asked()[i].text;
  }
  return ok;
}

// A purchase from a contractor whose tax number the packed field cannot hold.
inline void SaveAndReadAPurchaseDocument(dao::CdbDatabase& db, std::int32_t firm) {
  DocTables t;
  t.Open(db);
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
  DocSeries series(t, regkind::kBookVat, firm, 2024, 3, false);
  series.Add(r, {{r.DataVAT, r.GrossTotal(), RegisterLine::kClosing}}, {});
  ASSERT_TRUE(series.Save());
  ASSERT_EQ(series.savedIds().size(), 1u);
  dao::CdbRecordset rs = db.OpenRecordset("Ledger", dao::dbOpenTable);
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

inline void SaveAndReadAnInvoice(dao::CdbDatabase& db) {
  ClipInvoice doc = invoicing_test::Invoice(
      CDate(2024, 3, 20), 1, {invoicing_test::Line("U1", "Usługa doradcza", 2, 150, 0)});
  InvoiceSaveRequest request;
  request.doc = &doc;
  request.rememberChoices = false;
  const InvoiceSaveOutcome out = SaveInvoiceDocument(db, request);
  ASSERT_EQ(out.result, InvoiceSaveResult::kSaved);
  ClipInvoice read;
  ASSERT_TRUE(LoadInvoiceById(read, db, out.id, false));
  EXPECT_EQ(read.number, 1);
  EXPECT_EQ(read.name, "Nabywca sp. z o.o.");
  // 2 × 150.00 net and 23 % VAT (the first rate of the set of 2011).
  EXPECT_EQ(read.total, Zloty(369));
  ASSERT_EQ(read.lines.size(), 1u);
  EXPECT_EQ(read.lines[0].price, Zloty(150));
}

inline std::int32_t AddEmployee(dao::CdbDatabase& db) {
  EeRec e;
  e.nazwisko = "Nowak";
  e.imie1 = "Anna";
  e.PESEL = "85010112345";
  e.kod_kraju = "PL";
  dao::CdbRecordset rs = db.OpenRecordset("ee", dao::dbOpenTable);
  rs.AddNew();
  e.Write(rs);
  rs.Update();
  rs.SetBookmark(rs.GetLastModified());
  std::int32_t id = 0;
  ReadFieldAsLong(rs, "id", &id);
  return id;
}

// What a payroll row must read back as.
struct PayrollRowSeen {
  std::string surname, firstName;
  CAmount benefits, maternity, unions;
  // Checked when set: the reduction of the advance the row took.
  std::optional<CAmount> reduction;
};
inline void ExpectPayrollRow(dao::CdbDatabase& db, const std::string& sql, const std::vector<dao::Variant>& params,
                             const PayrollRowSeen& seen) {
  dao::CdbRecordset back = db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, params);
  ASSERT_FALSE(back.GetEOF()) << sql;
  PayrollEntry read;
  read.Read(back);
  EXPECT_EQ(read.nazwisko, seen.surname);
  EXPECT_EQ(read.imie, seen.firstName);
  EXPECT_EQ(read.zasilki_zus, seen.benefits);
  EXPECT_EQ(read.zasilki_macierz, seen.maternity);
  EXPECT_EQ(read.unions, seen.unions);
  if (seen.reduction) {
    EXPECT_EQ(read.pomn_zal, *seen.reduction);
  }
}

// A row of March 2024's list whose benefits have a maternity part.
inline void SaveAndReadAPayrollRow(dao::CdbDatabase& db, std::int32_t employee) {
  PayrollEntry p;
  p.InitNew();
  p.ee_id = employee;
  p.PESEL = "85010112345";
  p.nazwisko = "Nowak";
  p.imie = "Anna";
  p.zasilki_zus = Zloty(800);
  p.zasilki_macierz = Zloty(500);
  p.unions = Zloty(12, 50);
  dao::CdbRecordset rs = db.OpenRecordset("payroll", dao::dbOpenTable);
  rs.AddNew();
  p.Write(rs);
  SetFieldShort(rs, "mth", 2024 * 12 + 2);
  rs.Update();
  ExpectPayrollRow(db, "SELECT * FROM payroll WHERE ee_id = ?", {dao::Variant(employee)},
                   {"Nowak", "Anna", Zloty(800), Zloty(500), Zloty(12, 50), std::nullopt});
}

inline void SaveAndReadAFixedAsset(dao::CdbDatabase& db) {
  AssetRow a;
  a.lp = ProposeAssetNumber(db);
  a.krst = "491";
  a.description = "Komputer przenośny";
  a.accepted = a.acquired = D(2024, 2, 5);
  a.initialValue = Zloty(6150);
  a.document = "FV 12/2024";
  std::int32_t id = 0;
  ASSERT_TRUE(StoreNewAsset(db, a, 3000, 100, &id));
  AssetCondition byId;
  byId.sql = "ID = ?";
  byId.params.emplace_back(id);
  const std::vector<AssetRow> rows = ReadAssets(db, byId);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].description, "Komputer przenośny");
  EXPECT_EQ(rows[0].initialValue, Zloty(6150));
  EXPECT_EQ(rows[0].document, "FV 12/2024");
  EXPECT_NE(rows[0].endDate, PackedDate{0});
}

inline void SaveAndReadAContractBill(std::int32_t firm, dao::CdbDatabase& db, std::int32_t employee) {
  ContractRec r;
  r.doc_date = r.from_date = r.thru_date = r.bill_date = D(2024, 3, 15);
  r.number = 1;
  r.bill_amt = Zloty(2000);
  r.subject1 = "Przegląd dokumentacji";
  ContractSaveRequest q;
  q.firmId = firm;
  q.employeeId = employee;
  q.surname = "Nowak";
  q.firstName = "Anna";
  ASSERT_EQ(SaveContract(q, r), ContractSaveResult::kSaved);
  dao::CdbRecordset rs = db.OpenRecordset("SELECT * FROM contract WHERE ee_id = ?",
                                          dao::dbOpenSnapshot, 0, {dao::Variant(employee)});
  ASSERT_FALSE(rs.GetEOF());
  ContractRec read;
  read.Read(rs);
  EXPECT_EQ(read.number, 1);
  EXPECT_EQ(read.bill_amt, Zloty(2000));
  EXPECT_EQ(read.subject1, "Przegląd dokumentacji");
}

// A token of the longest form KSeF gives, sealed into the firm's row.
inline void SaveAndReadTheFirmsToken(std::int32_t firm) {
  const std::string token(64, 'K');
  FirmRecord f;
  ASSERT_TRUE(f.Load(firm));
  f.token1 = token;
  ASSERT_TRUE(f.Save());
  FirmRecord read;
  ASSERT_TRUE(read.Load(firm));
  EXPECT_EQ(read.token1, token);
}

// One record of each kind saved into the firm's open database and read back.
inline void SaveAndReadEachKind(std::int32_t firm, dao::CdbDatabase& db) {
  SaveAndReadAPurchaseDocument(db, firm);
  SaveAndReadAnInvoice(db);
  const std::int32_t employee = AddEmployee(db);
  SaveAndReadAPayrollRow(db, employee);
  SaveAndReadAFixedAsset(db);
  SaveAndReadAContractBill(firm, db, employee);
  SaveAndReadTheFirmsToken(firm);
}

// What a previous release typed into firm 1 of its folder
// (upgrade/tests/data/README.md): a purchase document, the firm's sealed KSeF
// token, an employee's payroll row, a fixed asset (at 66 also a car with its
// surplus over the limit, whose drive the upgrade leaves "not told"), a
// contract bill and at 67 a sale with its KSeF number, each read back
// through today's readers.
inline void ExpectThePreviousReleasesRecords(dao::CdbDatabase& db, int generation = 65) {
  {
    dao::CdbRecordset rs = db.OpenRecordset("Ledger", dao::dbOpenTable);
    rs.SetIndex("ID");
    int found = 0, sales = 0, outside = 0;
    for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
      DocRecord r;
      ASSERT_TRUE(r.ReadLedgerRow(rs, false));
      if (r.GetNumber() == "FV/2/2026") {
        // At 67 a sale with its KSeF number: kept, the marker left to its kind.
        ++sales;
        EXPECT_EQ(r.ref, "7740001454-20260212-010020A0A1B2-A7");
        EXPECT_EQ(r.ksefMark, ksefmark::kByKind);
        EXPECT_EQ(r.GrossTotal(), Zloty(1230));
      }
      if (r.GetNumber() == "FV/3/2026") {
        // From 68 a sale issued outside KSeF: its marker kept.
        ++outside;
        EXPECT_EQ(r.ref, "");
        EXPECT_EQ(r.ksefMark, ksefmark::kBFK);
        EXPECT_EQ(r.GrossTotal(), Zloty(615));
        EXPECT_EQ(r.DocDate, D(2026, 2, 20));
      }
      if (r.GetNumber() != "FV/31/2025") continue;
      ++found;
      EXPECT_EQ(r.GetContractorName(), "Młyn Kłos sp. z o.o.");
      EXPECT_EQ(r.GetContractorVatId(), "PL5260250274");
      EXPECT_EQ(r.GrossTotal(), Zloty(984));
      EXPECT_EQ(r.DocDate, D(2025, 3, 10));
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(sales, generation >= 67 ? 1 : 0);
    EXPECT_EQ(outside, generation >= 68 ? 1 : 0);
  }
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(1));
  EXPECT_EQ(firm.token1, "20250312-EC-0A1B2C3D4E-5F6A7B8C9D-E0|nip-7740001454|ZZZZZZZZZZZZ");
  EXPECT_FALSE(firm.token1Unreadable);
  ExpectPayrollRow(db, "SELECT * FROM payroll WHERE nazwisko = ?", {dao::Variant::Text("Wrona")},
                   {"Wrona", "Ewa", Zloty(600), Zloty(450), Zloty(15, 20),
                    // From 69 the row holds what it took, as that release stored it.
                    generation >= 69 ? std::optional<CAmount>(Zloty(300)) : std::nullopt});
  AssetCondition byLp;
  byLp.sql = "lp = ?";
  byLp.params.emplace_back(std::int32_t{1});
  const std::vector<AssetRow> assets = ReadAssets(db, byLp);
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_EQ(assets[0].description, "Piec konwekcyjny");
  EXPECT_EQ(assets[0].initialValue, Zloty(18450));
  EXPECT_EQ(assets[0].document, "FV 7/2025");
  if (generation >= 66) {
    byLp.params = {dao::Variant(std::int32_t{2})};
    const std::vector<AssetRow> cars = ReadAssets(db, byLp);
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0].krst, "741");
    EXPECT_EQ(cars[0].grant, Zloty(100000));
    EXPECT_EQ(cars[0].grantDescription, "nadwyżka ponad 150000 zł");
    EXPECT_EQ(cars[0].drive, 0);
  }
  dao::CdbRecordset bill = db.OpenRecordset("SELECT * FROM contract", dao::dbOpenSnapshot);
  ASSERT_FALSE(bill.GetEOF());
  ContractRec c;
  c.Read(bill);
  EXPECT_EQ(c.subject1, "Projekt etykiet");
  EXPECT_EQ(c.bill_amt, Zloty(1500));
  EXPECT_EQ(c.bill_date, D(2025, 3, 14));
  if (generation >= 69) {
    EXPECT_EQ(c.pomn_zal, CAmount());
  }
  if (generation < 70) return;
  // At 70 an invoice and its raising correction booked with the sale: read
  // back as stored, neither issued offline.
  dao::CdbRecordset ids = db.OpenRecordset("SELECT ID, Type FROM Invoice ORDER BY Type", dao::dbOpenSnapshot);
  ASSERT_FALSE(ids.GetEOF());
  std::int32_t invoiceId = 0, correctionId = 0;
  ReadFieldAsLong(ids, "ID", &invoiceId);
  ids.MoveNext();
  ASSERT_FALSE(ids.GetEOF());
  ReadFieldAsLong(ids, "ID", &correctionId);
  ids.Close();
  ClipInvoice invoice;
  ASSERT_TRUE(LoadInvoiceById(invoice, db, invoiceId, false));
  EXPECT_EQ(invoice.type, 0);
  EXPECT_EQ(invoice.series, "A");
  EXPECT_EQ(invoice.name, "Młyn Kłos sp. z o.o.");
  // 100 pieces at 8,00 net and 23 % VAT.
  EXPECT_EQ(invoice.total, Zloty(984));
  CorrectionDoc correction;
  ASSERT_TRUE(LoadCorrection(db, correctionId, correction));
  EXPECT_EQ(correction.type, 2);
  EXPECT_EQ(correction.applyToId, invoiceId);
  EXPECT_EQ(correction.causeAtSale, 1);
  EXPECT_EQ(correction.reason, "cena z umowy");
  ASSERT_EQ(correction.items.size(), 1u);
  EXPECT_EQ(correction.items[0].before.price, Zloty(8));
  EXPECT_EQ(correction.items[0].after.price, Zloty(9));
  dao::CdbRecordset off = db.OpenRecordset("SELECT fa_off FROM Invoice WHERE fa_off IS NOT NULL", dao::dbOpenSnapshot);
  EXPECT_TRUE(off.GetEOF());
  off.Close();
  if (generation < 71) return;
  // From 71 a supply of goods from Poland to a consumer in Germany at 19 %
  // in the OSS register, its amounts in euro.
  dao::CdbRecordset ossRows = db.OpenRecordset("oss", dao::dbOpenTable);
  ASSERT_FALSE(ossRows.GetEOF());
  oss::OssEntry supply;
  oss::ReadOssRow(ossRows, supply);
  ossRows.MoveNext();
  EXPECT_TRUE(ossRows.GetEOF());
  EXPECT_EQ(supply.dt, CDate(2025, 8, 14));
  EXPECT_EQ(supply.korekta, 0);
  EXPECT_EQ(supply.trg, "DE");
  EXPECT_EQ(supply.src, "");
  EXPECT_EQ(supply.rate, CRatio(1900));
  EXPECT_FALSE(supply.reduced);
  EXPECT_TRUE(supply.goods);
  EXPECT_EQ(supply.net, CAmount::FromParts(500, 0));
  EXPECT_EQ(supply.vat, CAmount::FromParts(95, 0));
  EXPECT_FALSE(supply.nipf);
  EXPECT_EQ(supply.nip, "");
  EXPECT_EQ(supply.description, "Pierniki toruńskie, zamówienie internetowe 118/2025");
  // Stored before entries had a currency: the upgrade gave it euro.
  EXPECT_EQ(supply.currency, "EUR");
}

}  // namespace upgradechecks
