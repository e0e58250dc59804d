#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "annualreturn/ikzelimit.h"
#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/register/edekregister.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitwz1.h"
#include "ownertax/attachments/pitzg.h"
#include "ownertax/deathyear.h"
#include "ownertax/spouse.h"
#include "pit36l/estate/estatetables.h"

class CIncomeSrcList0;
class CMakeSth;

namespace estate {

// The pages of the sheet, as the checks name the one to show.
enum class EstatePage { Main, PitB, PitZG, PitO, Wz, OrdZu };

// Where a failed check wants the user: the page and the control to focus
// (0: the page moves its own focus).
struct EstateFocus {
  EstatePage page = EstatePage::Main;
  int control = 0;
};

// Sets the focus of a failed check; false.
inline bool Fails(EstateFocus& focus, EstatePage page, int control) {
  focus = {page, control};
  return false;
}

// An estate return (PIT-36S or PIT-36LS of a deceased taxpayer) without its
// windows: the own page's data under its controls, the deceased and the
// attachment pages, the recalculation chain, the checks, the e-declaration
// both ways, the printout and the filling from the deceased's records. One
// model serves both families; the tables say what each form carries.
class EstateReturn : public AttachmentHost {
 public:
  EstateReturn(Family family, int kind, std::int32_t ownerId, int taxYear);
  EstateReturn(const EstateReturn&) = delete;
  EstateReturn& operator=(const EstateReturn&) = delete;

  const Family family;
  const int kind;
  std::int32_t Owner;
  std::int32_t StoredDeclId = 0;  // the register row opened (2021 family)
  std::string StoredDeclRef;
  bool IsNewlyFilled = false;
  std::uint8_t variant = 0;
  std::int16_t TaxYear = 0;
  int ShareAnswer = 0;  // PIT/B's question about different shares
  // The days of the year the estate's return covers: in the year of death
  // from the day of death (the filling takes it by the owner record).
  YearPart Part;

  // The deceased, and the empty second person the attachment pages take.
  TaxpayerIdFields Persons[2];
  std::string Street, House, Flat, Town, BankAccount;
  std::string TaxOfficeEntry, TaxOfficeCode, TaxOfficeName;

  int Purpose = 0;  // 0 filing, 1 correction (art. 81), 2 correction (art. 81b § 1a)
  std::map<int, bool> Marks;  // section C by control
  int ExemptionYear = 0;      // art. 44 ust. 7a (edit 6902)
  std::string AdditionsTitles, Krs, OppPurpose, OppInfo;
  bool OppConsent = false;
  // What the filling found in the advance files.
  CAmount Proposal63a, ProposalLosses;
  std::array<CAmount, 12> MonthDue{}, MonthPaid{}, Interest{};
  std::string Justification;  // ORD-ZU

  PITB17Pg PitB;
  PITZGPg PitZG;
  PITOPg PitO;
  WZ2_Pg Wz2;
  WZ1_Pg Wz1;

  // The accepted value of a control, and the value its edit holds (typed;
  // above the accepted one when a deduction was capped).
  CAmount& V(int ctrl) { return values_[ctrl]; }
  CAmount V(int ctrl) const;
  CAmount Typed(int ctrl) const;
  void SetTyped(int ctrl, CAmount a) { typed_[ctrl] = a; }
  bool Mark(int ctrl) const;
  // Whether the page of this kind and variant shows the control.
  bool Has(int ctrl) const;
  int Position(int ctrl) const { return PositionOf(family, kind, variant, ctrl); }
  bool IsFlat() const { return kind == kFlat; }
  bool Is2020Section() const { return family == Family::Y2019 && variant == 1; }
  bool HasWzPage() const { return Form(family, kind, variant).hasWz; }
  int WzPageCount() const;

  std::string FormName(int v) const { return std::string(Form(family, kind, v).formName); }
  std::string Symbol() const { return std::string(estate::Symbol(kind)); }
  // The attachments' variants of a form variant.
  void SetAttachmentVariants(int v);

