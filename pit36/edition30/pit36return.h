#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/idblocks.h"
#include "ownertax/deathyear.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/attachments/pit2k.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pitd.h"
#include "ownertax/attachments/pitm.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitzg.h"
#include "ownertax/spouse.h"

class CMakeSth;
class CIncomeSrcList0;

namespace PIT36_30 {

inline constexpr int kPositions = 560;  // positions 0..559 of edition (30)
inline constexpr std::int64_t kExemptCap = 85528;

// The pages of the return, as a failed check names the one to show.
enum class Page { Main, Person, PitB, PitM, PitZG, Wz, PitO, PitD, Pit2K, OrdZu };

// Where a failed check wants the user: the page (of which person) and the
// control to focus (0: the page moves its own focus).
struct Focus {
  Page page = Page::Main;
  int person = 0;
  int control = 0;
};

// A month of the advance records as the filling reads it.
struct MonthAdvance {
  bool present = false;
  CAmount due;         // "Zaliczka za miesiąc"
  CAmount limitation;  // "Ograniczenie poboru zaliczek", this month
  bool paidEntered = false;
  CAmount paid;  // "Zaliczka wpłacona", when entered
};
// The advances paid of the twelve months: a computed payment takes the
// month's advance less its limitation plus the carry of entered payments
// that differed; a negative payment is 0.
std::array<CAmount, 12> PaidAdvances(const std::array<MonthAdvance, 12>& months);

// One person's data of the return that has no form position of its own.
struct PersonData {
  // The address of the person page (country code, eight texts) and the
  // country's name.
  XmlAddress address;
  std::string countryName;
  std::string lossSources;        // 217_1 / 217_2
  std::int16_t additionYear = 0;  // "w roku:" of art.44 ust.7f
  // Amounts kept without a control: the losses of earlier years from the
  // advance records (business, rental), the social contributions of the year
  // from the records, the additional reduction and the zone-exempt income
  // before their caps.
  CAmount businessLossPrior, rentalLossPrior, contributionsPaid, additionalReduction,
      zoneExemptIncome;
  // The health contributions paid in the year: those the advance records
  // hold, else the owner's ZUS data. They count with the social ones towards
  // the child relief's refund (art. 27f ust. 8).
  CAmount healthPaid;
  // The contributions of section M still equal the computed default.
  bool autoContributions = true;
  // The exempt business revenue may be edited (the up-to-date check clears it).
  bool exemptEditable = true;
  bool refundReporter = false;   // "Kto zgłasza" the refund account (545)
  bool largeFamilyCard = false;  // "Podmiot posiada ważną KDR" (550)
};

// The return of edition (30)/(31) without its windows: every position of
// both persons under its edition-(30) number, the persons, and every
// attachment page; the chain of recomputation, the checks, the document
// both ways and the printed fields. The sheet of the user interface holds
// one and shows its pages.
class Return : public AttachmentHost {
 public:
  Return(std::int32_t ownerId, std::int16_t taxYear, std::int32_t registerRow = 0);
  Return(const Return&) = delete;
  Return& operator=(const Return&) = delete;

  std::int32_t Owner;
  std::int32_t RegisterRow;
  std::int16_t TaxYear;
  std::uint8_t VariantIndex;
  bool IsNewlyFilled = false;
  bool Joint = false;
  // Why the spouses may not be taxed jointly (art. 6 ust. 8 pkt 1), as the
  // filling found it in both owners' records; empty when nothing bars it.
  // The check refuses a joint return with it.
  std::string JointRefusal;
  bool SpouseAddressSame = true;
  int ShareAnswer = 0;  // 1 yes, -1 no, 0 not asked
  // The days of the year the taxpayer's own part covers: in the year of his
  // death those before it (the filling takes it by the owner record).
  YearPart Part;
  std::string ReferenceNumber;
  TaxpayerIdFields Persons[2];
  PersonData Person[2];

