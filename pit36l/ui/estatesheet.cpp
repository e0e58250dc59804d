#include "pit36l/ui/estatesheet.h"

#include <QApplication>
#include <cstdio>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "baseui/ui/helpers/framemessage.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/edekopen.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "firms/address.h"
#include "firms/ownerrecord.h"
#include "firms/taxoffice.h"
#include "ownertax/attachments/ui/abroadpages.h"
#include "ownertax/attachments/ui/businesspages.h"
#include "ownertax/attachments/ui/pitopage.h"
#include "ownertax/attachments/ui/wzpage.h"
#include "ownertax/deathyear.h"
#include "ownertax/taxhub.h"
#include "ownertax/ui/ownertaxuikit.h"
#include "pit36l/estate/estateuptodate.h"
#include "pit36l/ui/estatemainpage.h"
#include "shell/app/appstate.h"

namespace estate {

EstateSheet::EstateSheet(EstateReturn& r, bool edekMenu, QWidget* parent)
    : AnnualReturnSheet(edekMenu, false, parent),
      r_(r),
      main_(std::make_unique<EstateMainPage>(r)),
      pitB_(std::make_unique<PITB17Page>(r.PitB)),
      pitZG_(std::make_unique<PITZGPage>(r.PitZG)),
      pitO_(std::make_unique<PITOPage>(r.PitO)),
      wz_(r.family == Family::Y2019 ? std::make_unique<PITWZPage>(r.Wz1) : std::make_unique<PITWZPage>(r.Wz2)),
      ordZu_(std::make_unique<ORD_ZU_Pg>()) {
  // The editions from 2022 offer the qualified signature only.
  if (edekMenu && !AllowsAuthData(r.family, r.variant))
    GetCmdBar().SetEdekMenu(static_cast<unsigned>(EdekMenuId(false)), 0);
  ordZu_->justification = r.Justification;
  main_->onPurposeChanged = [this] { UpdateOrdZuPage(); };
  main_->onTransfer = [this] { Transfer(); };
  r_.SetRecalcListener([](void* sheet) { static_cast<EstateSheet*>(sheet)->RefreshPages(); }, this);
}

EstateSheet::~EstateSheet() {
  r_.SetRecalcListener(nullptr, nullptr);
  // The pages go before the sheet that lists them.
  while (GetPageCount() > 0) RemovePage(GetPage(GetPageCount() - 1));
}

bool EstateSheet::OnInitDialog() {
  SetReturnTitle(r_.IsNewlyFilled, r_.FormName(r_.variant), r_.TaxYear);
  return AnnualReturnSheet::OnInitDialog();
}

void EstateSheet::BuildPageList() {
  AddPage(main_.get(), main_->TemplateId());
  AddPage(pitB_.get(), static_cast<unsigned>(r_.PitB.GetDialogId()));
  AddPage(pitZG_.get(), static_cast<unsigned>(r_.PitZG.GetDialogId()));
  AddPage(pitO_.get(), static_cast<unsigned>(r_.PitO.GetDialogId()));
  if (r_.HasWzPage()) AddPage(wz_.get());
  if (r_.Purpose > 0) AddPage(ordZu_.get());
}

void EstateSheet::UpdateOrdZuPage() { ShowPage(ordZu_.get(), r_.Purpose > 0); }

void EstateSheet::RefreshPages() {
  if (main_->IsInitialized()) main_->Refresh();
}

bool EstateSheet::event(QEvent* e) {
  if (e->type() == FrameMessageEvent::EventType()) {
    auto* m = static_cast<FrameMessageEvent*>(e);
    if (m->message == ORD_ZU_Pg::kMsgUpdateSheet) {
      ordZu_->output = {true, r_.Owner};
      ordZu_->ref = r_.StoredDeclRef;
      ordZu_->identity = r_.OrdZuIdentityOf();
      m->result = 0;
      return true;
    }
  }
  return AnnualReturnSheet::event(e);
}

void EstateSheet::TakeJustification() { r_.Justification = JustificationOf(*ordZu_); }

void EstateSheet::GoTo(const EstateFocus& focus) {
  BasePage* page = main_.get();
  switch (focus.page) {
    case EstatePage::PitB: page = pitB_.get(); break;
    case EstatePage::PitZG: page = pitZG_.get(); break;
    case EstatePage::PitO: page = pitO_.get(); break;
    case EstatePage::Wz: page = wz_.get(); break;
    case EstatePage::OrdZu: page = ordZu_.get(); break;
    case EstatePage::Main: break;
  }
  TurnTo(page, focus.control);
}

void EstateSheet::PrintReturn(int command) {
  TakeJustification();
  EstateFocus focus;
  if (!r_.PrintRun(command, GetProgramSettings().printRef != 0, focus) && focus.control) GoTo(focus);
  RefreshPages();
}

bool EstateSheet::RunEdekCommand(int command) {
  TakeJustification();
  EstateFocus focus{EstatePage::Main, -1};
  const bool written = r_.RunCommand(command, focus);
  if (!written && focus.control >= 0) GoTo(focus);
  RefreshPages();
  return written;
}

void EstateSheet::Transfer() {
  // A stored return without the account takes the owner's.
  if (r_.BankAccount.empty() && !r_.IsNewlyFilled) {
    OwnerRecord owner;
    if (owner.Load(r_.Owner)) r_.BankAccount = owner.BankAccount();
  }
  AdvanceTransfer t;
  t.amount = r_.V(ctl::kToPay);
  t.date = GetToday().ToPacked();
  t.officeName = r_.TaxOfficeEntry.empty() ? r_.TaxOfficeName : r_.TaxOfficeEntry;
  const TaxpayerIdFields& me = r_.Persons[0];
  t.accountIndex = 2;
  t.payerAccount = r_.BankAccount;
  t.payerName = me.firstName + " " + me.lastName;
  t.payerAddress = JoinCommaSeparated(r_.Town, FormatStreetLine(r_.Street, r_.House, r_.Flat));
  t.nip = me.nip;
  t.pesel = me.pesel;
  char period[8];
  std::snprintf(period, sizeof period, "%02dR", r_.TaxYear % 100);
  t.period = period;
  t.formSymbol = std::string(TransferSymbol(r_.kind));
  ownertaxui::RunAdvanceTransfer(t, r_.Owner, this);
}

void CreateReturn(int kind, TaxHub& hub, QWidget* parent) {
  const HubOwner& o = hub.owner;
  const Family family = hub.year >= 2021 ? Family::Y2021 : Family::Y2019;
  EstateReturn r(family, kind, o.id, hub.year);
  r.Persons[0] = {DigitsOnly(o.nip), "", o.firstName, o.lastName, o.birthDate.ToPacked()};
  r.Street = o.street;
  r.House = o.house;
  r.Flat = o.flat;
  r.Town = o.town;
  r.BankAccount = o.bankAccount;
  r.TaxOfficeEntry = o.taxOffice;
  r.TaxOfficeName = o.taxOffice;
  TaxOfficeRecord office;
  if (FindTaxOfficeByCode(office, o.taxOffice)) r.TaxOfficeCode = office.Code();
  if (!r.FillNewReturn(hub.general, true)) return;
  EstateSheet sheet(r, true, parent);
  sheet.SetSheetModified(true);
  sheet.BuildPageList();
  sheet.DoModal();
}

void OpenEDeclaration(Family family, int kind, const StoredDeclaration& row, QWidget* parent) {
  EstateReturn r(family, kind, row.id, 0);
  if (family == Family::Y2021) r.StoredDeclId = row.rowId;
  r.StoredDeclRef = row.ref;
  // The separate PIT/WZ of the editions from 2023; none is no failure.
  XmlElemRef wz;
  if (family == Family::Y2021 && row.rowId) ReadEdekAttachmentBlob(row.id, row.rowId, wz);
  if (!r.ReadXml(row.document, row.filler, true, wz)) return;
  bool updated = false;
  if (!CheckUpToDate(r, updated)) return;
  EstateSheet sheet(r, row.edekFlag != 0, parent);
  if (updated) sheet.SetSheetModified(true);
  sheet.BuildPageList();
  sheet.DoModal();
}

namespace {

// The hub's own return of the owner, by the opener installed before.
void OpenOwnReturn(const HubOpener& before, TaxHub& hub) {
  if (!before) {
    MsgBox("Nieobsługiwany (przez tę wersję programu) rodzaj deklaracji", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  before(hub);
}

}  // namespace

// In the year of death the user chooses: the estate's return from the day
// of death, or the deceased's own up to the day before it (its filling
// takes that part by the owner record).
void OpenHubReturn(int kind, TaxHub& hub, const HubOpener& before, QWidget* parent) {
  if (!hub.owner.estate || hub.year < 2019) {
    OpenOwnReturn(before, hub);
    return;
  }
  YearPart deceased, estatePart;
  if (OwnersYearOf(true, hub.owner.deathDate, hub.year) == OwnersYear::YearOfDeath &&
      SplitYearAtDeath(hub.year, hub.owner.deathDate, deceased, estatePart).empty() && deceased.first != 0) {
    const bool flat = kind == kFlat;
    const std::string text = "Rok " + std::to_string(hub.year) + " jest rokiem śmierci właściciela.\n\nTak - zeznanie " +
                             (flat ? "PIT-36LS" : "PIT-36S") + " przedsiębiorstwa w spadku " + estatePart.Text() +
                             "\nNie - zeznanie " + (flat ? "PIT-36L" : "PIT-36") + " zmarłego " + deceased.Text();
    const int answer = MsgBox(text, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDNO) {
      // The deceased's own return: the openers of the living owner's.
      hub.owner.estate = false;
      OpenOwnReturn(before, hub);
      hub.owner.estate = true;
      return;
    }
  }
  CreateReturn(kind, hub, parent);
}

}  // namespace estate

void InstallEstateReturnsUi() {
  for (int kind : {estate::kScale, estate::kFlat}) {
    const int control = kind == estate::kFlat ? hubctl::kPit36L : hubctl::kPit36;
    HubOpener before = GetHubOpener(control);
    RegisterHubOpener(control, [kind, before](TaxHub& hub) {
      estate::OpenHubReturn(kind, hub, before, QApplication::activeWindow());
    });
  }
  struct Row {
    const char* symbol;
    int first, last;
    estate::Family family;
    int kind;
  } rows[] = {
      {"PIT-36S", 27, 28, estate::Family::Y2019, estate::kScale},
      {"PIT-36S", 29, kLastEdition, estate::Family::Y2021, estate::kScale},
      {"PIT-36LS", 16, 17, estate::Family::Y2019, estate::kFlat},
      {"PIT-36LS", 18, kLastEdition, estate::Family::Y2021, estate::kFlat},
  };
  for (const Row& row : rows)
    RegisterStoredDeclarationOpener(row.symbol, row.first, row.last, CorrectionMatch::Any,
                                    [family = row.family, kind = row.kind](const StoredDeclaration& stored) {
                                      estate::OpenEDeclaration(family, kind, stored, QApplication::activeWindow());
                                    });
}
