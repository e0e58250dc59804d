#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/fraction.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"
#include "zus/health/annualhealth.h"

struct StoredListRows;

// The monthly ZUS settlement (DRA with its reports RCA, RZA and RSA) of a firm
// or of one owner. Never stored: each print or export builds one, computes
// the month afresh and throws it away.

// Where the title code of a record was set, bits: the messages about a
// missing code say where to set it.
namespace titlesource {
inline constexpr std::uint8_t kBill = 1;     // the bill's "Tytuł ub."
inline constexpr std::uint8_t kPayroll = 2;  // the employee's parameters, through the payroll list
}  // namespace titlesource

// One person as the reports name him.
struct ZusPersonRef {
  std::string id;         // kind character and number: "P" PESEL, "N" NIP, "1" identity card, "2" passport
  std::string surname;    // 30
  std::string firstName;  // 15
  std::string titleCode;  // 6: title, pension right, disability degree
  std::uint8_t titleFrom = 0;  // titlesource bits; 0: not told
};

// One line of RCA: one person under one insurance title.
struct ZusInsuredRec : ZusPersonRef {
  enum Kind : std::uint8_t { kEmployee = 0, kCooperating = 1, kOwner = 2 };
  std::uint8_t kind = kEmployee;
  CFraction workTime{0, 0};
  CAmount pensionBase, sicknessBase, healthBase;
  CAmount pensionInsured, pensionPayer, pensionBudget;
  CAmount disabilityInsured, disabilityPayer, disabilityBudget;
  CAmount sicknessInsured, sicknessBudget;
  CAmount accidentInsured, accidentPayer, accidentBudget;
  CAmount health;
  CAmount familyAllowance, nursingAllowance;
  std::uint8_t familyAllowanceCount = 0, nursingAllowanceCount = 0;
  CAmount employerPpk;
  std::uint8_t pitHealthKind = 0;   // 1 tax scale, 2 linear tax
  std::uint8_t lumpHealthKind = 0;  // 1 the month's revenue, 2 carried over from the year before
  CAmount pitIncome, lumpRevenue, pitHealthBase, pitHealth;
  std::unique_ptr<ZusAnnualHealth> annualPit, annualLump;
};

// One line of RZA: a person insured for health only.
struct ZusHealthOnlyRec {
  std::string titleCode;
  CAmount healthBase, health;
  const ZusPersonRef* person = nullptr;
};

// One line of RSA: a break or a benefit within the settled month.
struct ZusBreakRec {
  std::string code;          // 3
  std::string sicknessCode;  // 2
  PackedDate from = 0, to = 0;
  CAmount amount;
  std::string days;  // decimal text, "1" or empty
  const ZusPersonRef* person = nullptr;
};

// The sum of the eleven social contributions, pensionInsured to accidentBudget.
CAmount InsuredSocialTotal(const ZusInsuredRec& r);
// healthBase - pitHealthBase and health - pitHealth: the lump-sum part.
CAmount InsuredHealthBaseBeyondPit(const ZusInsuredRec& r);
CAmount InsuredHealthBeyondPit(const ZusInsuredRec& r);

int ComparePersonRefs(const ZusPersonRef& a, const ZusPersonRef& b);
int CompareInsuredRecs(const ZusInsuredRec& a, const ZusInsuredRec& b);
int CompareHealthOnlyRecs(const ZusHealthOnlyRec& a, const ZusHealthOnlyRec& b);
int CompareBreakRecs(const ZusBreakRec& a, const ZusBreakRec& b);

// Pages of rows at so many rows a page: 0 for no rows.
int PageCount(int rows, int rowsPerPage);

class ZusDra {
 public:
  struct ForOwner {};
  struct ForFirm {};
  ZusDra(ForOwner, std::int32_t ownerId, int year, int month);
  ZusDra(ForFirm, std::int32_t firmId, int year, int month);
  ZusDra(const ZusDra&) = delete;
  ZusDra& operator=(const ZusDra&) = delete;
  ~ZusDra();

  // Fills the settlement from the firm's and the owners' data. Fails closed:
  // any database or file error while gathering, or a month without payroll
  // parameters, gives false after its message, and nothing may be printed or
  // written from the object.
  bool Compute();

  // A month-end's list of the firm made just before (CreatePayrollList's
  // StoredListRows): Compute takes its rows instead of reading them again
  // while the file is as the list's commit left it. Null: all are read.
  const StoredListRows* storedList = nullptr;

  bool isFirm = false;
  std::int32_t payerId = 0;
  int year = 0;
  int month = 0;

  std::vector<std::unique_ptr<ZusPersonRef>> persons;
  bool selfOnly = false;
  bool hasHoliday = false;
  std::vector<std::unique_ptr<ZusInsuredRec>> insured;
  std::vector<std::unique_ptr<ZusHealthOnlyRec>> healthOnly;
  std::vector<std::unique_ptr<ZusBreakRec>> breaks;

  std::string payerNip, payerRegon, payerShortName, payerPesel, payerFirstName, payerSurname;
  PackedDate payerBirthDate = 0;

  int insuredPersons = 0;
  double totalFte = 0;
  CRatio accidentRate;
  CAmount pensionInsured, pensionPayer, pensionBudget;
  CAmount disabilityInsured, disabilityPayer, disabilityBudget;
  CAmount sicknessInsured, sicknessBudget;
  CAmount accidentInsured, accidentPayer, accidentBudget;
  CAmount pensionTotal, disabilityTotal, sicknessTotal, accidentTotal;
  CAmount socialDue, benefitsPaid, benefitsExcess, socialToPay;
  CAmount healthTotal, fpTotal, fgspTotal, totalToPay;

  std::size_t insuredCount() const { return insured.size(); }
  std::size_t healthOnlyCount() const { return healthOnly.size(); }
  std::size_t breakCount() const { return breaks.size(); }

  // The lists the gathering fills; Assemble turns them into the arrays.
  struct Gathering;

 private:
  friend struct DraGatherer;
  void Assemble(Gathering& g);
};

// What the gathering hands to the assembly.
struct ZusDra::Gathering {
  std::vector<std::unique_ptr<ZusInsuredRec>> social;
  std::vector<std::unique_ptr<ZusHealthOnlyRec>> healthOnly;
  std::vector<std::unique_ptr<ZusBreakRec>> breaks;
  bool payerAlone = true;
};