  // The main page's choices and texts.
  int Way = 0;               // position 6 less one: 0 alone ... 3 single parent
  // A joint return is taxed "2." or "3.", a return of one "1." or "4.".
  bool WayFits(int way) const { return Joint ? (way == 1 || way == 2) : (way == 0 || way == 3); }
  std::uint8_t Purpose = 0;  // 0 filing, 1 correction, 2 correction of art.81b §1a
  std::string TaxOfficeCode, TaxOfficeName, SpouseTaxOffice;
  std::string AdditionTitles;  // 307
  int PitDFiler = 0;           // 2544: 0 nobody, 1 taxpayer, 2 spouse
  int PitDReturn = 1;          // 2546: 0 PIT-28, 1 PIT-36, 2 PIT-37
  std::string Krs, OppPurpose, OppInfo;
  bool OppConsent = false;
  std::string AccountHolder, AccountIban, AccountSwift, AccountCurrency;
  std::string OwnerAccount;   // handed over by the entry point, used by the filling
  std::string Justification;  // ORD-ZU
  // The housing deduction from tax taken from PIT/D before its cap, and
  // the part position 315 did not take.
  CAmount HousingTaxFromPitD, HousingTaxLeft;

  PITB17Pg PitB[2];
  PITMPg PitM[2];
  PITZGPg PitZG[2];
  WZ2_Pg Wz[2];
  PITOPg PitO;
  PITDPg PitD;
  PIT2KPg Pit2K;

  // Positions by their edition-(30) number; marks are set or clear.
  CAmount& P(int n) { return pos_.at(static_cast<std::size_t>(n)); }
  CAmount P(int n) const { return pos_.at(static_cast<std::size_t>(n)); }
  bool Mark(int n) const { return mark_.at(static_cast<std::size_t>(n)); }
  void SetMark(int n, bool on) { mark_.at(static_cast<std::size_t>(n)) = on; }
  // What an edit of section F or G shows (the position keeps the amount
  // after its cap to income).
  CAmount& Typed(int n) { return typed_.at(static_cast<std::size_t>(n)); }
  CAmount Typed(int n) const { return typed_.at(static_cast<std::size_t>(n)); }

  // The number on the form of this return's variant of a (30) position.
  int Number(int p30) const;
  std::string FormName(int variant) const;
  bool SpouseExists() const { return !IsNipPeselEmpty(Persons[1]); }
  // The attachments' editions and years of the variant into the pages.
  void SetAttachmentEditions(int variant);

  // --- Filling a new return (the caller has set the taxpayer, the
  // address, the office and the owner's account). ---
  // business: the kept sources that are businesses, other: the other kept
  // sources; without asking, jointDefault decides the joint filing. False
  // when a file or table cannot be read or the user stops.
  bool FillNew(const CIncomeSrcList0& business, const CIncomeSrcList0& other, bool ask,
               bool jointDefault);
  // One person's page from that owner's advance records (switches: bit 0
  // from the linear tax, bit 1 from the lump sum, 2022 only).
  bool FillPerson(int person, const CIncomeSrcList0& other, std::int32_t owner, bool linear,
                  int advanceWay, bool ask, std::uint8_t switches);
  // The simplified advances of a person from that owner's file of the
  // year's twelfth; false when the owner record cannot be read.
  bool FillSimplified(int person, std::int32_t owner, bool linear);
  // Last year's filed return, read quietly: PIT/O's donees and children.
  void TakePreviousReturn();

  // --- The chain of recomputation (each step calls the next). ---
  // E.1: one income row (1..11) of a person, then the income total.
  void RecalcRow(int person, int row, bool show);
  void SumRevenue(int person);
  void SumCosts(int person);
  void SumIncome(int person, bool show);
  void SumAdvances(int person, bool show);
  void ApplyExemptRevenueLimit(int person, bool show);
  void RecalcLossesAndContributions(int person, bool show, int field);
  void RecalcReliefs(int person, bool show, int field);
  void ApplyLostDeductions(int person);
  void RecalcBase(bool show);
  void SumTaxableIncome(bool show);
  void RecalcTaxBase(bool show);
  void RecalcTax(bool show);
  void RecalcTaxAfterForeign(bool show);
  void RecalcTaxDeductions(bool show);
  void RecalcSettlement(bool show);
  void ShowPaidAdvances(bool show);
  void RecalcFlatTaxDifference(bool show);
  void RecalcAmountDue(bool show);
  void RecalcChildRefund(bool show);
  // Section M's contributions as computed: the larger of the social ones
  // deducted and paid, and the health ones paid.
  CAmount AutomaticContributions(int person) const;
  void RecalcOppAmount(bool show);
  // The whole recomputation after filling or an update; false (told, with
  // the consequence) on a position past the amount's range.
  bool RecalcAll(const char* consequence = "Zeznanie nie zostało przeliczone.");
  // 1,5 % of the tax due cut down to 10 groszy from the exact product.
  static CAmount OppAmountOf(CAmount taxDue);

