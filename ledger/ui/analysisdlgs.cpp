/*
 * Asks the user for the conditions of two ledger analyses and starts the analysis once the dialog
 * is accepted. The defects dialog adds one check box to a date range. The selection dialog keeps a
 * criteria object and its controls in step by copying in both directions, and hides and unticks
 * what does not apply to the chosen source and firm. Classes are settled before options there,
 * because the options depend on which classes are ticked. Cancelling either dialog runs nothing.
 */
#include "ledger/ui/analysisdlgs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <span>

#include "base/app/apphelpers.h"
#include "ledger/analyses/analysismonth.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "firms/net/vies.h"
#include "ledger/analyses/defects.h"
#include "firms/ui/plankdlg.h"

DefectsDlg::DefectsDlg(QWidget* parent) : CDateRangeDlg(kDefectsTemplateId, 3, parent) {
  setWindowTitle(QStringLiteral("Analiza wad zapisów"));
  vies_ = new QCheckBox(QStringLiteral("Sprawdzić zagraniczne numery NIP w &VIES"), Body());
  SetCtrlId(vies_, 1121);
  Form()->addRow(vies_);
}

// Works in both directions: with save true the box goes into checkVies, otherwise checkVies sets
// the box. The base class then gets the same call, and its result is the one returned.
bool DefectsDlg::DoDataExchange(bool save) {
  if (save)
    checkVies = vies_->isChecked();
  else
    vies_->setChecked(checkVies);
  return CDateRangeDlg::DoDataExchange(save);
}

namespace {

// Indexed by class number, so the order must follow the selclass constants; a text out of place
// would label a box that sets a different class.
const char* const kClassTexts[selclass::kCount] = {
    "Sprzedaż",        "Sprzedaż towarów i usług", "Pozostałe przychody", "Zakup towarów handlowych",
    "Koszty uboczne zakupu", "Wydatek",             "Wynagrodzenia",       "Pozostałe wydatki",
    "Zakup środka trwałego", "Koszty badawczo-rozwojowe"};

// A line edit that keeps to capital letters as it is typed.
void Capitals(QLineEdit* edit) {
  // textEdited is emitted for typing but not for setText, so the replacement does not trigger this
  // handler again. setText moves the cursor to the end, so its position is saved first and
  // restored, which keeps typing in the middle of a text possible.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const int cursor = edit->cursorPosition();
    edit->setText(text.toUpper());
    edit->setCursorPosition(cursor);
  });
}

}  // namespace

