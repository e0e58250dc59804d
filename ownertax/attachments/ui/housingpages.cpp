/*
 * Builds the three pages PIT/D, PIT-2K and PIT/UZ, each holding a reference to a model that has to
 * outlive the page. CreateControls makes the controls and wires their change signals, so that an
 * entry goes into the model inside OnEntry; Show copies the model back into the controls. Numbers
 * and choices thus reach the model as they are entered, while the free text of PIT/D waits in its
 * field for DoDataExchange(true). Show uses the pointers that CreateControls fills, so the
 * controls must be made before the first Show.
 */
#include "ownertax/attachments/ui/housingpages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "ownertax/attachments/pit2k.h"
#include "ownertax/attachments/pitd.h"
#include "ownertax/attachments/pituz.h"


// ---- PIT/D

PITDPage::PITDPage(PITDPg& model) : AttachPage(796, QStringLiteral("PIT/D")), model_(model) {}

// Decides between a number edit and a mere display box. In the rows split between two persons the
// typed box differs: for PIT-28 it is the total (11, 21, 30), for PIT-36 and PIT-37 the taxpayer's
// part (15, 25, 34); the other boxes of those rows are only shown.
bool PITDPage::IsEdit(int position) {
  switch (position) {
    case 10: case 11: case 15: case 18: case 19: case 21: case 25: case 27: case 28: case 30: case 34:
      return true;
    default:
      return false;
  }
}

// The page's own kFirst and kCount size boxes_ for 35 - 10 + 1 = 26 positions. If the model's
// range moved, p - kFirst would hit the wrong slot or run past the array, so the build stops here.
static_assert(PITDPg::kFirst == 10 && PITDPg::kLast == 35);

void PITDPage::CreateControls() {
  for (int p = PITDPg::kFirst; p <= PITDPg::kLast; ++p) {
    // The text position gets no number box. Its slot in boxes_ stays null, which is why Show skips
    // it as well.
    if (p == PITDPg::kText) continue;
    QWidget* w = nullptr;
    if (IsEdit(p)) {
      CNumEdit* edit = Entry(PITDPg::ControlOf(p), p, 6);
      // IsWritable is asked once, when the page is built; Show does not ask it again.
      edit->setReadOnly(!model_.IsWritable(p));
      // The edit and its position are captured by value because the handler runs long after this
      // loop has ended.
      connect(edit, &CNumEdit::changed, this, [this, edit, p] { OnEntry([&] { model_.Enter(p, edit->GetAmount()); }); });
      w = edit;
    } else {
      w = Value(PITDPg::ControlOf(p), p);
    }
    // P_10 lands in slot 0 and P_35 in slot 25, as Box() expects.
    boxes_[static_cast<std::size_t>(p - PITDPg::kFirst)] = w;
  }
  pit2k_ = new CheckBox(QStringLiteral("PIT-2K"), true, this);
  SetCtrlId(pit2k_, 6632);
  connect(pit2k_, &QCheckBox::toggled, this, [this](bool on) { OnEntry([&] { model_.EnterPit2K(on); }); });
  kind_ = new QLineEdit(this);
  SetCtrlId(kind_, 6639);
  kind_->setPlaceholderText(QStringLiteral("(podać rodzaj)"));
  // textEdited comes only from typing, not from setText, so filling the field in Show does not
  // mark the page as modified. The text itself is handed over later, in DoDataExchange.
  connect(kind_, &QLineEdit::textEdited, this, [this] { SetModified(); });

  auto* box = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int row = 0;
  auto heading = [&](const QString& text) {
    auto* label = new QLabel(text, this);
    grid->addWidget(label, row++, 0, 1, 4);
  };
  // The three titles share one grid row, so only the last call moves the row counter on.
  auto titles = [&] {
    grid->addWidget(new QLabel(QStringLiteral("razem"), this), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("podatnik"), this), row, 2);
    grid->addWidget(new QLabel(QStringLiteral("małżonek"), this), row++, 3);
  };
  heading(QStringLiteral("B. ODLICZENIA OD DOCHODU"));
  AddRow(grid, row++, QStringLiteral("Spłata odsetek od kredytu mieszkaniowego"), {Box(10), pit2k_});
  titles();
  AddRow(grid, row++, QStringLiteral("do odliczenia w PIT-28"), {Box(11), Box(13), Box(14)});
  AddRow(grid, row++, QStringLiteral("do odliczenia w PIT-36 lub w PIT-37"), {Box(12), Box(15), Box(16)});
  AddRow(grid, row++, QStringLiteral("Rodzaj wydatków mieszkaniowych"), {});
  // The row was added without fields and the counter has already moved on, hence row - 1 to set
  // the text beside its own label.
  grid->addWidget(kind_, row - 1, 1, 1, 3);
  AddRow(grid, row++, QStringLiteral("Wydatki mieszkaniowe w roku podatkowym"), {Box(18)});
  AddRow(grid, row++, QStringLiteral("Wydatki mieszkaniowe z lat ubiegłych"), {Box(19)});
  AddRow(grid, row++, QStringLiteral("Razem wydatki mieszkaniowe"), {Box(20)});
  titles();
  AddRow(grid, row++, QStringLiteral("do odliczenia w PIT-28"), {Box(21), Box(23), Box(24)});
  AddRow(grid, row++, QStringLiteral("do odliczenia w PIT-36 lub w PIT-37"), {Box(22), Box(25), Box(26)});
  heading(QStringLiteral("C. ODLICZENIA OD PODATKU"));
  AddRow(grid, row++, QStringLiteral("Systematyczne oszczędzanie w kasie mieszkaniowej"), {Box(27)});
  AddRow(grid, row++, QStringLiteral("Nieodliczone kwoty z lat ubiegłych"), {Box(28)});
  AddRow(grid, row++, QStringLiteral("Razem"), {Box(29)});
  titles();
  AddRow(grid, row++, QStringLiteral("do odliczenia w PIT-28"), {Box(30), Box(32), Box(33)});
  AddRow(grid, row++, QStringLiteral("do odliczenia w PIT-36 lub w PIT-37"), {Box(31), Box(34), Box(35)});
  // The empty fifth column takes the spare width and keeps the boxes close to their labels.
  grid->setColumnStretch(4, 1);
  box->addLayout(grid);
  box->addStretch(1);
}

