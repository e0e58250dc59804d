#pragma once

#include <cstdint>
#include <string>

#include "edeclarations/kit/edekform.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/idblocks.h"
#include "ledger/datafile/pit28file.h"
#include "ownertax/attachments/pit28b.h"
#include "ownertax/attachments/pit2k.h"
#include "ownertax/attachments/pitd.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/spouse.h"
#include "pit28/edition25/pit28pg.h"

class CIncomeSrcList0;

namespace PIT28_25 {

// The pages of the return, as the checks name the one to show.
enum class Pit28Page { Main, Partnerships, PitO, PitD, Pit2K, Wz, OrdZu };

// Where a failed check wants the user: the page and the control to focus
// (0: the page moves its own focus).
struct Pit28Focus {
  Pit28Page page = Pit28Page::Main;
  int control = 0;
};

// The whole return of edition 25 without its windows: the main page, the
// persons, the address and every attachment page, with the filling from the
// owner's records and the e-declaration document both ways. The sheet of the
// user interface holds one and shows its pages.
class PIT28Return : public Pit28Neighbours, public AttachmentHost {
 public:
  PIT28Return(std::int32_t ownerId, std::int16_t taxYear);
  PIT28Return(const PIT28Return&) = delete;
  PIT28Return& operator=(const PIT28Return&) = delete;

  std::int32_t Owner;
  std::int32_t StoredDeclId = 0;
  bool IsNewlyFilled = false;
  int SplitShareRows = 0;  // -1 no, 0 not asked, 1 yes
  CAmount RentalRateThreshold;
  TaxpayerIdFields Persons[2];
  XmlAddress Address;
  std::string CountryName, TaxAccount;
  std::string TaxOfficeCode, TaxOfficeName, StoredDeclRef;
  std::string Justification;  // ORD-ZU
  Pit28YearTotals YearTotals;
  bool InternetUsedBefore[2] = {false, false};
  PIT28Pg Page;
  PIT28BPg Partnerships;
  PITOPg PitO;
  PITDPg PitD;
  PIT2KPg Pit2K;
  WZ2_Pg Wz;

  int Variant() const { return Page.VariantIndex; }
  std::string FormName(int variant) const;
  std::string Symbol() const { return Page.IsPit28S ? "PIT-28S" : "PIT-28"; }

  // The sheet's predicates.
  bool HasPitD() const { return Page.PitDFiler == 1 && Page.PitDReturnKind == 0; }
  bool HasPitO() const { return !Page.P(98).IsZero() || !Page.P(228).IsZero() || !Page.P(22).IsZero(); }
  bool NeedsPit2K() const { return HasPitD() && PitD.NeedsPit2K(); }
  bool HasAttachments(bool withoutWz) const;
  // The attachment editions of the variant.
  void SetAttachmentEditions(int variant);

  // A new return from the owner's records (the caller has set the persons,
  // the address, the office and the threshold); false when it cannot be shown
  // (told, or a failure already shown).
  bool FillFromRecords(const CIncomeSrcList0& sources);
  // The year's block taken into the page (and the account of the refund).
  void TakeOverYearData(bool takeOver);
  // A stored return against what the owner's records give now: the inputs
  // the form does not carry are restored where they are proven unchanged,
  // and the user is asked about what changed; true when the return was
  // updated (the sheet is then modified).
  bool CheckUpToDate();

  // Every page that is written or printed; false after the message, with
  // the page and control to show.
  bool ValidateReturn(int variant, Pit28Focus& focus);
  // The document of the tax year's variant, and for variants 1 and 2 the
  // separate PIT/WZR document when it has rows; false after the message (a
  // refused question, a failed check, a wrong person or numbering).
  bool WriteXml(XmlElemRef& declaration, XmlElemRef& wzAttachment, std::string& formName,
                EdekFillerData& filler, std::string& symbol, bool sending, Pit28Focus& focus);
  // A stored document; false after the message when fromRegister. The
  // register row's filler data and the separate PIT/WZR document, when any.
  bool ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool fromRegister,
               const XmlElemRef& wzAttachment = {});
  // The identification, header and positions into a printout (mode 0 the
  // forms, 1 the list); the caller opens and makes the output.
  void PrintInto(CMakeSth& out, int mode, bool printDocNumber) const;
  // Prints the return through the kit with a print command (41985, 41986,
  // 41988) and, when the user asks (61216), its attachments each as its own
  // document; false when the checks stopped it (focus set) or nothing was
  // made.
  bool PrintRun(int command, bool printDocNumber, Pit28Focus& focus);

  // The kit's edition of the variant and the register target of the return.
  EdekEdition KitEdition(int variant) const;
  EdekTarget KitTarget() const;
  // The register row's columns the document has no place for.
  EdekFillerData FillerData() const;
  // An e-declaration command (42331 to 42338) through the frame; true when a
  // register row was written (the sheet is no longer modified).
  bool RunCommand(int command, Pit28Focus& focus);

  // Pit28Neighbours: what the main page reads of the attachments.
  CAmount DeductionsFromIncome(CAmount incomeCap) override;
  CAmount DeductionsFromTax(CAmount taxCap) override;
  void SetRevenueBase(CAmount revenue) override;
  CAmount InterestRelief() override;
  CAmount HousingFromRevenue() override;
  CAmount HousingFromTax() override;
  bool HasHousingAmounts() override;
  CAmount WzListTotal(int list) override;
  // AttachmentHost: a page's change restarts the chain where it counts.
  void Notify(AttachNote note, const void* page, int person) override;
  bool IsAttachmentNeeded() override { return HasPitO(); }
  bool IsFamilyReliefDue() override { return CAmount() < Page.P(22); }

  // Called after the chain ran on a page's note (the sheet refreshes).
  void SetRecalcListener(void (*listener)(void*), void* context) {
    recalcListener_ = listener;
    recalcContext_ = context;
  }

 private:
  void ReadPreviousReturn();
  void Recalculated() {
    if (recalcListener_) recalcListener_(recalcContext_);
  }
  void (*recalcListener_)(void*) = nullptr;
  void* recalcContext_ = nullptr;
};

std::string DeclarationNamespace(int variant, bool pit28s);

// The PIT/D amounts of the lump-sum part of the person who deducts: the
// taxpayer's row when the spouse takes part, else the part's total.
CAmount LumpSumInterest(const PITDPg& d);
CAmount LumpSumHousing(const PITDPg& d);
CAmount LumpSumHousingTax(const PITDPg& d);

}  // namespace PIT28_25
