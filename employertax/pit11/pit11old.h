#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/idblocks.h"
#include "employertax/pit11/periodsums.h"
#include "employertax/pit11/pit11model.h"

// The PIT-11 information of the tax years up to 2018: the PIT-11(17) family,
// editions (17) to (24). Its section E has eleven rows; positions are counted
// over the controls an edition has, as in the later editions.

struct Pit11OldEdition {
  const char* formName;
  const char* systemCode;
  const char* variant;
  const char* schemaVersion;  // "" where the edition has none
  const char* printFile;
  const char* formsProgramName;
  int templateId;
  int firstPosition;         // the cost kind; the wages revenue follows
  int contributionPosition;  // social, its foreign part, health, its foreign part
  int pitRPosition;
  const char* nameSpace;       // "" where none is written
  const char* typesNameSpace;  // "" where none is written
};

inline constexpr int kPit11OldEditionCount = 9;
// The index EditionForPeriod gives for 2019 and later: no edition of this form.
inline constexpr int kPit11OldNoEdition = 9;
const Pit11OldEdition& Pit11OldEditionAt(int index);
// From the year of the period's first day: 2018 8; 2015-2017 7; 2014 4;
// 2013 3; 2011-2012 2; up to 2010 0; from 2019 kPit11OldNoEdition.
int Pit11OldEditionForYear(int year);

// Controls of the form (the designed ids).
namespace pit11old {
inline constexpr int kCostKind = 0;  // the two boxes 5811, 5812
inline constexpr int kZeroCostRevenue = 5851;  // row 8 from index 3
inline constexpr int kSocial = 5867, kSocialForeign = 5868, kHealth = 5870, kHealthForeign = 5871;
inline constexpr int kHarvest = 5924, kFTotal = 5931, kScholarship = 5873;
inline constexpr int kKindTexts[3] = {5921, 5922, 5923};
inline constexpr int kKindRevenues[3] = {5925, 5926, 5927};
inline constexpr int kExemptAbroad = 5874, kForeignAid = 5875, kPitR = 5881;
}  // namespace pit11old

enum class Pit11OldRole : std::uint8_t { kRevenue, kCosts, kIncome, kExempt, kAdvance };

struct Pit11OldRow {
  const char* label;
  int revenue, costs, income, exempt, advance;  // 0: the row has none
};
// Section E, rows 0 to 10.
const std::array<Pit11OldRow, 11>& Pit11OldRows();

// The position of a control in the edition (0: the edition has none); the
// cost kind is control 0, the kind texts are 5921 to 5923.
int Pit11OldPosition(int edition, int ctrl);

// The information as the form shows it.
struct Pit11OldData {
  std::int32_t firmId = 0;
  std::int32_t employeeId = 0;
  PackedDate from = 0, to = 0;
  int edition = 0;
  bool correction = false;
  std::string justification;
  std::string officeCode, officeName;
  Pit11Payer payer;
  std::string payerRegon;
  XmlAddress payerAddress;
  Pit11Taxpayer taxpayer;
  std::string taxpayerPostOffice;
  std::string fillerFirstName, fillerSurname;
  bool severalEmployments = false, raisedCosts = false, pitR = false;
  std::array<std::string, 3> kindTexts;
  std::map<int, CAmount> amounts;  // by control; incomes and the F total are computed

  CAmount Amount(int ctrl) const;
  void SetAmount(int ctrl, CAmount a);
  // A row's income before it is shown (may be negative).
  CAmount RawIncome(int row) const;
  // The income shown: never negative.
  CAmount Income(int row) const;
  CAmount FTotal() const;
  int CostKind() const { return 1 + (severalEmployments ? 1 : 0) + (raisedCosts ? 2 : 0); }
};

// The computed value of each control that has one.
std::map<int, CAmount> Pit11OldComputed(const Pit11PeriodSums& sums, int edition);
void ShowPit11OldComputed(Pit11OldData& d, const Pit11PeriodSums& sums);
bool Pit11OldDiffers(const Pit11OldData& d, const Pit11PeriodSums& sums, int ctrl);

// The checks of the form; false after the first failing one (told, the focus
// named).
bool ValidatePit11Old(const Pit11OldData& d, Pit11Prompter& ui);

// The document in the edition the period requires, after the checks and the
// questions; null when it is not to be written (told). formName gets the
// edition written.
XmlElemRef BuildPit11OldXml(const Pit11OldData& d, bool sending, Pit11Prompter& ui, std::string& formName,
                            EdekFillerData& filler);
// A stored document read back; false (told) for an edition this program does
// not know or a document without a period.
[[nodiscard]] bool ReadPit11OldXml(const XmlElemRef& root, const EdekFillerData& filler,
                                   Pit11OldData& d, Pit11Prompter& ui);
