/*
 * Builds the Qt pages for the foreign-income and the children's-income attachments and keeps them
 * in step with their models. CreateControls lays out boxes according to the model's edition and
 * connects each entry to a model setter through OnEntry; Show copies the model's values back into
 * the boxes. The pages do no arithmetic: sums, income and losses come from the model. Control ids
 * and box numbers must match those the models use, for example when Validate names the control to
 * focus. The edition has to be set before a page is constructed, since it chooses the dialog id
 * and the boxes.
 */
#include "ownertax/attachments/ui/abroadpages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/darktabs.h"
#include "ownertax/attachments/pitm.h"
#include "ownertax/attachments/pitzg.h"


// ---- PIT/ZG

PITZGPage::PITZGPage(PITZGPg& model) : AttachPage(model.GetDialogId(), QStringLiteral("PIT/ZG")), model_(model) {}

void PITZGPage::SetModelDisplayed(bool on) { model_.SetDisplayed(on); }

void PITZGPage::CreateControls() {
  auto* box = new QVBoxLayout(this);
  tabs_ = new DarkTabs(this);
  SetCtrlId(tabs_, 7540);
  tabs_->setMinimumHeight(tabs_->fontMetrics().height() + 12);  // laid out before its tabs come
  tabs_->setAccessibleName(QStringLiteral("Dochody za granicą"));
  box->addWidget(tabs_);
  // Qt also emits this signal when tabs are added, removed or selected by code, and with -1 when
  // none is left. The showing_ test keeps such changes made during a refresh from selecting a
  // country in the model.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
    if (showing_ || tab < 0) return;
    model_.SelectCountry(tab);
    Refresh();
  });

  auto* head = new QGridLayout;
  name_ = new QLabel(this);
  SetCtrlId(name_, 7541);
  code_ = new QLineEdit(this);
  SetCtrlId(code_, 7542);
  code_->setMaxLength(2);
  code_->setMaximumWidth(code_->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 12);
  auto* choose = new QPushButton(QStringLiteral("..."), this);
  SetCtrlId(choose, 7543);
  choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
  AddRow(head, 0, QStringLiteral("Państwo uzyskania dochodu"), {name_});
  AddRow(head, 1, QStringLiteral("Kod kraju"), {code_, choose});
  head->setColumnStretch(3, 1);
  box->addLayout(head);
  // Holds only the page pointer, so the copy kept by the button's handler stays usable after
  // CreateControls returns. The model gets the code in capitals, whatever was typed.
  auto code = [this](const QString& text) {
    OnEntry([&] { model_.SetCountryCode(text.toUpper().toStdString()); });
  };
  // textEdited reports typing only, not setText, so Show can fill the box without feeding the code
  // back into the model.
  connect(code_, &QLineEdit::textEdited, this, code);
  connect(choose, &QPushButton::clicked, this, [this, code] {
    std::string chosen = code_->text().toStdString();
    if (ChooseCode("country", 2, chosen, nullptr, false)) {
      code_->setText(QString::fromStdString(chosen));
      // For the same reason the chosen code has to be passed on by hand after setText.
      code(code_->text());
    }
  });

  // The numbers of the boxes run from 8: row by row (the activity's revenue
  // before row 2's from variant 1), then the sums, then the flat-rate pair.
  int n = 8;
  const bool scale = !model_.FlatRate();
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("dochód zwolniony"), this), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("dochód do odliczenia"), this), 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("podatek zapłacony za granicą"), this), 0, 4);
  static const char* const kSix[] = {"&1. Wynagrodzenia i zasiłki", "&2. Działalność pozarolnicza",
                                     "&3. Umowy o dzieło i zlecenia", "&4. Najem lub dzierżawa",
                                     "&5. Prawa autorskie", "&6. Inne źródła"};
  static const char* const kFive[] = {"&1. Wynagrodzenia i zasiłki", "&2. Działalność pozarolnicza",
                                      "&3. Umowy o dzieło i zlecenia", "&4. Prawa autorskie", "&5. Inne źródła"};
  // The numbering repeats the model's ForEachPosition. From variant 1 the first row has boxes 8 to
  // 10, revenue 11 and the second row 12 to 14, so the revenue box must be made before the cells
  // of its row.
  for (int r = 1; r <= model_.RowCount(); ++r) {
    QWidget* revenue = nullptr;
    if (r == 2 && model_.variantIndex != 0) {
      revenue_ = Entry(7547, n++, 8);
      revenue = revenue_;
      connect(revenue_, &CNumEdit::changed, this, [this] { OnEntry([&] { model_.EnterRevenue(revenue_->GetAmount()); }); });
    }
    auto& row = cells_[static_cast<std::size_t>(r - 1)];
    for (int c = 0; c < 3; ++c) {
      // Ids step by ten per column and by one per row: the third row has 7553, 7563 and 7573. The
      // cells are made on a flat-rate page too, only disabled, so that the numbers after them stay
      // right.
      CNumEdit* e = Entry(7550 + 10 * c + r, n++, 8);
      e->setEnabled(scale);
      row[static_cast<std::size_t>(c)] = e;
      // The box, row and column are captured by value because the loop variables are gone when the
      // signal comes. The row counts from 1, as EnterAmount expects.
      connect(e, &CNumEdit::changed, this, [this, e, r, c] { OnEntry([&] { model_.EnterAmount(r, c, e->GetAmount()); }); });
    }
    // The five-row form has no rental row, so its later labels move up by one; choosing by
    // RowCount keeps labels and model rows together.
    const char* label = model_.RowCount() == 6 ? kSix[r - 1] : kFive[r - 1];
    AddRow(grid, r, QString::fromUtf8(label), {revenue, row[0], row[1], row[2]});
  }
  for (int c = 0; c < 3; ++c) sums_[static_cast<std::size_t>(c)] = Value(7588 + c, n++, true);
  AddRow(grid, 7, QStringLiteral("Razem"), {nullptr, sums_[0], sums_[1], sums_[2]});
  for (int k = 0; k < 2; ++k) {
    // The first box is the income and the second the tax. With six rows and a revenue box they get
    // the numbers 30 and 31, the same that FlatFirst works out.
    CNumEdit* e = Entry(7591 + k, n++, 8);
    e->setEnabled(!scale);
    flat_[static_cast<std::size_t>(k)] = e;
    connect(e, &CNumEdit::changed, this, [this, e, k] { OnEntry([&] { model_.EnterFlat(k == 1, e->GetAmount()); }); });
  }
  AddRow(grid, 8, QStringLiteral("Dochód wg art.30c ust.4 i 5"), {nullptr, flat_[0]});
  AddRow(grid, 9, QStringLiteral("Podatek zapłacony za granicą"), {nullptr, flat_[1]});
  grid->setColumnStretch(5, 1);
  box->addLayout(grid);
  box->addStretch(1);
}

