#pragma once

#include <cstdint>
#include <string>

#include "ownertax/attachments/pit28a.h"
#include "ownertax/attachments/pitwz1.h"
#include "pit28/edition15/pit28pg.h"
#include "pit28/edition15/variants.h"
#include "pit28/returncore.h"

namespace PIT28_15 {

using pit28::Pit28Focus;
using pit28::Pit28Page;

// The return of a tax year up to 2020 without its windows: the main page of
// edition 15 in the year's variant, PIT-28/A up to 2018 and PIT/WZR of 2020
// beside the shared pages. The returns of the years up to 2012 are no
// e-declarations: they live in the owner's data file.
class PIT28Return : public pit28::ReturnCore {
 public:
  PIT28Return(std::int32_t ownerId, std::int16_t taxYear);

  PIT28Pg Page;
  PIT28APg Activities;
  WZ1_Pg Wz1;

  std::string FormName(int variant) const override;
  std::string Symbol() const override { return IsPit28SOf(Page.VariantIndex) ? "PIT-28S" : "PIT-28"; }
  bool HasPitO() const override { return !Page.V(Row::PitO).IsZero() || !Page.V(Row::PitOTax).IsZero(); }
  CAmount AmountToPay() const override { return Page.V(Row::ToPay); }
  bool HasActivities() const { return Page.VariantIndex < 8 && Activities.isNeeded != 0; }
  bool HasWz() const { return Page.VariantIndex == 9 && Wz1.GetPageCount() > 0; }
  bool HasAttachments() const;
  bool IsCorrection() const override { return Page.IsCorrection(); }
  bool HasWzPage() const override { return Page.VariantIndex == 9; }
  bool HasActivitiesPage() const override { return HasActivities(); }
  bool AsksStatement() const override { return Page.VariantIndex >= 8; }
  bool HasFormsProgramCommand() const override { return true; }
  void SetAttachmentEditions(int variant);

  bool FillFromRecords(const CIncomeSrcList0& sources) override;
  void TakeOverYearData(bool takeOver);
  bool CheckUpToDate();

  bool ValidateReturn(int variant, Pit28Focus& focus) override;
  int ValidateMain(int) override { return Page.ValidateMainPage(); }
  // The document of the tax year's variant (2013 to 2020); false after the
  // message, and silently for the years up to 2012.
  bool WriteXml(XmlElemRef& declaration, std::string& formName, EdekFillerData& filler, std::string& symbol,
                bool sending, Pit28Focus& focus);
  // A stored document; false after the message when fromRegister, and
  // silently for the forms of the years up to 2012.
  [[nodiscard]] bool ReadXml(const XmlElemRef& root, const EdekFillerData& filler,
                             bool fromRegister);
  void PrintInto(CMakeSth& out, int mode, bool printDocNumber) const override;

  // The years up to 2012 (variants 0 and 1): the year's block with what the
  // page holds, written into the owner's data file when it differs from the
  // one read; the months stay as the file holds them. Whether it differs,
  // and whether the write went well (told when not).
  bool YearTotalsChanged() const;
  bool SaveYearTotals();

  EdekEdition KitEdition(int variant) const override;
  int KitVariant() const override { return VariantOfYear(Page.TaxYear); }
  EdekTarget KitTarget() const override;
  bool WriteDocument(XmlElemRef& declaration, std::string& side, bool sending, Pit28Focus& focus) override;
  bool HasAnyAttachments() const override { return HasAttachments(); }
  CAmount Income() const override { return Page.V(Row::Total, kTotal); }
  EdekFillerData FillerData() const;
  CAmount WzListTotal(int list) override;

 protected:
  void RunStep(Step step) override;
  bool PrintActivities(int command) override { return HasActivities() && Activities.PrintByCommand(command); }
  bool PrintWz(int command) override { return HasWz() && Wz1.PrintByCommand(command); }

 private:
  bool IsPit28SOf(int variant) const { return Page.IsPit28S && variant >= 7; }
  // PIT/D's housing expenses and relief from the tax as this return uses
  // them: the taxpayer's alone when the spouse takes part, else both.
  CAmount PitDHousing() const;
  CAmount PitDRelief() const;
  // The lists of the activities' kinds and places the filling gathers.
  std::string rentalKinds_;
};

}  // namespace PIT28_15
