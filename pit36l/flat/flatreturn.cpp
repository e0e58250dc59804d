#include "pit36l/flat/flatreturn.h"

#include <cstdlib>

#include "annualreturn/storedhead.h"
#include "edeclarations/xml/headxml.h"
#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/xml/idblocks.h"
#include "firms/ownerparams.h"
#include "ownertax/advances/pit5ldata.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/sourcelists.h"
#include "pit36l/flat/documentcommand.h"

namespace flat {

namespace {
bool Fails(FlatFocus& focus, FlatPageId page, int control) {
  focus = {page, control};
  return false;
}
}  // namespace

FlatReturn::FlatReturn(const Edition& edition, std::int32_t ownerId, std::int16_t taxYear)
    : Owner(ownerId), PitB(ownerId, Persons), PitO(ownerId, Persons), Wz(ownerId), Wz1(ownerId), edition_(edition) {
  PitZg.SetPerson(ownerId, &Persons[0]);
  PitO.returnKind = 3;
  PitO.taxYear = taxYear;
  PitB.SetHost(this);
  PitZg.SetHost(this);
  PitO.SetHost(this);
  Wz.SetHost(this);
  Wz.SetPerson(&Persons[0]);
  Wz.variant = 1;
  Wz1.SetHost(this);
  Wz1.SetPerson(&Persons[0]);
  Wz1.variant = 1;
}

void FlatReturn::SetPage(FlatPage* page) {
  page_ = page;
  page->Owner = Owner;
  page->TaxYear = PitO.taxYear;
  page->VariantIndex = edition_.variantByYear(page->TaxYear);
  page->Person = &Persons[0];
  page->pages = {&PitB, &PitZg, &PitO, &Wz, &Wz1};
  SetAttachmentEditions(page->VariantIndex);
}

std::string FlatReturn::DeclarationNamespace(int variant) const {
  return std::string(attach::kNamespaceHost) + std::string(Row(variant).namespacePath);
}

void FlatReturn::SetAttachmentEditions(int variant) {
  if (variant >= edition_.variantCount) return;
  const VariantRow& v = Row(variant);
  const std::uint16_t year = static_cast<std::uint16_t>(page_->TaxYear);
  PitB.variant = static_cast<std::uint8_t>(v.pitBVariant);
  PitB.taxYear = year;
  PitZg.variantIndex = static_cast<std::uint8_t>(v.pitZgVariant);
  PitZg.taxYear = year;
  PitO.edition = static_cast<std::uint8_t>(v.pitOEdition);
  PitO.taxYear = page_->TaxYear;
  Wz.schemaIndex = static_cast<std::uint8_t>(v.wzVariant);
  Wz.taxYear = year;
  Wz1.taxYear = year;
}

WzKind FlatReturn::WzOf(int variant) const {
  return variant < edition_.variantCount ? Row(variant).wz : WzKind::None;
}

int FlatReturn::WzPageCount(int variant) const {
  switch (WzOf(variant)) {
    case WzKind::Current:
      return Wz.GetPageCount();
    case WzKind::Earlier:
      return Wz1.GetPageCount();
    case WzKind::None:
      break;
  }
  return 0;
}

bool FlatReturn::HasAttachments(int variant) const {
  return PitB.HasData() || PitZg.CountCountries() > 0 || NeedsPitO() ||
         (variant < edition_.separateWzFrom && WzPageCount(variant) > 0) ||
         (page_->Purpose > 0 && !Justification.empty());
}

void FlatReturn::Notify(AttachNote note, const void*, int) {
  switch (note) {
    case AttachNote::EnteredAmountChanged:
      page_->OnPitBChanged();
      break;
    case AttachNote::IncomeDeductionsChanged:
      page_->OnPitOIncomeChanged();
      break;
    case AttachNote::TaxDeductionsChanged:
    case AttachNote::CreditChanged:
      page_->OnTaxChanged();
      break;
    case AttachNote::WzPartB:
    case AttachNote::WzPartC:
    case AttachNote::WzPartD:
    case AttachNote::WzPartE:
      page_->OnWzChanged();
      break;
    default:
      return;
  }
  if (recalcListener_) recalcListener_(recalcContext_);
}

bool FlatReturn::FillNewReturn(const CIncomeSrcList0& sources, bool ask) {
  WaitCursorScope wait;
  IsNewlyFilled = true;
  const int year = page_->TaxYear;
  page_->VariantIndex = edition_.variantByYear(year);
  SetAttachmentEditions(page_->VariantIndex);
  if (!ReturnPartOfYear(Owner, year, false, ask, Part)) return false;
  PitB.part = Part;
  if (!PitB.FillFromSources(sources, ShareAnswer)) return false;
  std::uint8_t flatRate = 0, advanceKind = 0;
  if (!GetOwnerPitParams(Owner, year, &flatRate, &advanceKind)) return false;
  const bool simplified = advanceKind == 1;
  Pit5LYear months{};
  if (!ReadPit5LFile(Owner, year, months)) return false;
  // In the year of his death the months from it on are the estate's.
  AdvanceMonths a = TakePit5LMonths(months, simplified, edition_.monthNames, nullptr, Part);
  a.advanceKind = advanceKind;
  if (ask && !AcceptMissingMonths(a.missing)) return false;
  if (simplified && TakeSimplifiedAdvances(Owner, year, a))
    KeepAdvanceMonths(Part, a.due.data(), a.paid.data(), a.dueTotal, a.paidTotal);
  page_->TakeMonths(a);
  const WzKind wz = WzOf(page_->VariantIndex);
  if (wz == WzKind::Current && !Wz.FillFromBooks(sources)) return false;
  if (wz == WzKind::Earlier && !Wz1.FillFromBooks(sources)) return false;
  FillMore(ask, a);
  page_->RecalcAllAndAccount();
  PitO.RecalcAll();
  return true;
}

bool FlatReturn::ValidateReturn(int variant, FlatFocus& focus) {
  if (!CheckTaxOfficeCode(TaxOfficeCode, true)) return Fails(focus, FlatPageId::Main, 4323);
  if (const int c = page_->Validate(variant)) return Fails(focus, FlatPageId::Main, c);
  const VariantRow& v = Row(variant);
  if (PitB.HasData()) {
    PitB.variant = static_cast<std::uint8_t>(v.pitBVariant);
    if (const int c = PitB.Validate()) return Fails(focus, FlatPageId::PitB, c);
    if (WzPageCount(variant) > 0 && !(WzOf(variant) == WzKind::Earlier ? Wz1.Validate() : Wz.Validate()))
      return Fails(focus, FlatPageId::Wz, 0);
  } else if (edition_.wzNeedsPitB) {
    if (WzPageCount(variant) > 0) {
      MsgBox("Jeśli załącznik PIT/WZ jest wypełniony, to musi też być wypełniony załącznik PIT/B",
             MB_OK | MB_ICONEXCLAMATION);
      return Fails(focus, FlatPageId::PitB, 0);
    }
  } else if (!page_->ResearchCosts().IsZero()) {
    MsgBox("Jeśli załącznik PIT/BR jest wypełniony (są koszty kwalifikowane), to musi też być wypełniony "
           "załącznik PIT/B",
           MB_OK | MB_ICONEXCLAMATION);
    return Fails(focus, FlatPageId::PitB, 0);
  }
  if (PitZg.CountCountries() > 0) {
    PitZg.variantIndex = static_cast<std::uint8_t>(v.pitZgVariant);
    if (const int c = PitZg.Validate()) return Fails(focus, FlatPageId::PitZg, c);
  }
  PitO.edition = static_cast<std::uint8_t>(v.pitOEdition);
  if (const int c = PitO.Validate()) return Fails(focus, FlatPageId::PitO, c);
  return true;
}

EdekFillerData FlatReturn::FillerData() const {
  EdekFillerData filler = ReturnFiller(TaxOfficeName, Persons[0]);
  if (edition_.variantByYear(page_->TaxYear) >= edition_.refundAdditionFrom)
    filler.kraj2 = page_->RefundAddition.FormatEx(false, 2, true, false, false);
  return filler;
}

bool FlatReturn::WriteXml(XmlElemRef& declaration, XmlElemRef& wzAttachment, std::string& formName,
                          EdekFillerData& filler, std::string& symbol, bool sending, FlatFocus& focus) {
  const int v = edition_.variantByYear(page_->TaxYear);
  if (v >= edition_.variantCount) {
    MsgBox(kNewerEditionMessage, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  formName = FormName(v);
  if (edition_.upgradeRefused && Variant() < v) {
    MsgBox("Ministerstwo Finansów wymaga by zeznanie było postaci " + FormName(v) +
               ".\nNie można wykonać automatycznego przekształcenia do tej postaci.\nUtwórz zeznanie od nowa.",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (page_->Purpose == 2 && Justification.empty()) {
    MsgBoxId(59404, MB_OK | MB_ICONEXCLAMATION);
    return Fails(focus, FlatPageId::OrdZu, 0);
  }
  if (!AcceptVariant(v, sending, focus)) return false;
  if (!ValidateReturn(v, focus)) return false;
  SetAttachmentEditions(v);
  symbol = Symbol(v);
  declaration.Release();
  wzAttachment.Release();

  const VariantRow& var = Row(v);
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  root.SetAttribute("xmlns", DeclarationNamespace(v));
  root.SetAttribute("xmlns:etd", std::string(attach::kNamespaceHost) + std::string(var.etdPath));
  root.AppendChild(
      YearHeadXml({Symbol(v), "PPL", var.systemCode, var.schemaVersion, var.formVariant,
                   page_->Purpose != 0, "P_6", page_->TaxYear, TaxOfficeCode}));

  XmlElemRef subject = XmlElemRef::New("Podmiot1");
  subject.SetAttribute("rola", "Podatnik");
  XmlSubject s;
  s.nip = Persons[0].nip;
  s.firstName = Persons[0].firstName;
  s.surname = Persons[0].lastName;
  s.birth = Persons[0].birthDate;
  const std::string error =
      AppendPersonIdXml(subject, "Podatnik", s, true, "OsobaFizyczna", TaxpayerWithPrefix(v), false);
  if (!error.empty()) {
    if (error != "C") MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  root.AppendChild(subject);

  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  AttachFlags flags;
  flags.pitB = HasBusiness();
  flags.wz = WzPageCount(v) > 0;
  flags.zgCountries = PitZg.CountCountries();
  if (!page_->WritePositions(positions, v, flags)) return false;
  root.AppendChild(positions);
  const bool wzApart = v >= edition_.separateWzFrom;
  XmlElemRef attachments;
  if (HasAttachments(v)) {
    attachments = XmlElemRef::New("Zalaczniki");
    if (!WriteAttachments(attachments, v, flags)) return false;
    // A justification the writer refuses stops the document too: a
    // correction never goes out without the reasons it announces.
    if (page_->Purpose > 0 && !Justification.empty() &&
        !WriteOrdZuXml(Justification, attachments, var.ordZuEdition))
      return false;
  }
  AppendTail(root, attachments, v);
  // PIT/WZ as a document of its own: one that cannot be written stops the
  // return (it would go out without the attachment).
  if (wzApart && flags.wz) {
    XmlElemRef separate = XmlElemRef::New("Zalaczniki");
    if (!Wz.WriteXml(separate)) return false;
    wzAttachment = separate;
  }
  filler = FillerData();
  declaration = root;
  return true;
}

bool FlatReturn::AcceptVariant(int v, bool sending, FlatFocus&) {
  if (FormName(v) == FormName(Variant())) return true;
  const std::string text =
      "Deklaracja zostanie " + std::string(sending ? "wysłana" : "zarejestrowana") + " w postaci " + FormName(v);
  return MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

bool FlatReturn::WriteAttachments(XmlElemRef& attachments, int v, const AttachFlags& flags) {
  const bool wzEarlier = WzOf(v) == WzKind::Earlier;
  if (flags.pitB && !PitB.WriteXml(attachments, true, false)) return false;
  // The PIT/WZ of 2020 follows PIT/B.
  if (wzEarlier && flags.wz && !Wz1.WriteXml(attachments)) return false;
  if (flags.zgCountries > 0 && !PitZg.WriteXml(attachments, false)) return false;
  if (NeedsPitO() && !PitO.WriteXml(attachments)) return false;
  return v >= edition_.separateWzFrom || wzEarlier || !flags.wz || Wz.WriteXml(attachments);
}

void FlatReturn::AppendTail(XmlElemRef& root, XmlElemRef& attachments, int v) const {
  const bool instructionsFirst = Row(v).instructionsFirst;
  if (instructionsFirst) root.AddChildText("Pouczenia", "1");
  if (attachments) root.AppendChild(attachments);
  if (!instructionsFirst) root.AddChildText("Pouczenia", "1");
}

bool FlatReturn::ReadAttachments(const XmlElemRef& c, bool interactive) {
  const bool exempt = CAmount() < page_->ExemptRevenue();
  if (PitB.ReadXml(c, interactive, Persons[0].nip, page_->TaxYear, ShareAnswer, exempt) < 0) return false;
  if (PitZg.ReadXml(c, interactive) < 0) return false;
  if (PitO.ReadXml(c, interactive) < 0) return false;
  const WzKind wz = WzOf(page_->VariantIndex);
  if (page_->VariantIndex < edition_.separateWzFrom && wz == WzKind::Current &&
      Wz.ReadXml(c, interactive, page_->TaxYear, 1) < 0)
    return false;
  return wz != WzKind::Earlier || Wz1.ReadXml(c, interactive, page_->TaxYear, 1) >= 0;
}

bool FlatReturn::ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool interactive,
                         const XmlElemRef& wzAttachment) {
  page_->VariantIndex = 0;
  page_->TaxYear = 0;
  page_->Stored = StoredValues("PIT-36L");
  StoredValues& values = page_->Stored;
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      const auto accept = [&](const std::string& text, const std::string& schema) {
        int v = -1;
        for (int i = 0; i < edition_.variantCount && !schema.empty(); ++i)
          if (Row(i).formVariant == text && Row(i).schemaVersion == schema) {
            v = i;
            break;
          }
        if (v < 0) return false;
        page_->VariantIndex = static_cast<std::uint8_t>(v);
        PitO.edition = static_cast<std::uint8_t>(Row(v).pitOEdition);
        return true;
      };
      annual::StoredHead head;
      if (!annual::ReadStoredHead(c, "PIT-36L", interactive, values, accept, head)) return false;
      if (head.purpose) page_->Purpose = *head.purpose;
      if (head.taxYear) page_->TaxYear = *head.taxYear;
      if (head.officeCode) TaxOfficeCode = *head.officeCode;
    } else if (name == "Podmiot1") {
      XmlSubject s;
      ReadPersonIdXml(c.FirstChild(), s, true);
      NoteUnreadSubject(s, values);
      Persons[0].nip = s.nip;
      Persons[0].firstName = s.firstName;
      Persons[0].lastName = s.surname;
      Persons[0].birthDate = s.birth;
    } else if (name == "PozycjeSzczegolowe") {
      page_->ReadPositions(c, page_->VariantIndex);
    } else if (name == "Zalaczniki") {
      SetAttachmentEditions(page_->VariantIndex);
      if (!ReadAttachments(c, interactive)) return false;
      ReadOrdZuXml(c, Justification);
    }
  }
  if (page_->VariantIndex >= edition_.refundAdditionFrom && !filler.kraj2.empty())
    page_->RefundAddition = values.Amount("dane rejestru (kraj2)", filler.kraj2);
  if (page_->TaxYear == 0 || !values.AllRead()) {
    if (interactive) MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SetAttachmentEditions(page_->VariantIndex);
  if (page_->VariantIndex >= edition_.separateWzFrom && wzAttachment &&
      Wz.ReadXml(wzAttachment, interactive, page_->TaxYear, 1) < 0)
    return false;
  PitO.returnKind = 3;
  TaxOfficeName = filler.US;
  return true;
}

void FlatReturn::PrintInto(CMakeSth& out, bool printDocNumber) const {
  out.SetField("1", Persons[0].nip);
  if (printDocNumber && !StoredDeclRef.empty()) out.SetField("2", StoredDeclRef);
  out.SetField("4", std::to_string(page_->TaxYear));
  out.SetField("5", TaxOfficeName);
  out.SetCheckField("6", page_->Purpose == 0 ? "010" : "001");
  if (page_->Purpose != 0) out.SetCheckField("7", page_->Purpose == 1 ? "010" : "001");
  out.SetField("8", Persons[0].lastName);
  out.SetField("9", Persons[0].firstName);
  out.SetField("10", FormatDateDMY(Persons[0].birthDate));
  PrintCounts counts;
  counts.pitBPages = PitB.GetPageCount();
  if (NeedsPitO()) counts.pitOPages = PitO.GetPageCount();
  counts.wzPages = WzPageCount(page_->VariantIndex);
  counts.zgCountries = PitZg.CountCountries();
  page_->PrintPositionsInto(out, counts);
}

}  // namespace flat
