#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/dates/clock.h"
#include "database/fields/fieldhelpers.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "ownertax/tests/ownertaxtest.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/leave.h"
#include "payroll/records/payrollentry.h"
#include "payroll/tests/payrolltest.h"
#include "platform/testing/tempdir.h"
#include "platform/win/shell.h"
#include "zus/holidays/holidays.h"
#include "zus/periods/freeperiods.h"
#include "zus/persons/asorec.h"
#include "zus/settings/pusettings.h"

// A health row of the owner's database (zdr_pit, zdr_ppe): the year, flag
// columns, then amounts.
inline void WriteHealthRow(std::int32_t ownerId, const char* table,
                           std::initializer_list<std::pair<const char*, int>> numbers,
                           std::initializer_list<std::pair<const char*, CAmount>> amounts) {
  DbRef ref;
  OpenOwnerDatabase(ref, ownerId);
  platform::dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(table, platform::dao::dbOpenTable);
  rs.AddNew();
  for (const auto& [name, value] : numbers) {
    if (std::string(name) == "yr")
      rs.SetField(name, platform::dao::Variant(static_cast<std::int16_t>(value)));
    else
      WriteFieldBool(rs, name, value != 0);
  }
  for (const auto& [name, value] : amounts) WriteFieldAmount(rs, name, &value);
  rs.Update();
}

// The golden file's text; with KALDER_UPDATE_GOLDEN set the file is written.
inline std::string GoldenFile(const std::string& name, const std::string& actual) {
  return kalder::testing::GoldenFileText(std::string(KALDER_TEST_DATA_DIR) + "/" + name, actual);
}

// A database folder with the public payroll parameters of 2021 to 2024 (and
// the health base of the self-employed), a firm of a natural person and its
// owner, and helpers that put employees, lists, bills, leave, settings,
// periods, holidays, cooperating persons and health rows in place.
class ZusDraTest : public OwnerTaxTest {
 public:
  ZusDraTest() {
    for (const PublicParms& p : kPublicParms) {
      ParmsRec r = PublicParmsRec(p);
      r.min_podst_zdrow = Amt(p.year == 2021 ? "4242,38" : "4756,29");
      EXPECT_TRUE(r.SaveForMonth(CMonth(p.year, p.month)));
    }
    oldToday_ = SetTodaySource([] { return CDate(2024, 5, 10); });
    oldShell_ = platform::win::SetShellHandler(
        [this](const std::string&, const std::string& file, const std::string&, const std::string&) {
          opened.push_back(file);
          return platform::win::kShellOk;
        });
    FirmRecord f;
    f.SetShortName("Piekarnia Zielińska");
    f.zusShortName = "PIEKARNIA ZIELIŃSKA";
    f.SetNip("7251801126");
    f.SetRegon("472836141");
    EXPECT_TRUE(CreateFirm(f));
    firm = f.id;
    owner = ownertaxdata::MakeOwner("Zielińska", "Maria", "725-18-01-126", "75051712345");
    OwnerRecord o;
    EXPECT_TRUE(o.Load(owner));
    o.SetInsuranceTitle("051000");
    o.SetInsuranceFrom(MakePackedDate(2015, 3, 1));
    o.SetZusShortName("MARIA ZIELIŃSKA");
    EXPECT_TRUE(o.Save());
  }
  // The published figures of 2025 and 2026 as well, with the minimum health
  // base of the self-employed (75 % of the minimum wage in 2025, the whole
  // of it in 2026).
  void Store2025And2026Parms() {
    for (const PublicParms& p : kPublicParms2025And2026) {
      ParmsRec r = PublicParmsRec(p);
      r.min_podst_zdrow = Amt(p.year == 2025 ? "3499,50" : "4806,00");
      EXPECT_TRUE(r.SaveForMonth(CMonth(p.year, p.month)));
    }
  }
  // The owner holds the whole firm.
  void OwnFirm() { ownertaxdata::SetShares(owner, {ownertaxdata::Share(true, firm, 2015, 1, 2050, 12)}); }
  ~ZusDraTest() override {
    SetTodaySource(oldToday_);
    platform::win::SetShellHandler(oldShell_);
  }

  // Changes the owner's insurance page.
  void OwnerInsurance(PackedDate from, bool preferential, const std::string& payerFirm = "",
                      const std::string& title = "051000") {
    OwnerRecord o;
    ASSERT_TRUE(o.Load(owner));
    o.SetInsuranceFrom(from);
    o.SetFlags(ownerflag::kPreferential, preferential);
    o.SetPayerFirm(payerFirm);
    o.SetInsuranceTitle(title);
    ASSERT_TRUE(o.Save());
  }

  platform::dao::CdbDatabase& FirmDb() {
    if (firmDb_.IsEmpty()) OpenFirmDatabase(firmDb_, firm);
    return *firmDb_.GetDatabase();
  }
  void MainSql(const std::string& sql) { Run(sql); }
  void FirmSql(const std::string& sql) { FirmDb().Execute(sql, platform::dao::dbFailOnError); }
  void OwnerSql(const std::string& sql) {
    DbRef ref;
    OpenOwnerDatabase(ref, owner);
    ref.GetDatabase()->Execute(sql, platform::dao::dbFailOnError);
  }

