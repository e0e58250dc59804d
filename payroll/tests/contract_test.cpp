#include "payroll/contracts/contract.h"

#include <gtest/gtest.h>

#include "payroll/contracts/billmodel.h"
#include "payroll/tests/payrolltest.h"

namespace {

// A bill with the usual rates of a mandate (2024) and 20 % costs.
ContractRec MandateBill(const char* amount) {
  ContractRec r;
  r.bill_amt = r.podst_emeryt = r.podst_chorob = Amt(amount);
  r.rt_ee_emeryt = r.rt_er_emeryt = CRatio(976);
  r.rt_ee_rent = CRatio(150);
  r.rt_er_rent = CRatio(650);
  r.rt_chorob = CRatio(245);
  r.rt_wypad = CRatio(167);
  r.rt_zdrow = CRatio(900);
  r.rt_cost = CRatio(2000);
  return r;
}

}  // namespace

TEST(ContractCalcTest, ComputesEveryAmountFromTheStoredInputs) {
  struct Case {
    const char* name;
    ContractRec rec;
    const char* taxBase;
    const char* healthDeducted;
    const char* advance;
    const char* netPay;
  };
  // 1000.00: contributions 97.60 + 15.00 + 24.50, health base 862.90, costs
  // 172.58, base 690, tax 12 % 82.80 rounded to 83, health 77.66 withheld.
  ContractRec full = MandateBill("1000,00");
  full.cost = Amt("172,58");
  full.tax_due = Amt("82,80");
  full.zdrow_potrac = Amt("77,66");
  // Flat rate: the base is the bill and the PPK revenue, whatever the costs.
  ContractRec flat = MandateBill("180,00");
  flat.SetFlag(contractflag::kRyczalt, true);
  flat.er_ppk = Amt("2,70");
  flat.cost = Amt("50,00");
  flat.rt_zdrow_odl = CRatio(775);
  flat.tax_due = Amt("21,96");
  // The deducted health is cut to the tax due (2021: 7.75 %).
  ContractRec capped;
  capped.bill_amt = capped.podst_emeryt = Amt("154,84");
  capped.rt_zdrow = CRatio(900);
  capped.rt_zdrow_odl = CRatio(775);  // 12.00 of the health base
  capped.tax_due = Amt("10,00");
  capped.zal_round = 2;
  // Contributions above the bill: no health base, no negative pay.
  ContractRec over = MandateBill("100,00");
  over.podst_emeryt = over.podst_chorob = Amt("5000,00");
  // Rounding of the advance to whole złoty and to grosz.
  ContractRec up, down, kept;
  up.tax_due = Amt("37,50");
  down.tax_due = Amt("37,49");
  kept.tax_due = Amt("37,49");
  kept.zal_round = 2;
  for (ContractRec* r : {&up, &down, &kept}) r->bill_amt = Amt("500,00");
  const Case cases[] = {
      {"mandate", full, "690,00", "0,00", "83,00", "702,24"},
      {"flat rate", flat, "183,00", "0,00", "22,00", "133,32"},
      {"deducted cut to the tax", capped, "155,00", "10,00", "0,00", "144,84"},
      {"contributions above the bill", over, "0,00", "0,00", "0,00", "0,00"},
      {"advance 37.50 to whole", up, "500,00", "0,00", "38,00", "462,00"},
      {"advance 37.49 to whole", down, "500,00", "0,00", "37,00", "463,00"},
      {"advance 37.49 kept", kept, "500,00", "0,00", "37,49", "462,51"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContractCalc calc;
    calc.Compute(c.rec);
    EXPECT_EQ(calc.tax_base, Amt(c.taxBase));
    EXPECT_EQ(calc.health_deducted, Amt(c.healthDeducted));
    EXPECT_EQ(calc.advance, Amt(c.advance));
    EXPECT_EQ(calc.net_pay, Amt(c.netPay));
  }
  ContractCalc calc;
  calc.Compute(full);
  EXPECT_EQ(calc.health_base, Amt("862,90"));
  EXPECT_EQ(calc.health, Amt("77,66"));
  EXPECT_EQ(calc.EmployeeTotal(), Amt("137,10"));
  EXPECT_EQ(calc.EmployerTotal(), Amt("97,60") + Amt("65,00") + Amt("16,70"));
  EXPECT_EQ(FormatContractNumber(5, MakePackedDate(2023, 3, 15)), "5/03/23");
}

class ContractRecordTest : public PayrollDatabaseTest {};

TEST_F(ContractRecordTest, WritesAndReadsBackEveryInputWithTheDesignedQuirks) {
  ContractRec r = MandateBill("1234,56");
  r.doc_date = MakePackedDate(2023, 12, 7);
  r.number = 12;
  r.bill_date = MakePackedDate(2023, 12, 31);
  r.from_date = MakePackedDate(2023, 12, 8);
  r.thru_date = MakePackedDate(2023, 12, 30);
  r.SetFlag(contractflag::kDzielo | contractflag::kWZakladzie | contractflag::kNonResident |
                contractflag::kResidenceCertificate,
            true);
  r.rt_umowa = CRatio(1000);
  r.SetCostKind(ContractCostKind::kAuthor);
  r.rt_fp = CRatio(245);
  r.rt_fgsp = CRatio(10);
  r.rt_ee_ppk = CRatio(200);
  r.rt_er_ppk = CRatio(150);
  r.rt_zdrow_odl = CRatio(775);
  r.er_ppk = Amt("18,52");
  r.cost = Amt("600,00");
  r.tax_due = Amt("76,00");
  r.bonus1 = Amt("10,00");
  r.bonus2 = Amt("-5,00");
  r.zdrow_potrac = Amt("3,00");
  r.zal_round = 2;
  r.tytul_ub = "041100";
  r.doc_amt = Amt("5000,00");
  r.miejsce = "Łódź";
  r.miejsce_rku = "Kraków";
  r.bonus1_descr = "dodatek 1";
  r.bonus2_descr = "dodatek 2";
  r.subject1 = "Projekt ogrodu";
  r.subject2 = "etap 2";
  r.subject3 = std::string(90, 'x');  // cut to the column's 70 on writing
  r.ulgi = 1;
  r.cut2022 = Amt("1,00");
  {
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", platform::dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", 7);
    r.Write(rs);
    rs.Update();
  }
  // Stored by hand: a resident row with a number beyond 16 bits.
  Run("INSERT INTO contract (ee_id, doc_mth, doc_day, number, resident, tytul_ub) "
      "VALUES (8, 24287, 1, 70000, 1, '123456')");
  platform::dao::CdbRecordset rs =
      FirmDb().OpenRecordset("SELECT * FROM contract ORDER BY ee_id", platform::dao::dbOpenSnapshot);
  ContractRec back;
  back.Read(rs);
  EXPECT_EQ(back.doc_date, r.doc_date);
  EXPECT_EQ(back.flags, r.flags);
  EXPECT_FALSE(back.IsResident());
  EXPECT_EQ(back.CostKind(), ContractCostKind::kAuthor);
  ContractCalc a, b;
  a.Compute(r);
  b.Compute(back);
  EXPECT_EQ(b.net_pay, a.net_pay);
  EXPECT_EQ(b.advance, a.advance);
  EXPECT_EQ(back.subject3, std::string(70, 'x'));
  for (auto [x, y] : {std::pair{back.subject1, r.subject1}, {back.miejsce, r.miejsce}, {back.tytul_ub, r.tytul_ub},
                      {back.bonus2_descr, r.bonus2_descr}, {back.miejsce_rku, r.miejsce_rku}})
    EXPECT_EQ(x, y);
  for (auto [x, y] : {std::pair{back.er_ppk, r.er_ppk}, {back.cost, r.cost}, {back.bonus2, r.bonus2},
                      {back.doc_amt, r.doc_amt}, {back.cut2022, r.cut2022}, {back.zdrow_potrac, r.zdrow_potrac}})
    EXPECT_EQ(x, y);
  EXPECT_EQ(back.rt_er_ppk, r.rt_er_ppk);
  EXPECT_EQ(back.rt_zdrow_odl, r.rt_zdrow_odl);
  EXPECT_TRUE(back.HasResidenceCertificate());
  EXPECT_EQ(back.rt_umowa, CRatio(1000));
  EXPECT_EQ(back.ulgi, 1);
  rs.MoveNext();
  back.Read(rs);
  EXPECT_EQ(PackedYear(back.doc_date), 2023);
  EXPECT_EQ(PackedMonth(back.doc_date), 12);
  EXPECT_TRUE(back.IsResident());
  EXPECT_EQ(back.number, static_cast<std::int16_t>(70000));
  EXPECT_EQ(back.tytul_ub, "123456");
}
