/*
 * Builds and fills the two PIT/B pages, where lists of activities or partnerships drive read-only
 * boxes for the selected row. CreateControls makes the controls and connects their signals; a
 * change of the current row calls Refresh, and Show then settles the selection before reading the
 * row's amounts. The lists copy no data: PageRowsModel asks the page's model for its count and
 * cells whenever the view needs them. The IP-box income enters the model at once through OnEntry,
 * while DoDataExchange(true) writes back the other editable controls.
 */
#include "ownertax/attachments/ui/businesspages.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

#include "base/text/identifiers.h"
#include "base/text/lines.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "ownertax/attachments/pitb.h"
#include "ownertax/attachments/pitb17.h"

namespace {

// The model must have at least one column, since column 0 is set to stretch; setModel therefore
// comes before the header calls, and it also creates the selection model that the pages connect
// to.
QTableView* NewList(QWidget* parent, int id, QAbstractItemModel* model) {
  auto* list = new QTableView(parent);
  SetCtrlId(list, id);
  list->setModel(model);
  // QTableView does not own its model, so the model is made a child of the list. Deleting the list
  // then deletes the model too, and pointers such as rows_ end with it.
  model->setParent(list);
  list->verticalHeader()->hide();
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  list->setMinimumHeight(list->fontMetrics().height() * 5);
  return list;
}


// Gives the excess of a over b, or a default amount when there is none. Called both ways it splits
// a result into income and loss: for revenue 100 and costs 130, Over(100, 130) is the default and
// Over(130, 100) is 30.
CAmount Over(CAmount a, CAmount b) { return a > b ? a - b : CAmount(); }

}  // namespace

QVariant PageRowsModel::data(const QModelIndex& index, int role) const {
  // count_ is read afresh, so an index kept from a longer list gets an empty value here; the cell
  // functions index their vectors without a check of their own.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole: return cell_(index.row(), index.column());
    // Outside the dark scheme an empty QVariant leaves the colours to the view.
    case Qt::BackgroundRole: return IsDarkScheme() ? QVariant(QColor(0x20, 0x20, 0x20)) : QVariant();
    case Qt::ForegroundRole: return IsDarkScheme() ? QVariant(QColor(Qt::white)) : QVariant();
    default: return {};
  }
}

QVariant PageRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return heads_.value(section);
}

// ---- PIT/B of editions 17 to 21

PITB17Page::PITB17Page(PITB17Pg& model) : AttachPage(model.GetDialogId(), QStringLiteral("PIT/B")), model_(model) {}

// The list goes first: its rows are read through this page while the sheet
// takes the page away.
PITB17Page::~PITB17Page() { delete list_; }

void PITB17Page::SetModelDisplayed(bool on) { model_.SetDisplayed(on); }

