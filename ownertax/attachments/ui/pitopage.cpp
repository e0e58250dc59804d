/*
 * Builds and runs the PIT/O page: pairs of amounts for taxpayer and spouse, then a tab for each
 * donation and each child. Entries go into the model at once inside OnEntry, except the texts
 * beside the two "Inne" items, which wait for DoDataExchange(true). Donations and children have
 * one set of controls each, and the current tab tells which model row it shows and stores; a spare
 * empty tab creates a row once the user types there. CreateControls settles from the edition, the
 * return kind and the estate flag which controls exist, are open or are visible. Show refills them
 * from the model, starting with the tabs because the rest depends on the current one.
 */
#include "ownertax/attachments/ui/pitopage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/darktabs.h"
#include "ownertax/attachments/pito.h"

namespace {

// The amount pairs of parts B and C: the item, the taxpayer's control (the
// spouse's is the next), the label; a read-only total where noted.
struct PairDef {
  PITOPg::Item item;
  int control;
  const char* label;
  // A total is made as a display box without an entry handler. The child relief is marked so too,
  // since its amount follows from part E.
  bool total;
};
// The order here is the order on the page. Items without a position in the model's edition are
// skipped, so the table can hold the items of different editions. The spouse's control is control
// + 1, so neighbouring rows must lie at least two apart. The free ids between 6435 and 6446 go to
// the internet flags, and 6460 to the text of "Inne".
constexpr PairDef kPartB[] = {
    {PITOPg::PublicTask, 6416, "Darowizny na zadania publiczne", false},
    {PITOPg::Religious, 6418, "Darowizny na kult religijny", false},
    {PITOPg::Blood, 6420, "Darowizny na krwiodawstwo", false},
    {PITOPg::Vocational, 6422, "Darowizny na kształcenie zawodowe", false},
    {PITOPg::Saxon, 6424, "Darowizny na odbudowę Pałacu Saskiego itp.", false},
    {PITOPg::Covid, 6426, "Darowizny na przeciwdziałanie COVID-19", false},
    {PITOPg::Tablets, 6428, "Darowizny w formie tabletów i laptopów", false},
    {PITOPg::SeparateActs, 6430, "Darowizny wg odrębnych ustaw", false},
    {PITOPg::Rehab, 6432, "Wydatki na rehabilitację", false},
    {PITOPg::Refund, 6434, "Zwrot nienależnych świadczeń", false},
    {PITOPg::Internet, 6446, "Wydatki na Internet", false},
    {PITOPg::NewTech, 6448, "Wydatki na nowe technologie", false},
    {PITOPg::Thermo, 6450, "Wydatki na termomodernizację", false},
    {PITOPg::Ikze, 6452, "Wpłaty na IKZE", false},
    {PITOPg::Union, 6454, "Składki na związki zawodowe", false},
    {PITOPg::Monuments, 6456, "Wydatki w ramach ulgi na zabytki", false},
    {PITOPg::Shares26hc, 6458, "Nabycie udziałów (akcji) wg art.26hc", false},
    {PITOPg::OtherIncome, 6461, "Inne:", false},
    {PITOPg::IncomeTotal, 6463, "Razem", true},
};
// The ids left out here are in use as well: 6469 is the number of children and 6474 the text
// beside "Inne".
constexpr PairDef kPartC[] = {
    {PITOPg::Apprentice, 6465, "Ulga za wyszkolenie uczniów", false},
    {PITOPg::Activation, 6467, "Składki od umowy aktywizacyjnej", false},
    {PITOPg::ChildApplied, 6470, "Liczba dzieci, ulga na nie (wynikają z części E.)", true},
    {PITOPg::Abolition, 6472, "Ulga wg art.27g ustawy", false},
    {PITOPg::OtherTax, 6475, "Inne:", false},
    {PITOPg::TaxTotal, 6477, "Razem", true},
};

// The later editions name some reliefs shorter.
QString LabelOf(const PairDef& d, int edition) {
  // Five items get another label from edition 28 on; the others fall through to the text in the
  // table.
  if (edition >= 28) {
    switch (d.item) {
      case PITOPg::Rehab: return QStringLiteral("Ulga rehabilitacyjna");
      case PITOPg::Internet: return QStringLiteral("Ulga internetowa");
      case PITOPg::Thermo: return QStringLiteral("Ulga termomodernizacyjna");
      case PITOPg::Monuments: return QStringLiteral("Ulga na zabytki");
      case PITOPg::Abolition: return QStringLiteral("Ulga abolicyjna wg art.27g ustawy");
      default: break;
    }
  }
  return QString::fromUtf8(d.label);
}

// A tab's text: the name, cut before the first blank from the 31st character on.
QString ShortTabText(const QString& text) {
  // A name of 40 characters with blanks at index 12 and 33 becomes its first 33 characters and
  // "...". Without a blank from index 30 on the name stays whole, however long.
  if (text.size() <= 30) return text;
  const int blank = text.indexOf(QLatin1Char(' '), 30);
  return blank < 0 ? text : text.left(blank) + QStringLiteral("...");
}

}  // namespace

