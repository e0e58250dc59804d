#include "pit28/ui/pit28sheet.h"

#include "pit28/ui/pit28ui.h"

#include <QApplication>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/framemessage.h"
#include "edeclarations/kit/edekopen.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "base/dates/clock.h"
#include "base/text/identifiers.h"
#include "firms/address.h"
#include "firms/ownerparams.h"
#include "firms/taxoffice.h"
#include "ownertax/attachments/ui/housingpages.h"
#include "ownertax/attachments/ui/pit28pages.h"
#include "ownertax/attachments/ui/pitopage.h"
#include "ownertax/attachments/ui/wzpage.h"
#include "ownertax/taxhub.h"
#include "ownertax/ui/ownertaxuikit.h"
#include "pit28/edition25/variants.h"
#include "pit28/editions.h"
#include "pit28/ui/pit28mainpage.h"
#include "shell/app/appstate.h"

namespace PIT28_25 {

PIT28Sheet::PIT28Sheet(PIT28Return& r, bool edekMenu, QWidget* parent)
    : AnnualReturnSheet(edekMenu, false, parent),
      r_(r),
      main_(std::make_unique<PIT28MainPage>(r)),
      partnerships_(std::make_unique<PIT28BPage>(r.Partnerships)),
      pitO_(std::make_unique<PITOPage>(r.PitO)),
      pitD_(std::make_unique<PITDPage>(r.PitD)),
      pit2K_(std::make_unique<PIT2KPage>(r.Pit2K)),
      wz_(std::make_unique<PITWZPage>(r.Wz)),
      ordZu_(std::make_unique<ORD_ZU_Pg>()) {
  wz_->SetTitle(QStringLiteral("PIT/WZR"));
  ordZu_->justification = r.Justification;
  main_->onPurposeChanged = [this] { ShowOrdZuPage(); };
  main_->onPitDChoiceChanged = [this] { ShowPitDPages(r_.HasPitD()); };
  main_->onTransfer = [this] { Transfer(); };
  r_.SetRecalcListener([](void* sheet) { static_cast<PIT28Sheet*>(sheet)->RefreshPages(); }, this);
}

PIT28Sheet::~PIT28Sheet() {
  r_.SetRecalcListener(nullptr, nullptr);
  // The pages go before the sheet that lists them.
  while (GetPageCount() > 0) RemovePage(GetPage(GetPageCount() - 1));
}

bool PIT28Sheet::OnInitDialog() {
  SetReturnTitle(r_.IsNewlyFilled, r_.FormName(r_.Variant()), r_.Page.TaxYear);
  return AnnualReturnSheet::OnInitDialog();
}

void PIT28Sheet::AddPages() {
  AddPage(main_.get(), PIT28MainPage::kTemplateId);
  if (!r_.Partnerships.rows.empty()) AddPage(partnerships_.get());
  AddPage(pitO_.get(), static_cast<unsigned>(r_.PitO.GetDialogId()));
  AddPage(wz_.get());
  if (r_.Page.Purpose > 0) AddPage(ordZu_.get());
  ShowPitDPages(r_.HasPitD());
}

void PIT28Sheet::ShowPitDPages(bool show) {
  const bool present = GetPageIndex(pitD_.get()) >= 0;
  if (show == present) {
    if (show) ShowPit2KPage(r_.PitD.NeedsPit2K());
    return;
  }
  if (show) {
    AddPage(pitD_.get());
    ShowPit2KPage(r_.PitD.NeedsPit2K());
  } else {
    ShowPit2KPage(false);
    RemovePage(pitD_.get());
  }
}

void PIT28Sheet::ShowPit2KPage(bool show) {
  const bool present = GetPageIndex(pit2K_.get()) >= 0;
  if (show == present) return;
  if (show) AddPage(pit2K_.get());
  else RemovePage(pit2K_.get());
}

void PIT28Sheet::ShowOrdZuPage() {
  const bool present = GetPageIndex(ordZu_.get()) >= 0;
  if (r_.Page.Purpose > 0 && !present) AddPage(ordZu_.get());
  else if (r_.Page.Purpose == 0 && present) RemovePage(ordZu_.get());
}

void PIT28Sheet::RefreshPages() {
  if (main_->IsInitialized()) main_->Refresh();
  if (partnerships_->IsInitialized()) partnerships_->Refresh();
  if (pitO_->IsInitialized()) pitO_->Refresh();
}

bool PIT28Sheet::event(QEvent* e) {
  if (e->type() == FrameMessageEvent::EventType()) {
    auto* m = static_cast<FrameMessageEvent*>(e);
    if (m->message == ORD_ZU_Pg::kMsgUpdateSheet) {
      const TaxpayerIdFields& me = r_.Persons[0];
      ordZu_->output = {true, r_.Owner};
      ordZu_->ref = r_.StoredDeclRef;
      ordZu_->identity.taxpayer.isNip = !me.nip.empty();
      ordZu_->identity.taxpayer.id = me.nip.empty() ? me.pesel : me.nip;
      ordZu_->identity.taxpayer.firstName = me.firstName;
      ordZu_->identity.taxpayer.surname = me.lastName;
      ordZu_->identity.taxpayer.birth = me.birthDate;
      m->result = 0;
      return true;
    }
    if (m->message == 0x541) {
      ShowPit2KPage(r_.PitD.NeedsPit2K());
      return true;
    }
  }
  return AnnualReturnSheet::event(e);
}

void PIT28Sheet::TakeJustification() {
  if (ordZu_->IsInitialized()) ordZu_->UpdateData(true);
  r_.Justification = ordZu_->justification;
}

void PIT28Sheet::GoTo(const Pit28Focus& focus) {
  BasePage* page = main_.get();
  switch (focus.page) {
    case Pit28Page::Partnerships: page = partnerships_.get(); break;
    case Pit28Page::PitO: page = pitO_.get(); break;
    case Pit28Page::PitD: page = pitD_.get(); break;
    case Pit28Page::Pit2K: page = pit2K_.get(); break;
    case Pit28Page::Wz: page = wz_.get(); break;
    case Pit28Page::OrdZu: page = ordZu_.get(); break;
    case Pit28Page::Main:
    case Pit28Page::Activities: break;
  }
  if (GetPageIndex(page) < 0 || !SetActivePage(page)) return;
  if (BasePage* p = GetActivePage()) p->UpdateData(false);
  if (focus.control)
    if (QWidget* w = FindCtrl(page, focus.control)) w->setFocus();
}

void PIT28Sheet::PrintReturn(int command) {
  TakeJustification();
  Pit28Focus focus;
  if (!r_.PrintRun(command, GetProgramSettings().printRef != 0, focus) && focus.control) GoTo(focus);
  RefreshPages();
}

bool PIT28Sheet::RunEdekCommand(int command) {
  TakeJustification();
  Pit28Focus focus{Pit28Page::Main, -1};
  const bool written = r_.RunCommand(command, focus);
  if (!written && focus.control >= 0) GoTo(focus);
  RefreshPages();
  return written;
}

void PIT28Sheet::Transfer() {
  AdvanceTransfer t;
  t.amount = r_.Page.P(236);
  t.date = GetToday().ToPacked();
  t.officeName = r_.TaxOfficeName;
  const TaxpayerIdFields& me = r_.Persons[0];
  // The payee is the taxpayer's individual tax account (from the NIP, else
  // from the PESEL), which the dialog computes.
  t.accountIndex = me.nip.empty() ? 6 : 5;
  t.payerName = me.firstName + " " + me.lastName;
  t.payerAddress = JoinCommaSeparated(r_.Address.locality,
                                      FormatStreetLine(r_.Address.street, r_.Address.house, r_.Address.flat));
  t.nip = me.nip;
  t.pesel = me.pesel;
  char period[8];
  std::snprintf(period, sizeof period, "%02dR", r_.Page.TaxYear % 100);
  t.period = period;
  t.formSymbol = r_.Symbol();
  ownertaxui::RunAdvanceTransfer(t, r_.Owner, this);
}

void CreateReturn(TaxHub& hub, QWidget* parent) {
  const HubOwner& o = hub.owner;
  if (o.estate) {
    MsgBox("PIT-28S nie jest obsługiwany", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  PIT28Return r(o.id, static_cast<std::int16_t>(hub.year));
  r.TakeOwner(o);
  r.RentalRateThreshold = hub.rentalLimit;
  r.Page.IsPit28S = false;
  if (!r.FillFromRecords(hub.lumpSum)) return;
  PIT28Sheet sheet(r, true, parent);
  sheet.SetSheetModified(true);
  sheet.AddPages();
  sheet.DoModal();
}

void OpenEDeclaration(const StoredDeclaration& row, bool pit28s, QWidget* parent) {
  PIT28Return r(row.id, 0);
  r.StoredDeclId = row.rowId;
  r.StoredDeclRef = row.ref;
  r.Page.IsPit28S = pit28s;
  // The separate PIT/WZR of the variants from 2023; none is no failure.
  XmlElemRef wz;
  if (row.rowId) ReadEdekAttachmentBlob(row.id, row.rowId, wz);
  if (!r.ReadXml(row.document, row.filler, true, wz)) return;
  std::uint8_t quarterly = 0;
  GetOwnerRyczParams(r.Owner, r.Page.TaxYear, 12, &quarterly, &r.RentalRateThreshold);
  const bool updated = r.CheckUpToDate();
  PIT28Sheet sheet(r, row.edekFlag != 0, parent);
  sheet.SetSheetModified(updated);
  sheet.AddPages();
  sheet.DoModal();
}

}  // namespace PIT28_25

void InstallPit28Ui() {
  RegisterHubOpener(hubctl::kPit28, [](TaxHub& hub) {
    if (pit28::EditionOfYear(hub.year) == 25) PIT28_25::CreateReturn(hub, QApplication::activeWindow());
    else MsgBox("Nieobsługiwany (przez tę wersję programu) rodzaj deklaracji", MB_OK | MB_ICONEXCLAMATION);
  });
  for (bool pit28s : {false, true})
    RegisterStoredDeclarationOpener(pit28s ? "PIT-28S" : "PIT-28", 25, kLastEdition, CorrectionMatch::Any,
                                    [pit28s](const StoredDeclaration& row) {
                                      PIT28_25::OpenEDeclaration(row, pit28s, QApplication::activeWindow());
                                    });
}
