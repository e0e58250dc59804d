/*
 * Shows revenue by rate for the taxpayer's own activity and, on a second page, a list of
 * partnerships with the figures of the selected one. The amounts are only displayed; what the user
 * types is text, which stays in its control until DoDataExchange(true) hands it to the model. Show
 * refills the controls from the model but spares a text still marked as modified. Picking a
 * partnership sets the model's selected row and refreshes the page, while showing_ marks changes
 * that the page makes itself. CreateControls takes the layout from the model's variant, and Show
 * relies on the same variant to find the boxes again.
 */
#include "ownertax/attachments/ui/pit28pages.h"

#include <QColor>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTableView>
#include <QVBoxLayout>

#include "base/text/identifiers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"

// ---- PIT-28/A

PIT28APage::PIT28APage(PIT28APg& model) : AttachPage(model.GetTemplateId(), QStringLiteral("PIT-28/A")), model_(model) {}

void PIT28APage::CreateControls() {
  auto* box = new QVBoxLayout(this);
  auto* texts = new QGridLayout;
  kind_ = TextEntry(6681, PIT28APg::kTextSize);
  place_ = TextEntry(6682, PIT28APg::kTextSize);
  AddRow(texts, 0, QStringLiteral("Rodzaj prowadzonej działalności"), {kind_});
  AddRow(texts, 1, QStringLiteral("Miejsce prowadzenia działalności"), {place_});
  texts->setColumnStretch(1, 1);
  box->addLayout(texts);
  auto* heading = new QLabel(QStringLiteral("Przychody według stawek ryczałtu"), this);
  box->addWidget(heading);
  auto* grid = new QGridLayout;
  // The amounts are numbered from the third position on: box 0 gets FirstPosition() + 2, box 1 the
  // one after it.
  const int first = model_.FirstPosition() + 2;
  // boxes_ has eight slots, so BoxCount() must not exceed 8.
  for (int i = 0; i < model_.BoxCount(); ++i) {
    const PIT28APg::Box& b = PIT28APg::BoxAt(i);
    boxes_[static_cast<std::size_t>(i)] = Value(b.control, first + i);
    const QString caption = QString::fromUtf8(b.rental ? "najem, stawka %1" : "stawka %1").arg(QString::fromUtf8(b.caption));
    AddRow(grid, i, caption, {boxes_[static_cast<std::size_t>(i)]});
  }
  grid->setColumnStretch(2, 1);
  box->addLayout(grid);
  box->addStretch(1);
  for (QPlainTextEdit* e : {kind_, place_})
    connect(e, &QPlainTextEdit::textChanged, this, [this] {
      // textChanged also fires when Show calls setPlainText. Without this test, merely displaying
      // the page would mark it as modified.
      if (!showing_) SetModified();
    });
}

void PIT28APage::Show() {
  const QString kind = attachui::FromModelText(model_.activityKind);
  const QString place = attachui::FromModelText(model_.activityPlace);
  // What the user typed stays until the page hands it to the model.
  if (!kind_->document()->isModified() && kind_->toPlainText() != kind) kind_->setPlainText(kind);
  // Comparing first matters because setPlainText drops the undo history and resets the cursor,
  // even for the same text.
  if (!place_->document()->isModified() && place_->toPlainText() != place) place_->setPlainText(place);
  for (int i = 0; i < model_.BoxCount(); ++i) boxes_[static_cast<std::size_t>(i)]->SetAmount(model_.BoxAmount(i));
}

bool PIT28APage::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  model_.activityKind = attachui::ToModelText(kind_->toPlainText());
  model_.activityPlace = attachui::ToModelText(place_->toPlainText());
  // The flags are cleared once both texts are in the model; from here on Show may replace them
  // with what the model holds.
  kind_->document()->setModified(false);
  place_->document()->setModified(false);
  return true;
}

// ---- PIT-28/B

int PartnershipListModel::rowCount(const QModelIndex& parent) const {
  // A table has rows only under the root index. The count is read live from the page's rows, so
  // whoever changes them must call Reset() for the view to follow.
  return parent.isValid() ? 0 : static_cast<int>(page_.rows.size());
}

