#include "payroll/contracts/contract.h"

#include <algorithm>
#include <cstdio>

#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

struct BillAmountColumn {
  const char* column;
  CAmount ContractRec::*member;
  const char* label;  // as the bill's dialog names it
};

constexpr BillAmountColumn kBillAmounts[] = {
    {"doc_amt", &ContractRec::doc_amt, "Kwota brutto umowy"},
    {"bill_amt", &ContractRec::bill_amt, "Kwota brutto rachunku"},
    {"podst_emeryt", &ContractRec::podst_emeryt, "Podstawa składek emerytalnej i rentowej"},
    {"podst_chorob", &ContractRec::podst_chorob, "Podstawa składki chorobowej"},
    {"cost", &ContractRec::cost, "Koszty uzyskania"},
    {"tax_due", &ContractRec::tax_due, "Podatek należny"},
    {"bonus1", &ContractRec::bonus1, "Pierwszy dodatek"},
    {"bonus2", &ContractRec::bonus2, "Drugi dodatek"},
    {"zdrow_potrac", &ContractRec::zdrow_potrac, "Ubezpieczenie zdrowotne potrącone"},
    {"er_ppk", &ContractRec::er_ppk, "Przychód z PPK"},
    {"cut2022", &ContractRec::cut2022, "Przedłużenie terminu poboru"},
    {"pomn_zal", &ContractRec::pomn_zal, "Pomniejszenie zaliczki"},
};

struct BillRateColumn {
  const char* column;
  CRatio ContractRec::*member;
};

constexpr BillRateColumn kBillRates[] = {
    {"rt_ee_emeryt", &ContractRec::rt_ee_emeryt}, {"rt_er_emeryt", &ContractRec::rt_er_emeryt},
    {"rt_ee_rent", &ContractRec::rt_ee_rent},     {"rt_er_rent", &ContractRec::rt_er_rent},
    {"rt_chorob", &ContractRec::rt_chorob},       {"rt_wypad", &ContractRec::rt_wypad},
    {"rt_zdrow", &ContractRec::rt_zdrow},         {"rt_zdrow_odl", &ContractRec::rt_zdrow_odl},
    {"rt_fp", &ContractRec::rt_fp},               {"rt_fgsp", &ContractRec::rt_fgsp},
    {"rt_cost", &ContractRec::rt_cost},           {"rt_ee_ppk", &ContractRec::rt_ee_ppk},
    {"rt_er_ppk", &ContractRec::rt_er_ppk},
};

struct BillTextColumn {
  const char* column;
  std::string ContractRec::*member;
  std::size_t width;
};

constexpr BillTextColumn kBillTexts[] = {
    {"tytul_ub", &ContractRec::tytul_ub, 6},         {"miejsce", &ContractRec::miejsce, 30},
    {"miejsce_rku", &ContractRec::miejsce_rku, 30},  {"bonus1_descr", &ContractRec::bonus1_descr, 30},
    {"bonus2_descr", &ContractRec::bonus2_descr, 30}, {"subject1", &ContractRec::subject1, 70},
    {"subject2", &ContractRec::subject2, 70},        {"subject3", &ContractRec::subject3, 70},
};

struct BillFlagColumn {
  const char* column;
  std::uint16_t bit;
};

constexpr BillFlagColumn kBillFlags[] = {
    {"dzielo", contractflag::kDzielo},         {"w_zakladzie", contractflag::kWZakladzie},
    {"copyright", contractflag::kCopyright},   {"art22pkt9ust5", contractflag::kArt22},
    {"wyzsza_stawka", contractflag::kWyzszaStawka}, {"ryczalt", contractflag::kRyczalt},
};

}  // namespace

CAmount BillMax0(CAmount a) { return a < CAmount() ? CAmount() : a; }
CAmount BillTimes(CAmount x, CRatio r) { return MulAmountByRatio(x, r).Round(2); }

void ContractRec::SetFlag(std::uint16_t bits, bool on) {
  flags = static_cast<std::uint16_t>(on ? flags | bits : flags & ~bits);
}

ContractCostKind ContractRec::CostKind() const {
  const bool author = HasFlag(contractflag::kCopyright);
  const bool employment = HasFlag(contractflag::kArt22);
  if (author == employment) return ContractCostKind::kStandard;
  return author ? ContractCostKind::kAuthor : ContractCostKind::kAsEmployment;
}

void ContractRec::SetCostKind(ContractCostKind kind) {
  SetFlag(contractflag::kCopyright, kind == ContractCostKind::kAuthor);
  SetFlag(contractflag::kArt22, kind == ContractCostKind::kAsEmployment);
}