  // The chain (each step calls the next, as designed).
  void TakePitBTotals();
  void IncomeFromPitB(bool redraw);
  void Deductions(bool redraw, int changed);
  void BaseFromPitWz(bool redraw);
  void TaxBase(bool redraw);
  void ComputeTax(bool redraw);
  void ForeignTaxCredit(bool redraw);
  void TaxAfterPitO(bool redraw);
  void Settlement(bool redraw);
  void OppAmount(bool redraw);
  // The organisation's amount of a tax due: 1 % (2019 to 2021), 1,5 % later,
  // cut down to 10 groszy from the exact product.
  CAmount OppMaximum() const;

  // What the page's edits do (the handlers).
  void EnterDeduction(int ctrl, CAmount typed);
  void EnterAmount(int ctrl, CAmount typed);
  void EnterKrs(const std::string& krs);
  void EnterAbroadIncome();

  bool NeedsPitO() const { return !V(ctl::kPitOIncome).IsZero() || !V(ctl::kPitOTax).IsZero(); }
  bool HasAttachments(int v) const;

  // A new return from the deceased's records (the caller has set the person,
  // the address and the office); false when it cannot be shown.
  bool FillNewReturn(const CIncomeSrcList0& sources, bool ask);

  // The stored return's inputs of the chain (the page's amounts, marks and
  // the attachments' totals), for recomputing them on this return.
  void TakeInputsOf(const EstateReturn& from);

  // The checks: the own page (0 or the control after its message) and the
  // whole sheet in its order.
  int ValidateMainPage(int v);
  bool ValidateReturn(int v, EstateFocus& focus);

  // The document of the tax year's variant and, from 2023, the separate
  // PIT/WZ document; false after the message.
  bool WriteXml(XmlElemRef& declaration, XmlElemRef& wzAttachment, std::string& formName, EdekFillerData& filler,
                std::string& symbol, bool sending, EstateFocus& focus);
  // A stored document (the register row's filler data and the separate
  // PIT/WZ document, when any); false after the message when interactive.
  [[nodiscard]] bool ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool interactive,
                             const XmlElemRef& wzAttachment = {});

  // The header and positions into a printout (list mode for 41985).
  void PrintInto(CMakeSth& out, bool listMode, bool printDocNumber) const;
  // A print command with its questions and checks, then the attachments
  // when asked; false when nothing was made (focus set when a check failed).
  bool PrintRun(int command, bool printDocNumber, EstateFocus& focus);

  // The deceased as the ORD-ZU printout names him (the 2019 family hands
  // over no identity).
  OrdZuIdentity OrdZuIdentityOf() const;

  EdekEdition KitEdition(int v) const;
  EdekTarget KitTarget() const;
  EdekFillerData FillerData() const;
  // An e-declaration command (42331 to 42338); true when a register row was
  // written.
  bool RunCommand(int command, EstateFocus& focus);

  // AttachmentHost: a page's change restarts the chain where it counts.
  void Notify(AttachNote note, const void* page, int person) override;
  bool IsAttachmentNeeded() override { return NeedsPitO(); }
  // The estate carries on the deceased's business.
  IkzeLimitAnswer IkzeLimitOf(int) override { return annual::IkzeLimitOf(TaxYear, true); }

  // Called after the chain ran on a page's note (the sheet refreshes).
  void SetRecalcListener(void (*listener)(void*), void* context) {
    recalcListener_ = listener;
    recalcContext_ = context;
  }

 private:
  // Values not read are noted in values.
  void ReadPositions(const XmlElemRef& from, StoredValues& values);
  void ReadPreviousReturn();
  void ReadAdvanceFiles(bool simplified, std::string& missing, bool& ok);
  void Section2020(bool redraw);
  void Recalculated() {
    if (recalcListener_) recalcListener_(recalcContext_);
  }

  std::map<int, CAmount> values_, typed_;
  void (*recalcListener_)(void*) = nullptr;
  void* recalcContext_ = nullptr;
};

}  // namespace estate

// The designed names of the two families.
namespace PIT36S29 {
inline int FormVariantByYear(int taxYear) { return estate::FormVariantByYear(estate::Family::Y2021, taxYear); }
}  // namespace PIT36S29
namespace PIT36S27 {
inline int FormVariantByYear(int taxYear) { return estate::FormVariantByYear(estate::Family::Y2019, taxYear); }
}  // namespace PIT36S27