void PITB17Page::CreateControls() {
  auto* box = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int line = 0;
  // Each heading and row takes the next grid line through line++, so a section left out for a
  // variant leaves no gap. The span of 5 is the label column plus four boxes.
  auto heading = [&](const QString& text) { grid->addWidget(new QLabel(text, this), line++, 0, 1, 5); };
  heading(QStringLiteral("B. DZIAŁALNOŚĆ WYKONYWANA SAMODZIELNIE"));
  for (int i = 0; i < 4; ++i) own_[static_cast<std::size_t>(i)] = Value(6771 + i, 7 + i, true);
  AddRow(grid, line++, QStringLiteral("przychód, koszty, dochód, strata"), {own_[0], own_[1], own_[2], own_[3]});
  heading(QStringLiteral("C. DZIAŁALNOŚĆ PROWADZONA W FORMIE SPÓŁKI"));
  rows_ = new PageRowsModel(
      {QStringLiteral("Nazwa"), QStringLiteral("NIP"), QStringLiteral("Udział")},
      [this] { return static_cast<int>(model_.rows.size()); },
      [this](int r, int c) {
        const PITB17_C_Row& row = model_.rows[static_cast<std::size_t>(r)];
        return c == 0 ? attachui::Text(row.name) : c == 1 ? attachui::Text(DigitsOnly(row.nip)) : attachui::Text(row.share.FormatPercent(6)) + QLatin1Char('%');
      },
      this);
  list_ = NewList(this, 6762, rows_);
  grid->addWidget(list_, line++, 0, 1, 5);
  // Show selects rows itself, which raises this signal; without the test it would enter Refresh
  // again and clear showing_ halfway through the outer Show.
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex&) {
    if (!showing_) Refresh();
  });
  // The positions of the two rows interleave while their ids run on: the partnership boxes get 14,
  // 16, 18, 20 and the taxpayer boxes 15, 17, 19, 21.
  for (int i = 0; i < 4; ++i) {
    partnership_[static_cast<std::size_t>(i)] = Value(6775 + i, 14 + 2 * i, true);
    taxpayer_[static_cast<std::size_t>(i)] = Value(6779 + i, 15 + 2 * i, true);
  }
  AddRow(grid, line++, QStringLiteral("spółka"), {partnership_[0], partnership_[1], partnership_[2], partnership_[3]});
  AddRow(grid, line++, QStringLiteral("przypada na podatnika"), {taxpayer_[0], taxpayer_[1], taxpayer_[2], taxpayer_[3]});
  heading(QStringLiteral("D. RAZEM"));
  // Both tables skip one place, 6790 and position 26, which belong to the typed ipBox_. Their
  // order must match the sums array in Show: index 4 is box 6791 at position 27 and shows
  // lossAfterReduction.
  const int ids[] = {6786, 6787, 6788, 6789, 6791, 6792, 6793, 6794, 6795, 6796, 6797};
  const int positions[] = {22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33};
  for (std::size_t i = 0; i < std::size(ids); ++i) sums_[i] = Value(ids[i], positions[i], true);
  ipBox_ = Entry(6790, 26, 7);
  // OnEntry hands the amount to the model and then refreshes, so the sums are redrawn after the
  // entry; this is why DoDataExchange does not read ipBox_.
  connect(ipBox_, &CNumEdit::changed, this, [this] { OnEntry([&] { model_.EnterIpBoxIncome(ipBox_->GetAmount()); }); });
  AddRow(grid, line++, QStringLiteral("przychód, koszty, dochód, strata"), {sums_[0], sums_[1], sums_[2], sums_[3]});
  AddRow(grid, line++, QStringLiteral("dochód IP BOX, strata po zmniejszeniu, dochód do doliczenia, dochód po doliczeniu"),
         {ipBox_, sums_[4], sums_[5], sums_[6]});
  AddRow(grid, line++, QStringLiteral("przychód, koszty, dochód, strata"), {sums_[7], sums_[8], sums_[9], sums_[10]});
  if (model_.variant >= 3) {
    heading(QStringLiteral("E. PRZYCHODY I KOSZTY W OKRESIE ZAWIESZENIA DZIAŁALNOŚCI"));
    suspensionRevenue_ = Entry(2557, 34, 7);
    suspensionCosts_ = Entry(2558, 35, 7);
    AddRow(grid, line++, QStringLiteral("przychód, koszty"), {suspensionRevenue_, suspensionCosts_});
  }
  // The suspension section shifts what follows: at variant 3 the contributions are section F,
  // position 36; at variants 1 and 2 they are section E, position 34; at variant 0 the box is not
  // made and contributions_ stays null.
  if (model_.variant >= 1) {
    heading(model_.variant >= 3 ? QStringLiteral("F. SKŁADKI ZUS ZALICZONE DO KOSZTÓW")
                                : QStringLiteral("E. SKŁADKI ZUS ZALICZONE DO KOSZTÓW"));
    contributions_ = Entry(6798, model_.variant >= 3 ? 36 : 34, 6);
    AddRow(grid, line++, QStringLiteral("składki nieodliczone"), {contributions_});
  }
  for (CNumEdit* e : {suspensionRevenue_, suspensionCosts_, contributions_})
    if (e) connect(e, &CNumEdit::changed, this, [this] { if (!showing_) SetModified(); });
  heading(QStringLiteral("INFORMACJA O OKRESIE ZAWIESZENIA DZIAŁALNOŚCI GOSPODARCZEJ W FORMIE SPÓŁKI"));
  info_ = TextEntry(6742, PITB17Pg::kInfoLines * PITB17Pg::kInfoLineSize);
  grid->addWidget(info_, line++, 0, 1, 5);
  connect(info_, &QPlainTextEdit::textChanged, this, [this] { if (!showing_) SetModified(); });
  // Column 5 holds nothing and takes the spare width, keeping the boxes together on the left.
  grid->setColumnStretch(5, 1);
  box->addLayout(grid);
  box->addStretch(1);
}

