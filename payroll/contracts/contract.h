#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"

namespace platform::dao {
class CdbRecordset;
}

// The bits of ContractRec::flags; bits 2 and 3 together are the cost kind.
namespace contractflag {
inline constexpr std::uint16_t kDzielo = 1;
inline constexpr std::uint16_t kWZakladzie = 2;
inline constexpr std::uint16_t kCopyright = 4;
inline constexpr std::uint16_t kArt22 = 8;
inline constexpr std::uint16_t kWyzszaStawka = 16;
inline constexpr std::uint16_t kRyczalt = 128;
inline constexpr std::uint16_t kNonResident = 256;
// A non-resident documented his residence for tax purposes by a certificate
// of residence (PIT act art. 29 ust. 2): the treaty's rate applies.
inline constexpr std::uint16_t kResidenceCertificate = 512;
}  // namespace contractflag

// The flat rate of a non-resident's revenue of art. 13 pkt 8 (PIT act art.
// 29 ust. 1 pkt 1): 20 %.
inline constexpr CRatio kArt29Rate{2000};

// The kinds of the costs of earning of a bill.
enum class ContractCostKind { kStandard = 0, kAuthor = 1, kAsEmployment = 2 };

// The bits of ContractRec::ulgi: the reliefs that exempted the bill.
namespace contractulga {
inline constexpr std::uint8_t kYouth = 1;
}

// One bill of a contract of mandate or for specific work: a row of table
// contract of the firm database without ee_id and the names. Only inputs are
// stored; every other amount is recomputed by ContractCalc::Compute.
struct ContractRec {
  PackedDate doc_date = 0;  // the contract date
  std::int16_t number = 0;
  PackedDate bill_date = 0, from_date = 0, thru_date = 0;
  std::uint16_t flags = 0;
  CAmount bill_amt;
  CRatio rt_ee_emeryt, rt_ee_rent, rt_er_emeryt, rt_er_rent, rt_chorob, rt_wypad, rt_zdrow, rt_zdrow_odl, rt_fp,
      rt_fgsp, rt_ee_ppk, rt_er_ppk;
  // The rate of the double-taxation treaty (rt_umowa) a certificate of
  // residence lets the bill take; 0: the treaty exempts it in Poland.
  CRatio rt_umowa;
  CAmount er_ppk;  // the employer's PPK counted as revenue of this bill
  CRatio rt_cost;
  CAmount cost, tax_due, bonus1, bonus2, zdrow_potrac;
  std::uint8_t zal_round = 0;  // decimals of the advance; 4 = not rounded
  std::string tytul_ub;        // 6
  CAmount doc_amt, podst_emeryt, podst_chorob;
  std::string miejsce, miejsce_rku, bonus1_descr, bonus2_descr;  // 30 each
  std::string subject1, subject2, subject3;                      // 70 each
  std::uint8_t ulgi = 0;
  CAmount cut2022;
  // The reduction of the advance by the reducing amount the bill took of the
  // person's month at the payer (PIT act art. 31b ust. 1, art. 41 ust. 1;
  // one a month from 2023).
  CAmount pomn_zal;

  void SetFlag(std::uint16_t bits, bool on);
  bool HasFlag(std::uint16_t bit) const { return (flags & bit) != 0; }
  bool IsFlatRate() const { return HasFlag(contractflag::kRyczalt); }
  bool IsResident() const { return !HasFlag(contractflag::kNonResident); }
  // Taxed under art. 29 of the PIT act: a non-resident's flat-rate bill.
  bool IsArt29() const { return IsFlatRate() && !IsResident(); }
  bool HasResidenceCertificate() const { return HasFlag(contractflag::kResidenceCertificate); }
  // The rate of an art. 29 bill: the treaty's with a certificate of
  // residence (art. 29 ust. 2), else 20 %.
  CRatio Art29Rate() const { return HasResidenceCertificate() ? rt_umowa : kArt29Rate; }
  // The two cost bits; both set (never written) counts as standard.
  ContractCostKind CostKind() const;
  void SetCostKind(ContractCostKind kind);
  // The bill bears pension or disability insurance (a rate of either part).
  bool BearsPensionInsurance() const {
    return rt_ee_emeryt.GetValue() != 0 || rt_er_emeryt.GetValue() != 0 || rt_ee_rent.GetValue() != 0 ||
           rt_er_rent.GetValue() != 0;
  }
  // The month of the contract date as year * 12 + month - 1.
  int DocMonth() const { return PackedYear(doc_date) * 12 + PackedMonth(doc_date) - 1; }

  // Zeroes the record, then fills it from the current row (texts cut to
  // their widths). Database failures pass to the caller.
  void Read(platform::dao::CdbRecordset& rs);
  // Every column the dialog owns into a row the caller began (AddNew or
  // Edit): not ee_id, nazwisko, imie, ee_ppk, kl_sr. rt_zdrow_odl is stored
  // 0 under the flat rate or without a health rate, rt_cost 0 under the flat
  // rate.
  void Write(platform::dao::CdbRecordset& rs) const;
  // The name of the first stored figure past the amount's range (null), as
  // the bill's dialog names it; empty when none. Such a bill is never
  // stored: the reading would take the null as zero.
  std::string NullFigure() const;
};

// What the Labour Fund of a bill takes besides the bill: the fund is due
// only where the person's month at the payer reaches the minimum wage
// (LabourFundDue), and a bill below it bears none by itself.
struct BillLabourFundMonth {
  // The person's other bases of the bill's month: his other bills that bear
  // the fund, and the employment base of his payroll rows of that ZUS month
  // converted to a full month.
  CAmount otherBase;
  CAmount minimumWage;  // of the bill's month
};

// The computed bill.
struct ContractCalc {
  // labour_fund is the fund at the bill's rate; whether it is due takes the
  // person's whole month (the overload below, the ZUS settlement).
  CAmount ee_pension, er_pension, ee_disability, er_disability, sickness, accident, labour_fund, fgsp, ee_ppk,
      er_ppk, health_base, revenue, tax_base, health, health_deducted, advance, net_pay;

  // Every amount from the stored inputs of the record; no failure.
  void Compute(const ContractRec& r);
  // The same with the Labour Fund only where the month makes it due.
  void Compute(const ContractRec& r, const BillLabourFundMonth& month);
  CAmount EmployeeTotal() const { return ee_pension + ee_disability + sickness; }
  CAmount EmployerTotal() const { return er_pension + er_disability + accident + labour_fund + fgsp; }
};

// x × r rounded to grosz (the product cut to ten-thousandths first).
CAmount BillTimes(CAmount x, CRatio r);
// A negative amount as zero.
CAmount BillMax0(CAmount a);

// "%d/%02d/%02d": number, month and year modulo 100 of the contract date.
std::string FormatContractNumber(int number, PackedDate contractDate);
// "/%02d/%02d" beside the number field.
std::string FormatContractNumberSuffix(PackedDate contractDate);
