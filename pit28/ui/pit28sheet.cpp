#include "pit28/ui/pit28sheet.h"

#include "pit28/ui/pit28ui.h"

#include <QApplication>

#include "annualreturn/ui/returntransfer.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/framemessage.h"
#include "edeclarations/kit/edekopen.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "base/text/identifiers.h"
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
#include "pit28/ui/mainpagebase.h"
#include "pit28/ui/pit28mainpage.h"
#include "shell/app/appstate.h"

namespace pit28ui {

ReturnSheet::ReturnSheet(pit28::ReturnCore& r, std::unique_ptr<MainPageBase> main, bool edekMenu, QWidget* parent,
                         std::unique_ptr<PITWZPage> wz, std::unique_ptr<AttachPage> activities, bool printOnly)
    : AnnualReturnSheet(edekMenu, printOnly, parent),
      r_(r),
      main_(std::move(main)),
      partnerships_(std::make_unique<PIT28BPage>(r.Partnerships)),
      pitO_(std::make_unique<PITOPage>(r.PitO)),
      pitD_(std::make_unique<PITDPage>(r.PitD)),
      pit2K_(std::make_unique<PIT2KPage>(r.Pit2K)),
      wz_(wz ? std::move(wz) : std::make_unique<PITWZPage>(r.Wz)),
      ordZu_(std::make_unique<ORD_ZU_Pg>()),
      activities_(std::move(activities)) {
  wz_->SetTitle(QStringLiteral("PIT/WZR"));
  ordZu_->justification = r.Justification;
  main_->onPurposeChanged = [this] { ShowOrdZuPage(); };
  main_->onPitDChoiceChanged = [this] { ShowPitDPages(r_.HasPitD()); };
  main_->onTransfer = [this] { Transfer(); };
  r_.SetRecalcListener([](void* sheet) { static_cast<ReturnSheet*>(sheet)->RefreshPages(); }, this);
}

ReturnSheet::~ReturnSheet() {
  r_.SetRecalcListener(nullptr, nullptr);
  // The pages go before the sheet that lists them.
  while (GetPageCount() > 0) RemovePage(GetPage(GetPageCount() - 1));
}

bool ReturnSheet::OnInitDialog() {
  SetReturnTitle(r_.IsNewlyFilled, r_.FormName(r_.Variant()), r_.TaxYear());
  return AnnualReturnSheet::OnInitDialog();
}

void ReturnSheet::AddPages() {
  AddPage(main_.get(), main_->GetTemplateId());
  if (activities_ && r_.HasActivitiesPage()) AddPage(activities_.get());
  if (!r_.Partnerships.rows.empty()) AddPage(partnerships_.get());
  AddPage(pitO_.get(), static_cast<unsigned>(r_.PitO.GetDialogId()));
  if (r_.HasWzPage()) AddPage(wz_.get());
  if (r_.IsCorrection()) AddPage(ordZu_.get());
  ShowPitDPages(r_.HasPitD());
}

void ReturnSheet::ShowPitDPages(bool show) {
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

void ReturnSheet::ShowPit2KPage(bool show) {
  const bool present = GetPageIndex(pit2K_.get()) >= 0;
  if (show == present) return;
  if (show) AddPage(pit2K_.get());
  else RemovePage(pit2K_.get());
}

void ReturnSheet::ShowOrdZuPage() {
  const bool present = GetPageIndex(ordZu_.get()) >= 0;
  if (r_.IsCorrection() && !present) AddPage(ordZu_.get());
  else if (!r_.IsCorrection() && present) RemovePage(ordZu_.get());
}

void ReturnSheet::RefreshPages() {
  if (main_->IsInitialized()) main_->Refresh();
  if (partnerships_->IsInitialized()) partnerships_->Refresh();
  if (pitO_->IsInitialized()) pitO_->Refresh();
}

bool ReturnSheet::event(QEvent* e) {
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

void ReturnSheet::TakeJustification() {
  if (ordZu_->IsInitialized()) ordZu_->UpdateData(true);
  r_.Justification = ordZu_->justification;
}

void ReturnSheet::GoTo(const Pit28Focus& focus) {
  BasePage* page = main_.get();
  switch (focus.page) {
    case Pit28Page::Partnerships: page = partnerships_.get(); break;
    case Pit28Page::PitO: page = pitO_.get(); break;
    case Pit28Page::PitD: page = pitD_.get(); break;
    case Pit28Page::Pit2K: page = pit2K_.get(); break;
    case Pit28Page::Wz: page = wz_.get(); break;
    case Pit28Page::OrdZu: page = ordZu_.get(); break;
    case Pit28Page::Activities:
      if (activities_) page = activities_.get();
      break;
    case Pit28Page::Main: break;
  }
  if (GetPageIndex(page) < 0 || !SetActivePage(page)) return;
  if (BasePage* p = GetActivePage()) p->UpdateData(false);
  if (focus.control)
    if (QWidget* w = FindCtrl(page, focus.control)) w->setFocus();
}

void ReturnSheet::PrintReturn(int command) {
  TakeJustification();
  Pit28Focus focus;
  if (!r_.PrintRun(command, GetProgramSettings().printRef != 0, focus) && focus.control) GoTo(focus);
  RefreshPages();
}

bool ReturnSheet::RunEdekCommand(int command) {
  TakeJustification();
  Pit28Focus focus{Pit28Page::Main, -1};
  const bool written = r_.RunCommand(command, focus);
  if (!written && focus.control >= 0) GoTo(focus);
  RefreshPages();
  return written;
}

void ReturnSheet::Transfer() {
  const XmlAddress& a = r_.Address;
  AdvanceTransfer t = annualui::ReturnTransfer(r_.Persons[0], a.locality, a.street, a.house, a.flat, r_.TaxYear());
  t.amount = r_.AmountToPay();
  t.officeName = r_.TaxOfficeName;
  t.formSymbol = r_.Symbol();
  ownertaxui::RunAdvanceTransfer(t, r_.Owner, this);
}

// A new return of the hub's year filled from the owner's records and shown;
// nothing shows when the filling fails (told).
template <class Sheet, class Return>
void CreateAndShow(Return& r, TaxHub& hub, QWidget* parent) {
  r.TakeOwner(hub.owner);
  r.RentalRateThreshold = hub.rentalLimit;
  r.Page.IsPit28S = false;
  if (!r.FillFromRecords(hub.lumpSum)) return;
  Sheet sheet(r, true, parent);
  sheet.SetSheetModified(true);
  sheet.AddPages();
  sheet.DoModal();
}

// A stored return read from the register, checked against the books and
// shown (modified when the user took the changes).
template <class Sheet, class Return>
void CheckAndShow(Return& r, bool edekMenu, QWidget* parent) {
  std::uint8_t quarterly = 0;
  GetOwnerRyczParams(r.Owner, r.Page.TaxYear, 12, &quarterly, &r.RentalRateThreshold);
  const bool updated = r.CheckUpToDate();
  Sheet sheet(r, edekMenu, parent);
  sheet.SetSheetModified(updated);
  sheet.AddPages();
  sheet.DoModal();
}

// The hub's new return of an edition that has no estate's form.
template <class Sheet, class Return>
void CreateOwnersReturn(TaxHub& hub, QWidget* parent) {
  if (hub.owner.estate) {
    MsgBox("PIT-28S nie jest obsługiwany", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  Return r(hub.owner.id, static_cast<std::int16_t>(hub.year));
  CreateAndShow<Sheet>(r, hub, parent);
}

// The register's opening of a stored return that has no separate
// attachment: read, checked against the books, shown.
template <class Sheet, class Return>
void OpenStored(const StoredDeclaration& row, bool pit28s, QWidget* parent) {
  Return r(row.id, 0);
  r.StoredDeclRef = row.ref;
  r.Page.IsPit28S = pit28s;
  if (!r.ReadXml(row.document, row.filler, true)) return;
  CheckAndShow<Sheet>(r, row.edekFlag != 0, parent);
}

}  // namespace pit28ui

namespace PIT28_25 {

PIT28Sheet::PIT28Sheet(PIT28Return& r, bool edekMenu, QWidget* parent)
    : ReturnSheet(r, std::make_unique<PIT28MainPage>(r), edekMenu, parent) {}

void CreateReturn(TaxHub& hub, QWidget* parent) {
  pit28ui::CreateOwnersReturn<PIT28Sheet, PIT28Return>(hub, parent);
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
  pit28ui::CheckAndShow<PIT28Sheet>(r, row.edekFlag != 0, parent);
}

}  // namespace PIT28_25

namespace PIT28_24 {

PIT28Sheet::PIT28Sheet(PIT28Return& r, bool edekMenu, QWidget* parent)
    : ReturnSheet(r, std::make_unique<PIT28MainPage>(r), edekMenu, parent) {}

void CreateReturn(TaxHub& hub, QWidget* parent) {
  pit28ui::CreateOwnersReturn<PIT28Sheet, PIT28Return>(hub, parent);
}

void OpenEDeclaration(const StoredDeclaration& row, bool pit28s, QWidget* parent) {
  pit28ui::OpenStored<PIT28Sheet, PIT28Return>(row, pit28s, parent);
}

}  // namespace PIT28_24

namespace PIT28_15 {

PIT28Sheet::PIT28Sheet(PIT28Return& r, bool edekMenu, QWidget* parent)
    : ReturnSheet(r, std::make_unique<PIT28MainPage>(r), edekMenu && r.Page.TaxYear > 2012, parent,
                  std::make_unique<PITWZPage>(r.Wz1), std::make_unique<PIT28APage>(r.Activities),
                  r.Page.VariantIndex < kFirstXmlVariant),
      r15_(r) {}

bool PIT28Sheet::Save() {
  pit28::Pit28Focus focus;
  if (!r15_.ValidateReturn(r15_.Page.VariantIndex, focus)) {
    GoTo(focus);
    return false;
  }
  return r15_.SaveYearTotals();
}

// The years up to 2012 keep their return in the data file: OK saves it,
// Cancel asks about a change.
void PIT28Sheet::OnCommand(int id) {
  if (r15_.Page.VariantIndex >= kFirstXmlVariant || (id != IDOK && id != IDCANCEL)) {
    ReturnSheet::OnCommand(id);
    return;
  }
  if (!LeaveActivePage()) return;
  if (id == IDOK) {
    if (Save()) EndDialog(IDOK);
    return;
  }
  if (r15_.YearTotalsChanged()) {
    const int answer = MsgBoxId(61218, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL || (answer == IDYES && !Save())) return;
  }
  EndDialog(IDCANCEL);
}

void CreateReturn(TaxHub& hub, QWidget* parent) {
  const HubOwner& o = hub.owner;
  if (o.estate && VariantOfYear(hub.year) >= 8) {
    MsgBox("PIT-28S(22) nie jest obsługiwany", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  PIT28Return r(o.id, static_cast<std::int16_t>(hub.year));
  r.TakeOwner(o);
  r.Address.postOffice = o.postOffice;
  r.Page.IsPit28S = o.estate;
  // An estate's return has no address.
  if (o.estate && r.Page.VariantIndex >= 7) r.Address = {};
  r.RentalRateThreshold = hub.rentalLimit;
  if (!r.FillFromRecords(hub.lumpSum)) return;
  PIT28Sheet sheet(r, true, parent);
  sheet.SetSheetModified(true);
  sheet.AddPages();
  sheet.DoModal();
}

void OpenEDeclaration(const StoredDeclaration& row, bool pit28s, QWidget* parent) {
  pit28ui::OpenStored<PIT28Sheet, PIT28Return>(row, pit28s, parent);
}

}  // namespace PIT28_15

void InstallPit28Ui() {
  RegisterHubOpener(hubctl::kPit28, [](TaxHub& hub) {
    switch (pit28::EditionOfYear(hub.year)) {
      case 25: PIT28_25::CreateReturn(hub, QApplication::activeWindow()); break;
      case 24: PIT28_24::CreateReturn(hub, QApplication::activeWindow()); break;
      case 15: PIT28_15::CreateReturn(hub, QApplication::activeWindow()); break;
      default: MsgBox("Nieobsługiwany (przez tę wersję programu) rodzaj deklaracji", MB_OK | MB_ICONEXCLAMATION);
    }
  });
  for (bool pit28s : {false, true}) {
    const char* symbol = pit28s ? "PIT-28S" : "PIT-28";
    RegisterStoredDeclarationOpener(symbol, 0, 23, CorrectionMatch::Any, [pit28s](const StoredDeclaration& row) {
      PIT28_15::OpenEDeclaration(row, pit28s, QApplication::activeWindow());
    });
    RegisterStoredDeclarationOpener(symbol, 24, 24, CorrectionMatch::Any, [pit28s](const StoredDeclaration& row) {
      PIT28_24::OpenEDeclaration(row, pit28s, QApplication::activeWindow());
    });
    RegisterStoredDeclarationOpener(symbol, 25, kLastEdition, CorrectionMatch::Any,
                                    [pit28s](const StoredDeclaration& row) {
                                      PIT28_25::OpenEDeclaration(row, pit28s, QApplication::activeWindow());
                                    });
  }
}
