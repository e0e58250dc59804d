#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/fraction.h"
#include "base/amount/ratio.h"

class FieldOrdinals;
namespace platform::dao {
class CdbRecordset;
class Variant;
}  // namespace platform::dao

// The names of the row's income and tax base wherever they are shown: the
// revenue less the employee's social contributions (plus the PPK revenue),
// and that less the costs (and the 2022 relief). The designed "przychód
// całkowity" and "dochód" said the whole revenue and the income before the
// contributions, which these figures are not.
inline constexpr const char* kIncomeAfterContributionsText = "przychód po odliczeniu składek";
inline constexpr const char* kTaxBaseAfterContributionsText = "dochód po odliczeniu składek";

// One row of a payroll list (table payroll of the firm's database): the pay
// components, bases, contributions, tax and the payment of one person. The
// month (mth) and the zus flag are not kept: the caller sets the month, and
// zus is written as CountsForZus.
struct PayrollEntry {
  // Identity and codes.
  std::string PESEL;         // the person's key (11): the PESEL, or "*" and the employee ID
  bool additional = false;   // a row of an additional list (column basic negated)
  std::string nazwisko;      // surname as at the list (30)
  std::string imie;          // first name as at the list (15)
  std::string grp;           // the employee's group (1)
  std::string tytul_ub;      // ZUS insurance title code, six digits ("011000")
  std::string pay_code;      // code of the basic pay (2; "11")
  std::string urlopowe_code; // code of the holiday pay (2; "11")
  std::string premia_code;   // code of the bonus (2; "21")
  std::array<std::string, 4> bonus_code;  // codes of the four additions (2 each; "50")
  CFraction time{0, 1};      // working time, tpn / tpd
  // Day counts of the month.
  std::uint8_t job_days = 0;        // working days worked
  std::uint8_t req_days = 0;        // working days required (the norm of the employments)
  std::uint8_t dni_zwolnien = 0;    // days of sick leave
  std::uint8_t dni_do_okresu = 0;   // sick days counted towards the employer-paid period
  std::uint8_t dni_rozliczone = 0;  // sick days settled by the employer (sick pay)
  std::uint8_t dni_pozostale = 0;   // sick days of the employer-paid period still left
  std::uint8_t dni_urlopu = 0;      // working days of holiday leave
  bool tax_free = false;   // no income tax on the row (left out of the taxed income of the year)
  bool other_src = false;  // the person has other sources of revenue ("Inne źródła przychodów")
  // Pay components.
  CAmount basic_salary;           // basic gross pay
  CAmount urlopowe;               // holiday pay
  CAmount premia_brutto;          // gross bonus
  std::array<CAmount, 4> bonus;   // four additions bearing ZUS and PIT
  CAmount poza_zus;      // addition outside ZUS, bearing PIT
  CAmount dochod1;       // PPK revenue: employer PPK that is the employee's revenue in this list
  CAmount sick_pay;      // sick pay of the employer (Labour Code art. 92)
  CAmount zasilki_zus;   // ZUS benefits paid with the pay
  // Tax.
  CAmount gross;         // all pay components together
  CAmount income;        // gross less the employee's social contributions, plus the PPK revenue
  CAmount cost;          // costs of earning
  CAmount tax_base;      // income less the middle-class relief and the costs, not below 0
  CAmount tax_due;       // tax due before the deductions
  CAmount zdrow_odl;     // health contribution deducted from the tax (up to 2021)
  CAmount zal;           // tax advance withheld
  CAmount obniz_zal;     // reduction of the advance
  CAmount podwyz_zal;    // increase of the advance
  CAmount zwrot;         // refund of an overpayment
  CAmount dodatek1, dodatek2;          // free additions (+) or deductions (-) of the payment
  CAmount zasil_rodzin;  // family allowance paid with the pay
  CAmount zasil_pieleg;  // nursing allowance paid with the pay
  CAmount zdrow_potrac;  // health contribution withheld beyond its part deducted from the tax
  CAmount payment;       // the amount paid out
  // Contribution bases.
  CAmount podst_zus_inna;  // the person's base at other payers this month, as he stated it (the yearly limit)
  CAmount podst_zus;       // social insurance base of the row (sickness, accident, FP, FGŚP, PPK)
  CAmount podst_emeryt;    // pension and disability base: podst_zus within the yearly limit
  CAmount podst_zdrow;     // health contribution base
  // Rates (ten-thousandths).
  CRatio rt_chorob;      // sickness
  CRatio rt_wypad;       // accident (the firm's own from its date)
  CRatio rt_fp;          // Labour Fund
  CRatio rt_fgsp;        // Guaranteed Employee Benefits Fund
  CRatio rt_zdrow;       // health
  CRatio rt_zdrow_odl;   // health deducted from the tax (0 from 2022)
  // Contributions.
  CAmount ee_emeryt;     // pension, the insured's part
  CAmount ee_rent;       // disability, the insured's part
  CAmount chorob;        // sickness (the insured's)
  CAmount zdrow;         // health contribution
  CAmount er_emeryt;     // pension, the payer's part
  CAmount er_rent;       // disability, the payer's part
  CAmount wypad;         // accident (the payer's)
  CAmount fp;            // Labour Fund (the payer's)
  CAmount fgsp;          // FGŚP (the payer's)
  std::int32_t ee_id = 0;  // the employee (table ee)
  // Descriptions (30 each).
  std::array<std::string, 4> bonus_descr;  // of the four additions
  std::string poza_zus_descr;              // of the addition outside ZUS
  std::string dodatek1_descr, dodatek2_descr;  // of the free additions
  std::uint8_t dzieci = 0;  // children on family allowance
  std::uint8_t pieleg = 0;  // persons on nursing allowance
  CRatio rt_ee_emeryt;   // pension rate, the insured's part
  CRatio rt_er_emeryt;   // pension rate, the payer's part
  CRatio rt_ee_rent;     // disability rate, the insured's part
  CRatio rt_er_rent;     // disability rate, the payer's part
  std::string oddz_nfz;  // the person's NFZ branch (3)
  CRatio rt_ee_ppk;      // PPK rate, the employee's (basic and additional)
  CRatio rt_er_ppk;      // PPK rate, the employer's (basic and additional)
  CAmount ee_ppk;        // PPK contribution of the employee
  CAmount er_ppk;        // PPK contribution of the employer
  CAmount dochod0;       // under an exempting relief: the taxed part of the tax base (0 without one)
  std::array<bool, 4> bonus_ndu{};  // a flag of each addition, kept with the row
  bool staz = false;     // graduate internship or pupil traineeship
  CAmount kl_sr;         // middle-class relief (January to June 2022)
  std::uint8_t ulgi = 0; // exempting reliefs in force: 1 the young, 2 return, 4 family, 8 working pensioner
  CAmount cut2022;       // part of the advance deferred in January to June 2022 (negative: collected)
  CRatio unions_rt;      // rate of the trade-union dues
  CAmount unions;        // trade-union dues withheld
  // Of zasilki_zus, the maternity benefits (the rest are sickness, care and
  // the other benefits), as the absence codes they come from name them.
  CAmount zasilki_macierz;
  // The reduction of the advance by the reducing amount this row took of
  // the person's month at the payer (PIT act art. 31b ust. 1; from 2023 one
  // a month, MonthReduction); 0 before 2023.
  CAmount pomn_zal;
  // For the sickness-benefit basis (BasisKind): of urlopowe, the holiday pay
  // of the contract's fixed pay (paid as if worked); the contract's pay and
  // bonus as the month would have paid them without its absences (0: not
  // known: typed, or stored before it was kept); each addition's kind and,
  // for one paid for a longer period, the MonthIndex of the period's last
  // month.
  CAmount urlop_stale;
  CAmount umowa_pm;
  std::array<std::uint8_t, 4> bonus_rodz{};
  std::array<std::int16_t, 4> bonus_okres{};