PITOPage::PITOPage(PITOPg& model) : AttachPage(model.GetDialogId(), QStringLiteral("PIT/O")), model_(model) {}

void PITOPage::SetModelDisplayed(bool on) { model_.SetDisplayed(on); }

// The tab index doubles as the row index in the model. It is -1 while the bar has no tabs, and it
// can point one past the last row, at the empty tab.
int PITOPage::ChildAt() const { return childTabs_->currentIndex(); }
int PITOPage::GiftAt() const { return giftTabs_->currentIndex(); }

void PITOPage::CreateControls() {
  // Return kind 2 is the joint return, the one that opens the spouse's fields.
  const bool joint = model_.returnKind == 2;
  // Its positions scroll on a screen too low for them all.
  auto* box = new QVBoxLayout(ScrolledPageBody(this));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("PODATNIK"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("MAŁŻONEK"), this), 0, 2);
  int line = 1;
  // Lays out one table of pairs. It shares the line counter by reference, so part C continues
  // below part B in the same grid and the columns line up.
  auto part = [&](const QString& title, const PairDef* defs, std::size_t count) {
    grid->addWidget(new QLabel(title, this), line++, 0, 1, 3);
    for (std::size_t k = 0; k < count; ++k) {
      const PairDef& d = defs[k];
      const int position = model_.PositionOf(d.item);
      // Position 0 means the edition lacks the item: it gets no controls, no line and no entry in
      // pairs_.
      if (!position) continue;
      // The flags must come before the amount's own controls are placed, because the call takes
      // two grid lines and moves the counter on.
      if (d.item == PITOPg::Internet && model_.Has(PITOPg::InternetFlags)) AddInternetFlags(grid, line);
      Pair pair{d.item, {}};
      for (int p = 0; p < 2; ++p) {
        QWidget* w = nullptr;
        if (d.total) {
          w = Value(d.control + p, position + p, true);
        } else {
          CNumEdit* e = Entry(d.control + p, position + p, 7);
          // The spouse's box is there in a single return too, only disabled, so the pair has two
          // boxes in either case.
          e->setEnabled(p == 0 || joint);
          // Remembers whether the box is open by return kind. Show combines this with the flags;
          // without it, clearing a flag could open the spouse's box in a single return.
          if (d.item == PITOPg::Internet) internetOpen_[static_cast<std::size_t>(p)] = e->isEnabled();
          // Item, person and edit are captured by value, as the handler is used long after the
          // loop.
          const auto item = d.item;
          connect(e, &CNumEdit::changed, this, [this, e, item, p] { OnEntry([&] { model_.EnterAmount(item, p, e->GetAmount()); }); });
          w = e;
        }
        pair.boxes[static_cast<std::size_t>(p)] = w;
      }
      if (d.item == PITOPg::OtherIncome || d.item == PITOPg::OtherTax) {
        auto* text = new QLineEdit(this);
        SetCtrlId(text, d.item == PITOPg::OtherIncome ? 6460 : 6474);
        (d.item == PITOPg::OtherIncome ? otherIncomeText_ : otherTaxText_) = text;
        // textEdited reports typing only, so the setText in Show does not mark the page as
        // modified.
        connect(text, &QLineEdit::textEdited, this, [this] { SetModified(); });
        grid->addWidget(text, line, 3);
      }
      if (d.item == PITOPg::ChildApplied) {
        childCount_ = new CNumStatic(true, 0, true, this);  // a count, no decimals
        SetCtrlId(childCount_, 6469);
        childCount_->setMaximumWidth(60);
        grid->addWidget(childCount_, line, 3);
      }
      AddRow(grid, line, LabelOf(d, model_.edition), {pair.boxes[0], pair.boxes[1]});
      // An estate is offered no child relief (nor part E below).
      if (d.item == PITOPg::ChildApplied && model_.estate)
        for (int column = 0; column < grid->columnCount(); ++column)
          if (QLayoutItem* item = grid->itemAtPosition(line, column); item && item->widget())
            item->widget()->setVisible(false);
      ++line;
      // Show fills the amounts by walking pairs_. A line hidden for an estate is in it too and
      // goes on being filled.
      pairs_.push_back(pair);
    }
  };
  part(QStringLiteral("B. ODLICZENIA OD DOCHODU"), kPartB, std::size(kPartB));
  part(QStringLiteral("C. ODLICZENIA OD PODATKU"), kPartC, std::size(kPartC));
  grid->setColumnStretch(4, 1);
  box->addLayout(grid);

  // D. Donations.
  box->addWidget(new QLabel(QStringLiteral("D. DAROWIZNY"), this));
  giftTabs_ = new DarkTabs(this);
  SetCtrlId(giftTabs_, 6481);
  giftTabs_->setMinimumHeight(giftTabs_->fontMetrics().height() + 12);  // laid out before its tabs come
  box->addWidget(giftTabs_);
  auto* gifts = new QGridLayout;
  giftName_ = new QLineEdit(this);
  giftName_->setMaxLength(100);
  SetCtrlId(giftName_, 6482);
  giftCode_ = new QLineEdit(this);
  giftCode_->setMaxLength(2);
  SetCtrlId(giftCode_, 6483);
  giftCode_->setMaximumWidth(giftCode_->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 12);
  auto* choose = new QPushButton(QStringLiteral("..."), this);
  SetCtrlId(choose, 6484);
  choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
  connect(choose, &QPushButton::clicked, this, [this] { ChooseCountry(); });
  // The donee's address is asked only before edition 23. Later giftAddress_ stays null, and
  // StoreGift, ChooseCountry and Show test its first element to tell.
  const bool address = model_.edition < 23;
  if (address) {
    // The limits follow the order town, street, house, flat, postal code, post office. The field
    // lists in StoreGift and Show use the same order, and the control ids run from 6485 to 6490
    // with it.
    static constexpr int kLimits[] = {56, 65, 9, 10, 8, 56};
    for (std::size_t k = 0; k < giftAddress_.size(); ++k) {
      auto* e = new QLineEdit(this);
      e->setMaxLength(kLimits[k]);
      SetCtrlId(e, 6485 + static_cast<int>(k));
      connect(e, &QLineEdit::textEdited, this, [this] { OnEntry([&] { StoreGift(); }); });
      giftAddress_[k] = e;
    }
  }
  for (int p = 0; p < 2; ++p) {
    CNumEdit* e = Entry(6491 + p, 0, 6);
    e->setEnabled(p == 0 || joint);
    giftAmounts_[static_cast<std::size_t>(p)] = e;
    // Each donation field stores the whole row, so a row made by the first keystroke is complete
    // at once.
    connect(e, &CNumEdit::changed, this, [this] { OnEntry([&] { StoreGift(); }); });
  }
  AddRow(gifts, 0, QStringLiteral("Nazwa obdarowanego"), {giftName_});
  AddRow(gifts, 1, QStringLiteral("Kod kraju"), {giftCode_, choose});
  if (address) {
    AddRow(gifts, 2, QStringLiteral("Miejscowość"), {giftAddress_[0]});
    AddRow(gifts, 3, QStringLiteral("Ulica"), {giftAddress_[1]});
    AddRow(gifts, 4, QStringLiteral("Nr domu, nr lokalu"), {giftAddress_[2], giftAddress_[3]});
    AddRow(gifts, 5, QStringLiteral("Kod pocztowy, poczta"), {giftAddress_[4], giftAddress_[5]});
  }
  // The row number is fixed; where the address is not asked, rows 2 to 5 stay empty and take up no
  // fields.
  AddRow(gifts, 6, QStringLiteral("Kwota darowizny"), {giftAmounts_[0], giftAmounts_[1]});
  gifts->setColumnStretch(3, 1);
  box->addLayout(gifts);
  connect(giftName_, &QLineEdit::textEdited, this, [this] { OnEntry([&] { StoreGift(); }); });
  connect(giftCode_, &QLineEdit::textEdited, this, [this] { OnEntry([&] { StoreGift(); }); });
  // Changing the tab only refills the fields, as each edit has already been stored. ShowTabs can
  // change the current tab as well when it adds the first one, hence the test of showing_.
  connect(giftTabs_, &QTabBar::currentChanged, this, [this](int) {
    if (!showing_) Refresh();
  });

  // E. Children, not offered to an estate.
  auto* partE = new QWidget(this);
  // The part is hidden for an estate, not left out: Show still reads the child tabs and writes
  // into these fields.
  partE->setVisible(!model_.estate);
  auto* partBox = new QVBoxLayout(partE);
  partBox->setContentsMargins(0, 0, 0, 0);
  box->addWidget(partE);
  partBox->addWidget(new QLabel(QStringLiteral("E. DZIECI"), this));
  childTabs_ = new DarkTabs(this);
  SetCtrlId(childTabs_, 6503);
  childTabs_->setMinimumHeight(childTabs_->fontMetrics().height() + 12);  // laid out before its tabs come
  partBox->addWidget(childTabs_);
  auto* kids = new QGridLayout;
  auto text = [&](int id, int max) {
    auto* e = new QLineEdit(this);
    e->setMaxLength(max);
    SetCtrlId(e, id);
    connect(e, &QLineEdit::textEdited, this, [this] { OnEntry([&] { StoreChild(); }); });
    return e;
  };
  pesel_ = text(6504, 11);
  firstName_ = text(6505, 30);
  surname_ = text(6506, 81);
  const bool boxes = model_.edition < 23;
  for (int p = 0; p < 2; ++p) {
    // The month count exists in each edition because Show writes to it. Before edition 23 it is
    // hidden, stays out of the grid and takes id 0, since 6510 and 6523 then belong to the "cały
    // rok" boxes.
    CNumEdit* m = WholeEntry(boxes ? 0 : p ? 6523 : 6510, 0, 2);
    m->setVisible(!boxes);
    // The taxpayer's months are open in return kinds 1 and 2, the spouse's only in kind 2. The
    // relief field below copies this state.
    m->setEnabled(p == 0 ? model_.returnKind == 1 || joint : joint);
    months_[static_cast<std::size_t>(p)] = m;
    connect(m, &CNumEdit::changed, this, [this, m, p] {
      OnEntry([&] { model_.EnterChildMonths(ChildAt(), p, static_cast<int>(m->GetDouble())); });
    });
    CNumEdit* r = Entry(6536 + p, 0, 6);
    r->setEnabled(m->isEnabled());
    // Made in each edition for the same reason as the months, but shown and put in the grid only
    // from edition 20.
    r->setVisible(model_.edition >= 20);
    reliefs_[static_cast<std::size_t>(p)] = r;
    connect(r, &CNumEdit::changed, this, [this, r, p] { OnEntry([&] { model_.EnterChildRelief(ChildAt(), p, r->GetAmount()); }); });
    // Before edition 27 family_ stays null; the layout below and Show test for that.
    if (model_.edition >= 27) {
      auto* f = new CheckBox(QStringLiteral("Ulga dla rodziny"), true, this);
      SetCtrlId(f, 6538 + p);
      f->setEnabled(p == 0 || joint);
      family_[static_cast<std::size_t>(p)] = f;
      connect(f, &QCheckBox::toggled, this, [this, p](bool on) {
        OnEntry([&] {
          // The row must exist before its flag is set. Ticking the box on the empty tab would
          // otherwise index past the end of children.
          StoreChild();
          model_.children[static_cast<std::size_t>(ChildAt())].family[p] = on ? 1 : 0;
          // The recount comes after the flag is set, so it works on the new state.
          model_.RecountChildren();
        });
      });
    }
  }
  AddRow(kids, 0, QStringLiteral("PESEL"), {pesel_});
  AddRow(kids, 1, QStringLiteral("Imię, nazwisko"), {firstName_, surname_});
  if (boxes) {
    // The whole year and the twelve months of each person, as the earlier forms ask.
    static const char* const kMonths[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    for (int p = 0; p < 2; ++p) {
      auto* strip = new QHBoxLayout;
      // Box 0 is the whole year and boxes 1 to 12 the months, so month b sits at index b - 1. The
      // ids run from 6510 to 6522 for the taxpayer and from 6523 to 6535 for the spouse.
      for (int b = 0; b < 13; ++b) {
        auto* check = new CheckBox(b ? QString::fromUtf8(kMonths[b - 1]) : QStringLiteral("cały rok"), true, this);
        SetCtrlId(check, (p ? 6523 : 6510) + b);
        check->setEnabled(p == 0 ? model_.returnKind == 1 || joint : joint);
        // clicked fires only for the user's own click, not for setChecked, so Show can set the
        // boxes without starting the exclusion rules of OnMonthBox.
        connect(check, &QCheckBox::clicked, this, [this, p, b](bool on) { OnEntry([&] { OnMonthBox(p, b, on); }); });
        monthBoxes_[static_cast<std::size_t>(p)][static_cast<std::size_t>(b)] = check;
        strip->addWidget(check);
      }
      strip->addStretch(1);
      // The strips take rows 5 and 6, below the fixed rows 0 to 4 that the editions fill
      // differently.
      kids->addLayout(strip, 5 + p, 0, 1, 4);
    }
  }
  if (!boxes) AddRow(kids, 2, QStringLiteral("Liczba miesięcy, za które przysługuje odliczenie"), {months_[0], months_[1]});
  if (model_.edition >= 20) AddRow(kids, 3, QStringLiteral("Przysługujące odliczenie na dziecko"), {reliefs_[0], reliefs_[1]});
  if (family_[0]) AddRow(kids, 4, QString(), {family_[0], family_[1]});
  kids->setColumnStretch(3, 1);
  partBox->addLayout(kids);
  // As with the donations, a new current tab needs only a refill, and tabs added by ShowTabs are
  // ignored.
  connect(childTabs_, &QTabBar::currentChanged, this, [this](int) {
    if (!showing_) Refresh();
  });
  box->addStretch(1);
}

