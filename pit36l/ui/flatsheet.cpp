#include "pit36l/ui/flatsheet.h"

#include <cstdio>

#include "base/dates/clock.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/framemessage.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "firms/address.h"
#include "firms/ownerrecord.h"
#include "ownertax/attachments/ui/abroadpages.h"
#include "ownertax/attachments/ui/businesspages.h"
#include "ownertax/attachments/ui/pitopage.h"
#include "ownertax/attachments/ui/wzpage.h"
#include "ownertax/ui/ownertaxuikit.h"
#include "pit36l/flat/documentcommand.h"
#include "shell/app/appstate.h"

FlatSheet::FlatSheet(flat::FlatReturn& r, FlatLayout layout, bool edekMenu, QWidget* parent)
    : AnnualReturnSheet(edekMenu, false, parent),
      r_(r),
      later_(layout.laterAttachments),
      zgPage_(layout.pitZgPage),
      transferSymbol_(layout.transferSymbol),
      earlyPitB_(layout.earlyPitB ? std::make_unique<PITBPage>(*layout.earlyPitB) : nullptr),
      main_(std::make_unique<FlatMainPage>(r, std::move(layout))),
      pitB_(std::make_unique<PITB17Page>(r.PitB)),
      pitZg_(std::make_unique<PITZGPage>(r.PitZg)),
      pitO_(std::make_unique<PITOPage>(r.PitO)),
      wz_(r.WzOf(r.Variant()) == flat::WzKind::Earlier ? std::make_unique<PITWZPage>(r.Wz1)
                                                          : std::make_unique<PITWZPage>(r.Wz)),
      ordZu_(std::make_unique<ORD_ZU_Pg>()) {
  ordZu_->justification = r.Justification;
  main_->onPurposeChanged = [this] { UpdateCorrectionPage(); };
  main_->onTransfer = [this] { Transfer(); };
  r_.SetRecalcListener([](void* sheet) { static_cast<FlatSheet*>(sheet)->RefreshPages(); }, this);
}

FlatSheet::~FlatSheet() {
  r_.SetRecalcListener(nullptr, nullptr);
  // The pages go before the sheet that lists them.
  while (GetPageCount() > 0) RemovePage(GetPage(GetPageCount() - 1));
}

bool FlatSheet::OnInitDialog() {
  SetReturnTitle(r_.IsNewlyFilled, r_.FormName(r_.Variant()), r_.TaxYear());
  return AnnualReturnSheet::OnInitDialog();
}

void FlatSheet::AddPages() {
  AddPage(main_.get());
  if (later_) AddPage(pitB_.get());
  else if (earlyPitB_) AddPage(earlyPitB_.get());
  if (zgPage_) AddPage(pitZg_.get());
  if (later_) {
    AddPage(pitO_.get(), static_cast<unsigned>(r_.PitO.GetDialogId()));
    if (r_.WzOf(r_.Variant()) != flat::WzKind::None) AddPage(wz_.get());
  }
  UpdateCorrectionPage();
}

void FlatSheet::UpdateCorrectionPage() {
  const bool present = GetPageIndex(ordZu_.get()) >= 0;
  const int purpose = r_.MainPage().Purpose;
  if (purpose > 0 && !present) AddPage(ordZu_.get());
  else if (purpose == 0 && present) RemovePage(ordZu_.get());
}

void FlatSheet::RefreshPages() {
  if (main_->IsInitialized()) main_->Refresh();
  if (pitB_->IsInitialized()) pitB_->Refresh();
  if (earlyPitB_ && earlyPitB_->IsInitialized()) earlyPitB_->Refresh();
  if (pitO_->IsInitialized()) pitO_->Refresh();
}

bool FlatSheet::event(QEvent* e) {
  if (e->type() == FrameMessageEvent::EventType()) {
    auto* m = static_cast<FrameMessageEvent*>(e);
    if (m->message == ORD_ZU_Pg::kMsgUpdateSheet) {
      ordZu_->output = {true, r_.Owner};
      ordZu_->ref = r_.StoredDeclRef;
      ordZu_->identity = flat::TaxpayerIdentity(r_.Persons[0]);
      m->result = 0;
      return true;
    }
  }
  return AnnualReturnSheet::event(e);
}

void FlatSheet::TakeJustification() {
  if (ordZu_->IsInitialized()) ordZu_->UpdateData(true);
  r_.Justification = ordZu_->justification;
}

void FlatSheet::GoTo(const flat::FlatFocus& focus) {
  BasePage* page = main_.get();
  switch (focus.page) {
    case flat::FlatPageId::PitB: page = earlyPitB_ ? static_cast<BasePage*>(earlyPitB_.get()) : pitB_.get(); break;
    case flat::FlatPageId::PitZg: page = pitZg_.get(); break;
    case flat::FlatPageId::PitO: page = pitO_.get(); break;
    case flat::FlatPageId::Wz: page = wz_.get(); break;
    case flat::FlatPageId::OrdZu: page = ordZu_.get(); break;
    case flat::FlatPageId::Main: break;
  }
  if (GetPageIndex(page) < 0 || !SetActivePage(page)) return;
  if (BasePage* p = GetActivePage()) p->UpdateData(false);
  if (focus.control)
    if (QWidget* w = FindCtrl(page, focus.control)) w->setFocus();
}

void FlatSheet::PrintReturn(int command) {
  TakeJustification();
  flat::FlatFocus focus;
  if (!r_.PrintRun(command, GetProgramSettings().printRef != 0, focus) && focus.control) GoTo(focus);
  RefreshPages();
}

bool FlatSheet::RunEdekCommand(int command) {
  TakeJustification();
  flat::FlatFocus focus{flat::FlatPageId::Main, -1};
  const bool written = r_.RunCommand(command, focus);
  if (!written && focus.control >= 0) GoTo(focus);
  RefreshPages();
  return written;
}

void FlatSheet::Transfer() {
  flat::FlatPage& page = r_.MainPage();
  // A stored return takes the owner's account from the owner's record.
  if (page.OwnAccount.empty() && !r_.IsNewlyFilled) {
    OwnerRecord owner;
    if (owner.Load(r_.Owner)) page.OwnAccount = owner.BankAccount();
  }
  AdvanceTransfer t;
  t.amount = page.ToPay();
  t.date = GetToday().ToPacked();
  t.officeName = r_.TaxOfficeName;
  const TaxpayerIdFields& me = r_.Persons[0];
  // The taxpayer's individual tax account (from the NIP, else the PESEL).
  t.accountIndex = me.nip.empty() ? 6 : 5;
  t.payerAccount = page.OwnAccount;
  t.payerName = me.firstName + " " + me.lastName;
  t.payerAddress = JoinCommaSeparated(r_.Town, FormatStreetLine(r_.Street, r_.House, r_.Flat));
  t.nip = me.nip;
  t.pesel = me.pesel;
  char period[8];
  std::snprintf(period, sizeof period, "%02dR", r_.TaxYear() % 100);
  t.period = period;
  t.formSymbol = transferSymbol_;
  ownertaxui::RunAdvanceTransfer(t, r_.Owner, this);
}

void RunFlatSheet(flat::FlatReturn& r, FlatLayout layout, bool edekMenu, bool modified, QWidget* parent) {
  FlatSheet sheet(r, std::move(layout), edekMenu, parent);
  sheet.SetSheetModified(modified);
  sheet.AddPages();
  sheet.DoModal();
}