CSelDlg::CSelDlg(std::int32_t firmId, bool vatPayer, bool taxBook, int year, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), firmId_(firmId), vatPayer_(vatPayer), taxBook_(taxBook), year_(year) {
  setWindowTitle(QStringLiteral("Wyciąg z rejestrów - warunki wyboru"));
  auto* grid = new QGridLayout(Body());
  auto* dates = new QFormLayout;
  from_ = new CDateCombo(Body());
  SetCtrlId(from_, 4371);
  to_ = new CDateCombo(Body());
  SetCtrlId(to_, 4372);
  dates->addRow(QStringLiteral("&od:"), from_);
  dates->addRow(QStringLiteral("&do:"), to_);
  grid->addLayout(dates, 0, 0);
  auto* classBox = new QGroupBox(QStringLiteral("Rodzaj zdarzenia"), Body());
  auto* classLayout = new QVBoxLayout(classBox);
  for (int c = 0; c < selclass::kCount; ++c) {
    auto* box = new QCheckBox(QString::fromUtf8(kClassTexts[c]), classBox);
    // The ten class boxes take the ids 4373 to 4382, directly below the 4383 of the text field, so
    // an eleventh class would collide with it.
    SetCtrlId(box, 4373 + c);
    classes_[static_cast<std::size_t>(c)] = box;
    classLayout->addWidget(box);
    // The ticked classes decide which options apply, so the options are worked out again here. The
    // set of classes on offer depends on the source and the firm, not on the ticks, and needs no
    // update.
    connect(box, &QCheckBox::clicked, this, [this] {
      if (updating_) return;
      ReadControls();
      OptionVisibility();
    });
  }
  grid->addWidget(classBox, 1, 0, 3, 1);
  auto* form = new QFormLayout;
  text_ = new QLineEdit(Body());
  Capitals(text_);
  SetCtrlId(text_, 4383);
  field_ = new QComboBox(Body());
  SetCtrlId(field_, 4384);
  // criteria.field holds the position in this list, so reordering the texts changes what a given
  // number means.
  for (const char* f : {"<dowolnym>", "Nr dowodu księgowego", "NIP", "Nazwa kontrahenta", "Adres kontrahenta",
                        "Opis zdarzenia gosp.", "Uwagi"})
    field_->addItem(QString::fromUtf8(f));
  account_ = new QLineEdit(Body());
  Capitals(account_);
  SetCtrlId(account_, 4386);
  accountButton_ = new QPushButton(QStringLiteral("&..."), Body());
  SetCtrlId(accountButton_, 4387);
  auto* accountRow = new QHBoxLayout;
  accountRow->addWidget(account_);
  accountRow->addWidget(accountButton_);
  subAccounts_ = new QCheckBox(QStringLiteral("oraz &subkonta"), Body());
  SetCtrlId(subAccounts_, 4388);
  form->addRow(QStringLiteral("&Tekst:"), text_);
  form->addRow(QStringLiteral("w &polu:"), field_);
  form->addRow(QStringLiteral("&Konto:"), accountRow);
  form->addRow(subAccounts_);
  grid->addLayout(form, 0, 1, 2, 1);
  unpaid_ = new QCheckBox(QStringLiteral("Tylko nie&uregulowane"), Body());
  SetCtrlId(unpaid_, 4394);
  vehicle_ = new QCheckBox(QStringLiteral("Tylko wydatki samochodowe"), Body());
  SetCtrlId(vehicle_, 4395);
  split_ = new QCheckBox(QStringLiteral("Tylko split payment"), Body());
  SetCtrlId(split_, 4861);
  margin_ = new QCheckBox(QStringLiteral("Tylko VAT marża"), Body());
  SetCtrlId(margin_, 4877);
  auto* onlyBox = new QVBoxLayout;
  for (QCheckBox* b : {unpaid_, vehicle_, split_, margin_}) onlyBox->addWidget(b);
  grid->addLayout(onlyBox, 2, 1);
  auto* sourceBox = new QGroupBox(QStringLiteral("Źródło"), Body());
  auto* sourceLayout = new QVBoxLayout(sourceBox);
  auto* group = new QButtonGroup(this);
  const char* sourceTexts[4] = {"Wprowadzone dokumenty", "Księga", "Rejestr dostaw VAT", "Rejestry nabyć VAT"};
  // The loop number serves as array index, group id and value of criteria.source: 0 is entered
  // documents, 1 the book, 2 the VAT register of supplies and 3 the registers of acquisitions.
  for (int s = 0; s < 4; ++s) {
    sources_[static_cast<std::size_t>(s)] = new QRadioButton(QString::fromUtf8(sourceTexts[s]), sourceBox);
    SetCtrlId(sources_[static_cast<std::size_t>(s)], 4390 + s);
    group->addButton(sources_[static_cast<std::size_t>(s)], s);
    sourceLayout->addWidget(sources_[static_cast<std::size_t>(s)]);
  }
  grid->addWidget(sourceBox, 3, 1);
  auto* all = new QPushButton(QStringLiteral("&Wszystko"), Body());
  SetCtrlId(all, 4389);
  grid->addWidget(all, 4, 1, Qt::AlignRight);

  // The controls are read first because WriteControls refills them from criteria, and a text typed
  // since the last read would be lost. Source 2 offers sales as its one class, so that class is
  // ticked at once; classes the new source does not offer are cleared by ClassVisibility.
  connect(group, &QButtonGroup::idClicked, this, [this](int s) {
    ReadControls();
    criteria.source = s;
    if (s == 2) criteria.classes[selclass::kSales] = true;
    WriteControls();
    ClassVisibility();
    OptionVisibility();
  });
  for (QCheckBox* b : {vehicle_, split_, margin_})
    connect(b, &QCheckBox::clicked, this, [this, b](bool on) {
      // Ticking an option clears the classes that conflict with it; unticking it brings none of
      // them back.
      if (on) UncheckFor(b);
    });
  connect(all, &QPushButton::clicked, this, [this] {
    // A newly built object replaces every condition, and the dates become the full year, for 2024
    // from 1 January to 31 December. The visibility calls then remove whatever this firm cannot
    // choose.
    criteria = SelectionCriteria();
    criteria.start = MakePackedDate(year_, 1, 1);
    criteria.end = MakePackedDate(year_, 12, 31);
    WriteControls();
    ClassVisibility();
    OptionVisibility();
  });
  connect(accountButton_, &QPushButton::clicked, this, [this] {
    std::string account = account_->text().toStdString();
    // The field is rewritten only when the search reports success, so a search given up leaves the
    // typed account in place.
    if (FindAccountForFirm(firmId_, &account, 0, this)) account_->setText(QString::fromStdString(account));
  });
}

