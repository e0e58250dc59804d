#pragma once

#include <cstdint>
#include <string>

#include "pit28/edition24/pit28pg.h"
#include "pit28/returncore.h"

namespace PIT28_24 {

using pit28::Pit28Focus;
using pit28::Pit28Page;

inline constexpr pit28::AttachEditions kEditions = {kVariant.pit28BVariant, kVariant.pitOEdition,
                                                    kVariant.pitDEdition, kVariant.pit2KEdition};

// The return of the tax year 2021 without its windows: the main page of
// edition 24 with the shared persons and attachment pages (PIT/WZR always
// inside the document).
class PIT28Return : public pit28::ReturnCore {
 public:
  PIT28Return(std::int32_t ownerId, std::int16_t taxYear);

  PIT28Pg Page;

  std::string FormName(int variant) const override;
  bool HasPitO() const override { return !Page.P(80).IsZero() || !Page.P(191).IsZero(); }
  CAmount AmountToPay() const override { return Page.P(199); }
  bool HasAttachments() const;

  // A new return from the owner's records (the caller has set the persons,
  // the address, the office and the threshold); false when it cannot be
  // shown (told, or a failure already shown).
  bool FillFromRecords(const CIncomeSrcList0& sources) override;
  void TakeOverYearData(bool takeOver);
  // A stored return against the owner's records now; true when the user
  // took the changes (the sheet opens modified).
  bool CheckUpToDate();

  bool ValidateReturn(int variant, Pit28Focus& focus) override;
  int ValidateMain(int) override { return Page.ValidateMainPage(); }
  // The document; false after the message (a later tax year, a failed
  // check, a refusing attachment, a wrong numbering).
  bool WriteXml(XmlElemRef& declaration, std::string& formName, EdekFillerData& filler, std::string& symbol,
                Pit28Focus& focus);
  // A stored document; false after the message when fromRegister.
  [[nodiscard]] bool ReadXml(const XmlElemRef& root, const EdekFillerData& filler,
                             bool fromRegister);
  void PrintInto(CMakeSth& out, int mode, bool printDocNumber) const override;

  EdekEdition KitEdition(int variant) const override;
  int KitVariant() const override { return 0; }
  EdekTarget KitTarget() const override;
  bool WriteDocument(XmlElemRef& declaration, std::string& side, bool sending, Pit28Focus& focus) override;
  bool HasAnyAttachments() const override { return HasAttachments(); }
  CAmount Income() const override { return Page.P(50); }
  EdekFillerData FillerData() const;

 protected:
  void RunStep(Step step) override;
};

}  // namespace PIT28_24