  // Working time 0/1, every amount, rate, count and flag zero.
  PayrollEntry() = default;
  // A row the program starts itself: all clear, then the default codes and
  // descriptions of the pay components.
  void InitNew();

  // Clears the record, then reads every column but mth and zus of the current
  // row (texts cut to their widths, nulls as zero). Database failures pass.
  void Read(platform::dao::CdbRecordset& rs);
  // The same for a walk of many rows, its fields found once; with fields
  // of present columns only (FieldOrdinals), a statement of some columns
  // fills those alone.
  void Read(platform::dao::CdbRecordset& rs, FieldOrdinals& fields);
  // Every column but mth into a row the caller began (AddNew or Edit); zus
  // from CountsForZus. The caller sets mth and updates.
  void Write(platform::dao::CdbRecordset& rs) const;
  // The values of PayrollInsertSql for the row of a list month: what Write
  // sets, mth first.
  void InsertValues(int listMonth, std::vector<platform::dao::Variant>& out) const;
  // As Write, but the identity (PESEL, basic, names, ee_id) and the bonus
  // flags keep their stored values: a row being rewritten.
  void WriteFigures(platform::dao::CdbRecordset& rs) const;

  // A basic-list row always; an additional one only with a contribution.
  bool CountsForZus() const;
  // The name of the row's first figure past the amount's range (null), as
  // the row's dialog names it; empty when none. Such a row is never stored:
  // the reading would take the null as zero.
  std::string NullFigure() const;

