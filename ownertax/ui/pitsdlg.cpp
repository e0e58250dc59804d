#include "ownertax/ui/pitsdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/app/apphelpers.h"
#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "ledger/ui/deductionsheet.h"
#include "ledger/ui/ryczobldlg.h"
#include "ownertax/advances/advanceprint.h"
#include "baseui/ui/helpers/qtext.h"
#include "ownertax/ui/ownertaxuikit.h"
#include "ownertax/ui/pit5lsheet.h"
#include "ownertax/ui/pit5sheet.h"
#include "ownertax/ui/simplepit.h"
#include "ownertax/ui/spousedlg.h"


namespace {

// What an advance sheet is opened for.
enum Use { kShow, kSummary, kExport };

}  // namespace

CPitsDlg::CPitsDlg(const HubOwner& owner, int year, QWidget* parent)
    : BaseDlg(year == 2022 ? 982 : 966, kBarHelp, parent), hub_(owner, year) {
  auto* box = new QVBoxLayout(Body());
  auto button = [&](QWidget* parent, int id) {
    auto* b = new QPushButton(parent);
    SetCtrlId(b, id);
    buttons_[id] = b;
    connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    return b;
  };
  auto check = [&](QWidget* parent, int id) {
    auto* b = new QCheckBox(parent);
    SetCtrlId(b, id);
    buttons_[id] = b;
    connect(b, &QCheckBox::clicked, this, [this, id] { OnCommand(id); });
    return b;
  };
  auto label = [&](QWidget* parent, int id) {
    auto* l = new QLabel(parent);
    SetCtrlId(l, id);
    labels_[id] = l;
    return l;
  };

  // The owner's form of taxation of the year, kept in PITPARAM.
  auto* form = new QGroupBox(QStringLiteral("FORMA OPODATKOWANIA OD %1 R.").arg(year), Body());
  auto* f = new QGridLayout(form);
  taxForm_ = new DropList(form);
  SetCtrlId(taxForm_, kTaxFormList);
  taxForm_->addItem(QStringLiteral("zasady ogólne, skala podatkowa"));
  taxForm_->addItem(QStringLiteral("zasady ogólne, podatek liniowy 19%"));
  advances_ = new DropList(form);
  SetCtrlId(advances_, kAdvancesList);
  // The items in the order of the stored byte: 0 monthly, 1 simplified, 2 quarterly.
  advances_->addItem(QStringLiteral("miesięczne"));
  advances_->addItem(QStringLiteral("w formie uproszczonej"));
  advances_->addItem(QStringLiteral("kwartalne"));
  auto* formLabel = new QLabel(QStringLiteral("&Forma opodatkowania:"), form);
  formLabel->setBuddy(taxForm_);
  auto* advancesLabel = new QLabel(QStringLiteral("&Zaliczki:"), form);
  advancesLabel->setBuddy(advances_);
  f->addWidget(formLabel, 0, 0, Qt::AlignRight);
  f->addWidget(taxForm_, 0, 1);
  f->addWidget(advancesLabel, 1, 0, Qt::AlignRight);
  f->addWidget(advances_, 1, 1);
  box->addWidget(form);
  connect(taxForm_, &QComboBox::activated, this, [this] { OnTaxFormChosen(); });
  connect(advances_, &QComboBox::activated, this, [this] { OnTaxFormChosen(); });

  auto* general = new QGroupBox(QStringLiteral("ZASADY OGÓLNE"), Body());
  auto* g = new QGridLayout(general);
  g->addWidget(label(general, hubctl::kMonthlyLabel), 0, 0, 1, 2);
  g->addWidget(label(general, hubctl::kQuarterlyLabel), 1, 0, 1, 2);
  g->addWidget(button(general, hubctl::kSimplified), 2, 0, 1, 2);
  g->addWidget(button(general, hubctl::kPit5L), 3, 0);
  g->addWidget(button(general, hubctl::kPit5), 3, 1);
  g->addWidget(button(general, hubctl::kPit5LSummary), 4, 0);
  g->addWidget(button(general, hubctl::kPit5Summary), 4, 1);
  g->addWidget(button(general, hubctl::kPit5LExport), 5, 0);
  g->addWidget(button(general, hubctl::kPit5Export), 5, 1);
  g->addWidget(button(general, hubctl::kGeneralHealth), 6, 0, 1, 2);
  g->addWidget(button(general, hubctl::kPit36L), 7, 0);
  g->addWidget(button(general, hubctl::kPit36), 7, 1);
  box->addWidget(general);

  auto* lump = new QGroupBox(QStringLiteral("RYCZAŁT"), Body());
  auto* l = new QGridLayout(lump);
  l->addWidget(button(lump, hubctl::kLumpDeductions), 0, 0);
  l->addWidget(button(lump, hubctl::kLumpComputation), 0, 1);
  l->addWidget(button(lump, hubctl::kLumpHealth), 1, 0);
  l->addWidget(button(lump, hubctl::kPit28), 1, 1);
  box->addWidget(lump);

  if (year == 2022) {
    auto* change =
        new QGroupBox(QStringLiteral("Zmiana formy opodatkowania 2022 r. na zasady ogólne, wg skali podatkowej"), Body());
    auto* c = new QGridLayout(change);
    c->addWidget(new QLabel(QStringLiteral("z podatku liniowego:"), change), 0, 0);
    c->addWidget(check(change, hubctl::kOption2022General), 0, 1);
    c->addWidget(new QLabel(QStringLiteral("z ryczałtu:"), change), 1, 0);
    c->addWidget(check(change, hubctl::kOption2022LumpYear), 1, 1);
    c->addWidget(check(change, hubctl::kOption2022LumpJuly), 1, 2);
    box->addWidget(change);
  }
  box->addWidget(button(Body(), hubctl::kSpouse), 0, Qt::AlignLeft);
}

