/*
 * Edits a year's deductions for lump-sum tax on two pages, one for deductions from revenue and one
 * for those from tax. Both pages work directly on the data object of the sheet: an amount is
 * stored as soon as its field changes, while the free text waits until another kind is chosen or
 * the page is left. The sheet loads the data before it opens and writes it to file on OK.
 */
#include "ledger/ui/deductionsheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basectrls.h"
#include "baseui/ui/controls/boldlistbox.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace {

CNumStatic* Total(QWidget* parent, int id) {
  auto* s = new CNumStatic(true, 2, false, parent);
  s->SetWhiteBox(false);
  s->SetBottomAligned(true);
  SetCtrlId(s, id);
  return s;
}

}  // namespace

OdliczPg::OdliczPg(int page, Pit28Data* data, int year)
    : BasePage(kTemplateId), page_(page), data_(data), kinds_(DeductionKinds(page, year)) {
  SetTitle(page == 1 ? QStringLiteral("Odliczenia od przychodu") : QStringLiteral("Odliczenia od podatku"));
  auto* row = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("&Odliczenia:"), this));
  list_ = new BoldListBox(this);
  SetCtrlId(list_, 5665);
  list_->setMinimumWidth(260);
  left->addWidget(list_, 1);
  textLabel_ = new QLabel(QStringLiteral("&Rodzaj innych ulg:"), this);
  SetCtrlId(textLabel_, 5666);
  text_ = new QLineEdit(this);
  text_->setMaxLength(30);
  SetCtrlId(text_, 5667);
  left->addWidget(textLabel_);
  left->addWidget(text_);
  row->addLayout(left, 1);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("M-c"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Wskazane"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Wszystkie"), this), 0, 2);
  for (int m = 0; m < 12; ++m) {
    auto* label = new QLabel(NumberedRowLabel(m + 1), this);
    edits_[static_cast<std::size_t>(m)] = new ULongNumEdit(this);
    // The month fields take the ids 5631 to 5642 with their sum at 5643; the month totals run from
    // 5651 to 5662 with the year at 5663.
    SetCtrlId(edits_[static_cast<std::size_t>(m)], 5631 + m);
    label->setBuddy(edits_[static_cast<std::size_t>(m)]);
    monthTotals_[static_cast<std::size_t>(m)] = Total(this, 5651 + m);
    grid->addWidget(label, m + 1, 0);
    grid->addWidget(edits_[static_cast<std::size_t>(m)], m + 1, 1);
    grid->addWidget(monthTotals_[static_cast<std::size_t>(m)], m + 1, 2);
    connect(edits_[static_cast<std::size_t>(m)], &CNumEdit::changed, this, [this, m] {
      // ShowKind fills these fields itself; without the guard its values could be taken for user
      // input and mark the page as modified.
      if (writing_) return;
      MonthOf(m)->SetAmount(AmountOffset(kind_), edits_[static_cast<std::size_t>(m)]->GetAmount());
      Totals();
      SetModified();
    });
  }
  kindTotal_ = Total(this, 5643);
  yearTotal_ = Total(this, 5663);
  grid->addWidget(new QLabel(QStringLiteral("Razem"), this), 13, 0);
  grid->addWidget(kindTotal_, 13, 1);
  grid->addWidget(yearTotal_, 13, 2);
  row->addLayout(grid);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means no selection and must not be used as an index into kinds_.
    if (row >= 0) ChooseKind(row);
  });
  connect(text_, &QLineEdit::textEdited, this, [this] {
    // textEdited comes from typing only, so the setText in ShowKind does not mark the text as
    // changed.
    textChanged_ = true;
    SetModified();
  });
}

std::string OdliczPg::GetKindName(int kind) const { return kinds_[static_cast<std::size_t>(kind)].name; }

// Months count from 0 on this page and from 1 in the data, so 0 gives the record of month 1.
Pit28MonthData* OdliczPg::MonthOf(int month) const { return &data_->month(month + 1); }

int OdliczPg::AmountOffset(int kind) const { return kinds_[static_cast<std::size_t>(kind)].offset; }

// A negative offset means that the kind has no text.
int OdliczPg::OtherReliefsTextOffset(int kind) const {
  return kinds_[static_cast<std::size_t>(kind)].textOffset;
}

bool OdliczPg::OnInitDialog() {
  list_->CreateBoldFont(this);
  for (int k = 0; k < GetKindCount(); ++k) list_->AddString(QString::fromStdString(GetKindName(k)), 0);
  Totals();
  list_->setCurrentRow(0);
  ShowKind();
  return true;
}

