#pragma once

#include <cstdint>
#include <string>

#include "ownertax/attachments/pitb.h"
#include "ownertax/attachments/pituz.h"
#include "pit36/edition19/variants19.h"
#include "pit36/edition29/pit36return.h"

// PIT-36 for the tax years up to 2018 ((19), (20), (22) to (26)) and the
// estate's PIT-36S (26), without windows: edition (29)'s return with these
// forms' steps: the deductions against the joint income, the loss of the
// deceased, R3 up to (24), the child-relief refund from (22) (PIT/UZ in
// (20)), PIT/B of edition 12 and the variants' documents.
namespace PIT36_19 {

class Return : public PIT36_29::Return {
 public:
  Return(std::int32_t ownerId, std::int16_t taxYear, bool estate = false);

  // The estate's mark; it means PIT-36S on (26) only.
  bool estate = false;
  bool IsEstate() const { return estate && formVariant == kLastVariant; }
  const Variant& Row() const { return VariantRow(formVariant, estate); }
  bool HasR3() const { return formVariant <= 4; }

  PITBPg pitB12[2];
  PITUZPg pitUZ;
  // The partnership-share answer of PIT/B's reader.
  int pitBAnswer = 0;

  void SetAttachmentEditions() override;
  PITBPg* OldPitB(int person) override { return &pitB12[person]; }
  PITUZPg* PitUz() override { return &pitUZ; }
  // (20): the reliefs from tax above the tax go to PIT/UZ.
  bool ShowsPitUz() const override { return formVariant == 1 && pitO.TaxReliefsExceedTax(); }
  const PIT36_29::FormLayout& Layout() const override { return PIT36_19::Layout(formVariant, estate); }
  // PIT/B only with pages; PIT/M and PIT/ZG from (23), no PIT/M of the
  // deceased.
  bool ShowsAttachment(PIT36_29::Page page, int person) const override;
  // The farm loss of section G is not computed here.
  void TakeFarmLoss(int) override {}
  // Section F against the joint income; the income to tax with the
  // increases of the base.
  void RecalcIncomeDeductions(bool show) override;
  // R1 against R2 + R3 up to (24).
  void RecalcSpecialTax() override;
  // (20): PIT/UZ takes the amount due and the overpayment.
  void RecalcRefund() override;

  // (20): PIT/UZ's contributions that follow the return take the typed
  // ones; later forms: the refund part's.
  void FollowContributions(int person) override;
  void MarkFollowedContributions() override;

  // The child relief left goes to PIT/UZ in (20) and nowhere in (19).
  void Notify(AttachNote note, const void* page, int person) override;

  bool UsesHousingRelief() const override;
  bool HasAttachments() const override;
  bool IsPitOUsed() const override;
  bool NeedsAdditionTitles() const override { return false; }
  // The estate is taxed alone, not as a single parent.
  bool MethodFits(int index) const override {
    return PIT36_29::Return::MethodFits(index) && !(IsEstate() && index == 3);
  }
  int BusinessPages(int person) const override { return pitB12[person].GetPageCount(); }
  // PIT/UZ (20, before the persons' attachments), PIT/B and PIT/ZG.
  bool ValidatePersonAttachments(int person, PIT36_29::Focus& focus) override;

  // The documents of the seven variants.
  DocumentForm Form() const override;
  bool CheckEdition(std::string& formName, bool sending, PIT36_29::Focus& focus) override;
  bool WritePositions(XmlElemRef& into) const override;
  bool WriteAttachments(XmlElemRef& att) const override;
  std::string AppendPersons(XmlElemRef& doc) const override;
  void AppendStatements(XmlElemRef& doc) const override;
  bool AcceptsVariant(const std::string& variant, const std::string& schema) override;
  void ReadPerson(int person, const XmlElemRef& element) override;
  bool ReadOwnAttachments(const XmlElemRef& attachments, bool interactive) override;
  void ReadPositions(const XmlElemRef& document) override;

  // A new return from the owner's records (the estate's without a spouse
  // and without rental); false after a failure (told) or a stop.
  bool FillFromRecords(const CIncomeSrcList0& businessSources, const CIncomeSrcList0& rentalSources, bool ask,
                       bool jointDefault) override;
  // One person's PIT-5 data, business row and rental row.
  bool FillPerson(int person, const CIncomeSrcList0& rentalSources, bool flatRate, int advancesKind, bool ask);
  bool Deceased() const override { return IsEstate(); }
  bool DecemberRules() const override { return true; }
  // The check: the months' paid advances on (26) only, PIT/B of edition 12
  // row by row, the housing expenses as PIT/D's amounts against income, the
  // post office with the address.
  bool KeepsPaidMonths() const override { return formVariant == kLastVariant; }
  bool BusinessDiffers(int person, const PIT36_29::Return& fresh) const override;
  void TakeBusiness(int person, PIT36_29::Return& fresh) override;
  bool HousingOfPit5() const override { return false; }
  int& PartnershipAnswer() override { return pitBAnswer; }
  bool FullAddress() const override { return true; }
  std::unique_ptr<PIT36_29::Return> Scratch(std::int32_t owner, std::int16_t year) const override {
    return std::make_unique<Return>(owner, year, estate);
  }

  // The printout of the variant and its attachments; the kit's edition.
  void PrintInto(CMakeSth& out, int mode, bool printDocNumber) const override;
  bool PrintLeadingAttachments(int command) override;
  EdekEdition KitEdition() const override;
  std::string StatementText() const override;
  std::string InstructionText() const override;

 private:
  int PitBPages() const { return BusinessPages(0) + BusinessPages(1); }
};

}  // namespace PIT36_19
