/*
 * Edits a firm's period lists directly in the caller's vectors, without a working copy, so a
 * vector must outlive its page. The base page owns the list widget, the buttons and the flow, and
 * calls the derived page to show an entry, read the editors, remove a row or check the whole list.
 * Adding and changing go through TakeEditors, which stores the entry, lets CheckAll order the
 * vector and refills the widget. Row numbers in the widget are indices into the vector, so Fill
 * has to follow every change of it. DoDataExchange(true) is where a list that fails the check is
 * refused.
 */
#include "firms/ui/periodpages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/app/workmonth.h"
#include "base/dates/date.h"
#include "base/dates/month.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/pushbtn.h"
#include "firms/firmstore.h"
#include "firms/ui/uikit.h"

EntryListPage::EntryListPage(const QString& title, const QString& note, QWidget* parent)
    : BasePage(0, 0, parent), note_(note) {
  SetTitle(title);
}

// The layout is built here and not in the constructor because it calls Columns and CreateEditors,
// which are pure virtual in this class and cannot be reached while the base part is being
// constructed.
void EntryListPage::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  if (!note_.isEmpty()) {
    auto* note = new QLabel(note_, this);
    note->setWordWrap(true);
    outer->addWidget(note);
  }
  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels(Columns());
  list_->header()->setSectionResizeMode(QHeaderView::Stretch);
  list_->setMinimumHeight(QFontMetrics(font()).height() * 10);
  outer->addWidget(list_, 1);
  auto* line = new QHBoxLayout;
  CreateEditors(line);
  line->addStretch(1);
  outer->addLayout(line);
  auto* buttons = new QHBoxLayout;
  add_ = new PushBtn(QStringLiteral("Doda&j"), this);
  change_ = new PushBtn(QStringLiteral("&Zmień"), this);
  remove_ = new PushBtn(QStringLiteral("&Usuń"), this);
  for (PushBtn* b : {add_, change_, remove_}) buttons->addWidget(b);
  buttons->addStretch(1);
  outer->addLayout(buttons);
  // With no current item the index is -1: the editors keep their values, and the two buttons that
  // need a row go off.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row >= 0) ShowEntry(row);
    change_->setEnabled(row >= 0);
    remove_->setEnabled(row >= 0);
  });
  connect(add_, &QPushButton::clicked, this, [this] { TakeEditors(-1); });
  connect(change_, &QPushButton::clicked, this, [this] {
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row >= 0) TakeEditors(row);
  });
  connect(remove_, &QPushButton::clicked, this, [this] {
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0) return;
    RemoveEntry(row);
    SetModified();
    // The next entry moves up into the removed row and gets selected. Removing row 2 of 3 leaves
    // Count() at 2, so min(2, 1) selects row 1; removing the last remaining entry gives -1, no
    // selection.
    Fill(std::min(row, Count() - 1));
  });
}

bool EntryListPage::OnInitDialog() {
  Fill(Count() > 0 ? 0 : -1);
  return true;
}

// Rebuilds all rows from the vector. A select outside the list leaves no current row, and the
// buttons are set here as well because then no selection signal can be relied on to do it.
void EntryListPage::Fill(int select) {
  list_->clear();
  for (int i = 0; i < Count(); ++i) new QTreeWidgetItem(list_, RowTexts(i));
  if (select >= 0 && select < Count()) list_->setCurrentItem(list_->topLevelItem(select));
  change_->setEnabled(list_->currentItem() != nullptr);
  remove_->setEnabled(list_->currentItem() != nullptr);
}

void EntryListPage::SelectRow(int row) {
  if (row >= 0 && row < Count()) list_->setCurrentItem(list_->topLevelItem(row));
}

// ReadEntry refuses before it stores anything, so a false result leaves the list and the modified
// mark alone. CheckAll is called here for its ordering; its reason is dropped, so the list may be
// inconsistent between edits and is judged only in DoDataExchange.
bool EntryListPage::TakeEditors(int row) {
  if (!ReadEntry(row)) return false;
  SetModified();
  int bad = -1;
  CheckAll(&bad);
  Fill(row >= 0 ? row : Count() - 1);
  return true;
}

// Loading only has to redraw, as the entries already live in the vector. On saving, the list is
// refilled before the message, since CheckAll may have reordered it, and the offending row is then
// the selected one. A list that passes ends up with no selection.
bool EntryListPage::DoDataExchange(bool save) {
  if (!save) {
    Fill(Count() > 0 ? 0 : -1);
    return true;
  }
  int bad = -1;
  const std::string reason = CheckAll(&bad);
  Fill(bad);
  if (reason.empty()) return true;
  MsgBox(reason, MB_OK | MB_ICONEXCLAMATION);
  list_->setFocus();
  return false;
}

// VAT periods.

