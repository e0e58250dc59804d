#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/app/databaseid.h"
#include "base/dates/dateformat_scope.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "payroll/contracts/billmodel.h"
#include "payroll/contracts/contract.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/records/eerec.h"
#include "payroll/records/employment.h"
#include "payroll/records/parms.h"
#include "payroll/records/payrollentry.h"
#include "platform/dao/dao.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"

// A database folder made as the install wizard makes it, with its main
// database open and the database of firm 1, Polish number and date forms;
// message boxes are answered and recorded.
class PayrollDatabaseTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kFirm = 1;

  PayrollDatabaseTest() {
    EXPECT_TRUE(OpenNewDatabaseFolder(folder.path()));
    InitDatabaseId();
    MakeFirmDatabase(kFirm);
  }
  ~PayrollDatabaseTest() override {
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder({});
  }

  // The firm's database, open for the test's own statements.
  platform::dao::CdbDatabase& FirmDb() {
    if (firmDb_.IsEmpty()) OpenFirmDatabase(firmDb_, kFirm);
    return *firmDb_.GetDatabase();
  }
  void Run(const std::string& sql, const std::vector<platform::dao::Variant>& values = {}) {
    FirmDb().Execute(sql, platform::dao::dbFailOnError, values);
  }
  long Count(const std::string& table, std::int32_t employeeId) {
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset(
        "SELECT COUNT(*) AS n FROM " + table + " WHERE ee_id = ?", platform::dao::dbOpenSnapshot, 0,
        {platform::dao::Variant(employeeId)});
    return LongFromVariant(rs.FieldValue("n"));
  }

  // Adds an employee row as the employee window does; his ID.
  std::int32_t AddEmployee(const EeRec& record) {
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset("ee", platform::dao::dbOpenTable);
    rs.AddNew();
    record.Write(rs);
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    std::int32_t id = 0;
    ReadFieldAsLong(rs, "id", &id);
    return id;
  }
  std::int32_t AddEmployee(const std::string& surname, const std::string& firstName,
                           const std::string& pesel = {}) {
    EeRec r;
    r.nazwisko = surname;
    r.imie1 = firstName;
    r.PESEL = pesel;
    r.kod_kraju = "PL";
    return AddEmployee(r);
  }

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  ScopedMsgBoxAnswers answers;
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates{ScopedDateFormat::Polish()};

 private:
  DbRef firmDb_;
};

// The statutory payroll figures of the months from which they changed,
// 2021 to 2024 (published rates, caps, minimum wage, tax-free amounts).
struct PublicParms {
  int year;
  int month;
  const char* kwotaWolna;
  const char* placaMin;
  const char* maxPodstEmeryt;
  const char* minPodst;
  const char* maxPodstChorob;
  std::int16_t rtRyczalt;
  std::int16_t rtZdrowOdl;
};

inline constexpr PublicParms kPublicParms[] = {
    {2021, 1, "43,76", "2800,00", "157770,00", "3155,40", "13147,50", 1700, 775},
    {2022, 1, "425,00", "3010,00", "177660,00", "3553,20", "14805,00", 1700, 0},
    {2022, 7, "300,00", "3010,00", "177660,00", "3553,20", "14805,00", 1200, 0},
    {2023, 1, "300,00", "3490,00", "208050,00", "4161,00", "17337,50", 1200, 0},
    {2023, 7, "300,00", "3600,00", "208050,00", "4161,00", "17337,50", 1200, 0},
    {2024, 1, "300,00", "4242,00", "234720,00", "4694,40", "19560,00", 1200, 0},
    {2024, 7, "300,00", "4300,00", "234720,00", "4694,40", "19560,00", 1200, 0},
};

// The same figures of 2025 and 2026, apart so that the tests of the years
// before keep their table. The yearly cap is 30 forecast average wages:
// 260 190,00 in 2025 (30 x 8 673), 282 600,00 in 2026 (30 x 9 420); the
// minimum base 60 % and the sickness cap 250 % of that wage; the minimum wage
// 4 666,00 (Dz.U. 2024 poz. 1362) and 4 806,00 (Dz.U. 2025 poz. 1242).
inline constexpr PublicParms kPublicParms2025And2026[] = {
    {2025, 1, "300,00", "4666,00", "260190,00", "5203,80", "21682,50", 1200, 0},
    {2026, 1, "300,00", "4806,00", "282600,00", "5652,00", "23550,00", 1200, 0},
};