// Must run while kind_ is still the kind the text was typed for, as kind_ selects the offset. The
// text is kept once a year, in the record of month 12.
void OdliczPg::StorePendingText() {
  if (!textChanged_) return;
  const int offset = OtherReliefsTextOffset(kind_);
  if (offset >= 0) data_->month(12).SetText(offset, text_->text().toStdString());
  textChanged_ = false;
}

// Stores the old kind's text before kind_ changes. kind_ is set before setCurrentRow because that
// call can signal back into this method, which then finds the kind already current and does not
// switch again.
void OdliczPg::ChooseKind(int kind) {
  if (kind == kind_ && list_->currentRow() == kind && IsInitialized()) {
    ShowKind();
    return;
  }
  StorePendingText();
  kind_ = kind;
  if (list_->currentRow() != kind) list_->setCurrentRow(kind);
  ShowKind();
}

void OdliczPg::ShowKind() {
  writing_ = true;
  for (int m = 0; m < 12; ++m) edits_[static_cast<std::size_t>(m)]->SetAmount(MonthOf(m)->GetAmount(AmountOffset(kind_)));
  writing_ = false;
  Totals();
  const int offset = OtherReliefsTextOffset(kind_);
  text_->setText(offset >= 0 ? QString::fromStdString(data_->month(12).GetText(offset)) : QString());
  textLabel_->setVisible(offset >= 0);
  text_->setVisible(offset >= 0);
}

// Recomputes all sums from the data. If January holds 100 for the chosen kind and 50 for another,
// its month total is 150, but only 100 goes into the sum of the kind.
void OdliczPg::Totals() {
  CAmount year, kind;
  for (int m = 0; m < 12; ++m) {
    CAmount month;
    for (int k = 0; k < GetKindCount(); ++k) month += MonthOf(m)->GetAmount(AmountOffset(k));
    monthTotals_[static_cast<std::size_t>(m)]->SetAmount(month);
    year += month;
    kind += MonthOf(m)->GetAmount(AmountOffset(kind_));
  }
  yearTotal_->SetAmount(year);
  kindTotal_->SetAmount(kind);
  for (int k = 0; k < GetKindCount(); ++k) {
    bool any = false;
    // Each month is tested by itself, so 100 in one month and -100 in another still flag the kind,
    // although they add up to zero.
    for (int m = 0; m < 12; ++m) any = any || MonthOf(m)->GetAmount(AmountOffset(k)).GetRaw() != 0;
    list_->SetItemData(k, any ? 1 : 0);
  }
  list_->viewport()->update();
}

// Leaving the page is the last chance to store a typed text; OnCommand relies on this before it
// writes the file.
bool OdliczPg::OnKillActive() {
  StorePendingText();
  return BasePage::OnKillActive();
}

LumpSumDeductionsSheet::LumpSumDeductionsSheet(std::int32_t ownerId, int year, const std::string& ownerName,
                                               QWidget* parent)
    : BaseSheet(QString::fromStdString(ownerName) + QString::asprintf(" - odliczenia za rok %d (ryczałt)", year),
                7, parent),
      ownerId_(ownerId),
      year_(year) {
  // The pages keep the address of data_, so the sheet must outlive them; they read it when they
  // are initialized.
  page1_ = new OdliczPg(1, &data_, year);
  page2_ = new OdliczPg(2, &data_, year);
  AddPage(page1_);
  AddPage(page2_);
}

void LumpSumDeductionsSheet::OnCommand(int id) {
  if (id == IDOK) {
    BasePage* page = GetActivePage();
    // The active page stores its text here and may refuse, which keeps the sheet open and the file
    // untouched.
    if (page && !page->OnKillActive()) return;
    // A failed write (told) keeps the sheet open with the amounts typed.
    if (!WritePit28DataFile(ownerId_, year_, data_, Pit28Fields::Entries)) return;
    EndDialog(IDOK);
    return;
  }
  BaseSheet::OnCommand(id);
}

void EditLumpSumDeductions(std::int32_t ownerId, int year, const std::string& ownerName) {
  LumpSumDeductionsSheet sheet(ownerId, year, ownerName);
  // A failed load ends here, so no empty sheet can be shown and then saved over the year's data.
  if (!sheet.Load()) return;
  sheet.DoModal();
}