  // --- The sheet's predicates. ---
  bool AttachesPitD() const;
  bool NeedsPitO() const;
  bool HasHousingRelief() const;
  bool HasAttachments(int variant) const;
  // PIT/D belongs to another return (the elements 542 to 544).
  bool PitDElsewhere() const;

  // --- Checks: 0 or the control to focus after the one message. ---
  int ValidateMain(int variant);
  int ValidatePerson(int person);
  // The whole return (attachments when asked); false after the message,
  // with the page and control to show.
  bool Validate(bool attachments, int variant, Focus& focus);

  // --- The document. ---
  // PozycjeSzczegolowe of the variant; false after string 11105.
  bool WritePositions(XmlElemRef& into, int variant) const;
  // Values not read are noted in values.
  void ReadPositions(const XmlElemRef& from, int variant, StoredValues& values);
  // The declaration of the tax year's variant and, from 2023, the separate
  // PIT/WZ document; false after the message (a refused question, a failed
  // check, a wrong person, numbering or attachment).
  bool WriteXml(XmlElemRef& declaration, XmlElemRef& separate, std::string& formName,
                EdekFillerData& filler, std::string& kind, bool sending, Focus& focus);
  // A stored document with the register row's filler and separate PIT/WZ;
  // refusals told when interactive. The up-to-date check is the caller's.
  [[nodiscard]] bool ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool interactive,
                             const XmlElemRef& separate = {});

  // The printed fields (mode 0 the form, 1 the list); the reference number
  // only when the program prints it.
  void PrintInto(CMakeSth& out, int mode, bool printDocNumber) const;
  // The print commands 41985, 41986, 41988: question, checks, the return
  // through the kit and the chosen attachments each as its own document;
  // false when stopped (focus set after a failed check) or nothing was made.
  bool PrintRun(int command, bool printDocNumber, Focus& focus);
  // The kit's edition of the variant and the register target of the return.
  EdekEdition KitEdition(int variant) const;
  EdekTarget KitTarget() const;
  // A registering or sending command (42331 to 42338); true when a register
  // row was written (the sheet is then no longer modified).
  bool RunCommand(int command, Focus& focus);

  // AttachmentHost: a page's change enters the chain where it counts.
  void Notify(AttachNote note, const void* page, int person) override;
  bool IsAttachmentNeeded() override { return NeedsPitO(); }
  bool IsFamilyReliefDue() override { return Mark(75) || Mark(76); }
  ChildReliefAnswer CheckOneChildRelief() override;
  // A person runs a business when the return shows one (PIT/B, business
  // revenue or costs) or, being an owner here, his records do.
  IkzeLimitAnswer IkzeLimitOf(int person) override;

  void SetRecalcListener(void (*listener)(void*), void* context) {
    recalcListener_ = listener;
    recalcContext_ = context;
  }

 private:
  CAmount FromPitB(int person, int which) const;
  void SetPitOIncome(int person);
  void Recalculated() {
    if (recalcListener_) recalcListener_(recalcContext_);
  }

  std::array<CAmount, kPositions> pos_{};
  std::array<CAmount, kPositions> typed_{};
  std::array<bool, kPositions> mark_{};
  void (*recalcListener_)(void*) = nullptr;
  void* recalcContext_ = nullptr;
};

// The taxpayer's positions of the advances due and paid of month m (0..11).
constexpr int DueOf(int m) { return m < 6 ? 320 + m : 344 + m - 6; }
constexpr int PaidOf(int m) { return m < 6 ? 338 + m : 365 + m - 6; }

// The spouse's position of a person-page position of the taxpayer.
int SpouseOf(int p30);
// The (30) position of a person's field given by the taxpayer's number.
inline int Of(int person, int p30) { return person == 0 ? p30 : SpouseOf(p30); }

std::string DeclarationNamespace(int variant);

}  // namespace PIT36_30