QWidget* CPitsDlg::Control(int id) const {
  if (const auto b = buttons_.find(id); b != buttons_.end()) return b->second;
  if (const auto l = labels_.find(id); l != labels_.end()) return l->second;
  return nullptr;
}

bool CPitsDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  setWindowTitle(Q(hub_.Caption()));
  const HubLayout layout = hub_.Layout();
  hub_.sw2022 = layout.sw2022;
  ApplyLayout();
  ShowTaxForm();
  return result;
}

void CPitsDlg::ShowTaxForm() {
  // An owner whose only sources are taxed by the lump sum has no general
  // rules to choose between: the form shows the lump sum, fixed.
  const HubParams params = hub_.Params();
  const bool lumpOnly = params.hasLumpSum && !params.hasGeneral && !params.hasRental;
  if (lumpOnly && taxForm_->count() == 2)
    taxForm_->addItem(QStringLiteral("ryczałt od przychodów ewidencjonowanych"));
  taxForm_->setEnabled(!lumpOnly);
  advances_->setEnabled(!lumpOnly);
  taxForm_->setCurrentIndex(lumpOnly ? 2 : hub_.flatRate != 0 ? 1 : 0);
  advances_->setCurrentIndex(hub_.advanceKind <= 2 ? hub_.advanceKind : 0);
}