void PITB17Page::Show() {
  if (rows_->rowCount() != static_cast<int>(model_.rows.size())) rows_->Reset();
  const int count = static_cast<int>(model_.rows.size());
  // A row named by the model wins over the list's current one if it is in range. Failing that, the
  // first row is selected when the list has rows but no current one. This has to be settled before
  // r is read below.
  if (model_.SelectedRow() >= 0 && model_.SelectedRow() < count && list_->currentIndex().row() != model_.SelectedRow())
    list_->selectRow(model_.SelectedRow());
  if (list_->currentIndex().row() < 0 && count) list_->selectRow(0);
  own_[0]->SetAmount(model_.ownRevenue);
  own_[1]->SetAmount(model_.ownCosts);
  own_[2]->SetAmount(Over(model_.ownRevenue, model_.ownCosts));
  own_[3]->SetAmount(Over(model_.ownCosts, model_.ownRevenue));
  const int r = list_->currentIndex().row();
  // Stands in when no row is current, so the boxes are reset instead of keeping the amounts of a
  // row shown before. It must outlive the reference taken on the next line.
  const PITB17_C_Row empty;
  const PITB17_C_Row& row = r >= 0 && r < count ? model_.rows[static_cast<std::size_t>(r)] : empty;
  const CAmount p[] = {row.revenue, row.costs, Over(row.revenue, row.costs), Over(row.costs, row.revenue)};
  const CAmount t[] = {row.ownerRevenue, row.ownerCosts, Over(row.ownerRevenue, row.ownerCosts),
                       Over(row.ownerCosts, row.ownerRevenue)};
  for (std::size_t i = 0; i < 4; ++i) {
    partnership_[i]->SetAmount(p[i]);
    taxpayer_[i]->SetAmount(t[i]);
  }
  // In the order of sums_. Total revenue and costs appear twice, at 0 and 1 and again at 7 and 8,
  // because both four-box rows of section D begin with them.
  const CAmount sums[] = {model_.totalRevenue, model_.totalCosts,  model_.d1Income,         model_.d1Loss,
                          model_.lossAfterReduction, model_.incomeToAdd, model_.incomeAfterAdding, model_.totalRevenue,
                          model_.totalCosts,   model_.d3Income,    model_.d3Loss};
  for (std::size_t i = 0; i < sums_.size(); ++i) sums_[i]->SetAmount(sums[i]);
  attachui::ShowAmount(ipBox_, model_.ipBoxIncome);
  // This box and the next two are null in variants without their section, and ShowAmount passes
  // over null.
  attachui::ShowAmount(suspensionRevenue_, model_.suspensionRevenue);
  attachui::ShowAmount(suspensionCosts_, model_.suspensionCosts);
  attachui::ShowAmount(contributions_, model_.unreductedContributions);
  const QString info = attachui::FromModelText(model_.InfoText());
  // While the document is flagged as modified, a Refresh leaves its text alone. The comparison
  // avoids resetting identical text, which would move the cursor to the start.
  if (!info_->document()->isModified() && info_->toPlainText() != info) info_->setPlainText(info);
}

bool PITB17Page::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  // A box the variant lacks is null, and the model's value is then left as it was.
  if (suspensionRevenue_) model_.suspensionRevenue = suspensionRevenue_->GetAmount();
  if (suspensionCosts_) model_.suspensionCosts = suspensionCosts_->GetAmount();
  if (contributions_) model_.unreductedContributions = contributions_->GetAmount();
  // The model keeps the text as kInfoLines consecutive buffers of kInfoLineSize characters, passed
  // by the address of the first; the edit's limit in CreateControls is the product of the two.
  SplitTextIntoLines(attachui::ToModelText(info_->toPlainText()), &model_.info[0][0], PITB17Pg::kInfoLines,
                     PITB17Pg::kInfoLineSize);
  // Lets the next Show replace the text with the model's again.
  info_->document()->setModified(false);
  return true;
}