  // The employee with his title from 2020; his ID.
  std::int32_t Employee(const EeRec& r, const std::string& title = "011000") {
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset("ee", platform::dao::dbOpenTable);
    rs.AddNew();
    r.Write(rs);
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    std::int32_t id = 0;
    ReadFieldAsLong(rs, "id", &id);
    EeParmsRec p;
    p.Clear();
    p.tytul_ub = title;
    EXPECT_TRUE(p.SaveForMonth(firm, id, CMonth(2020, 1)));
    return id;
  }
  std::int32_t Employee(const std::string& surname, const std::string& first, const std::string& pesel,
                        const std::string& title = "011000", const std::string& nip = "") {
    EeRec r;
    r.nazwisko = surname;
    r.imie1 = first;
    r.PESEL = pesel;
    r.NIP = nip;
    r.kod_kraju = "PL";
    return Employee(r, title);
  }

  // A payroll row of the list month with the 2021 to 2024 rates on the base.
  void PayrollRow(int year, int month, std::int32_t id, const std::string& pesel, const std::string& surname,
                  const std::string& first, const char* base, const std::string& title = "011000",
                  bool additional = false) {
    PayrollEntry e;
    e.ee_id = id;
    e.PESEL = pesel.empty() ? NoPeselKey(id) : pesel;
    e.nazwisko = surname;
    e.imie = first;
    e.tytul_ub = title;
    e.additional = additional;
    e.time = CFraction(1, 1);
    if (base) {
      const CAmount b = Amt(base);
      e.podst_emeryt = e.podst_zus = e.podst_zdrow = b;
      e.ee_emeryt = e.er_emeryt = BillTimes(b, CRatio(976));
      e.ee_rent = BillTimes(b, CRatio(150));
      e.er_rent = BillTimes(b, CRatio(650));
      e.chorob = BillTimes(b, CRatio(245));
      e.wypad = BillTimes(b, CRatio(167));
      e.zdrow = BillTimes(b, CRatio(900));
      e.fp = BillTimes(b, CRatio(245));
      e.fgsp = BillTimes(b, CRatio(10));
    }
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", platform::dao::dbOpenTable);
    rs.AddNew();
    e.Write(rs);
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(year * 12 + month - 1));
    rs.Update();
  }

  // A bill of a contract of mandate; sickness insured or not; its work from
  // workFrom to the bill's date (0: that day alone).
  void Bill(std::int32_t id, PackedDate date, const char* amount, bool social, bool sickness = false,
            PackedDate workFrom = 0) {
    ContractRec r;
    r.doc_date = r.bill_date = r.from_date = r.thru_date = date;
    if (workFrom != 0) r.from_date = workFrom;
    r.number = 1;
    r.bill_amt = Amt(amount);
    if (social) {
      r.podst_emeryt = Amt(amount);
      r.rt_ee_emeryt = r.rt_er_emeryt = CRatio(976);
      r.rt_ee_rent = CRatio(150);
      r.rt_er_rent = CRatio(650);
      r.rt_wypad = CRatio(167);
      if (sickness) {
        r.podst_chorob = Amt(amount);
        r.rt_chorob = CRatio(245);
      }
    }
    r.rt_zdrow = CRatio(900);
    r.tytul_ub = "041100";
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", platform::dao::dbOpenTable);
    rs.AddNew();
    r.Write(rs);
    SetFieldLong(rs, "ee_id", id);
    rs.Update();
  }

  void Leave(std::int32_t id, PackedDate from, PackedDate thru, const std::string& typ, const char* amount,
             const std::string& sickness = "") {
    LeaveRec r;
    r.from = from;
    r.thru = thru;
    r.typ = typ;
    r.kod_choroby = sickness;
    r.amt = Amt(amount);
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset("leave", platform::dao::dbOpenTable);
    rs.AddNew();
    r.Write(rs);
    SetFieldLong(rs, "ee_id", id);
    rs.Update();
  }

  void HealthRow(const char* table, std::initializer_list<std::pair<const char*, int>> numbers,
                 std::initializer_list<std::pair<const char*, CAmount>> amounts) {
    WriteHealthRow(owner, table, numbers, amounts);
  }

  std::int32_t Cooperating(const std::string& surname, const std::string& first, const std::string& pesel) {
    AsoRec a = NewAsoRec();
    a.nazwisko = surname;
    a.imie1 = first;
    a.pesel = pesel;
    a.tytulUb = "051200";
    a.dataSpol = MakePackedDate(2019, 1, 1);
    EXPECT_TRUE(SaveAsoRec(owner, a));
    return a.id;
  }

  std::int32_t firm = 0;
  std::int32_t owner = 0;
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  // What was opened for the user.
  std::vector<std::string> opened;

 private:
  TodaySource oldToday_;
  platform::win::ShellHandler oldShell_;
  DbRef firmDb_;
};