// A date of the tests.
inline constexpr PackedDate D(int y, int m, int d) { return MakePackedDate(y, m, d); }

// An employment of the defaults from the day given to thru (0: indefinite).
inline EmploymentRec EmploymentFrom(PackedDate from, PackedDate thru = 0) {
  EmploymentRec r;
  r.SetDefaults();
  r.from_date = from;
  r.thru_date = thru;
  r.indef = thru == 0;
  return r;
}

// A month as the payroll counts months: year * 12 + month - 1.
inline constexpr int M(int year, int month) { return year * 12 + month - 1; }

// An amount written as the user reads it ("43,76", "-50,00").
inline CAmount Amt(const char* text) {
  std::string plain = text;
  for (char& c : plain)
    if (c == ',') c = '.';
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(plain, a)) << text;
  return a;
}

// Stores a bill of the employee in the firm's database: number 1 of the
// amount, its work, issue and payment on the day, with the tax due (none
// when null) and the flags.
inline void StoreBill(platform::dao::CdbDatabase& db, std::int32_t employee, PackedDate date, const char* amount,
                      const char* tax = nullptr, std::uint16_t flags = 0) {
  ContractRec b;
  b.doc_date = b.from_date = b.thru_date = b.bill_date = date;
  b.number = 1;
  b.bill_amt = Amt(amount);
  if (tax) b.tax_due = Amt(tax);
  b.flags = flags;
  platform::dao::CdbRecordset rs = db.OpenRecordset("contract", platform::dao::dbOpenTable);
  rs.AddNew();
  SetFieldLong(rs, "ee_id", employee);
  b.Write(rs);
  rs.Update();
}

// Stores a contract of mandate of the employee for work from..thru, billed
// on thru, with the sickness rate (0: not insured for sickness).
inline void StoreMandate(platform::dao::CdbDatabase& db, std::int32_t employee, PackedDate from, PackedDate thru,
                         int sicknessRate) {
  ContractRec b;
  b.doc_date = b.from_date = from;
  b.thru_date = b.bill_date = thru;
  b.number = 1;
  b.bill_amt = Amt("3000,00");
  b.tytul_ub = "041100";
  b.rt_chorob = CRatio(sicknessRate);
  platform::dao::CdbRecordset rs = db.OpenRecordset("contract", platform::dao::dbOpenTable);
  rs.AddNew();
  SetFieldLong(rs, "ee_id", employee);
  b.Write(rs);
  rs.Update();
}

// A bill as the contract dialog types and saves it, its parameters from the
// firm's database: without a bookmark a new bill of the record started with
// the amount typed; with one the stored row opened, "Rekalkuluj" pressed and
// saved again. The row's bookmark (empty when saving failed).
inline std::vector<std::uint8_t> EnterBill(std::int32_t firm, std::int32_t employee, const BillPerson& person,
                                           const ContractRec& start, const char* amount,
                                           const std::vector<std::uint8_t>& bookmark = {}) {
  FirmBillParameters source(firm, employee, bookmark);
  BillModel model(person, source);
  if (bookmark.empty()) {
    model.StartNew(start);
    model.SetBillAmount(Amt(amount));
  } else {
    DbRef db;
    OpenFirmDatabase(db, firm);
    platform::dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset("contract", platform::dao::dbOpenTable);
    rs.SetBookmark(bookmark);
    ContractRec stored;
    stored.Read(rs);
    model.StartExisting(stored);
    model.Recalculate();
  }
  ContractRec saved = model.Rec();
  ContractSaveRequest q;
  q.firmId = firm;
  q.employeeId = employee;
  q.bookmark = bookmark;
  q.loadedMonth = saved.DocMonth();
  q.loadedNumber = saved.number;
  q.yearSumsDate = model.ParametersDate();
  q.yearSums = model.YearSums();
  std::vector<std::uint8_t> written;
  EXPECT_EQ(SaveContract(q, saved, &written), ContractSaveResult::kSaved);
  return written;
}