QVariant PartnershipListModel::data(const QModelIndex& index, int role) const {
  // An index past the current end, left over from a longer list, gets an empty value instead of
  // reading beyond the vector.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const PartnershipRow& r = page_.rows[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return index.column() == 0 ? QString::fromStdString(DigitsOnly(r.nip)) : QString::fromStdString(r.name);
    case Qt::BackgroundRole:
      // An empty QVariant leaves the colour to the view, so only the dark scheme overrides it.
      return IsDarkScheme() ? QVariant(QColor(0x20, 0x20, 0x20)) : QVariant();
    case Qt::ForegroundRole:
      return IsDarkScheme() ? QVariant(QColor(Qt::white)) : QVariant();
    default:
      return {};
  }
}

QVariant PartnershipListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QStringLiteral("NIP") : QStringLiteral("Nazwa pełna");
}

PIT28BPage::PIT28BPage(PIT28BPg& model) : AttachPage(model.GetTemplateId(), QStringLiteral("PIT-28/B")), model_(model) {}

// Maps a rate column to its box, 0 being kept for the total. The result serves both as an addition
// to the control ids and as an index into partnership_ and taxpayer_. Column 4, for example, is
// box 5 from variant 19 on, box 6 in variant 18 and box 8 in the others. The tables have seven and
// six entries, so ColumnCount() must not go beyond them in those variants.
int PIT28BPage::BoxOffset(int column) const {
  static constexpr int kOld[] = {1, 2, 3, 4, 8, 9};
  static constexpr int k18[] = {1, 2, 3, 4, 6, 8, 9};
  if (model_.variantIndex >= 19) return column + 1;
  return model_.variantIndex == 18 ? k18[column] : kOld[column];
}

void PIT28BPage::CreateControls() {
  auto* box = new QVBoxLayout(this);
  list_ = new QTableView(this);
  SetCtrlId(list_, 6693);
  // The list owns its model as a QObject parent; the page keeps only a plain pointer.
  rows_ = new PartnershipListModel(model_, list_);
  list_->setModel(rows_);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->horizontalHeader()->setStretchLastSection(true);
  // Wide enough for the ten digits of a NIP with a little margin.
  list_->setColumnWidth(0, list_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
  list_->setMinimumHeight(list_->fontMetrics().height() * 5);
  box->addWidget(list_);
  // This has to follow setModel, which gives the view a new selection model; one fetched earlier
  // would be the wrong object.
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Selections made by the page itself, and the loss of the current row on a reset, must
            // not be taken for the user's choice.
            if (showing_ || !current.isValid()) return;
            model_.SelectRow(current.row());
            Refresh();
          });

  auto* shareRow = new QHBoxLayout;
  shareRow->addWidget(new QLabel(QStringLiteral("Udział podatnika"), this));
  share_ = new QLabel(this);
  share_->setMinimumWidth(share_->fontMetrics().horizontalAdvance(QStringLiteral("33,333333%")) + 8);
  SetCtrlId(share_, 6694);
  shareRow->addWidget(share_);
  shareRow->addStretch(1);
  box->addLayout(shareRow);

  // Position numbers from variant 16: the partnership's total, its rates,
  // then the taxpayer's total one step on.
  const bool numbered = model_.variantIndex >= 16;
  const int columns = model_.ColumnCount();
  const int pTotal = model_.FirstPosition() + 3;
  // With six columns the partnership's rates end at pTotal + 6, so the taxpayer's total stands at
  // pTotal + 7 + RowStep().
  const int tTotal = pTotal + columns + model_.RowStep() + 1;
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Razem"), this), 0, 1);
  for (int c = 0; c < columns; ++c)
    grid->addWidget(new QLabel(QString::fromUtf8(model_.ColumnCaption(c)), this), 0, c + 2);
  // Slot 0 of both arrays is the total. Variants before 16 pass position 0 in place of a number.
  partnership_[0] = Value(6710, numbered ? pTotal : 0, true);
  taxpayer_[0] = Value(6720, numbered ? tTotal : 0, true);
  grid->addWidget(new QLabel(QStringLiteral("Przychód spółki"), this), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Przychód podatnika"), this), 2, 0);
  grid->addWidget(partnership_[0], 1, 1);
  grid->addWidget(taxpayer_[0], 2, 1);
  for (int c = 0; c < columns; ++c) {
    // Boxes the variant does not use stay null, so partnership_ and taxpayer_ should be reached
    // through BoxOffset and not by counting.
    const std::size_t o = static_cast<std::size_t>(BoxOffset(c));
    partnership_[o] = Value(6710 + static_cast<int>(o), numbered ? pTotal + 1 + c : 0);
    taxpayer_[o] = Value(6720 + static_cast<int>(o), numbered ? tTotal + 1 + c : 0);
    grid->addWidget(partnership_[o], 1, c + 2);
    grid->addWidget(taxpayer_[o], 2, c + 2);
  }
  if (model_.variantIndex >= 19) {
    grid->addWidget(new QLabel(QStringLiteral("Razem przychody"), this), 3, 0);
    for (int c = 0; c < columns; ++c) {
      // Unlike the two arrays above, totals_ is indexed by the column itself. Before variant 19
      // its slots stay null, which Show tests.
      totals_[static_cast<std::size_t>(c)] = Value(6730 + c, model_.TotalsPosition() + c, true);
      grid->addWidget(totals_[static_cast<std::size_t>(c)], 3, c + 2);
    }
  }
  box->addLayout(grid);
  // Without suspension data suspension_ stays null; Show and DoDataExchange test the pointer, not
  // the variant.
  if (model_.HasSuspension()) {
    auto* heading = new QLabel(
        QStringLiteral("INFORMACJA O OKRESIE ZAWIESZENIA DZIAŁALNOŚCI GOSPODARCZEJ W FORMIE SPÓŁKI"), this);
    SetCtrlId(heading, 6739);
    box->addWidget(heading);
    suspension_ = TextEntry(6742, PIT28BPg::kInfoLines * PIT28BPg::kInfoLineSize);
    box->addWidget(suspension_);
    connect(suspension_, &QPlainTextEdit::textChanged, this, [this] {
      if (!showing_) SetModified();
    });
  }
  box->addStretch(1);
}