// The row under the current tab, made when the user types into the empty tab.
void PITOPage::StoreChild() {
  const int at = ChildAt();
  // Covers a bar without tabs (-1) and keeps the row count within kMaxRows.
  if (at < 0 || at >= PITOPg::kMaxRows) return;
  // With two children the empty third tab has index 2, so typing there grows the vector to three.
  // The reference is taken afterwards because resizing may move the rows.
  if (static_cast<int>(model_.children.size()) <= at) model_.children.resize(static_cast<std::size_t>(at) + 1);
  PitOChildRow& row = model_.children[static_cast<std::size_t>(at)];
  row.pesel = pesel_->text().toStdString();
  row.firstName = firstName_->text().toStdString();
  row.surname = surname_->text().toStdString();
}

// Keeps each month with one person at most. Ticking March for the spouse (person 1, box 3) clears
// both whole-year flags and the taxpayer's March, sets the spouse's, and then counts the months
// again. Unticking clears only the clicked box.
void PITOPage::OnMonthBox(int person, int box, bool on) {
  // Creates the row if the tab was still empty; the reference on the next line depends on it.
  StoreChild();
  PitOChildRow& row = model_.children[static_cast<std::size_t>(ChildAt())];
  if (on) {
    if (box == 0) {
      // One person's whole year leaves nothing to the other.
      row.wholeYear[1 - person] = 0;
      // The months of both persons go, including those of the one who takes the whole year, since
      // that flag alone stands for twelve months.
      for (auto& months : row.months) months.fill(0);
    } else {
      // A single month ends the whole year for either person, then is taken away from the other
      // one.
      row.wholeYear[0] = row.wholeYear[1] = 0;
      row.months[static_cast<std::size_t>(1 - person)][static_cast<std::size_t>(box - 1)] = 0;
    }
  }
  if (box == 0)
    row.wholeYear[person] = on ? 1 : 0;
  else
    row.months[static_cast<std::size_t>(person)][static_cast<std::size_t>(box - 1)] = on ? 1 : 0;
  // In a joint return both persons are counted again, as a tick for one may have taken months from
  // the other. Otherwise only the first person counts.
  for (int p = 0; p < (model_.returnKind == 2 ? 2 : 1); ++p) {
    const auto& flags = row.months[static_cast<std::size_t>(p)];
    // The whole year counts as 12; otherwise the flags equal to 1 are counted, so I, II and V give
    // 3.
    const int months = row.wholeYear[p] ? 12 : static_cast<int>(std::count(flags.begin(), flags.end(), 1));
    model_.EnterChildMonths(ChildAt(), p, months);
  }
}