VatPeriodsPg::VatPeriodsPg(std::vector<VatPeriodEntry>& entries, bool vatUe, QWidget* parent)
    : EntryVectorPage(entries, vatUe ? QStringLiteral("VAT-UE") : QStringLiteral("Okresy VAT"),
                    vatUe ? QStringLiteral("Miesiące, od których firma składa (lub przestaje "
                                           "składać) informacje podsumowujące VAT-UE.")
                          : QStringLiteral("Miesiące, od których obowiązuje sposób rozliczania "
                                           "VAT; każdy okres trwa do początku następnego."),
                    parent),
      vatUe_(vatUe) {}

QStringList VatPeriodsPg::Columns() const {
  return {QStringLiteral("Od miesiąca"),
          vatUe_ ? QStringLiteral("VAT-UE") : QStringLiteral("Rozliczenie VAT")};
}

// For VAT-UE any kind other than 0 counts as filing. A VAT kind without a text of its own is shown
// by number, so the row is never blank.
QString VatPeriodsPg::KindText(int kind) const {
  if (vatUe_) return kind ? QStringLiteral("składa") : QStringLiteral("nie składa");
  const std::string text = VatKindText(kind);
  return text.empty() ? QStringLiteral("rodzaj %1").arg(kind) : Q(text);
}

QStringList VatPeriodsPg::RowTexts(int row) const {
  const VatPeriodEntry& e = At(row);
  // A start of 0 stands for a period without a first month.
  return {e.start ? Q(FormatMonthIndex(e.start)) : QStringLiteral("od początku"), KindText(e.kind)};
}

void VatPeriodsPg::CreateEditors(QHBoxLayout* line) {
  auto* label = new QLabel(QStringLiteral("&Miesiąc:"), this);
  month_ = new CMonthCombo(this);
  label->setBuddy(month_);
  kind_ = new DropList(this);
  // Each item carries its kind as data; ShowEntry and ReadEntry go by that data, not by the
  // position in the list.
  const int kinds = vatUe_ ? 2 : 5;
  for (int k = 0; k < kinds; ++k) kind_->addItem(KindText(k), k);
  line->addWidget(label);
  line->addWidget(month_);
  line->addWidget(
      new QLabel(vatUe_ ? QStringLiteral("VAT-UE:") : QStringLiteral("Rozliczenie:"), this));
  line->addWidget(kind_);
}

void VatPeriodsPg::ShowEntry(int row) {
  const VatPeriodEntry& e = At(row);
  month_->SetMonth(CMonth::FromMonthIndex(e.start));
  // The VAT-UE list holds only 0 and 1, so any other nonzero kind has to be mapped to 1 to be
  // found.
  const int index = kind_->findData(vatUe_ ? (e.kind ? 1 : 0) : e.kind);
  kind_->setCurrentIndex(index);
}

bool VatPeriodsPg::ReadEntry(int row) {
  if (month_->IsEmpty() || !month_->IsValid()) return RefuseField(month_, "Błędny miesiąc");
  VatPeriodEntry e;
  e.start = MonthIndexFromMonth(month_->GetMonth());
  const int kind = kind_->currentData().toInt();
  if (row >= 0) {
    const VatPeriodEntry& old = At(row);
    // The page has no editor for day, so it is carried over from the old entry; otherwise changing
    // the month or kind would reset it.
    e.day = old.day;
    // An older list's mark stays as it is while its meaning is not changed.
    e.kind = vatUe_ && kind == 1 && old.kind != 0 ? old.kind : static_cast<std::uint8_t>(kind);
    // This overwrites the entry that old refers to, so everything needed from old must be read
    // before it.
    entries_[static_cast<std::size_t>(row)] = e;
  } else {
    e.kind = static_cast<std::uint8_t>(kind);
    entries_.push_back(e);
  }
  return true;
}

std::string VatPeriodsPg::CheckAll(int* bad) { return CheckVatPeriodEntries(entries_, bad); }

// PIT forms.

QString PitFormText(int form) {
  switch (form) {
    case 0:
      return QStringLiteral("ryczałt ewidencjonowany");
    case 1:
      return QStringLiteral("księga przychodów i rozchodów");
    case 4:
      return QStringLiteral("ryczałt, kasowy PIT");
    case 5:
      return QStringLiteral("księga, kasowy PIT");
    // An unknown form still gets a readable text: 2 gives "forma 2".
    default:
      return QStringLiteral("forma %1").arg(form);
  }
}

PitPeriodsPg::PitPeriodsPg(std::vector<PitPeriodEntry>& entries, QWidget* parent)
    : EntryVectorPage(entries, QStringLiteral("Formy PIT"),
                    QStringLiteral("Lata, od których obowiązuje forma opodatkowania firmy; bez "
                                   "wpisów firma prowadzi księgę."),
                    parent) {}

QStringList PitPeriodsPg::Columns() const {
  return {QStringLiteral("Od roku"), QStringLiteral("Forma opodatkowania")};
}