  // The ZUS benefits are not pay but revenue from other sources (ustawa o
  // PIT, art. 20 ust. 1): the revenue from the employment itself is the pay,
  // the sick pay and the PPK revenue.
  CAmount EmploymentRevenue() const { return gross - zasilki_zus + dochod1; }
  // The maternity part of the benefits, never more than they are.
  CAmount MaternityBenefit() const;
  // What an exempting relief (the young: art. 21 ust. 1 pkt 148; return,
  // family, working pensioner: pkt 152-154) may exempt in a tax year: the
  // employment revenue and, from 2022, the maternity benefit.
  CAmount ReliefRevenue(int taxYear) const;
  // The benefits taxed whatever relief the person has: all of them before
  // 2022, those other than maternity from 2022.
  CAmount TaxedBenefits(int taxYear) const { return zasilki_zus - (ReliefRevenue(taxYear) - EmploymentRevenue()); }
  // The insurance base converted to a full month (the Labour Fund's test):
  // the pay for the time worked (basic pay, holiday pay, bonus) raised by
  // the working days of the list month it was not paid for; workdays are
  // the month's working days (0: not known, no conversion).
  CAmount FullMonthBase(int workdays) const;
  // The Labour Fund of the row where the person's month makes it due: the
  // insurance base at the fund's rate.
  CAmount LabourFundAtRate() const;
  // The stored Labour Fund of a row bearing the fund's rate disagrees with
  // the decision on the person's whole month: none stored where it is due
  // (and the rate gives some), or some where it is not. A fund typed in the
  // row's dialog stands while the decision holds.
  bool LabourFundStale(bool due) const;
};

// The Labour Fund is due on a person's bases at the payer in a month only
// where together, converted to a full month, they reach that month's
// minimum wage (ustawa o promocji zatrudnienia i instytucjach rynku pracy,
// art. 104 ust. 1; from June 2025 ustawa o rynku pracy i służbach
// zatrudnienia, art. 259 ust. 1).
inline bool LabourFundDue(CAmount monthBase, CAmount minimumWage) { return !(monthBase < minimumWage); }
// That provision as a month's message cites it (month a MonthIndex).
const char* LabourFundProvision(int month);

// How a pay component enters the sickness-benefit basis (the sickness
// benefits act, t.j. Dz.U. 2025 poz. 501): a monthly one in the month it is
// for, a fixed amount at that amount in a month with an absence and a
// variable one filled up by the days (art. 37 ust. 2, art. 38); one for a
// quarter, half-year or year by 1/12 of those for the periods of the twelve
// months before the illness (art. 42); one kept during sickness left out
// (art. 41 ust. 1). The value of a longer period is its months.
enum class BasisKind : std::uint8_t {
  kVariable = 0,
  kFixed = 1,
  kQuarterly = 3,
  kHalfYearly = 6,
  kYearly = 12,
  kKept = 100,
};
// The months of a longer period's kind; 0 for a monthly or kept one.
int BasisPeriodMonths(std::uint8_t kind);
// The last month of the latest period of a longer kind that ends by the list
// month (quarters, half-years and years of the calendar): what a component of
// that kind paid with the list is taken to be for.
int DefaultBasisPeriodEnd(std::uint8_t kind, int listMonth);

// The keys under which a person's rows are stored: the PESEL when there is
// one, and "*" followed by the employee ID when the ID is not 0 (once, when
// the key given as the PESEL is that one already).
struct PayrollPersonKeys {
  std::array<std::string, 2> keys;
  int count = 0;
  void Set(const std::string& pesel, std::int32_t employeeId);
};

// Each of the person's rows of the list month, from table payroll open on
// index main, key by key. Database failures pass to the caller.
void ForEachPersonRow(platform::dao::CdbRecordset& rs, int listMonth, const PayrollPersonKeys& keys,
                      const std::function<void(const PayrollEntry&)>& take);

// "*" and the decimal employee ID: the key of a row of a person without PESEL.
std::string NoPeselKey(std::int32_t employeeId);
// The statement that adds a row of the payroll table with every column
// PayrollEntry::Write sets and mth (PayrollEntry::InsertValues): one text,
// so that a connection prepares it once for all the rows it adds.
const std::string& PayrollInsertSql();
// The place of a column among InsertValues' values (mth 0); -1 for a column
// the statement does not set.
int PayrollInsertPlace(std::string_view column);
