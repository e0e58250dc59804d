#include "pit36/ui/pit36sheet.h"


#include "annualreturn/ui/returntransfer.h"
#include "base/text/identifiers.h"
#include "edeclarations/kit/edekopen.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "firms/taxoffice.h"
#include "ownertax/attachments/ui/abroadpages.h"
#include "ownertax/attachments/ui/businesspages.h"
#include "ownertax/attachments/ui/housingpages.h"
#include "ownertax/attachments/ui/pitopage.h"
#include "ownertax/attachments/ui/wzpage.h"
#include "ownertax/taxhub.h"
#include "ownertax/ui/ownertaxuikit.h"
#include "pit36/edition30/pit36uptodate.h"
#include "pit36/ui/pit36pages.h"
#include "shell/app/appstate.h"

namespace PIT36_30 {

Sheet::Sheet(Return& r, bool edekMenu, QWidget* parent)
    : AnnualReturnSheet(edekMenu, false, parent),
      r_(r),
      main_(std::make_unique<MainPage>(r)),
      pitO_(std::make_unique<PITOPage>(r.PitO)),
      pitD_(std::make_unique<PITDPage>(r.PitD)),
      pit2K_(std::make_unique<PIT2KPage>(r.Pit2K)),
      ordZu_(std::make_unique<ORD_ZU_Pg>()) {
  for (int p = 0; p < 2; ++p) {
    subj_[p] = std::make_unique<SubjPage>(r, p);
    pitB_[p] = std::make_unique<PITB17Page>(r.PitB[p]);
    pitM_[p] = std::make_unique<PITMPage>(r.PitM[p]);
    pitZG_[p] = std::make_unique<PITZGPage>(r.PitZG[p]);
    wz_[p] = std::make_unique<PITWZPage>(r.Wz[p]);
  }
  pitB_[1]->SetTitle(QStringLiteral("PIT/B małżonka"));
  pitM_[1]->SetTitle(QStringLiteral("PIT/M małżonka"));
  pitZG_[1]->SetTitle(QStringLiteral("PIT/ZG małżonka"));
  wz_[1]->SetTitle(QStringLiteral("PIT/WZ małżonka"));
  ordZu_->justification = r.Justification;
  main_->onPurposeChanged = [this] { ShowOrdZuPage(); };
  main_->onPitDChoiceChanged = [this] { ShowPitDPages(); };
  main_->onTransfer = [this] { Transfer(); };
  r_.SetRecalcListener([](void* sheet) { static_cast<Sheet*>(sheet)->RefreshPages(); }, this);
}

Sheet::~Sheet() {
  r_.SetRecalcListener(nullptr, nullptr);
  // The pages go before the sheet that lists them.
  while (GetPageCount() > 0) RemovePage(GetPage(GetPageCount() - 1));
}

bool Sheet::OnInitDialog() {
  SetReturnTitle(r_.IsNewlyFilled, r_.FormName(r_.VariantIndex), r_.TaxYear);
  return AnnualReturnSheet::OnInitDialog();
}

void Sheet::AddPages() {
  r_.SetAttachmentEditions(r_.VariantIndex);
  AddPage(main_.get());
  for (int p = 0; p < (r_.Joint ? 2 : 1); ++p) {
    AddPage(subj_[p].get());
    AddPage(pitB_[p].get(), static_cast<unsigned>(r_.PitB[p].GetDialogId()));
    AddPage(pitM_[p].get(), static_cast<unsigned>(r_.PitM[p].GetDialogId()));
    AddPage(pitZG_[p].get(), static_cast<unsigned>(r_.PitZG[p].GetDialogId()));
    AddPage(wz_[p].get());
  }
  AddPage(pitO_.get(), static_cast<unsigned>(r_.PitO.GetDialogId()));
  ShowOrdZuPage();
  ShowPitDPages();
}

void Sheet::ShowPitDPages() {
  const bool pitD = r_.AttachesPitD();
  ShowPage(pitD_.get(), pitD);
  ShowPage(pit2K_.get(), pitD && r_.PitD.NeedsPit2K());
}

void Sheet::ShowOrdZuPage() { ShowPage(ordZu_.get(), r_.Purpose > 0); }

void Sheet::RefreshPages() {
  if (main_->IsInitialized()) main_->Refresh();
  for (auto& s : subj_)
    if (s->IsInitialized()) s->Refresh();
  if (pitO_->IsInitialized()) pitO_->Refresh();
  ShowPitDPages();
}

void Sheet::TakeJustification() { r_.Justification = JustificationOf(*ordZu_); }

void Sheet::GoTo(const Focus& focus) {
  const int p = focus.person;
  BasePage* page = main_.get();
  switch (focus.page) {
    case Page::Person:
      page = subj_[p].get();
      break;
    case Page::PitB:
      page = pitB_[p].get();
      break;
    case Page::PitM:
      page = pitM_[p].get();
      break;
    case Page::PitZG:
      page = pitZG_[p].get();
      break;
    case Page::Wz:
      page = wz_[p].get();
      break;
    case Page::PitO:
      page = pitO_.get();
      break;
    case Page::PitD:
      page = pitD_.get();
      break;
    case Page::Pit2K:
      page = pit2K_.get();
      break;
    case Page::OrdZu:
      page = ordZu_.get();
      break;
    case Page::Main:
      break;
  }
  TurnTo(page, focus.control);
}

void Sheet::PrintReturn(int command) {
  TakeJustification();
  Focus focus;
  if (!r_.PrintRun(command, GetProgramSettings().printRef != 0, focus) && focus.control)
    GoTo(focus);
  RefreshPages();
}

bool Sheet::RunEdekCommand(int command) {
  TakeJustification();
  Focus focus{Page::Main, 0, -1};
  const bool written = r_.RunCommand(command, focus);
  if (!written && focus.control >= 0) GoTo(focus);
  RefreshPages();
  return written;
}

void Sheet::Transfer() {
  const XmlAddress& a = r_.Person[0].address;
  AdvanceTransfer t = annualui::ReturnTransfer(r_.Persons[0], a.locality, a.street, a.house, a.flat, r_.TaxYear);
  t.amount = r_.P(444);
  t.officeName = r_.TaxOfficeName;
  t.formSymbol = "PIT-36";
  ownertaxui::RunAdvanceTransfer(t, r_.Owner, this);
}

void CreateReturn(TaxHub& hub, QWidget* parent) {
  const HubOwner& o = hub.owner;
  Return r(o.id, static_cast<std::int16_t>(hub.year));
  r.Persons[0] = {DigitsOnly(o.nip), o.pesel, o.firstName, o.lastName, o.birthDate.ToPacked()};
  r.Person[0].address = {o.countryCode, o.voivodeship, o.county, o.commune,    o.street,
                         o.house,       o.flat,        o.town,   o.postalCode, {}};
  r.Person[0].countryName = o.country;
  r.OwnerAccount = o.bankAccount;
  r.TaxOfficeName = o.taxOffice;
  TaxOfficeRecord office;
  if (FindTaxOfficeByCode(office, o.taxOffice)) r.TaxOfficeCode = office.Code();
  if (!r.FillNew(hub.Pit36BusinessList(), hub.rental, true, false)) return;
  Sheet sheet(r, true, parent);
  sheet.SetSheetModified(true);
  sheet.AddPages();
  sheet.DoModal();
}

void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent) {
  Return r(row.id, 0, row.rowId);
  r.ReferenceNumber = row.ref;
  // The separate PIT/WZ of the returns from 2023; none is no failure.
  XmlElemRef wz;
  if (row.rowId) ReadEdekAttachmentBlob(row.id, row.rowId, wz);
  if (!r.ReadXml(row.document, row.filler, true, wz)) return;
  bool updated = false;
  if (!CheckUpToDate(r, updated)) return;
  Sheet sheet(r, row.edekFlag != 0, parent);
  sheet.SetSheetModified(updated);
  sheet.AddPages();
  sheet.DoModal();
}

}  // namespace PIT36_30