void PITZGPage::ShowTabs() {
  // A new model has no tabs; SyncTabs then makes one empty tab, so that there is a country to show
  // and to type into.
  if (model_.TabCount() == 0) model_.SyncTabs();
  while (tabs_->count() > model_.TabCount()) tabs_->removeTab(tabs_->count() - 1);
  while (tabs_->count() < model_.TabCount()) tabs_->addTab(QString());
  for (int i = 0; i < tabs_->count(); ++i) {
    const QString code = QString::fromStdString(model_.Slot(i).code);
    // Four spaces give a country without a code a tab wide enough to see and click.
    tabs_->setTabText(i, code.isEmpty() ? QStringLiteral("    ") : code);
  }
  tabs_->setCurrentIndex(model_.CurrentTab());
}

void PITZGPage::Show() {
  // Comes before the slot is read, because it may create the first tab.
  ShowTabs();
  const PITZGPg::Country& c = model_.Slot(model_.CurrentTab());
  name_->setText(QString::fromStdString(c.name));
  const QString code = QString::fromStdString(c.code);
  // Setting the text moves the cursor to the end, so the box is left alone when it already holds
  // the code. A code typed in small letters differs from the model's and is replaced by capitals.
  if (code_->text() != code) code_->setText(code);
  attachui::ShowAmount(revenue_, c.revenue);
  for (int r = 0; r < model_.RowCount(); ++r)
    for (int col = 0; col < 3; ++col)
      attachui::ShowAmount(cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)],
                c.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]);
  for (int col = 0; col < 3; ++col) sums_[static_cast<std::size_t>(col)]->SetAmount(c.sums[static_cast<std::size_t>(col)]);
  attachui::ShowAmount(flat_[0], c.flatIncome);
  attachui::ShowAmount(flat_[1], c.flatTax);
}

// ---- PIT/M

PITMPage::PITMPage(PITMPg& model) : AttachPage(model.GetDialogId(), QStringLiteral("PIT/M")), model_(model) {}

void PITMPage::SetModelDisplayed(bool on) { model_.SetDisplayed(on); }

