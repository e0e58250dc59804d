#pragma once

#include <cstdint>
#include <string>

#include "annualreturn/ikzelimit.h"
#include "pit28/edition25/pit28pg.h"
#include "pit28/edition25/variants.h"
#include "pit28/returncore.h"

class CIncomeSrcList0;

namespace PIT28_25 {

using pit28::Pit28Focus;
using pit28::Pit28Page;

// The whole return of edition 25 without its windows: the main page, the
// persons, the address and every attachment page, with the filling from the
// owner's records and the e-declaration document both ways. The sheet of the
// user interface holds one and shows its pages.
class PIT28Return : public pit28::ReturnCore {
 public:
  PIT28Return(std::int32_t ownerId, std::int16_t taxYear);

  std::int32_t StoredDeclId = 0;
  PIT28Pg Page;

  std::string FormName(int variant) const override;
  // Empty unless a PIT-28S is of a year before this edition's first (2022):
  // then why not, naming the form the year needs.
  std::string EstateYearRefusal() const;
  bool HasPitO() const override { return !Page.P(98).IsZero() || !Page.P(228).IsZero() || !Page.P(22).IsZero(); }
  CAmount AmountToPay() const override { return Page.P(236); }
  bool HasAttachments(bool withoutWz) const;
  // The attachment editions of the variant.
  void SetAttachmentEditions(int variant);

  // A new return from the owner's records (the caller has set the persons,
  // the address, the office and the threshold); false when it cannot be shown
  // (told, or a failure already shown).
  bool FillFromRecords(const CIncomeSrcList0& sources) override;
  // The year's block taken into the page (and the account of the refund).
  void TakeOverYearData(bool takeOver);
  // A stored return against what the owner's records give now: the inputs
  // the form does not carry are restored where they are proven unchanged,
  // and the user is asked about what changed; true when the return was
  // updated (the sheet is then modified).
  bool CheckUpToDate();

  bool ValidateReturn(int variant, Pit28Focus& focus) override;
  // The document of the tax year's variant, and for variants 1 and 2 the
  // separate PIT/WZR document when it has rows; false after the message (a
  // refused question, a failed check, a wrong person or numbering).
  bool WriteXml(XmlElemRef& declaration, XmlElemRef& wzAttachment, std::string& formName,
                EdekFillerData& filler, std::string& symbol, bool sending, Pit28Focus& focus);
  // A stored document; false after the message when fromRegister. The
  // register row's filler data and the separate PIT/WZR document, when any.
  [[nodiscard]] bool ReadXml(const XmlElemRef& root, const EdekFillerData& filler,
                             bool fromRegister, const XmlElemRef& wzAttachment = {});
  void PrintInto(CMakeSth& out, int mode, bool printDocNumber) const override;
  int ValidateMain(int variant) override { return Page.ValidateMainPage(variant); }
  EdekEdition KitEdition(int variant) const override;
  int KitVariant() const override { return VariantOfYear(Page.TaxYear, Page.IsPit28S); }
  EdekTarget KitTarget() const override;
  bool WriteDocument(XmlElemRef& declaration, std::string& side, bool sending, Pit28Focus& focus) override;
  bool HasAnyAttachments() const override { return HasAttachments(false); }
  CAmount Income() const override { return Page.P(62); }
  // The register row's columns the document has no place for.
  EdekFillerData FillerData() const;

  bool IsFamilyReliefDue() override { return CAmount() < Page.P(22); }
  // Business revenue on the page or a business in the owner's records.
  IkzeLimitAnswer IkzeLimitOf(int) override {
    return annual::PersonIkzeLimit(Page.TaxYear, CAmount() < Page.BusinessRevenue(), Owner);
  }

 protected:
  void RunStep(Step step) override;
};

std::string DeclarationNamespace(int variant, bool pit28s);

using pit28::LumpSumHousing;
using pit28::LumpSumHousingTax;
using pit28::LumpSumInterest;

}  // namespace PIT28_25
