#include "pit28/edition25/pit28return.h"

#include <cstdlib>

#include "annualreturn/estateyears.h"
#include "base/msgbox/msgbox.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "ownertax/attachments/attachcore.h"
#include "pit28/edition15/variants.h"
#include "pit28/edition24/pit28pg.h"
#include "pit28/edition25/variants.h"

namespace PIT28_25 {

namespace {
constexpr std::string_view kEtdPath = "/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";
constexpr int kOrdZuEdition = 8;  // ORD-ZU (3) 10-0E
constexpr int kOfficeButton = 4323;

bool Fails(Pit28Focus& focus, Pit28Page page, int control) {
  focus = {page, control};
  return false;
}

constexpr int kFirstYear = 2022;
}  // namespace

std::string PIT28Return::EstateYearRefusal() const {
  const int year = Page.TaxYear;
  if (!Page.IsPit28S || year >= kFirstYear) return {};
  const std::string_view needed = year == 2021 ? std::string_view(PIT28_24::kVariant.formNameS)
                                               : PIT28_15::kVariants[PIT28_15::VariantOfYear(year)].formNameS;
  return annual::EstateYearRefusal(FormName(Variant()), year, needed, "PIT-28");
}

std::string DeclarationNamespace(int variant, bool pit28s) {
  if (pit28s) return "";
  return std::string(attach::kNamespaceHost) + std::string(kVariants[variant].namespacePath);
}

PIT28Return::PIT28Return(std::int32_t ownerId, std::int16_t taxYear) : ReturnCore(ownerId, Page) {
  Bind(taxYear);
  Page.VariantIndex = static_cast<std::uint8_t>(VariantOfYear(taxYear));
  SetAttachmentEditions(Page.VariantIndex);
}

void PIT28Return::SetAttachmentEditions(int variant) {
  ReturnCore::SetAttachmentEditions(
      {kPit28BVariant[variant], kPitOEdition[variant], kPitDEdition[variant], kPit2KEdition[variant]});
}

std::string PIT28Return::FormName(int variant) const {
  return std::string(Page.IsPit28S ? kVariants[variant].formNameS : kVariants[variant].formName);
}

bool PIT28Return::HasAttachments(bool withoutWz) const {
  return !Partnerships.rows.empty() || HasPitO() || HasPitD() || (!withoutWz && Wz.GetPageCount() > 0) ||
         (Page.Purpose > 0 && !Justification.empty());
}

void PIT28Return::RunStep(Step step) { RunPageStep(Page, step); }

bool PIT28Return::ValidateReturn(int variant, Pit28Focus& focus) {
  if (!CheckTaxOfficeCode(TaxOfficeCode, true)) return Fails(focus, Pit28Page::Main, kOfficeButton);
  if (const int c = Page.ValidateMainPage(variant)) return Fails(focus, Pit28Page::Main, c);
  return ValidateAttachments(
      {kPit28BVariant[variant], kPitOEdition[variant], kPitDEdition[variant], kPit2KEdition[variant]}, focus);
}

bool PIT28Return::WriteXml(XmlElemRef& declaration, XmlElemRef& wzAttachment, std::string& formName,
                           EdekFillerData& filler, std::string& symbol, bool sending, Pit28Focus& focus) {
  if (const std::string refusal = EstateYearRefusal(); !refusal.empty()) {
    MsgBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const int v = VariantOfYear(Page.TaxYear, Page.IsPit28S);
  if (Page.Purpose == 2 && Justification.empty()) {
    MsgBoxId(59404, MB_OK | MB_ICONEXCLAMATION);
    return Fails(focus, Pit28Page::OrdZu, 0);
  }
  if (Page.CheckRevenueSigns()) return false;
  if (FormName(v) != FormName(Variant())) {
    const std::string text = "Deklaracja zostanie " + std::string(sending ? "wysłana" : "zarejestrowana") +
                             " w postaci " + FormName(v);
    if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
  }
  if (!ValidateReturn(v, focus)) return false;
  SetAttachmentEditions(v);
  symbol = Symbol();
  formName = FormName(v);
  declaration.Release();

  const PIT28_25::Variant& var = kVariants[v];
  bool ok = false;
  // PIT-28(27): the person's elements in the form's own namespace, the
  // birth date numbered, and Pouczenia before the attachments.
  const bool of27 = v == kVariant27;
  XmlElemRef root = WriteHead({DeclarationNamespace(v, Page.IsPit28S),
                               std::string(attach::kNamespaceHost) + std::string(kEtdPath),
                               std::string(Page.IsPit28S ? var.systemCodeS : var.systemCode),
                               std::string(var.schemaVersion), std::string(var.formVariant), false, Page.Purpose > 0,
                               !of27, nullptr, of27 ? "P_10" : nullptr},
                              ok);
  if (!ok) return false;
  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  const pit28::AttachFlags flags = CurrentFlags();
  if (!Page.WritePositions(positions, v, flags)) return false;
  root.AppendChild(positions);
  if (of27) root.AddChildText("Pouczenia", "1");
  if (!WriteAttachments(root, flags, v == 0, kOrdZuEdition, HasAttachments(v != 0))) return false;
  if (!of27) root.AddChildText("Pouczenia", "1");
  filler = FillerData();
  if (v != 0 && flags.wz) {
    XmlElemRef separate = XmlElemRef::New("Zalaczniki");
    if (!Wz.WriteXml(separate)) return false;
    wzAttachment = separate;
  }
  declaration = root;
  return true;
}

bool PIT28Return::ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool fromRegister,
                          const XmlElemRef& wzAttachment) {
  Page.VariantIndex = 0;
  Page.TaxYear = 0;
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      if (!ReadHead(c, fromRegister, [](const std::string& v, const std::string& s) { return FindVariant(v, s); }))
        return false;
      PitO.edition = static_cast<std::uint8_t>(kPitOEdition[Page.VariantIndex]);
    } else if (name == "Podmiot1") {
      ReadSubject(c, Page.VariantIndex != kVariant27, false);
    } else if (name == "PozycjeSzczegolowe") {
      Page.ReadPositions(c, Page.VariantIndex);
    } else if (name == "Zalaczniki") {
      const bool exempt = CAmount() < Page.P(20) + Page.P(22) + Page.P(24);
      if (!ReadAttachments(c, fromRegister, exempt, Page.VariantIndex == 0)) return false;
    }
  }
  if (!filler.kraj2.empty())
    Page.ExemptAdditions =
        Page.Stored.Amount("dane rejestru (kraj2)", filler.kraj2, StoredPlainAmountForm());
  if (!FinishRead(filler, fromRegister)) return false;
  if (const std::string refusal = EstateYearRefusal(); !refusal.empty()) {
    if (fromRegister) MsgBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (Page.VariantIndex != 0 && wzAttachment &&
      Wz.ReadXml(wzAttachment, fromRegister, Page.TaxYear, 0) < 0)
    return false;
  // PIT/O's caps as the chain handed them when the return was written, so
  // its checks measure the read deductions against the read return.
  PitO.donationBaseIncome[0] = Page.P(62);
  PitO.incomeCap[0] = Page.P(62) - Page.P(96) - Page.P(97);
  PitO.taxCap[0] = Page.P(227);
  return true;
}

}  // namespace PIT28_25