bool CSelDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  // Load is told whether the caller has already put dates into criteria. It has to come before the
  // corrections and WriteControls, which work on the loaded values.
  criteria.Load(year_, datesPreset);
  if (!taxBook_) sources_[1]->setText(QStringLiteral("Ewidencja przychodów"));
  if (!vatPayer_) {
    // The loaded criteria may name a VAT register although this firm pays no VAT. Falling back to
    // 0 before WriteControls avoids ticking a button that is about to be hidden.
    if (criteria.source >= 2) criteria.source = 0;
    sources_[2]->hide();
    sources_[3]->hide();
  }
  WriteControls();
  ClassVisibility();
  OptionVisibility();
  return result;
}

// Copies criteria to the controls. Ticking one source button clears the others, as they share an
// exclusive group. criteria.source indexes the array without a check, so it must lie between 0 and
// 3.
void CSelDlg::WriteControls() {
  updating_ = true;
  from_->SetDate(CDate(criteria.start));
  to_->SetDate(CDate(criteria.end));
  for (int c = 0; c < selclass::kCount; ++c)
    classes_[static_cast<std::size_t>(c)]->setChecked(criteria.classes[static_cast<std::size_t>(c)]);
  text_->setText(QString::fromStdString(criteria.text));
  field_->setCurrentIndex(criteria.field);
  account_->setText(QString::fromStdString(criteria.account));
  subAccounts_->setChecked(criteria.subAccounts);
  unpaid_->setChecked(criteria.unpaid);
  vehicle_->setChecked(criteria.vehicle);
  split_->setChecked(criteria.split);
  margin_->setChecked(criteria.margin);
  sources_[static_cast<std::size_t>(criteria.source)]->setChecked(true);
  updating_ = false;
}

void CSelDlg::ReadControls() {
  for (int c = 0; c < selclass::kCount; ++c)
    criteria.classes[static_cast<std::size_t>(c)] = classes_[static_cast<std::size_t>(c)]->isChecked();
  criteria.text = text_->text().toStdString();
  criteria.field = field_->currentIndex();
  criteria.account = account_->text().toStdString();
  criteria.subAccounts = subAccounts_->isChecked();
  criteria.unpaid = unpaid_->isChecked();
  criteria.vehicle = vehicle_->isChecked();
  criteria.split = split_->isChecked();
  criteria.margin = margin_->isChecked();
  for (int s = 0; s < 4; ++s)
    if (sources_[static_cast<std::size_t>(s)]->isChecked()) criteria.source = s;
}

// Works out which classes the source and the kind of firm allow. A VAT payer with a tax book gets
// eight classes for source 0 and seven for source 1, where kFixedAsset drops out. A hidden class
// is cleared both in its box and in criteria; otherwise a tick made under an earlier source would
// stay in the selection unseen.
void CSelDlg::ClassVisibility() {
  using namespace selclass;
  std::array<bool, kCount> shown{};
  const int source = criteria.source;
  auto show = [&](std::initializer_list<int> cs) {
    for (int c : cs) shown[static_cast<std::size_t>(c)] = true;
  };
  if (source <= 1) {
    if (taxBook_) {
      show({kGoodsSales, kOtherIncome, kGoods, kIncidental, kWages, kOtherExpense, kResearch});
      if (vatPayer_ && source == 0) show({kFixedAsset});
    } else {
      show({kSales});
      if (vatPayer_ && source == 0) show({kGoods, kExpense, kFixedAsset, kResearch});
    }
  } else if (source == 2) {
    show({kSales});
  } else {
    show({kGoods, kExpense, kFixedAsset, kResearch});
  }
  updating_ = true;
  for (int c = 0; c < kCount; ++c) {
    QCheckBox* box = classes_[static_cast<std::size_t>(c)];
    box->setVisible(shown[static_cast<std::size_t>(c)]);
    if (!shown[static_cast<std::size_t>(c)]) {
      box->setChecked(false);
      criteria.classes[static_cast<std::size_t>(c)] = false;
    }
  }
  updating_ = false;
}

// Goes by ticked classes, so ClassVisibility must already have unticked the hidden ones. The
// vehicle option needs one of four expense classes; split payment needs a sales or income class
// and source 0 or 2. With only kWages ticked both boxes disappear. The untick reaches criteria at
// the next ReadControls.
void CSelDlg::OptionVisibility() {
  using namespace selclass;
  auto on = [&](int c) { return classes_[static_cast<std::size_t>(c)]->isChecked(); };
  const bool vehicles = on(kOtherExpense) || on(kExpense) || on(kFixedAsset) || on(kResearch);
  vehicle_->setVisible(vehicles);
  if (!vehicles) vehicle_->setChecked(false);
  const bool splits = (criteria.source == 0 || criteria.source == 2) &&
                      (on(kSales) || on(kGoodsSales) || on(kOtherIncome));
  split_->setVisible(splits);
  if (!splits) split_->setChecked(false);
}