// A row of an earlier list bearing the base, written through db (another
// process's own connection, or the test's).
inline void StoreEarlierRow(platform::dao::CdbDatabase& db, int mth, const std::string& pesel,
                            std::int32_t id, const char* base) {
  PayrollEntry e;
  e.InitNew();
  e.PESEL = pesel;
  e.ee_id = id;
  e.podst_zus = e.podst_emeryt = Amt(base);
  platform::dao::CdbRecordset rs = db.OpenRecordset("payroll", platform::dao::dbOpenTable);
  rs.AddNew();
  SetFieldInt16(rs, "mth", static_cast<std::int16_t>(mth));
  e.Write(rs);
  rs.Update();
}

// Another process's write to the firm's database, committed before the
// parent goes on.
inline void StoreInAnotherProcess(std::int32_t firm,
                                  const std::function<void(platform::dao::CdbDatabase&)>& write) {
  auto child = kalder::testing::ChildProcess::Start([&](int) {
    CloseDatabasePool();  // the parent's connections were idle at the fork
    DbRef ref;
    OpenFirmDatabase(ref, firm);
    write(*ref.GetDatabase());
    return 0;
  });
  ASSERT_EQ(child.Wait(), 0);
}

// The row of one month of kPublicParms as the parameter sheet stores it.
inline ParmsRec PublicParmsRec(const PublicParms& p) {
  ParmsRec r;
  r.koszt_prac = Amt("250,00");
  r.koszt_prac2 = Amt("300,00");
  r.kwota_wolna = Amt(p.kwotaWolna);
  r.rt_koszt_umow = CRatio(2000);
  r.rt_koszt_autor = CRatio(5000);
  r.rt_ee_emeryt = CRatio(976);
  r.rt_er_emeryt = CRatio(976);
  r.rt_ee_rent = CRatio(150);
  r.rt_er_rent = CRatio(650);
  r.rt_chorob = CRatio(245);
  r.rt_wypad = CRatio(167);
  r.rt_zdrow = CRatio(900);
  r.rt_zdrow_odl = CRatio(p.rtZdrowOdl);
  r.rt_fp = CRatio(245);
  r.rt_fgsp = CRatio(10);
  r.obniz_zdrow = p.year < 2022 ? 1 : 0;
  r.max_podst_emeryt = Amt(p.maxPodstEmeryt);
  r.min_podst = Amt(p.minPodst);
  r.zasil_rodzin1 = Amt("95,00");
  r.zasil_rodzin2 = Amt("124,00");
  r.zasil_rodzin3 = Amt("135,00");
  r.zasil_pieleg = Amt("215,84");
  r.placa_min = Amt(p.placaMin);
  r.rt_wynagr_chorob = CRatio(8000);
  r.rt_ryczalt = CRatio(p.rtRyczalt);
  r.max_podst_chorob = Amt(p.maxPodstChorob);
  r.ppk0_ee = CRatio(200);
  r.ppk0_er = CRatio(150);
  r.ppk0_ee_min = CRatio(50);
  r.ppk1_ee_max = CRatio(200);
  r.ppk1_er_max = CRatio(250);
  return r;
}

// Stores every row of kPublicParms in parms of the main database (with
// kPublicParms2025And2026 when asked).
inline void StorePublicParms(bool through2026 = false) {
  for (const PublicParms& p : kPublicParms) {
    ParmsRec r = PublicParmsRec(p);
    EXPECT_TRUE(r.SaveForMonth(CMonth(p.year, p.month))) << p.year << "/" << p.month;
  }
  if (!through2026) return;
  for (const PublicParms& p : kPublicParms2025And2026)
    EXPECT_TRUE(PublicParmsRec(p).SaveForMonth(CMonth(p.year, p.month))) << p.year << "/" << p.month;
}
