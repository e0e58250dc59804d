#pragma once

#include <cstdint>
#include <string>

#include "ownertax/attachments/pitb.h"
#include "pit36l/edition9/pit36lpg.h"
#include "pit36l/flat/flatreturn.h"

namespace PIT36L09 {

// The flat-rate return of the tax years up to 2018, PIT-36L (9) to (15) or
// the estate's PIT-36LS (15), around its main page: PIT/B of the editions
// 12 to 16, PIT/ZG from (12) and the ORD-ZU justification.
class PIT36LReturn : public flat::FlatReturn {
 public:
  PIT36LReturn(std::int32_t ownerId, std::int16_t taxYear, bool estate = false);

  PIT36LPg Page;
  PITBPg Business;

  bool IsEstate() const { return Page.Estate; }
  // PIT/ZG's page belongs to the sheet from (12).
  bool HasPitZgPage() const { return Variant() >= 3; }

  bool HasAttachments(int variant) const override;
  bool FillNewReturn(const CIncomeSrcList0& sources, bool ask) override;
  bool ValidateReturn(int variant, flat::FlatFocus& focus) override;
  void PrintInto(CMakeSth& out, bool printDocNumber) const override;

 protected:
  bool HasBusiness() const override { return Page.HasBusiness(); }
  bool AcceptVariant(int variant, bool sending, flat::FlatFocus& focus) override;
  bool TaxpayerWithPrefix(int variant) const override { return variant != 2; }
  bool WriteAttachments(XmlElemRef& attachments, int variant, const flat::AttachFlags& flags) override;
  bool ReadAttachments(const XmlElemRef& attachments, bool interactive) override;
  void AppendTail(XmlElemRef& root, XmlElemRef& attachments, int variant) const override;
  std::string Instruction(int variant) const override;
  bool ConfirmAttachmentsMadeElsewhere() override;
  bool PrintAttachments(int command) override;

 private:
  // The document is the estate's (PIT-36LS) in (15) only.
  bool EstateDocument(int variant) const { return IsEstate() && variant == 6; }
  void SetBusinessEdition(int variant);
};

}  // namespace PIT36L09