// Writes the fields of part D into the row of the current tab, adding the row if the tab was still
// the empty one.
void PITOPage::StoreGift() {
  const int at = GiftAt();
  if (at < 0 || at >= PITOPg::kMaxRows) return;
  if (static_cast<int>(model_.gifts.size()) <= at) model_.gifts.resize(static_cast<std::size_t>(at) + 1);
  PitOGiftRow& row = model_.gifts[static_cast<std::size_t>(at)];
  row.name = giftName_->text().toStdString();
  // The code is stored in capitals, so "de" becomes "DE". The field then differs from the model,
  // and the next Show corrects it.
  row.countryCode = giftCode_->text().toUpper().toStdString();
  // Where the edition has no address fields, an address already in the row is left as it is.
  if (giftAddress_[0]) {
    std::string* fields[] = {&row.town, &row.street, &row.house, &row.flat, &row.postalCode, &row.postOffice};
    for (std::size_t k = 0; k < giftAddress_.size(); ++k) *fields[k] = giftAddress_[k]->text().toStdString();
  }
  for (int p = 0; p < 2; ++p) row.amount[p] = giftAmounts_[static_cast<std::size_t>(p)]->GetAmount();
}

void PITOPage::ChooseCountry() {
  const int at = GiftAt();
  if (at < 0 || at >= PITOPg::kMaxRows) return;
  // The lookup starts from the code in the field, in capitals, and writes the choice back into the
  // same variable.
  std::string code = giftCode_->text().toUpper().toStdString();
  // When no code was chosen, field and model stay as they were.
  if (!ChooseCode("country", 2, code, nullptr, false)) return;
  giftCode_->setText(QString::fromStdString(code));
  // setText does not emit textEdited, so the donation has to be stored explicitly here.
  OnEntry([&] { StoreGift(); });
  if (giftAddress_[0]) giftAddress_[0]->setFocus();
}