// To be called after the model's rows were replaced. The reset clears the view's current row, so
// it runs under showing_; Refresh follows because Show selects a row, and for that the view must
// already know the new ones.
void PIT28BPage::ReloadRows() {
  showing_ = true;
  rows_->Reset();
  showing_ = false;
  Refresh();
}

void PIT28BPage::Show() {
  const int count = static_cast<int>(model_.rows.size());
  int selected = model_.SelectedRow();
  // A selection that no longer fits falls back to the first row: 5 of 3 rows becomes 0, and an
  // empty list gives -1.
  if (selected < 0 || selected >= count) selected = count ? 0 : -1;
  if (selected >= 0 && list_->currentIndex().row() != selected) list_->selectRow(selected);
  const PartnershipRow* r = selected >= 0 ? &model_.rows[static_cast<std::size_t>(selected)] : nullptr;
  share_->setText(r ? QString::fromStdString(r->ShareText(model_.variantIndex)) + QLatin1Char('%') : QString());
  // With nothing selected the boxes are filled from a default row, so the figures of the last
  // partnership do not linger.
  const PartnershipRow empty;
  const PartnershipRow& row = r ? *r : empty;
  partnership_[0]->SetAmount(row.partnershipRevenueTotal);
  taxpayer_[0]->SetAmount(row.taxpayerRevenueTotal);
  const PartnershipRow::Slots sums = model_.Totals();
  for (int c = 0; c < model_.ColumnCount(); ++c) {
    // Two different mappings meet here: ColumnSlot says where the model keeps a rate, BoxOffset
    // which box shows it. The totals come by slot but are shown by column.
    const std::size_t slot = static_cast<std::size_t>(model_.ColumnSlot(c));
    const std::size_t o = static_cast<std::size_t>(BoxOffset(c));
    partnership_[o]->SetAmount(row.partnershipRevenue[slot]);
    taxpayer_[o]->SetAmount(row.taxpayerRevenue[slot]);
    if (totals_[static_cast<std::size_t>(c)]) totals_[static_cast<std::size_t>(c)]->SetAmount(sums[slot]);
  }
  if (suspension_) {
    const QString text = attachui::FromModelText(model_.SuspensionText(1));
    if (!suspension_->document()->isModified() && suspension_->toPlainText() != text)
      suspension_->setPlainText(text);
  }
}

bool PIT28BPage::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  // Only the suspension text is typed on this page, so without that field there is nothing to
  // save.
  if (suspension_) {
    model_.SetSuspensionText(attachui::ToModelText(suspension_->toPlainText()));
    suspension_->document()->setModified(false);
  }
  return true;
}
