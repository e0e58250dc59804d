#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/xml/idblocks.h"

class CMakeSth;
struct MonthSums;

// The three monthly declarations of one pattern: VAT-12 (flat-rate VAT of
// taxi services), VAT-8 (no active VAT payer, registered for intra-EU
// trade) and VAT-9M (neither). One model holds any of them; the editions,
// positions and checks differ by kind and edition.

enum class MonthlyKind { Vat12 = 0, Vat8 = 1, Vat9M = 2 };

// How an edition writes and reads its Podmiot1 block.
enum class IdBlock { Company, CompanyElementPrefix, PersonNoPrefix, Subject, CompanyEtd };

struct MonthlyEdition {
  EdekEdition edek;     // symbol, name, kodSystemowy, wersjaSchemy, variant, namespace, form file
  std::string etdPath;  // xmlns:etd path, empty when none
  PackedDate earliestFill = 0;
  unsigned templateId = 0;  // dialog template and help topic
  int ordZu = 0;            // ORD-ZU edition of the attachment; -1 the prefixed old block
  IdBlock idBlock = IdBlock::Company;
  std::string instruction;
  std::string formsProgramDefault;  // the forms program's symbol (VAT-12)
};

int MonthlyEditionCount(MonthlyKind kind);
const MonthlyEdition& MonthlyEditionOf(MonthlyKind kind, int index);
// The edition of a month; the 2025 editions of VAT-8 and VAT-9M count from
// 2025-04-01 (or at once in beta mode).
int MonthlyEditionForPeriod(MonthlyKind kind, int year, int month);
// "VAT-12", "VAT-8", "VAT-9M".
const char* MonthlySymbol(MonthlyKind kind);
// The statement text of the form.
std::string MonthlyStatement(MonthlyKind kind, int edition);

// Controls the checks move the focus to.
namespace monthlyctl {
inline constexpr int kOffice = 4323;
inline constexpr int kDeduction = 4294;  // VAT-12 position 12
inline constexpr int kEmail = 4343;
inline constexpr int kFillDate = 4315;
inline constexpr int kPrevOverpayment = 4283;  // VAT-8
}  // namespace monthlyctl

struct MonthlyForm {
  MonthlyKind kind = MonthlyKind::Vat12;
  std::int32_t firmId = 0;
  int year = 0;
  int month = 0;
  int edition = 0;
  bool isNew = false;
  bool correction = false;
  std::string justification;
  std::string refNo;

  XmlSubject taxpayer;
  std::string officeCode;
  std::string officeName;
  std::string firstName, surname, phone, email;
  PackedDate fillDate = 0;
  bool art108d = false;

  // The pairs (net, tax) as shown and as the registers give them now: VAT-12
  // one (taxi services), VAT-8 five, VAT-9M four.
  std::array<CAmount, 10> shown{};
  std::array<CAmount, 10> computed{};
  CAmount deduction;             // VAT-12: cash registers (position 12)
  CAmount transportTax;          // VAT-8: art. 103 ust. 3
  CAmount fuelTax;               // VAT-8: art. 103 ust. 5a and 5b
  CAmount prevOverpayment;       // VAT-8: as entered
  CAmount foundPrevOverpayment;  // VAT-8: as the previous declaration gives it
  CAmount toPay;
  CAmount toCarry;  // VAT-8

  const MonthlyEdition& Edition() const { return MonthlyEditionOf(kind, edition); }
  int PairCount() const;
  PackedDate FirstDay() const { return MakePackedDate(year, month, 1); }
  PackedDate LastDay() const { return PackedLastDayOfMonth(year, month); }
  // "VAT-8(12) za MAR.2025".
  std::string Title() const;
  std::string IdentityLabel() const;
  bool IdentityWithoutBirth() const;
  bool IdentityWithoutRegon() const;
  std::string IdentityLine() const;
  bool AuthDataAllowed() const;

  // The pairs of the month sums, each rounded to whole złoty.
  void TakeSums(const MonthSums& sums);
  void ComputeToPay();
  // "Aktualizuj" is enabled while a shown pair (or VAT-8's previous
  // overpayment) differs from what the registers and the previous
  // declaration give.
  bool DiffersFromRegisters() const;
  void ApplyRegisters();
};

// The refusal of months before a kind's first (told); true when the month
// may have a declaration.
bool CheckMonthlyPeriod(MonthlyKind kind, int year, int month);
// The month sums of the form's month into computed. False after a database
// failure (shown).
bool RecomputeMonthly(MonthlyForm& form);
// A new form of the firm's month: the firm, the questions of the kind, the
// taxpayer, the filler, the previous overpayment and the figures. False when
// the form is not to be shown (a refusal or a failure, told).
bool InitNewMonthly(MonthlyForm& form, MonthlyKind kind, std::int32_t firmId, int year, int month);
// VAT-8: the overpayment carried by the latest filed VAT-8 of the month
// before; false when there is none of a known variant (or its overpayment
// cannot be read, told).
[[nodiscard]] bool FindPreviousOverpayment(const MonthlyForm& form, CAmount& amount,
                                           EdekFillerData* filler);

// VAT-12: position 12 may not exceed position 11 (0 when negative); false
// after the message.
bool CheckCashRegisterDeduction(const MonthlyForm& form);

// The filler data of the form as it stands.
EdekFillerData MonthlyFillerData(const MonthlyForm& form);

// The declaration's document in the period's edition, after the checks and
// the question about a change of edition. Null when it cannot be built (the
// reason told; focus then names the control to go to, 0 for none).
XmlElemRef BuildMonthlyXml(MonthlyForm& form, bool sending, int& focus);
// Reads a stored document into the form and recomputes the registers'
// figures. False (told) for an unknown edition or a document without its
// period.
[[nodiscard]] bool ReadMonthlyXml(MonthlyForm& form, MonthlyKind kind, std::int32_t firmId,
                                  const XmlElemRef& root, const EdekFillerData& filler);
// The positions into a printout: mode 0 the form, 1 the list of positions, 2
// the forms program.
bool WriteMonthlyPositions(const MonthlyForm& form, CMakeSth& out, int mode);