// Adds one line for each person and moves the caller's counter by two, so the internet amount
// follows below. The box pointers go to internetUsed_, which stays null in editions without these
// flags.
void PITOPage::AddInternetFlags(QGridLayout* grid, int& line) {
  static const char* const kWho[] = {"&Podatnik odliczał za rok", "&Małżonek odliczał za rok"};
  const bool joint = model_.returnKind == 2;
  for (int p = 0; p < 2; ++p) {
    auto& boxes = internetUsed_[static_cast<std::size_t>(p)];
    auto* strip = new QHBoxLayout;
    auto* at = new QLabel(QStringLiteral("%1.").arg(model_.PositionOf(PITOPg::InternetFlags) + p), this);
    // Each person has a block of five ids from 6437 and 6442: the position number, the caption,
    // then the two boxes.
    SetCtrlId(at, 6437 + 5 * p);
    strip->addWidget(at);
    for (int k = 0; k < 2; ++k) {
      auto* check = new CheckBox(k ? QStringLiteral("2. poprzedzający ubiegły") : QStringLiteral("1. ubiegły"), true, this);
      SetCtrlId(check, 6439 + 5 * p + k);
      check->setEnabled(p == 0 || joint);
      // clicked is used so that setChecked in Show does not run OnInternetUsed, which may erase an
      // amount.
      connect(check, &QCheckBox::clicked, this, [this, p, k](bool on) { OnEntry([&] { OnInternetUsed(p, k, on); }); });
      boxes[static_cast<std::size_t>(k)] = check;
      strip->addWidget(check);
    }
    strip->addStretch(1);
    auto* who = new QLabel(QString::fromUtf8(kWho[p]), this);
    SetCtrlId(who, 6438 + 5 * p);
    // The buddy lets the Alt key marked in the caption lead to the first box.
    who->setBuddy(boxes[0]);
    grid->addWidget(who, line, 0);
    grid->addLayout(strip, line++, 1, 1, 3);
  }
}