void PITDPage::SetModelDisplayed(bool on) { model_.SetDisplayed(on); }

void PITDPage::Show() {
  for (int p = PITDPg::kFirst; p <= PITDPg::kLast; ++p)
    if (p != PITDPg::kText) attachui::ShowAmount(Box(p), model_.Get(p));
  // setChecked emits toggled when the state really changes, so the handler wired in CreateControls
  // can be reached from here too.
  pit2k_->setChecked(model_.pit2kFlag != 0);
  pit2k_->setVisible(model_.ShowsPit2K());
  kind_->setVisible(model_.ShowsKind());
  const QString kind = QString::fromStdString(model_.Kind());
  // Text the user typed is kept until it has been handed to the model. The comparison spares an
  // unchanged field a setText, which would move the cursor to the end.
  if (!kind_->isModified() && kind_->text() != kind) kind_->setText(kind);
}

bool PITDPage::DoDataExchange(bool save) {
  if (save) {
    model_.SetKind(kind_->text().toStdString());
    // With the flag cleared, Show may fill the field from the model again; left set, the field
    // would no longer follow the model.
    kind_->setModified(false);
  } else {
    Refresh();
  }
  return true;
}

// ---- PIT-2K

PIT2KPage::PIT2KPage(PIT2KPg& model) : AttachPage(797, QStringLiteral("PIT-2K")), model_(model) {}

void PIT2KPage::CreateControls() {
  auto* box = new QVBoxLayout(this);
  auto* group = new QButtonGroup(this);
  const char* const kinds[] = {"&1. budowa budynku mieszkalnego", "&2. wkład do spółdzielni mieszkaniowej",
                               "&3. zakup nowo wybudowanego budynku lub lokalu",
                               "&4. nadbudowa, rozbudowa lub przebudowa budynku"};
  // The button's id in the group is the value stored in investmentKind, 0 to 3, while the control
  // ids run from 6661 to 6664. Reordering the captions would change the meaning of stored values.
  for (int k = 0; k < 4; ++k) {
    auto* radio = new QRadioButton(QString::fromUtf8(kinds[k]), this);
    SetCtrlId(radio, 6661 + k);
    group->addButton(radio, k);
    box->addWidget(radio);
    kinds_[static_cast<std::size_t>(k)] = radio;
  }
  // A new choice toggles two buttons, the old one off and the new one on. Only the one switched on
  // is stored.
  connect(group, &QButtonGroup::idToggled, this, [this](int k, bool on) {
    if (on) OnEntry([&] { model_.investmentKind = k; });
  });
  total_ = Entry(6665, 10, 7);
  invoiced_ = Entry(6666, 11, 7);
  start_ = WholeEntry(6667, 12);
  end_ = WholeEntry(6668, 13);
  loanYear_ = WholeEntry(6669, 14);
  loan_ = Entry(6670, 15, 7);
  auto* grid = new QGridLayout;
  AddRow(grid, 0, QStringLiteral("Łączne &wydatki"), {total_});
  AddRow(grid, 1, QStringLiteral("- w tym udokumentowane &fakturami"), {invoiced_});
  AddRow(grid, 2, QStringLiteral("Rok &rozpoczęcia budowy"), {start_});
  AddRow(grid, 3, QStringLiteral("Rok &zakończenia budowy"), {end_});
  AddRow(grid, 4, QStringLiteral("Rok &udzielenia kredytu"), {loanYear_});
  AddRow(grid, 5, QStringLiteral("Kwota &kredytu"), {loan_});
  grid->setColumnStretch(2, 1);
  box->addLayout(grid);
  box->addStretch(1);
  // The pointer to member lets one lambda wire the three amounts; the field is captured by value
  // with the edit, as both are needed after CreateControls returns.
  auto amount = [this](CNumEdit* e, CAmount PIT2KPg::*field) {
    connect(e, &CNumEdit::changed, this, [this, e, field] { OnEntry([&] { model_.*field = e->GetAmount(); }); });
  };
  amount(total_, &PIT2KPg::totalExpenses);
  amount(invoiced_, &PIT2KPg::invoicedExpenses);
  amount(loan_, &PIT2KPg::loanAmount);
  auto year = [this](CNumEdit* e, std::uint16_t PIT2KPg::*field) {
    connect(e, &CNumEdit::changed, this, [this, e, field] {
      // The edit yields a double, and the cast brings it to the 16-bit year of the model.
      OnEntry([&] { model_.*field = static_cast<std::uint16_t>(e->GetDouble()); });
    });
  };
  year(start_, &PIT2KPg::startYear);
  year(end_, &PIT2KPg::endYear);
  year(loanYear_, &PIT2KPg::loanYear);
}