// Clears the classes that do not go with the option just ticked; for margin_ that is only kWages.
// setChecked does not emit clicked, so no class handler runs and criteria has to be refreshed by
// the explicit ReadControls.
void CSelDlg::UncheckFor(QCheckBox* box) {
  using namespace selclass;
  static constexpr int kVehicleOff[] = {kSales, kGoodsSales, kOtherIncome, kWages, kGoods, kIncidental};
  static constexpr int kSplitOff[] = {kWages, kOtherExpense, kGoods, kExpense, kIncidental, kFixedAsset};
  static constexpr int kMarginOff[] = {kWages};
  const std::span<const int> off = box == vehicle_ ? std::span<const int>(kVehicleOff)
                                   : box == split_ ? std::span<const int>(kSplitOff)
                                                   : std::span<const int>(kMarginOff);
  for (int c : off) classes_[static_cast<std::size_t>(c)]->setChecked(false);
  ReadControls();
  ClassVisibility();
}

void CSelDlg::OnOK() {
  // A refusal shows the reason, puts the focus on the control concerned and leaves the dialog
  // open, since BaseDlg::OnOK is not reached.
  auto refuse = [this](QWidget* focus, const std::string& text) {
    MsgBox(text);
    focus->setFocus();
  };
  if (from_->IsEmpty() || !from_->IsValid()) return refuse(from_, LoadStringId(61223));
  if (to_->IsEmpty() || !to_->IsValid()) return refuse(to_, LoadStringId(61223));
  // Both dates have passed the validity check, so they can be compared; equal dates are accepted
  // as a range of one day.
  const PackedDate start = from_->GetDate().ToPacked(), end = to_->GetDate().ToPacked();
  if (end < start) return refuse(from_, "Niepoprawny zakres dat");
  // A true result refuses the year. Only the start date is tested.
  if (CheckYearSupported(2007, PackedYear(start))) {
    from_->setFocus();
    return;
  }
  ReadControls();
  // At least one class must be both visible and ticked.
  bool any = false;
  for (int c = 0; c < selclass::kCount; ++c)
    any = any || (classes_[static_cast<std::size_t>(c)]->isVisible() && criteria.classes[static_cast<std::size_t>(c)]);
  if (!any) return refuse(classes_[selclass::kSales], LoadStringId(65262));
  // The dates enter criteria only after all checks, and before Save and Title, so that both work
  // with the accepted range.
  criteria.start = start;
  criteria.end = end;
  criteria.Save();
  title = criteria.Title();
  BaseDlg::OnOK();
}

// Proposes one whole month, for February 2024 the 1st to the 29th, which the user may change. The
// year check therefore looks at the date from the dialog, not at the year passed in.
void AnalyzeEntryDefects(std::int32_t firmId, const std::string& firmNip, const std::string& firmName,
                         int year, int month) {
  DefaultAnalysisMonth(year, month);
  DefectsDlg dlg;
  dlg.from = MakePackedDate(year, month, 1);
  dlg.to = PackedLastDayOfMonth(year, month);
  if (dlg.DoModal() != IDOK) return;
  if (CheckYearSupported(2005, PackedYear(dlg.from))) return;
  ViesClient vies;
  ViesCheck check;
  if (dlg.checkVies) {
    // If the service cannot be opened the whole analysis is dropped, not just its VIES part.
    if (!vies.Open()) return;
    // The lambda refers to the local vies, so it may be called only while this function runs; the
    // scan below finishes before Close.
    check = [&vies](std::string_view country, std::string_view number) {
      return vies.CheckAndStore(country, number);
    };
  }
  // A null check tells the scan that VIES was not requested.
  ScanEntryDefects(firmId, firmNip, firmName, dlg.from, dlg.to, dlg.checkVies ? &check : nullptr);
  if (dlg.checkVies) vies.Close();
}

void SelectDocuments(std::int32_t firmId, const std::string& firmName, bool vatPayer, bool taxBook,
                     int bookingA, int bookingB, int year, int month) {
  CSelDlg dlg(firmId, vatPayer, taxBook, year);
  // A given month fills the dates, and datesPreset reports that to Load. With month 0 the dates
  // are left to Load.
  if (month != 0) {
    dlg.criteria.start = MakePackedDate(year, month, 1);
    dlg.criteria.end = PackedLastDayOfMonth(year, month);
    dlg.datesPreset = true;
  }
  if (dlg.DoModal() != IDOK) return;
  SelectDocumentsByCriteria(firmId, firmName, vatPayer, taxBook, bookingA, bookingB, dlg.criteria);
}