// The year before the previous one used up the relief: no internet expenses now.
void PITOPage::OnInternetUsed(int person, int k, bool on) {
  model_.internetUsed[person][k] = on ? 1 : 0;
  // Only ticking the second box clears the amount; unticking it does not bring the old one back.
  // Show also closes the amount box while the flag is set.
  if (k == 1 && on) model_.EnterAmount(PITOPg::Internet, person, CAmount());
}

void PITOPage::ShowTabs() {
  auto sync = [](DarkTabs* tabs, int rows, const std::function<QString(int)>& label) {
    // One tab more than there are rows, up to kMaxRows: two donations give three tabs. Surplus
    // tabs go from the end, but removal stops at the current tab, so the user is not moved away
    // from it.
    const int wanted = std::min(rows + 1, static_cast<int>(PITOPg::kMaxRows));
    while (tabs->count() > wanted && tabs->currentIndex() != tabs->count() - 1) tabs->removeTab(tabs->count() - 1);
    while (tabs->count() < wanted) tabs->addTab(QString());
    // A tab without a row gets blanks as its text, which keeps it wide enough to click.
    for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, i < rows ? label(i) : QStringLiteral("    "));
  };
  sync(giftTabs_, static_cast<int>(model_.gifts.size()),
       [this](int i) { return ShortTabText(attachui::Text(model_.gifts[static_cast<std::size_t>(i)].name)); });
  sync(childTabs_, static_cast<int>(model_.children.size()), [this](int i) {
    const PitOChildRow& c = model_.children[static_cast<std::size_t>(i)];
    // A child without a first name is called by its number, counted from 1.
    return c.firstName.empty() ? QStringLiteral("Dziecko %1").arg(i + 1) : attachui::Text(c.firstName);
  });
}