// ---- PIT/B of editions 12 to 16

PITBPage::PITBPage(PITBPg& model) : AttachPage(model.GetDialogId(), QStringLiteral("PIT/B")), model_(model) {}

// The cell functions of both lists read through this page. Left to the QObject base, the lists
// would be deleted only after the page's own members were gone.
PITBPage::~PITBPage() {
  delete activities_;
  delete partnerships_;
}

void PITBPage::SetModelDisplayed(bool on) { model_.SetDisplayed(on); }

void PITBPage::CreateControls() {
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(QStringLiteral("B. DZIAŁALNOŚĆ WYKONYWANA SAMODZIELNIE"), this));
  activities_ = NewList(this, 6761,
                        new PageRowsModel({QStringLiteral("Rodzaj"), QStringLiteral("Miejsce"), QStringLiteral("REGON")},
                                          [this] { return static_cast<int>(model_.activities.size()); },
                                          [this](int r, int c) {
                                            const PITB_B_Row& a = model_.activities[static_cast<std::size_t>(r)];
                                            return attachui::Text(c == 0 ? a.kind : c == 1 ? a.place : a.regon);
                                          },
                                          this));
  box->addWidget(activities_);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 3; ++i) {
    // Position 0 leaves these boxes without a number in the corner.
    activity_[static_cast<std::size_t>(i)] = Value(6771 + i, 0, true);
    partnership_[static_cast<std::size_t>(i)] = Value(6775 + i, 0, true);
    taxpayer_[static_cast<std::size_t>(i)] = Value(6779 + i, 0, true);
  }
  AddRow(grid, 0, QStringLiteral("przychód, koszty, dochód"), {activity_[0], activity_[1], activity_[2]});
  box->addLayout(grid);
  box->addWidget(new QLabel(QStringLiteral("C. DZIAŁALNOŚĆ PROWADZONA W FORMIE SPÓŁKI"), this));
  partnerships_ = NewList(
      this, 6762,
      new PageRowsModel({QStringLiteral("Nazwa"), QStringLiteral("Miejsce"), QStringLiteral("NIP"), QStringLiteral("REGON")},
                        [this] { return static_cast<int>(model_.partnerships.size()); },
                        [this](int r, int c) {
                          const PITB_C_Row& p = model_.partnerships[static_cast<std::size_t>(r)];
                          return attachui::Text(c == 0 ? p.name : c == 1 ? p.place : c == 2 ? DigitsOnly(p.nip) : p.regon);
                        },
                        this));
  box->addWidget(partnerships_);
  auto* parts = new QGridLayout;
  share_ = new QLabel(this);
  SetCtrlId(share_, 6770);
  AddRow(parts, 0, QStringLiteral("spółka: przychód, koszty, dochód"), {partnership_[0], partnership_[1], partnership_[2]});
  AddRow(parts, 1, QStringLiteral("udział podatnika"), {share_});
  AddRow(parts, 2, QStringLiteral("podatnik: przychód, koszty, dochód"), {taxpayer_[0], taxpayer_[1], taxpayer_[2]});
  parts->setColumnStretch(4, 1);
  grid->setColumnStretch(4, 1);
  box->addLayout(parts);
  // In other dialogs statements_ stays null, which Show and DoDataExchange test before using an
  // entry.
  if (model_.GetDialogId() == 820) {
    box->addWidget(new QLabel(QStringLiteral("E. OŚWIADCZENIE O SPRZĄDZENIU DOKUMENTACJI PODATKOWEJ"), this));
    const char* const texts[] = {
        "Oświadczenie o sporządzeniu dokumentacji podatkowej, o którym mowa w art.25a ust.7",
        "Obowiązek sporządzenia elementu dokumentacji podatkowej, o którym mowa w art.25a ust.2d",
        "Obowiązek sporządzenia elementu dokumentacji podatkowej, o którym mowa w art.25a ust.2b pkt 2"};
    for (int i = 0; i < 3; ++i) {
      auto* check = new CheckBox(QString::fromUtf8(texts[i]), true, this);
      SetCtrlId(check, 6783 + i);
      // The first box is hidden for variant 5 but still made, so that index i, id 6783 + i and
      // model_.statements[i] stay in step.
      check->setVisible(!(i == 0 && model_.variant == 5));
      connect(check, &QCheckBox::toggled, this, [this] { if (!showing_) SetModified(); });
      box->addWidget(check);
      statements_[static_cast<std::size_t>(i)] = check;
    }
  }
  box->addStretch(1);
  for (QTableView* list : {activities_, partnerships_})
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
      // One Show fills the boxes of both lists, so a change in either redraws both. The test keeps
      // the selectRow calls in Show from starting another Refresh.
      if (!showing_) Refresh();
    });
}