void PITMPage::CreateControls() {
  auto* box = new QVBoxLayout(this);
  // Revenue, costs, income, loss and advance of each row of part B.1.
  static constexpr int kIds[5][5] = {{7461, 0, 7463, 0, 7465},
                                     {7467, 7469, 7471, 7473, 7475},
                                     {7477, 7479, 7481, 7483, 7485},
                                     {7487, 7489, 7491, 7493, 7495},
                                     {7497, 7499, 7501, 0, 7503}};
  static const char* const kRows[] = {"Renty krajowe i zagr.", "Najem lub dzierżawa", "Prawa majątkowe", "Inne źródła"};
  static const char* const kParts[] = {"B.1. DOCHODY MAŁOLETNICH DZIECI (uwzględniane w całości)",
                                       "B.2. DOCHODY MAŁOLETNICH DZIECI (uwzględniane w połowie)"};
  auto* grid = new QGridLayout;
  int line = 0;
  // Both parts use the same row table, and line runs on through both, so rows left out leave no
  // gaps in the grid.
  for (int part = 0; part < 2; ++part) {
    grid->addWidget(new QLabel(QString::fromUtf8(kParts[part]), this), line++, 0, 1, 6);
    const char* const heads[] = {"Przychód", "Koszty", "Dochód", "Strata", "Zaliczka"};
    for (int h = 0; h < 5; ++h) grid->addWidget(new QLabel(QString::fromUtf8(heads[h]), this), line, h + 1);
    ++line;
    // Counts the rows actually shown, not the model's row index, so the printed numbers stay
    // consecutive when the edition lacks a row.
    int number = 1;
    for (int row = 0; row < 5; ++row) {
      const bool total = row == 4;
      // The total row is always shown; HasRow is asked only about the four source rows.
      if (!total && !model_.HasRow(row)) continue;
      auto& w = boxes_[static_cast<std::size_t>(part)][static_cast<std::size_t>(row)];
      for (int k = 0; k < 5; ++k) {
        const int base = kIds[row][k];
        // A 0 in the table means that the form has no such box, as with costs and loss in the
        // first row. The rental advance is also left out at variantIndex 4.
        if (!base || (row == PITMPg::Rental && k == 4 && model_.variantIndex == 4)) continue;
        const int id = base + part;  // B.2 one id above B.1
        // Revenue, costs and advance of a source row can be typed. Income, loss and the whole
        // total row are results, so they get display boxes without a signal.
        const bool entry = !total && (k == 0 || k == 1 || k == 4);
        if (entry) {
          CNumEdit* e = k == 4 ? WholeEntry(id, 0, 8) : Entry(id, 0, 8);
          // Part, row and column are captured by value, and the column selects the setter: 0 for
          // revenue, 1 for costs, otherwise the advance, the only other column that gets an entry.
          connect(e, &CNumEdit::changed, this, [this, e, part, row, k] {
            OnEntry([&] {
              if (k == 0) model_.EnterRevenue(part, row, e->GetAmount());
              else if (k == 1) model_.EnterCosts(part, row, e->GetAmount());
              else model_.EnterAdvance(part, row, e->GetAmount());
            });
          });
          w[static_cast<std::size_t>(k)] = e;
        } else {
          w[static_cast<std::size_t>(k)] = Value(id, 0);
        }
      }
      // kRows has four names, and the total is row 4, so the name is looked up only when the row
      // is not the total.
      const QString label = total ? QStringLiteral("%1. RAZEM").arg(number)
                                  : QStringLiteral("%1. %2").arg(number).arg(QString::fromUtf8(kRows[row]));
      ++number;
      AddRow(grid, line++, label, {w[0], w[1], w[2], w[3], w[4]});
    }
  }
  // The order is half of the income, half of the advance, then both totals; Show fills the boxes
  // by the same indexes.
  for (int i = 0; i < 4; ++i) summary_[static_cast<std::size_t>(i)] = Value(7505 + i, 0, true);
  grid->addWidget(new QLabel(QStringLiteral("B.3. PODSUMOWANIE"), this), line++, 0, 1, 6);
  AddRow(grid, line++, QStringLiteral("połowa"), {nullptr, nullptr, summary_[0], nullptr, summary_[1]});
  AddRow(grid, line++, QStringLiteral("Razem"), {nullptr, nullptr, summary_[2], nullptr, summary_[3]});
  grid->setColumnStretch(6, 1);
  box->addLayout(grid);
  box->addStretch(1);
}

void PITMPage::Show() {
  for (int part = 0; part < 2; ++part) {
    const PITMPg::Part& p = model_.parts[static_cast<std::size_t>(part)];
    for (int row = 0; row < 5; ++row) {
      const auto& w = boxes_[static_cast<std::size_t>(part)][static_cast<std::size_t>(row)];
      const std::size_t r = static_cast<std::size_t>(row);
      // Row 4 takes the totals and the per-source arrays are read only for rows 0 to 3. The total
      // has no loss, so a zero stands in its place.
      const CAmount values[5] = {row == 4 ? p.totalRevenue : p.revenue[r], row == 4 ? p.totalCosts : p.costs[r],
                                 row == 4 ? p.totalIncome : p.income[r], row == 4 ? CAmount() : p.loss[r],
                                 row == 4 ? p.totalAdvance : p.advance[r]};
      for (int k = 0; k < 5; ++k) {
        QWidget* box = w[static_cast<std::size_t>(k)];
        // The cast tells entry boxes from display boxes. qobject_cast gives null for a null
        // pointer, so a place without a box passes both branches untouched.
        if (auto* e = qobject_cast<CNumEdit*>(box)) attachui::ShowAmount(e, values[k]);
        else if (auto* s = qobject_cast<CNumStatic*>(box)) s->SetAmount(values[k]);
      }
    }
  }
  summary_[0]->SetAmount(model_.halfIncome);
  summary_[1]->SetAmount(model_.halfAdvance);
  summary_[2]->SetAmount(model_.summaryIncome);
  summary_[3]->SetAmount(model_.summaryAdvances);
}