namespace {

// The form of taxation is chosen for the whole tax year (PIT act art. 9a):
// changing a recorded one for a year that has begun (or is past) asks first.
// The first choice recorded, and one for a year to come, ask nothing.
bool ConfirmTaxFormChange(std::int32_t ownerId, int year) {
  if (GetToday().year() < year) return true;
  std::uint8_t flat = 0, advances = 0;
  bool applied = false;
  if (!GetOwnerPitParams(ownerId, year, &flat, &advances, &applied) || !applied) return true;
  const std::string y = std::to_string(year);
  return MsgBox("Formę opodatkowania wybiera się na cały rok podatkowy: oświadczenie o wyborze "
                "składa się do 20. dnia miesiąca następującego po miesiącu, w którym osiągnięto "
                "pierwszy w roku przychód (art. 9a ustawy o podatku dochodowym od osób "
                "fizycznych), a w trakcie roku formy nie można zmienić. Zmiana zapisana tutaj "
                "dotyczy całego roku " + y +
                    " - zaliczek od jego początku i zeznania rocznego.\nCzy mimo to zmienić formę "
                    "opodatkowania za rok " + y + "?",
                MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

void CPitsDlg::OnTaxFormChosen() {
  const bool flat = taxForm_->currentIndex() == 1;
  const auto advances = static_cast<std::uint8_t>(std::max(advances_->currentIndex(), 0));
  if (flat == (hub_.flatRate != 0) && advances == hub_.advanceKind) return;
  if (flat != (hub_.flatRate != 0) && !ConfirmTaxFormChange(hub_.owner.id, hub_.year)) {
    ShowTaxForm();
    return;
  }
  if (!SetOwnerPitParams(hub_.owner.id, hub_.year, flat, advances)) {
    ShowTaxForm();
    return;
  }
  hub_.flatRate = flat ? 1 : 0;
  hub_.advanceKind = advances;
  hub_.sw2022 = hub_.Layout().sw2022;
  ApplyLayout();
}

void CPitsDlg::ApplyLayout() {
  const HubLayout layout = hub_.Layout();
  for (const auto& [id, c] : layout.controls) {
    QWidget* w = Control(id);
    if (!w) continue;
    w->setVisible(c.shown);
    w->setEnabled(c.enabled);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      b->setText(Q(c.text));
      if (b->isCheckable()) b->setChecked(c.checked);
    } else if (auto* t = qobject_cast<QLabel*>(w)) {
      t->setText(Q(c.text));
    }
  }
}

bool CPitsDlg::Allowed(int firstYear) const { return !CheckYearSupported(firstYear, hub_.year); }

bool CPitsDlg::AskHubMonth(int& month, bool quarter) {
  short year = static_cast<short>(hub_.year);
  short workYear = 0;
  std::uint8_t m = 1;
  GetWorkMonth(&workYear, &m);
  if (!AskMonth(&year, &m, true, quarter)) return false;
  month = m;
  return true;
}

void CPitsDlg::OpenPit5(int month, int use) {
  CPit5Sheet sheet(hub_.year, month, hub_.owner.ShortName(), hub_.owner.id, this);
  hub_.FillAdvanceSheet(sheet.Computation());
  if (!sheet.Prepare(hub_.BusinessList(), hub_.rental, use != kShow)) return;
  if (use == kShow)
    sheet.DoModal();
  else if (use == kSummary)
    PrintYearAdvances(sheet.Computation(), false);
  else
    sheet.ExportToZql();
}

void CPitsDlg::OpenPit5L(int month, int use) {
  CPit5LSheet sheet(hub_.owner.id, hub_.year, month, hub_.owner.ShortName(), this);
  hub_.FillAdvanceSheet(sheet.Computation());
  if (!sheet.Prepare(hub_.general, use != kShow)) return;
  if (use == kShow)
    sheet.DoModal();
  else if (use == kSummary)
    PrintYearAdvances(sheet.Computation(), true);
  else
    sheet.ExportToZql();
}

void CPitsDlg::OnCommand(int id) {
  const std::string name = hub_.owner.ShortName();
  int month = 0;
  switch (id) {
    case hubctl::kSimplified: {
      if (!Allowed(2005)) return;
      CSimplePIT dlg(hub_.owner.id, hub_.year, this);
      hub_.FillSimplified(dlg.Model());
      if (dlg.LoadData()) dlg.DoModal();
      return;
    }
    case hubctl::kPit5:
      if (Allowed(2005) && AskHubMonth(month, false)) OpenPit5(month, kShow);
      return;
    case hubctl::kPit5L:
      if (Allowed(2005) && AskHubMonth(month, false)) OpenPit5L(month, kShow);
      return;
    case hubctl::kPit5Summary:
      if (Allowed(2005)) OpenPit5(12, kSummary);
      return;
    case hubctl::kPit5LSummary:
      if (Allowed(2005)) OpenPit5L(12, kSummary);
      return;
    case hubctl::kPit5Export:
      if (Allowed(2005)) OpenPit5(12, kExport);
      return;
    case hubctl::kPit5LExport:
      if (Allowed(2005)) OpenPit5L(12, kExport);
      return;
    case hubctl::kPit36:
      if (!Allowed(2013)) return;
      if (hub_.year == 2022) SaveSw2022();
      RunHubOpener(id, hub_);
      return;
    case hubctl::kPit36L:
      if (Allowed(2013)) RunHubOpener(id, hub_);
      return;
    case hubctl::kLumpDeductions:
      if (Allowed(2008)) EditLumpSumDeductions(hub_.owner.id, hub_.year, name);
      return;
    case hubctl::kLumpComputation: {
      const bool quarterly = hub_.lumpQuarterly != 0;
      if (!Allowed(2008) || !AskHubMonth(month, quarterly)) return;
      RunLumpSumComputation(hub_.LumpSumOwnerFor(quarterly ? month - 2 : month, month), hub_.LumpSumSources());
      return;
    }
    case hubctl::kLumpHealth:
    case hubctl::kGeneralHealth:
      if (hub_.year <= 2021) {
        MsgBox("Ta opcja służy do obliczania składek zdrowotnych wg zasad obowiązujących od roku 2022",
               MB_OK | MB_ICONINFORMATION);
        return;
      }
      RunHubOpener(id, hub_);
      return;
    case hubctl::kPit28:
      if (Allowed(2010)) RunHubOpener(id, hub_);
      return;
    case hubctl::kSpouse:
      ShowSpouseDlg(hub_.owner.id, hub_.year, name, this);
      return;
    case hubctl::kOption2022General:
    case hubctl::kOption2022LumpYear:
    case hubctl::kOption2022LumpJuly: {
      hub_.sw2022 = ClickOption2022(id, hub_.sw2022);
      for (int box : {hubctl::kOption2022General, hubctl::kOption2022LumpYear, hubctl::kOption2022LumpJuly})
        if (auto* b = qobject_cast<QAbstractButton*>(Control(box)))
          b->setChecked(hub_.sw2022 & (box == hubctl::kOption2022General    ? 1
                                       : box == hubctl::kOption2022LumpYear ? 2
                                                                            : 4));
      Control(hubctl::kPit36)->setEnabled(Pit36EnabledAfterClick(id, hub_.sw2022, hub_.Params()));
      return;
    }
    default:
      BaseDlg::OnCommand(id);
  }
}

void CPitsDlg::OnCancel() {
  if (hub_.year == 2022) SaveSw2022();
  BaseDlg::OnCancel();
}

void OpenOwnerTaxHub(std::int32_t ownerId, int year, QWidget* parent) {
  OwnerRecord owner;
  if (!owner.Load(ownerId)) return;
  CPitsDlg dlg(HubOwner::FromRecord(owner, year), year, parent);
  if (!dlg.LoadData()) return;
  dlg.DoModal();
}