void PITBPage::Show() {
  // The model's selection comes first, and the list's own current row is used only when the model
  // gives a negative one.
  const int a = model_.SelectedActivity() >= 0 ? model_.SelectedActivity() : activities_->currentIndex().row();
  const int p = model_.SelectedPartnership() >= 0 ? model_.SelectedPartnership() : partnerships_->currentIndex().row();
  const int na = static_cast<int>(model_.activities.size()), np = static_cast<int>(model_.partnerships.size());
  // With no row from either source the first is selected. A row past the end changes nothing: with
  // 3 activities and a of 5 both branches fail and the list keeps its current row, which is why ra
  // is read back from the list.
  if (a < 0 && na) activities_->selectRow(0);
  else if (a >= 0 && a < na && activities_->currentIndex().row() != a) activities_->selectRow(a);
  if (p < 0 && np) partnerships_->selectRow(0);
  else if (p >= 0 && p < np && partnerships_->currentIndex().row() != p) partnerships_->selectRow(p);
  const int ra = activities_->currentIndex().row(), rp = partnerships_->currentIndex().row();
  const PITB_B_Row noActivity;
  const PITB_C_Row noPartnership;
  const PITB_B_Row& act = ra >= 0 && ra < na ? model_.activities[static_cast<std::size_t>(ra)] : noActivity;
  const PITB_C_Row& par = rp >= 0 && rp < np ? model_.partnerships[static_cast<std::size_t>(rp)] : noPartnership;
  activity_[0]->SetAmount(act.revenue);
  activity_[1]->SetAmount(act.costs);
  // A plain difference: this layout has no separate loss box, unlike PITB17Page, which splits the
  // result with Over.
  activity_[2]->SetAmount(act.revenue - act.costs);
  partnership_[0]->SetAmount(par.revenue);
  partnership_[1]->SetAmount(par.costs);
  partnership_[2]->SetAmount(par.revenue - par.costs);
  // With no partnership selected the label is blanked, so that no percentage of the empty row
  // appears.
  share_->setText(rp >= 0 && rp < np ? attachui::Text(par.share.FormatPercent(6)) + QLatin1Char('%') : QString());
  taxpayer_[0]->SetAmount(par.ownerRevenue);
  taxpayer_[1]->SetAmount(par.ownerCosts);
  taxpayer_[2]->SetAmount(par.ownerRevenue - par.ownerCosts);
  for (int i = 0; i < 3; ++i)
    if (statements_[static_cast<std::size_t>(i)]) statements_[static_cast<std::size_t>(i)]->setChecked(model_.statements[i]);
}

bool PITBPage::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  // The first statement is written back only for variant 4. For variant 5, where its box is
  // hidden, the model's value stays untouched; the other two are saved whenever their boxes exist.
  for (int i = 0; i < 3; ++i)
    if (statements_[static_cast<std::size_t>(i)] && (i > 0 || model_.variant == 4))
      model_.statements[i] = statements_[static_cast<std::size_t>(i)]->isChecked();
  return true;
}