void PIT2KPage::Show() {
  // The range check guards the index into kinds_. A kind outside 0 to 3 checks no button.
  if (model_.investmentKind >= 0 && model_.investmentKind < 4)
    kinds_[static_cast<std::size_t>(model_.investmentKind)]->setChecked(true);
  attachui::ShowAmount(total_, model_.totalExpenses);
  attachui::ShowAmount(invoiced_, model_.invoicedExpenses);
  attachui::ShowAmount(loan_, model_.loanAmount);
  // The years are compared as whole numbers and written only when they differ, so a refresh while
  // typing leaves an equal field alone.
  for (auto [edit, year] : {std::pair{start_, model_.startYear}, std::pair{end_, model_.endYear},
                            std::pair{loanYear_, model_.loanYear}})
    if (static_cast<int>(edit->GetDouble()) != year) edit->SetDouble(year);
}

// ---- PIT/UZ

PITUZPage::PITUZPage(PITUZPg& model) : AttachPage(210, QStringLiteral("PIT/UZ")), model_(model) {}

void PITUZPage::CreateControls() {
  for (int person = 0; person < 2; ++person) {
    // Person 0 is the taxpayer with control 7251 and position 10, person 1 the spouse with 7252
    // and 11.
    CNumEdit* e = Entry(7251 + person, 10 + person, 6);
    contributions_[static_cast<std::size_t>(person)] = e;
    connect(e, &CNumEdit::changed, this,
            [this, e, person] { OnEntry([&] { model_.EnterContribution(person, e->GetAmount()); }); });
  }
  // Box i has control 7253 + i and position 12 + i, so the last one is 7259 at position 18. The
  // final argument is true for two results only: the reduced amount due (4) and the total refund
  // (6).
  for (int i = 0; i < 7; ++i) values_[static_cast<std::size_t>(i)] = Value(7253 + i, 12 + i, i == 4 || i == 6);
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(
      QStringLiteral("C. RÓŻNICA MIĘDZY PRZYSŁUGUJĄCĄ ULGĄ NA DZIECI A KWOTĄ ODLICZONĄ W ZEZNANIU"), this));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("PODATNIK"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("MAŁŻONEK"), this), 0, 2);
  AddRow(grid, 1, QStringLiteral("Składki na ubezpieczenia społeczne i zdrowotne"), {contributions_[0], contributions_[1]});
  AddRow(grid, 2, QStringLiteral("Różnica między przysługującym odliczeniem a odliczeniem w zeznaniu"),
         {values_[0], values_[1]});
  AddRow(grid, 3, QStringLiteral("Przysługująca kwota różnicy"), {values_[2]});
  AddRow(grid, 4, QStringLiteral("Kwota do zapłaty z PIT-36"), {values_[3]});
  AddRow(grid, 5, QStringLiteral("Kwota do zapłaty pomniejszona o przysługującą kwotę różnicy"), {values_[4]});
  AddRow(grid, 6, QStringLiteral("Nadpłata z PIT-36"), {values_[5]});
  AddRow(grid, 7, QStringLiteral("Łączna kwota zwrotu"), {values_[6]});
  grid->setColumnStretch(3, 1);
  box->addLayout(grid);
  box->addStretch(1);
}

void PITUZPage::Show() {
  for (int person = 0; person < 2; ++person)
    attachui::ShowAmount(contributions_[static_cast<std::size_t>(person)], model_.contributions[person]);
  // The order must match that of values_ as CreateControls lays them out under their captions: two
  // differences, then the available amount, and so on to the refund. A swap would show an amount
  // under the wrong caption.
  const CAmount shown[] = {model_.differences[0], model_.differences[1], model_.available, model_.amountDue,
                           model_.dueAfter,       model_.overpayment,    model_.refund};
  for (int i = 0; i < 7; ++i) values_[static_cast<std::size_t>(i)]->SetAmount(shown[i]);
}
