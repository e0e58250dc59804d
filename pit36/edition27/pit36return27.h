#pragma once

#include <cstdint>

#include "ownertax/attachments/pitwz1.h"
#include "pit36/edition27/variants27.h"
#include "pit36/edition29/pit36return.h"

// PIT-36 (27) for 2019 and (28) for 2020 without windows: edition (29)'s
// return with this edition's steps of the chain (the deductions split
// between the person pages and the main page, section H with the bad-debt
// block of (28)), its attachments' editions and the PIT/WZ of 2019-2020.
namespace PIT36_27 {

class Return : public PIT36_29::Return {
 public:
  Return(std::int32_t ownerId, std::int16_t taxYear);

  // The variant's row (the entry points open only 2019 and 2020).
  const Variant& Row() const { return kVariants[formVariant == 1 ? 1 : 0]; }
  bool Is28() const { return formVariant == 1; }

  // PIT/WZ of 2019-2020, shown in (28) only.
  WZ1_Pg wz1[2];

  void SetAttachmentEditions() override;
  const PIT36_29::FormLayout& Layout() const override { return PIT36_27::Layout(formVariant); }
  WZ1_Pg* OldPitWz(int person) override { return &wz1[person]; }
  // PIT/WZ of 2019-2020, counted and printed in (28) only.
  int PitWzPageCount(int person) const override { return Is28() ? wz1[person].GetPageCount() : 0; }
  bool PrintPitWz(int person, int command) override { return wz1[person].PrintByCommand(command); }
  // Row 4's loss stays on its page here.
  void TakeFarmLoss(int) override {}
  // Section G: PIT/O and PIT/BR per person, then the PIT/D interest, the
  // additional reduction, the housing expenses and SSE against the joint
  // income; 7210 the income to tax before bad debts.
  void RecalcIncomeDeductions(bool show) override;
  // (27): 7137 := 7210; (28): the bad-debt block.
  void RecalcLossSection(bool show) override;
  void PrepareBusinessLoss(int person) override;

  // The housing expenses are deducted on the main page here.
  bool UsesHousingRelief() const override;
  bool NeedsAdditionTitles() const override { return Is28(); }
  // PIT/WZ of (28) with the person's PIT/B (and not without it).
  bool ValidatePersonAttachments(int person, PIT36_29::Focus& focus) override;

  // The document: the header of the variant, its positions (counter ending
  // at 468 or 501), PIT/WZ after PIT/B in (28), "Pouczenia" where the
  // variant has it.
  DocumentForm Form() const override;
  bool CheckEdition(std::string& formName, bool sending, PIT36_29::Focus& focus) override;
  bool WritePositions(XmlElemRef& into) const override;
  bool WriteAttachments(XmlElemRef& att) const override;
  bool AcceptsVariant(const std::string& variant, const std::string& schema) override;

  // The fill and the check on this edition's returns: PIT/WZ from the books
  // in (28) only, the housing expenses as PIT/D's amounts against income.
  std::unique_ptr<PIT36_29::Return> Scratch(std::int32_t owner, std::int16_t year) const override;
  std::uint8_t VariantOfTaxYear() const override { return static_cast<std::uint8_t>(VariantOfYear(taxYear)); }
  bool FillPitWz(int person, const CIncomeSrcList0& books) override;
  void CopyPitWzSums(PIT36_29::Return& into) const override;
  bool HousingOfPit5() const override { return false; }
  int ReadPitWz(int person, const XmlElemRef& attachments, bool interactive) override;
};

}  // namespace PIT36_27
