#include "pit36/ui/pit36sheet29.h"


#include "annualreturn/ui/returntransfer.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/framemessage.h"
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
#include "pit36/edition19/pit36return19.h"
#include "pit36/edition27/pit36return27.h"
#include "pit36/edition29/pit36positions.h"
#include "pit36/ui/pit36pages29.h"
#include "shell/app/appstate.h"

namespace PIT36_29 {

Sheet::Sheet(Return& r, bool edekMenu, QWidget* parent)
    : AnnualReturnSheet(edekMenu, false, parent),
      r_(r),
      main_(std::make_unique<MainPage>(r)),
      pitO_(std::make_unique<PITOPage>(r.pitO)),
      pitD_(std::make_unique<PITDPage>(r.pitD)),
      pit2K_(std::make_unique<PIT2KPage>(r.pit2K)),
      ordZu_(std::make_unique<ORD_ZU_Pg>()) {
  for (int p = 0; p < 2; ++p) {
    subjects_[p] = std::make_unique<SubjectPage>(r, p);
    if (PITBPg* old = r.OldPitB(p)) pitB_[p] = std::make_unique<PITBPage>(*old);
    else pitB_[p] = std::make_unique<PITB17Page>(r.pitB[p]);
    pitM_[p] = std::make_unique<PITMPage>(r.pitM[p]);
    pitZG_[p] = std::make_unique<PITZGPage>(r.pitZG[p]);
    // PIT/WZ only where the form counts it, of the edition's years.
    if (!r.Layout().print.pitWZ) continue;
    if (WZ1_Pg* old = r.OldPitWz(p)) pitWZ_[p] = std::make_unique<PITWZPage>(*old);
    else pitWZ_[p] = std::make_unique<PITWZPage>(r.pitWZ[p]);
    pitWZ_[p]->SetTitle(p == 0 ? QStringLiteral("PIT/WZ") : QStringLiteral("PIT/WZ małżonka"));
  }
  if (PITUZPg* uz = r.PitUz()) pitUZ_ = std::make_unique<PITUZPage>(*uz);
  pitB_[1]->SetTitle(QStringLiteral("PIT/B małżonka"));
  pitM_[1]->SetTitle(QStringLiteral("PIT/M małżonka"));
  pitZG_[1]->SetTitle(QStringLiteral("PIT/ZG małżonka"));
  ordZu_->justification = r.justification;
  main_->onPurposeChanged = [this] { UpdateOrdZuPage(); };
  main_->onPitDChoiceChanged = [this] { ShowPitDPage(r_.IsPitDAttached()); };
  main_->onTransfer = [this] { Transfer(); };
  r_.SetRecalcListener([this] { RefreshPages(); });
}

Sheet::~Sheet() {
  r_.SetRecalcListener(nullptr);
  // The pages go before the sheet that lists them.
  while (GetPageCount() > 0) RemovePage(GetPage(GetPageCount() - 1));
}

bool Sheet::OnInitDialog() {
  SetReturnTitle(r_.isNew, r_.Layout().title, r_.taxYear);
  return AnnualReturnSheet::OnInitDialog();
}

void Sheet::BuildPages() {
  const FormLayout& form = r_.Layout();
  AddPage(main_.get(), form.mainTemplate);
  for (int p = 0; p < r_.PersonCount(); ++p) {
    AddPage(subjects_[p].get(), form.subjectTemplate);
    const PITBPg* oldPitB = r_.OldPitB(p);
    if (r_.ShowsAttachment(Page::PitB, p))
      AddPage(pitB_[p].get(), static_cast<unsigned>(oldPitB ? oldPitB->GetDialogId() : r_.pitB[p].GetDialogId()));
    if (r_.ShowsAttachment(Page::PitM, p)) AddPage(pitM_[p].get(), static_cast<unsigned>(r_.pitM[p].GetDialogId()));
    if (r_.ShowsAttachment(Page::PitZG, p))
      AddPage(pitZG_[p].get(), static_cast<unsigned>(r_.pitZG[p].GetDialogId()));
    if (pitWZ_[p]) AddPage(pitWZ_[p].get());
  }
  AddPage(pitO_.get(), static_cast<unsigned>(r_.pitO.GetDialogId()));
  ShowPitUzPage(r_.ShowsPitUz());
  UpdateOrdZuPage();
  ShowPitDPage(r_.IsPitDAttached());
}

void Sheet::ShowPitDPage(bool show) {
  const bool present = GetPageIndex(pitD_.get()) >= 0;
  if (show == present) {
    if (show) ShowPit2KPage(r_.pitD.NeedsPit2K());
    return;
  }
  if (!show) {
    ShowPit2KPage(false);
    RemovePage(pitD_.get());
    return;
  }
  if (r_.taxYear < 2013) {
    MsgBox("PIT/D za lata przed 2013 nie był i nie jest obsługiwany", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  AddPage(pitD_.get());
  ShowPit2KPage(r_.pitD.NeedsPit2K());
}

void Sheet::ShowPit2KPage(bool show) {
  const bool present = GetPageIndex(pit2K_.get()) >= 0;
  if (show == present) return;
  if (show) AddPage(pit2K_.get());
  else RemovePage(pit2K_.get());
}

void Sheet::UpdateOrdZuPage() {
  const bool present = GetPageIndex(ordZu_.get()) >= 0;
  if (r_.mainPage.purpose > 0 && !present) AddPage(ordZu_.get());
  else if (r_.mainPage.purpose == 0 && present) RemovePage(ordZu_.get());
}

void Sheet::ShowPitUzPage(bool show) {
  if (!pitUZ_) return;
  const bool present = GetPageIndex(pitUZ_.get()) >= 0;
  if (show == present) return;
  if (show) AddPage(pitUZ_.get());
  else RemovePage(pitUZ_.get());
}

void Sheet::RefreshPages() {
  ShowPitUzPage(r_.ShowsPitUz());
  if (main_->IsInitialized()) main_->Refresh();
  for (auto& s : subjects_)
    if (s->IsInitialized()) s->Refresh();
  if (pitO_->IsInitialized()) pitO_->Refresh();
}

bool Sheet::event(QEvent* e) {
  if (e->type() == FrameMessageEvent::EventType()) {
    auto* m = static_cast<FrameMessageEvent*>(e);
    if (m->message == ORD_ZU_Pg::kMsgUpdateSheet) {
      ordZu_->output = {true, r_.ownerId};
      ordZu_->ref = r_.referenceNo;
      for (int p = 0; p < r_.PersonCount(); ++p) {
        const TaxpayerIdFields& who = r_.persons[p];
        OrdZuPerson& o = p == 0 ? ordZu_->identity.taxpayer : ordZu_->identity.spouse;
        o.isNip = !who.nip.empty();
        o.id = o.isNip ? who.nip : who.pesel;
        o.firstName = who.firstName;
        o.surname = who.lastName;
        o.birth = who.birthDate;
      }
      m->result = 0;
      return true;
    }
    if (m->message == static_cast<int>(AttachNote::Pit2KToggled)) {
      ShowPit2KPage(r_.pitD.NeedsPit2K());
      return true;
    }
  }
  return AnnualReturnSheet::event(e);
}

void Sheet::TakeJustification() {
  if (ordZu_->IsInitialized()) ordZu_->UpdateData(true);
  r_.justification = ordZu_->justification;
}

void Sheet::GoTo(const Focus& focus) {
  BasePage* page = main_.get();
  const int p = focus.person;
  switch (focus.page) {
    case Page::Taxpayer: page = subjects_[0].get(); break;
    case Page::Spouse: page = subjects_[1].get(); break;
    case Page::PitB: page = pitB_[p].get(); break;
    case Page::PitM: page = pitM_[p].get(); break;
    case Page::PitZG: page = pitZG_[p].get(); break;
    case Page::PitWZ: page = pitWZ_[p].get(); break;
    case Page::PitO: page = pitO_.get(); break;
    case Page::PitD: page = pitD_.get(); break;
    case Page::Pit2K: page = pit2K_.get(); break;
    case Page::OrdZu: page = ordZu_.get(); break;
    case Page::Main: break;
  }
  if (!page || GetPageIndex(page) < 0 || !SetActivePage(page)) return;
  if (BasePage* active = GetActivePage()) active->UpdateData(false);
  if (focus.control)
    if (QWidget* w = FindCtrl(page, focus.control)) w->setFocus();
}

void Sheet::PrintReturn(int command) {
  TakeJustification();
  Focus focus;
  if (!r_.PrintRun(command, GetProgramSettings().printRef != 0, focus) && focus.control) GoTo(focus);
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
  const PersonAddress& a = r_.S(0).address;
  AdvanceTransfer t = annualui::ReturnTransfer(r_.persons[0], a.town, a.street, a.house, a.flat, r_.taxYear);
  // Forms without the difference of art. 27 ust. 1 pay "DO ZAPŁATY".
  t.amount = r_.M(r_.Layout().positions().PositionOf(true, 0, 7257) ? 7257 : 7198);
  t.officeName = r_.mainPage.officeName;
  t.payerAccount = r_.mainPage.bankAccount;
  t.formSymbol = r_.Deceased() ? "PIT36S" : "PIT-36";
  ownertaxui::RunAdvanceTransfer(t, r_.ownerId, this);
}

namespace {

// Either edition's return: filled from the records, or read and checked.
template <class R, class... Extra>
void Create(TaxHub& hub, QWidget* parent, Extra... extra) {
  const HubOwner& o = hub.owner;
  R r(o.id, static_cast<std::int16_t>(hub.year), extra...);
  r.persons[0] = {DigitsOnly(o.nip), o.pesel, o.firstName, o.lastName, o.birthDate.ToPacked()};
  // The deceased's address is not the estate's.
  if (!r.Deceased()) {
    r.S(0).address = {o.countryCode, o.country, o.voivodeship, o.county, o.commune,
                      o.street,      o.house,   o.flat,        o.town,   o.postalCode};
    // The forms up to 2018 write the post office; without it they refuse.
    r.S(0).postOffice = o.postOffice;
  }
  r.mainPage.bankAccount = o.bankAccount;
  r.mainPage.officeName = o.taxOffice;
  TaxOfficeRecord office;
  if (FindTaxOfficeByName(office, o.taxOffice)) r.mainPage.officeCode = office.Code();
  if (!r.FillFromRecords(hub.BusinessList(), hub.rental, true, false)) return;
  Sheet sheet(r, true, parent);
  sheet.SetSheetModified(true);
  sheet.BuildPages();
  sheet.DoModal();
}

template <class R, class... Extra>
void Open(const StoredDeclaration& row, QWidget* parent, Extra... extra) {
  R r(row.id, 0, extra...);
  r.referenceNo = row.ref;
  if (!r.ReadXml(row.document, row.filler, true) || !r.CheckUpToDate()) return;
  Sheet sheet(r, row.edekFlag != 0, parent);
  sheet.SetSheetModified(r.updated);
  sheet.BuildPages();
  sheet.DoModal();
}

}  // namespace

void CreateReturn(TaxHub& hub, QWidget* parent) { Create<Return>(hub, parent); }
void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent) { Open<Return>(row, parent); }

}  // namespace PIT36_29

namespace PIT36_27 {

void CreateReturn(TaxHub& hub, QWidget* parent) { PIT36_29::Create<Return>(hub, parent); }
void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent) { PIT36_29::Open<Return>(row, parent); }

}  // namespace PIT36_27

namespace PIT36_19 {

void CreateReturn(TaxHub& hub, QWidget* parent) { PIT36_29::Create<Return>(hub, parent, hub.owner.estate); }
void OpenEDeclaration(const StoredDeclaration& row, bool estate, QWidget* parent) {
  PIT36_29::Open<Return>(row, parent, estate);
}

}  // namespace PIT36_19