void ContractRec::Read(dao::CdbRecordset& rs) {
  *this = ContractRec();
  std::int16_t mth = 0;
  ReadFieldAsShort(rs, "doc_mth", &mth);
  const int m = static_cast<std::uint16_t>(mth);
  std::uint8_t day = 0;
  ReadFieldByte(rs, "doc_day", &day);
  doc_date = MakePackedDate(m / 12, m % 12 + 1, day);
  std::int32_t n = 0;
  ReadFieldAsLong(rs, "number", &n);
  number = static_cast<std::int16_t>(n);
  bill_date = ReadPackedDate(rs, "bill_date");
  from_date = ReadPackedDate(rs, "from_date");
  thru_date = ReadPackedDate(rs, "thru_date");
  for (const BillFlagColumn& f : kBillFlags) {
    std::uint8_t v = 0;
    ReadFieldBool(rs, f.column, &v);
    SetFlag(f.bit, v != 0);
  }
  std::uint8_t resident = 1;
  ReadFieldBool(rs, "resident", &resident);
  SetFlag(contractflag::kNonResident, resident == 0);
  for (const BillAmountColumn& a : kBillAmounts) GetAmountField(rs, a.column, this->*a.member);
  for (const BillRateColumn& r : kBillRates) {
    std::int16_t v = 0;
    ReadFieldAsShort(rs, r.column, &v);
    this->*r.member = CRatio(v);
  }
  ReadFieldByte(rs, "zal_round", &zal_round);
  ReadFieldByte(rs, "ulgi", &ulgi);
  for (const BillTextColumn& t : kBillTexts) this->*t.member = ReadFieldText(rs, t.column, t.width);
  // The certificate of residence came with generation 72: an upgrade step
  // before it reads its bills without one.
  if (rs.FindFieldIndex("cert_rez") >= 0) {
    std::uint8_t certificate = 0;
    ReadFieldBool(rs, "cert_rez", &certificate);
    SetFlag(contractflag::kResidenceCertificate, certificate != 0);
    std::int16_t treaty = 0;
    ReadFieldAsShort(rs, "rt_umowa", &treaty);
    rt_umowa = CRatio(treaty);
  }
}

std::string ContractRec::NullFigure() const {
  for (const BillAmountColumn& a : kBillAmounts)
    if ((this->*a.member).IsNull()) return a.label;
  return {};
}

void ContractRec::Write(dao::CdbRecordset& rs) const {
  SetFieldInt16(rs, "doc_mth", static_cast<std::int16_t>(DocMonth()));
  SetFieldByte(rs, "doc_day", static_cast<std::uint8_t>(PackedDay(doc_date)));
  SetFieldLong(rs, "number", number);
  WritePackedDate(rs, "bill_date", bill_date);
  WritePackedDate(rs, "from_date", from_date);
  WritePackedDate(rs, "thru_date", thru_date);
  for (const BillFlagColumn& f : kBillFlags) WriteFieldBool(rs, f.column, HasFlag(f.bit));
  WriteFieldBool(rs, "resident", IsResident());
  for (const BillAmountColumn& a : kBillAmounts) WriteFieldAmount(rs, a.column, &(this->*a.member));
  for (const BillRateColumn& r : kBillRates) SetFieldInt16(rs, r.column, (this->*r.member).GetValue());
  if (IsFlatRate() || rt_zdrow.GetValue() == 0) SetFieldInt16(rs, "rt_zdrow_odl", 0);
  if (IsFlatRate()) SetFieldInt16(rs, "rt_cost", 0);
  SetFieldByte(rs, "zal_round", zal_round);
  SetFieldByte(rs, "ulgi", ulgi);
  WriteFieldBool(rs, "cert_rez", HasResidenceCertificate());
  SetFieldInt16(rs, "rt_umowa", rt_umowa.GetValue());
  for (const BillTextColumn& t : kBillTexts) SetFieldString(rs, t.column, CutToChars(this->*t.member, t.width));
}

void ContractCalc::Compute(const ContractRec& r) {
  *this = ContractCalc();
  ee_pension = BillTimes(r.podst_emeryt, r.rt_ee_emeryt);
  er_pension = BillTimes(r.podst_emeryt, r.rt_er_emeryt);
  ee_disability = BillTimes(r.podst_emeryt, r.rt_ee_rent);
  er_disability = BillTimes(r.podst_emeryt, r.rt_er_rent);
  sickness = BillTimes(r.podst_chorob, r.rt_chorob);
  accident = BillTimes(r.bill_amt, r.rt_wypad);
  labour_fund = BillTimes(r.bill_amt, r.rt_fp);
  fgsp = BillTimes(r.bill_amt, r.rt_fgsp);
  ee_ppk = BillTimes(r.bill_amt, r.rt_ee_ppk);
  er_ppk = BillTimes(r.bill_amt, r.rt_er_ppk);
  health_base = BillMax0(r.bill_amt - ee_pension - ee_disability - sickness);
  revenue = health_base + r.er_ppk;
  const bool flat = r.IsFlatRate();
  tax_base = BillMax0(flat ? r.bill_amt + r.er_ppk : revenue - r.cost);
  tax_base.Round(0);
  health = BillTimes(health_base, r.rt_zdrow);
  health_deducted = flat ? CAmount() : std::min(BillTimes(health_base, r.rt_zdrow_odl), r.tax_due);
  advance = BillMax0(r.tax_due - health_deducted - r.cut2022);
  advance.Round(r.zal_round);
  net_pay = BillMax0(revenue - r.er_ppk - health_deducted - advance + r.bonus1 + r.bonus2 - r.zdrow_potrac - ee_ppk);
}

void ContractCalc::Compute(const ContractRec& r, const BillLabourFundMonth& month) {
  Compute(r);
  const CAmount base = month.otherBase + (r.rt_fp.GetValue() != 0 ? r.bill_amt : CAmount());
  if (!LabourFundDue(base, month.minimumWage)) labour_fund = CAmount();
}

std::string FormatContractNumberSuffix(PackedDate contractDate) {
  char text[16];
  std::snprintf(text, sizeof text, "/%02d/%02d", PackedMonth(contractDate) % 100, PackedYear(contractDate) % 100);
  return text;
}

std::string FormatContractNumber(int number, PackedDate contractDate) {
  return std::to_string(number) + FormatContractNumberSuffix(contractDate);
}
