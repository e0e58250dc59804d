#pragma once

#include <cstdint>
#include <string>

#include "annualreturn/ikzelimit.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/register/edekregister.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitwz1.h"
#include "ownertax/attachments/pitzg.h"
#include "ownertax/spouse.h"
#include "pit36l/flat/flatpage.h"

class CIncomeSrcList0;

namespace flat {

// The pages of the return, as the checks name the one to show.
enum class FlatPageId { Main, PitB, PitZg, PitO, Wz, OrdZu };

struct FlatFocus {
  FlatPageId page = FlatPageId::Main;
  int control = 0;
};

// The flat-rate return of any edition without its windows: the taxpayer,
// the attachment pages (PIT/B, PIT/ZG, PIT/O, PIT/WZ, the ORD-ZU
// justification) around the edition's main page, the filling from the
// owner's records, the e-declaration both ways, the printout and the
// commands. The sheet of the user interface shows its pages.
class FlatReturn : public AttachmentHost {
 public:
  FlatReturn(const Edition& edition, std::int32_t ownerId, std::int16_t taxYear);
  FlatReturn(const FlatReturn&) = delete;
  FlatReturn& operator=(const FlatReturn&) = delete;

  std::int32_t Owner;
  std::int32_t StoredDeclId = 0;
  bool IsNewlyFilled = false;
  int ShareAnswer = 0;  // PIT/B's question about different shares
  TaxpayerIdFields Persons[2];
  std::string Street, House, Flat, Town;
  std::string TaxOfficeCode, TaxOfficeName, StoredDeclRef;
  std::string Justification;  // ORD-ZU
  // The days of the year the taxpayer's return covers: in the year of his
  // death those before it (the filling takes it by the owner record).
  YearPart Part;
  PITB17Pg PitB;
  PITZGPg PitZg{true};
  PITOPg PitO;
  WZ2_Pg Wz;
  WZ1_Pg Wz1;  // the PIT/WZ of 2020

  FlatPage& MainPage() { return *page_; }
  const FlatPage& MainPage() const { return *page_; }
  const Edition& GetEdition() const { return edition_; }
  const VariantRow& Row(int variant) const { return edition_.variants[variant]; }
  int Variant() const { return page_->VariantIndex; }
  int TaxYear() const { return page_->TaxYear; }
  std::string FormName(int variant) const { return std::string(Row(variant).formName); }
  std::string Symbol(int variant) const { return std::string(Row(variant).symbol); }
  std::string Symbol() const { return Symbol(Variant()); }
  std::string DeclarationNamespace(int variant) const;
  void SetAttachmentEditions(int variant);

  // The variant's PIT/WZ and its printed pages (0 without one).
  WzKind WzOf(int variant) const;
  int WzPageCount(int variant) const;

  bool NeedsPitO() const { return page_->NeedsPitO(); }
  // The declaration gets Zalaczniki (PIT/WZ counted while it goes inside).
  virtual bool HasAttachments(int variant) const;

  // A new return from the owner's records (the caller set the taxpayer, the
  // office and the own account); ask: the user may be asked. False when it
  // is not to be shown (told, or a failure already shown).
  virtual bool FillNewReturn(const CIncomeSrcList0& sources, bool ask);

  virtual bool ValidateReturn(int variant, FlatFocus& focus);
  // The document of the tax year's variant and, where the edition sends it
  // apart, the PIT/WZ document when it has rows; false after the message.
  bool WriteXml(XmlElemRef& declaration, XmlElemRef& wzAttachment, std::string& formName,
                EdekFillerData& filler, std::string& symbol, bool sending, FlatFocus& focus);
  // A stored document with its register row's filler data and separate
  // PIT/WZ document; false (after the message when interactive).
  [[nodiscard]] bool ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool interactive,
                             const XmlElemRef& wzAttachment = {});

  // The header and positions into a printout; the caller opens and makes it.
  virtual void PrintInto(CMakeSth& out, bool printDocNumber) const;
  // The print commands (41985, 41986, 41988): question 61216, the checks,
  // the form through the kit, then the attachments each by its command.
  bool PrintRun(int command, bool printDocNumber, FlatFocus& focus);

  EdekEdition KitEdition(int variant) const;
  EdekTarget KitTarget() const;
  EdekFillerData FillerData() const;
  // An e-declaration command (42331 to 42338); true when a register row was
  // written.
  bool RunCommand(int command, FlatFocus& focus);

  // AttachmentHost: a page's change restarts the chain where it counts.
  void Notify(AttachNote note, const void* page, int person) override;
  bool IsAttachmentNeeded() override { return NeedsPitO(); }
  bool IsFamilyReliefDue() override { return CAmount() < page_->FamilyExempt(); }
  // The flat rate taxes a business only (art. 30c).
  IkzeLimitAnswer IkzeLimitOf(int) override { return annual::IkzeLimitOf(TaxYear(), true); }

  void SetRecalcListener(void (*listener)(void*), void* context) {
    recalcListener_ = listener;
    recalcContext_ = context;
  }

 protected:
  // The edition's page; set by the edition's constructor.
  void SetPage(FlatPage* page);
  // What the edition's filling adds after the months and PIT/WZ (the
  // reliefs, last year's refund).
  virtual void FillMore(bool /*ask*/, const AdvanceMonths& /*months*/) {}
  // What the editions up to 2018 write otherwise: PIT/B's page, the
  // variant the document may be written in, the taxpayer's prefix, the
  // instructions and where they stand, the text shown before sending.
  virtual bool HasBusiness() const { return PitB.HasData(); }
  virtual bool AcceptVariant(int variant, bool sending, FlatFocus& focus);
  virtual bool TaxpayerWithPrefix(int /*variant*/) const { return true; }
  virtual bool WriteAttachments(XmlElemRef& attachments, int variant, const AttachFlags& flags);
  virtual bool ReadAttachments(const XmlElemRef& attachments, bool interactive);
  // The root's last children: Zalaczniki (when made) and the instructions.
  virtual void AppendTail(XmlElemRef& root, XmlElemRef& attachments, int variant) const;
  virtual std::string Instruction(int variant) const { return std::string(Row(variant).instruction); }
  // The print run's parts: the question about attachments made outside
  // the program (Cancel stops), the attachments each by the command, and
  // ORD-ZU for a correction with its justification.
  virtual bool ConfirmAttachmentsMadeElsewhere();
  virtual bool PrintAttachments(int command);
  bool PrintJustification() const;
  // While the position list (41985) is printed.
  bool PrintingList() const { return printingList_; }

 private:
  const Edition& edition_;
  FlatPage* page_ = nullptr;
  bool printingList_ = false;
  void (*recalcListener_)(void*) = nullptr;
  void* recalcContext_ = nullptr;
};

}  // namespace flat