QStringList PitPeriodsPg::RowTexts(int row) const {
  const PitPeriodEntry& e = At(row);
  return {e.yearCode == 0 ? QStringLiteral("2015 i wcześniej") : QString::number(e.Year()),
          PitFormText(e.form)};
}

void PitPeriodsPg::CreateEditors(QHBoxLayout* line) {
  auto* label = new QLabel(QStringLiteral("&Rok:"), this);
  year_ = new QSpinBox(this);
  // The range is exactly what the one-byte yearCode can hold, counted from 2015: codes 0 to 255.
  year_->setRange(2015, 2015 + 255);
  short work = 0;
  GetWorkMonth(&work, nullptr);
  // A work year before 2015, or the initial 0, becomes 2015, the lowest year the editor accepts.
  year_->setValue(std::max<int>(2015, work));
  label->setBuddy(year_);
  form_ = new DropList(this);
  for (int f : {0, 1, 4, 5}) form_->addItem(PitFormText(f), f);
  line->addWidget(label);
  line->addWidget(year_);
  line->addWidget(new QLabel(QStringLiteral("Forma:"), this));
  line->addWidget(form_);
}

void PitPeriodsPg::ShowEntry(int row) {
  const PitPeriodEntry& e = At(row);
  year_->setValue(e.Year());
  int index = form_->findData(e.form);
  // A form that is not among the four offered is added to the list when first met. Without this
  // nothing would be selected, and pressing change would replace the stored form with 0.
  if (index < 0) {
    form_->addItem(PitFormText(e.form), e.form);
    index = form_->count() - 1;
  }
  form_->setCurrentIndex(index);
}

bool PitPeriodsPg::ReadEntry(int row) {
  PitPeriodEntry e;
  // The year is stored as its distance from 2015: 2018 becomes 3, and 2015 becomes 0, which
  // RowTexts shows as "2015 and earlier".
  e.yearCode = static_cast<std::uint8_t>(year_->value() - 2015);
  e.form = static_cast<std::uint8_t>(form_->currentData().toInt());
  Put(entries_, row, e);
  return true;
}

std::string PitPeriodsPg::CheckAll(int* bad) { return CheckPitPeriodEntries(entries_, bad); }

// Suspensions.

SuspensionsPg::SuspensionsPg(std::vector<SuspensionList::Period>& periods, QWidget* parent)
    : EntryVectorPage(periods, QStringLiteral("Zawieszenia"),
                    QStringLiteral("Okresy zawieszenia działalności; bez daty końcowej "
                                   "zawieszenie trwa bezterminowo."),
                    parent) {}

QStringList SuspensionsPg::Columns() const {
  return {QStringLiteral("Od dnia"), QStringLiteral("Do dnia")};
}

QStringList SuspensionsPg::RowTexts(int row) const {
  const SuspensionList::Period& p = At(row);
  // Both 0 and kOpenSuspensionEnd are read as "no end", while ReadEntry writes only the latter.
  const bool open = p.second == 0 || p.second == kOpenSuspensionEnd;
  return {Q(FormatPackedDate(p.first, true)),
          open ? QStringLiteral("bezterminowo") : Q(FormatPackedDate(p.second, true))};
}

void SuspensionsPg::CreateEditors(QHBoxLayout* line) {
  auto* fromLabel = new QLabel(QStringLiteral("&Od:"), this);
  from_ = new CDateCombo(this);
  fromLabel->setBuddy(from_);
  auto* thruLabel = new QLabel(QStringLiteral("&Do:"), this);
  thru_ = new CDateCombo(this);
  thruLabel->setBuddy(thru_);
  line->addWidget(fromLabel);
  line->addWidget(from_);
  line->addWidget(thruLabel);
  line->addWidget(thru_);
}

void SuspensionsPg::ShowEntry(int row) {
  const SuspensionList::Period& p = At(row);
  SetComboDate(from_, p.first);
  // The open-end marker is turned into 0 for the editor, the same value ReadEntry takes as no end
  // date, so showing an open period and storing it again keeps it open.
  SetComboDate(thru_, p.second == kOpenSuspensionEnd ? 0 : p.second);
}

bool SuspensionsPg::ReadEntry(int row) {
  PackedDate from = 0, thru = 0;
  if (!ReadComboDate(from_, from, false) || !ReadComboDate(thru_, thru)) return false;
  // Only a given end date is compared, and an end equal to the start passes, so a one-day
  // suspension is allowed.
  if (thru && thru < from)
    return RefuseField(thru_, "Koniec zawieszenia nie może poprzedzać jego początku.");
  const SuspensionList::Period p(from, thru ? thru : kOpenSuspensionEnd);
  Put(entries_, row, p);
  return true;
}

std::string SuspensionsPg::CheckAll(int* bad) { return CheckSuspensionPeriods(entries_, bad); }
