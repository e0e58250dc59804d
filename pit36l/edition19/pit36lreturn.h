#pragma once

#include <cstdint>
#include <string>

#include "edeclarations/kit/edekform.h"
#include "edeclarations/register/edekregister.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitzg.h"
#include "ownertax/spouse.h"
#include "pit36l/edition19/pit36lpg.h"

class CIncomeSrcList0;

namespace PIT36L19 {

// The pages of the return, as the checks name the one to show.
enum class Pit36LPage { Main, PitB, PitZg, PitO, Wz, OrdZu };

struct Pit36LFocus {
  Pit36LPage page = Pit36LPage::Main;
  int control = 0;
};

// The whole flat-rate return (19)/(20) without its windows: the main page,
// the taxpayer, the attachment pages (PIT/B, PIT/ZG, PIT/O, PIT/WZ, the
// ORD-ZU justification), the filling from the owner's records and the
// e-declaration both ways. The sheet of the user interface shows its pages.
class PIT36LReturn : public AttachmentHost {
 public:
  PIT36LReturn(std::int32_t ownerId, std::int16_t taxYear);
  PIT36LReturn(const PIT36LReturn&) = delete;
  PIT36LReturn& operator=(const PIT36LReturn&) = delete;

  std::int32_t Owner;
  std::int32_t StoredDeclId = 0;
  bool IsNewlyFilled = false;
  int ShareAnswer = 0;  // PIT/B's question about different shares
  TaxpayerIdFields Persons[2];
  std::string Street, House, Flat, Town;
  std::string TaxOfficeCode, TaxOfficeName, StoredDeclRef;
  std::string Justification;  // ORD-ZU
  PIT36LPg Page;
  PITB17Pg PitB;
  PITZGPg PitZg{true};
  PITOPg PitO;
  WZ2_Pg Wz;

  int Variant() const { return Page.VariantIndex; }
  std::string FormName(int variant) const;
  static constexpr const char* Symbol() { return "PIT-36L"; }
  void SetAttachmentEditions(int variant);

  bool NeedsPitO() const { return Page.NeedsPitO(); }
  // The declaration gets Zalaczniki (PIT/WZ counted in variant 0 only).
  bool HasAttachments(int variant) const;

  // A new return from the owner's records (the caller set the taxpayer, the
  // office and the own account); ask: the user may be asked. False when it
  // is not to be shown (told, or a failure already shown).
  bool FillNewReturn(const CIncomeSrcList0& sources, bool ask);

  bool ValidateReturn(int variant, Pit36LFocus& focus);
  // The document of the tax year's variant and, from 2023, the separate
  // PIT/WZ document when it has rows; false after the message.
  bool WriteXml(XmlElemRef& declaration, XmlElemRef& wzAttachment, std::string& formName,
                EdekFillerData& filler, std::string& symbol, bool sending, Pit36LFocus& focus);
  // A stored document with its register row's filler data and separate
  // PIT/WZ document; false (after the message when interactive).
  bool ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool interactive,
               const XmlElemRef& wzAttachment = {});

  // The header and positions into a printout; the caller opens and makes it.
  void PrintInto(CMakeSth& out, bool printDocNumber) const;
  // The print commands (41985, 41986, 41988): question 61216, the checks,
  // the form through the kit, then the attachments each by its command.
  bool PrintRun(int command, bool printDocNumber, Pit36LFocus& focus);

  EdekEdition KitEdition(int variant) const;
  EdekTarget KitTarget() const;
  EdekFillerData FillerData() const;
  // An e-declaration command (42331 to 42338); true when a register row was
  // written.
  bool RunCommand(int command, Pit36LFocus& focus);

  // AttachmentHost: a page's change restarts the chain where it counts.
  void Notify(AttachNote note, const void* page, int person) override;
  bool IsAttachmentNeeded() override { return NeedsPitO(); }
  bool IsFamilyReliefDue() override { return CAmount() < Page.P(25); }

  void SetRecalcListener(void (*listener)(void*), void* context) {
    recalcListener_ = listener;
    recalcContext_ = context;
  }

 private:
  void TakePreviousYearHealth();
  void (*recalcListener_)(void*) = nullptr;
  void* recalcContext_ = nullptr;
};

std::string DeclarationNamespace(int variant);

}  // namespace PIT36L19