void PITOPage::Show() {
  // Must come first: GiftAt and ChildAt below need the tabs to be in place.
  ShowTabs();
  for (const Pair& pair : pairs_)
    for (int p = 0; p < 2; ++p)
      attachui::ShowAmount(pair.boxes[static_cast<std::size_t>(p)], model_.At(static_cast<PITOPg::Item>(pair.item), p));
  childCount_->SetDouble(model_.childCount);
  // The text field beside "Inne" appears only while one of the two persons has an amount there.
  // Hiding it does not clear the text.
  const bool incomeText = !model_.At(PITOPg::OtherIncome, 0).IsZero() || !model_.At(PITOPg::OtherIncome, 1).IsZero();
  const bool taxText = !model_.At(PITOPg::OtherTax, 0).IsZero() || !model_.At(PITOPg::OtherTax, 1).IsZero();
  otherIncomeText_->setVisible(incomeText);
  otherTaxText_->setVisible(taxText);
  // Typed text stays until DoDataExchange(true) has saved it and cleared the flag.
  if (!otherIncomeText_->isModified()) otherIncomeText_->setText(attachui::Text(model_.otherIncomeText));
  if (!otherTaxText_->isModified()) otherTaxText_->setText(attachui::Text(model_.otherTaxText));

  const int g = GiftAt();
  const PitOGiftRow noGift;
  // On the empty tab a default row is shown, which wipes the values of the tab seen before.
  const PitOGiftRow& gift = g >= 0 && g < static_cast<int>(model_.gifts.size()) ? model_.gifts[static_cast<std::size_t>(g)] : noGift;
  // Typing is stored key by key and may lead back here. Setting only a differing text leaves the
  // cursor where the user is writing; setText would send it to the end.
  if (giftName_->text() != attachui::Text(gift.name)) giftName_->setText(attachui::Text(gift.name));
  if (giftCode_->text() != attachui::Text(gift.countryCode)) giftCode_->setText(attachui::Text(gift.countryCode));
  for (int p = 0; p < 2; ++p) attachui::ShowAmount(giftAmounts_[static_cast<std::size_t>(p)], gift.amount[p]);
  if (giftAddress_[0]) {
    const std::string* fields[] = {&gift.town, &gift.street, &gift.house, &gift.flat, &gift.postalCode, &gift.postOffice};
    for (std::size_t k = 0; k < giftAddress_.size(); ++k)
      if (giftAddress_[k]->text() != attachui::Text(*fields[k])) giftAddress_[k]->setText(attachui::Text(*fields[k]));
  }
  for (int p = 0; p < 2; ++p) {
    const auto& boxes = internetUsed_[static_cast<std::size_t>(p)];
    // No boxes for the person means the edition has no internet flags, and the amount box keeps
    // the state it was made with.
    if (!boxes[0]) continue;
    for (int k = 0; k < 2; ++k) boxes[static_cast<std::size_t>(k)]->setChecked(model_.internetUsed[p][k] != 0);
    // Looks the internet pair up by item, since its place in pairs_ depends on which items the
    // edition has. The box is open only if the return kind opens it and the second flag is not
    // set.
    for (const Pair& pair : pairs_)
      if (pair.item == PITOPg::Internet)
        pair.boxes[static_cast<std::size_t>(p)]->setEnabled(internetOpen_[static_cast<std::size_t>(p)] &&
                                                            !model_.internetUsed[p][1]);
  }

  const int c = ChildAt();
  const PitOChildRow noChild;
  // The empty tab has no row yet, so a default child clears the fields.
  const PitOChildRow& child =
      c >= 0 && c < static_cast<int>(model_.children.size()) ? model_.children[static_cast<std::size_t>(c)] : noChild;
  for (auto [edit, value] : {std::pair{pesel_, &child.pesel}, std::pair{firstName_, &child.firstName},
                             std::pair{surname_, &child.surname}})
    if (edit->text() != attachui::Text(*value)) edit->setText(attachui::Text(*value));
  for (int p = 0; p < 2; ++p) {
    CNumEdit* m = months_[static_cast<std::size_t>(p)];
    // Written only on a difference, to leave the field alone while the user types in it. Where the
    // month boxes are used, this fills the hidden counter.
    if (static_cast<int>(m->GetDouble()) != child.monthCount[p]) m->SetDouble(child.monthCount[p]);
    attachui::ShowAmount(reliefs_[static_cast<std::size_t>(p)], child.relief[p]);
    if (family_[static_cast<std::size_t>(p)]) family_[static_cast<std::size_t>(p)]->setChecked(child.family[p] != 0);
    // Without month boxes the pointers are null and the loop does nothing. Otherwise box 0 shows
    // the whole-year flag and box b the month at b - 1.
    for (int b = 0; b < 13; ++b)
      if (CheckBox* check = monthBoxes_[static_cast<std::size_t>(p)][static_cast<std::size_t>(b)])
        check->setChecked(b == 0 ? child.wholeYear[p] != 0
                                 : child.months[static_cast<std::size_t>(p)][static_cast<std::size_t>(b - 1)] != 0);
  }
}

// Saving concerns only the two texts beside "Inne", the rest being in the model since it was
// entered. Clearing their flags lets Show fill them from the model again.
bool PITOPage::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  model_.otherIncomeText = otherIncomeText_->text().toStdString();
  model_.otherTaxText = otherTaxText_->text().toStdString();
  otherIncomeText_->setModified(false);
  otherTaxText_->setModified(false);
  return true;
}
