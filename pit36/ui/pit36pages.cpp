/*
 * Builds the pages on which a PIT-36 return is edited and keeps the controls in step with the
 * Return behind r_. Display, Input and Mark create a control, number it and record it under its
 * position, and ShowPositions refills what they recorded. An amount or tick goes into the Return
 * at once, followed by the recalculation given for it, while many of the texts wait for
 * DoDataExchange(true). SubjPage shows one person's column and turns the taxpayer's positions in
 * the tables into that person's through Pos and Of; MainPage sets the two persons side by side and
 * adds what the return has once.
 */
#include "pit36/ui/pit36pages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "pit36/edition30/variants.h"

namespace PIT36_30 {

namespace {

// Control numbers of the person page. texts_ and FindCtrl look controls up by them, so two
// controls on one page cannot share a number.
constexpr int kIdEdit = 4322, kSurname = 2539, kFirstName = 2540, kBirth = 2541, kCountry = 4326,
              kLossSources = 7101, kYear = 6902, kCard = 2547;
constexpr int kWay = 6945, kPurpose = 4318, kTitles = 6917,
              kFiler = 2544, kReturn = 2546, kSpouseOffice = 6756, kKrs = 2532, kOppPurpose = 2533,
              kConsent = 2536, kOppInfo = 2534, kHolder = 2550, kIban = 2552, kSwift = 2553,
              kCurrency = 8292;

// A row of part E: its label and the controls of revenue, costs, income,
// loss and advance (0: none), with the positions of the taxpayer.
struct IncomeRowView {
  const char* label;
  int cells[5][2];  // {control, position}; an entry where the page types
  // Entries left out are false: {true, true} lets revenue and costs be typed, and {} makes a row
  // that is only displayed.
  bool editable[5];
};
// clang-format off
const IncomeRowView kIncomeRows[] = {
    {"1. Wynagrodzenia", {{7030, 89}, {7032, 90}, {7034, 91}, {7035, 92}, {7036, 93}}, {true, true, false, false, true}},
    {"wg art.22 ust.9 pkt 3", {{7031, 94}, {7033, 95}, {0, 0}, {0, 0}, {0, 0}}, {true, true}},
    {"2. Emerytury - renty", {{7037, 96}, {0, 0}, {7038, 97}, {0, 0}, {7039, 98}}, {true, false, false, false, true}},
    {"3. Działalność pozarolnicza", {{7040, 99}, {7041, 100}, {7042, 101}, {7044, 102}, {7045, 103}}, {}},
    {"wg art.44 ust.7a", {{0, 0}, {0, 0}, {7043, 104}, {0, 0}, {0, 0}}, {}},
    {"4. Działy specjalne produkcji rolnej", {{7046, 105}, {7047, 106}, {7048, 107}, {7049, 108}, {7050, 109}}, {true, true, false, false, true}},
    {"5. Działalność wg art.13", {{7051, 110}, {7053, 111}, {7055, 112}, {7056, 113}, {7057, 114}}, {true, true, false, false, true}},
    {"umowy zlecenia", {{7052, 115}, {7054, 116}, {0, 0}, {0, 0}, {0, 0}}, {true, true}},
    {"6. Najem lub dzierżawa", {{7058, 117}, {7059, 118}, {7060, 119}, {7061, 120}, {0, 0}}, {}},
    {"Prawa autorskie", {{7063, 121}, {7065, 122}, {7067, 123}, {7068, 124}, {7069, 125}}, {true, true, false, false, true}},
    {"wg art.22 ust.9 pkt 1-3", {{7064, 126}, {7066, 127}, {0, 0}, {0, 0}, {0, 0}}, {true, true}},
    {"Odpłatne zbycie rzeczy", {{7070, 128}, {7071, 129}, {7072, 130}, {7073, 131}, {0, 0}}, {true, true}},
    {"Działalność nierejestrowana", {{7075, 132}, {7076, 133}, {7077, 134}, {7078, 135}, {0, 0}}, {true, true}},
    {"Przetworzone produkty roślinne", {{7240, 136}, {7241, 137}, {7242, 138}, {7243, 139}, {0, 0}}, {true, true}},
    {"Inne źródła", {{7079, 140}, {7080, 141}, {7081, 142}, {7082, 143}, {7083, 144}}, {true, true, false, false, true}},
    {"praktyki i staże", {{7238, 145}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {true}},
    {"zasiłek macierzyński", {{7239, 146}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {true}},
    {"RAZEM", {{7084, 147}, {7085, 148}, {7086, 149}, {0, 0}, {7090, 150}}, {}},
};
// clang-format on

// The row (1..11) an income position belongs to, for the chain.
int RowOf(int p) {
  // The limits rise, so the first one that holds decides: 105 fails 95, 98 and 104 and passes 109,
  // which is row 4. Sub-rows fall to their main row, as 115 does to 5. Only the taxpayer's
  // positions fit here; the spouse's 167 would end in row 11.
  if (p <= 95) return 1;
  if (p <= 98) return 2;
  if (p <= 104) return 3;
  if (p <= 109) return 4;
  if (p <= 116) return 5;
  if (p <= 120) return 6;
  if (p <= 127) return 7;
  if (p <= 131) return 8;
  if (p <= 135) return 9;
  if (p <= 139) return 10;
  return 11;
}

// p30 is the taxpayer's position in edition (30); boxes with only30 set are not created in the
// other editions.
struct MarkView {
  int ctrl;
  const char* caption;
  int p30;
  bool only30;
};
const MarkView kMarks[] = {
    {7205, "Opodatkowanie wg art.29 ust.4", 7, false},
    {7203, "Wyłącznie emerytura-renta zagraniczna", 36, true},
    {6946, "Zwolnienie wg art.44 ust.7a", 38, false},
    {6901, "Doliczenie wg art.44 ust.7f", 40, false},
    {6904, "Wniosek o zwrot odliczenia wg art.26ea", 42, false},
    {8481, "Zwolnienie wg art.21 ust.1 pkt 63a lub 63b", 44, false},
    {6905, "Ustalanie daty przychodów wg art.14 ust.1j", 46, false},
    {6906, "Ustalanie różnic kursowych wg art.14b ust.2", 48, false},
    {6907, "Rezygnacja z powyższego - tj. art.14b ust.2", 50, false},
    {6908, "Prowadzenie ksiąg rachunkowych wg art.24a ust.5", 52, false},
    {6909, "Kwartalne wpłacanie zaliczek wg art.44 ust.3g", 54, false},
    {6910, "Zaliczki w uproszczonej formie wg art.44 ust.6b", 56, false},
    {6912, "Złożono sprawozdanie APA-P", 58, false},
    {8435, "Działalność gospodarcza (podatek liniowy -> wg skali)", 60, true},
    {8436, "Działy specjalne produkcji rolnej (podatek liniowy -> wg skali)", 62, true},
    {8437, "Działalność gospodarcza (ryczałt -> wg skali)", 64, true},
    {8438, "Najem prywatny (ryczałt -> wg skali)", 66, true},
    {8439, "Przetworzone produkty rośl. (ryczałt -> wg skali)", 68, true},
};
// Ticking one unticks the other.
constexpr int kPairs[][2] = {{6906, 6907}, {6909, 6910}, {8481, 7203}, {2903, 2906}};

}  // namespace

PositionsPage::PositionsPage(Return& r, int person, unsigned templateId, const QString& title)
    : ReturnPage(templateId, title), r_(r), person_(person) {}

// Makes a field for a result. p30 is the taxpayer's position; Pos turns it into the one of this
// page's person before it is used for number, value or record.
QWidget* PositionsPage::Display(int ctrl, int p30, int decimals) {
  auto* s = new CNumStatic(true, decimals, false, this);
  s->setMinimumWidth(100);
  SetCtrlId(s, ctrl);
  const int p = Pos(p30);
  if (const int n = r_.Number(p)) s->SetLabel(QStringLiteral("%1.").arg(n));
  // ShowPositions fills what is recorded here. There is one entry for each position, so a second
  // control for the same position would push out the first.
  amounts_[p] = s;
  return s;
}

// Makes a field for typing. On a change the amount goes into the Return and step, if given,
// carries it through the dependent amounts; with a null step the entry is only stored.
QWidget* PositionsPage::Input(int ctrl, int p30, int intDigits, int decimals,
                              std::function<void()> step) {
  auto* edit = new CNumEdit(intDigits, decimals, false, true, this);
  edit->SetNonNegative(true);
  edit->setMinimumWidth(100);
  SetCtrlId(edit, ctrl);
  const int p = Pos(p30);
  if (const int n = r_.Number(p)) edit->SetLabel(QStringLiteral("%1.").arg(n));
  amounts_[p] = edit;
  connect(edit, &CNumEdit::changed, this, [this, edit, p, step] {
    OnEntry([&] {
      // Kept before the next line overwrites it, because the advance fields move the total in 429
      // by the difference between old and new.
      previous_ = r_.P(p);
      r_.P(p) = edit->GetAmount();
      if (step) step();
    });
  });
  return edit;
}

// Makes a box that stores its mark at once. clicked is not sent by setChecked, so refilling the
// page does not run this handler.
CheckBox* PositionsPage::Mark(int ctrl, const char* caption, int p30) {
  auto* box = new CheckBox(QString::fromUtf8(caption), true, this);
  SetCtrlId(box, ctrl);
  const int p = Pos(p30);
  marks_[p] = box;
  connect(box, &QAbstractButton::clicked, this, [this, box, p, ctrl] {
    if (showing_) return;
    r_.SetMark(p, box->isChecked());
    // Only ticking touches a partner; unticking leaves the other box as it is. Ticking 6906 finds
    // it in the first pair and clears the mark behind 6907. A partner this edition lacks is simply
    // not found among marks_.
    if (box->isChecked())
      for (const auto& pair : kPairs)
        for (int side = 0; side < 2; ++side)
          if (pair[side] == ctrl)
            for (auto& [q, other] : marks_)
              if (GetCtrlId(other) == pair[1 - side]) r_.SetMark(q, false);
    SetModified();
    Refresh();
  });
  return box;
}

void PositionsPage::ShowPositions() {
  for (auto& [p, box] : amounts_) {
    // Sections F and G show what was typed; the position keeps the capped amount.
    const bool typed = (p >= 218 && p <= 221) || (p >= 226 && p <= 237);
    // The ranges hold both persons: 218 to 221 are two entries for each, 226 to 237 six. If 5000
    // is typed and the cap leaves 4200, the field goes on showing 5000 while P has 4200.
    attachui::ShowAmount(box, typed ? r_.Typed(p) : r_.P(p));
  }
  for (auto& [p, box] : marks_) box->setChecked(r_.Mark(p));
}

// ---------------------------------------------------------------- person page

SubjPage::SubjPage(Return& r, int person)
    : PositionsPage(r, person, r.VariantIndex == 0 ? 660 : 661,
                    person == 0 ? QStringLiteral("Podatnik") : QStringLiteral("Małżonek")) {}

// Lays the page out from top to bottom, with row as the next free line. The edition decides here
// which marks and rows exist, so a page built for one edition does not fit a return of another.
void SubjPage::CreateControls() {
  QGridLayout* grid = annualui::ScrolledGrid(this);
  const bool v30 = r_.VariantIndex == 0;
  const int p = person_;
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("NIP/PESEL"), this), row, 0);
  grid->addWidget(LineEntry(kIdEdit, 11), row, 1);
  grid->addWidget(new QLabel(QStringLiteral("Nazwisko"), this), row, 2);
  grid->addWidget(LineEntry(kSurname, 81), row, 3);
  grid->addWidget(new QLabel(QStringLiteral("Imię"), this), row, 4);
  grid->addWidget(LineEntry(kFirstName, 30), row, 5);
  birth_ = new CDateCombo(this);
  SetCtrlId(birth_, kBirth);
  grid->addWidget(birth_, row++, 6);
  country_ = new EditBtn(this);
  SetCtrlId(country_, kCountry);
  grid->addWidget(new QLabel(QStringLiteral("Kraj"), this), row, 0);
  grid->addWidget(country_, row++, 1);
  // Four entries to a line, each taking two columns: entry 5 goes to the second line, caption in
  // column 2 and field in column 3. The two lines added afterwards have room for eight entries.
  AddAddressEntries([&](int i, QLabel* caption, QLineEdit* entry) {
    grid->addWidget(caption, row + i / 4, (i % 4) * 2);
    grid->addWidget(entry, row + i / 4, (i % 4) * 2 + 1);
  });
  row += 2;
  int column = 0;
  for (const MarkView& m : kMarks) {
    if (m.only30 && !v30) continue;
    if (m.p30 == 7 || (m.p30 >= 36))
      grid->addWidget(Mark(m.ctrl, m.caption, m.p30), row, column, 1, 4);
    // The year belongs to this mark and stands one line below it. Without the extra ++row a later
    // box would be placed on top of it.
    if (m.p30 == 40) {
      year_ = new CNumEdit(4, 0, false, false, this);
      SetCtrlId(year_, kYear);
      year_->SetLabel(QStringLiteral("%1.").arg(r_.Number(70)));
      grid->addWidget(new QLabel(QStringLiteral("w roku:"), this), row + 1, column);
      grid->addWidget(year_, row + 1, column + 1);
      connect(year_, &CNumEdit::changed, this, [this] {
        OnEntry([&] {
          // The raw amount counts in units of 1 / kScale, so dividing gives the whole year, 2021
          // for an entry of 2021.
          r_.Person[person_].additionYear =
              static_cast<std::int16_t>(year_->GetAmount().GetRaw() / CAmount::kScale);
        });
      });
      ++row;
    }
    column = column == 0 ? 4 : 0;
    if (column == 0) ++row;
  }
  row += 1;
  // D. Exempt revenue and its reliefs.
  const char* reliefs[] = {"Ulga dla młodych", "Ulga na powrót", "Ulga dla rodziny",
                           "Ulga dla emeryta"};
  // Boxes 2903 to 2906 stand for positions 71, 73, 75 and 77; OnRelief relies on the same spacing.
  for (int i = 0; i < 4; ++i) {
    CheckBox* box = Mark(2903 + i, reliefs[i], 71 + 2 * i);
    // Takes off the handler that Mark connected, while the box stays in marks_ and is still
    // refilled. With both handlers Mark would store the new state first, and OnRelief, which
    // reverses the stored mark, would turn it back.
    box->disconnect(this);
    connect(box, &QAbstractButton::clicked, this, [this, i] { OnRelief(2903 + i); });
    grid->addWidget(box, row, i * 2, 1, 2);
  }
  ++row;
  const std::pair<int, const char*> exempt[] = {{7206, "Wynagrodzenia"},
                                                {7207, "Umowy zlecenia"},
                                                {2300, "Praktyki i staże"},
                                                {2301, "Zasiłki macierzyńskie"},
                                                {2302, "Pozaroln. dział. gosp."}};
  // Positions 79, 81, 83, 85 and 87. Only the last, the business revenue, has a step, which
  // applies the limit; the others are just stored.
  for (int i = 0; i < 5; ++i) {
    const int pos = 79 + 2 * i;
    grid->addWidget(new QLabel(QString::fromUtf8(exempt[i].second), this), row, i * 2);
    grid->addWidget(
        Input(exempt[i].first, pos, 5, 2,
              pos == 87 ? std::function<void()>([this, p] { r_.ApplyExemptRevenueLimit(p, true); })
                        : nullptr),
        row, i * 2 + 1);
  }
  ++row;
  // E. Income by source.
  const char* heads[] = {"Przychód", "Koszty", "Dochód", "Strata", "Należna zal."};
  for (int c = 0; c < 5; ++c)
    grid->addWidget(new QLabel(QString::fromUtf8(heads[c]), this), row, 2 + c);
  ++row;
  for (const IncomeRowView& view : kIncomeRows) {
    // 117 identifies the rental row, which only edition (30) shows.
    if (!v30 && view.cells[0][1] == 117) continue;
    grid->addWidget(new QLabel(QString::fromUtf8(view.label), this), row, 0, 1, 2);
    // c is revenue, costs, income, loss and advance in turn; control 0 leaves the cell empty, and
    // advances are shown without decimals.
    for (int c = 0; c < 5; ++c) {
      const auto [ctrl, pos] = view.cells[c];
      if (!ctrl) continue;
      QWidget* w = nullptr;
      if (!view.editable[c]) {
        w = Display(ctrl, pos, c == 4 ? 0 : 2);
      } else if (c == 4) {
        // Moving 429 by the difference keeps whatever else is in that total: with 2100 there,
        // raising an advance from 300 to 500 gives 2100 - 300 + 500 = 2300.
        w = Input(ctrl, pos, 7, 0, [this, p, pos] {
          // "Wpłacone zaliczki" follows the payer's advance typed here.
          r_.P(429) = r_.P(429) - previous_ + r_.P(Of(p, pos));
          r_.SumAdvances(p, true);
          r_.ShowPaidAdvances(true);
        });
      } else {
        // Worked out from the table's position, before Of changes it to the spouse's, since RowOf
        // knows the taxpayer's numbers only.
        const int rowNo = RowOf(pos);
        // Only columns 0 and 1 come here, as no income or loss cell is editable. The column's
        // total is renewed first, then the row is worked on.
        w = Input(ctrl, pos, 8, 2, [this, p, rowNo, c] {
          if (c == 0)
            r_.SumRevenue(p);
          else
            r_.SumCosts(p);
          r_.RecalcRow(p, rowNo, true);
        });
      }
      grid->addWidget(w, row, 2 + c);
    }
    ++row;
  }
  grid->addWidget(new QLabel(QStringLiteral("Dochód wykazany w PIT/M"), this), row, 0, 1, 2);
  grid->addWidget(Display(7091, 213), row, 2);
  grid->addWidget(new QLabel(QStringLiteral("Należna zaliczka"), this), row, 3);
  grid->addWidget(Display(7092, 215), row++, 4);
  // F and G.
  grid->addWidget(new QLabel(QStringLiteral("Straty z lat ubiegłych"), this), row, 0, 1, 2);
  grid->addWidget(LineEntry(kLossSources, 50), row, 2, 1, 3);
  // Makes the step for an entry of F or G. field tells the recalculation which entry was typed: 1
  // and 2 in F, 4 to 9 in G. The step holds copies of its arguments, as it runs long after
  // CreateControls has ended.
  auto typed = [this, p](int pos, int field, bool sectionF) {
    return [this, p, pos, field, sectionF] {
      // Input has just put the raw entry into P. It is saved to Typed before the recalculation
      // caps P; otherwise the field would show the capped amount and what was typed would be lost.
      r_.Typed(Of(p, pos)) = r_.P(Of(p, pos));
      if (sectionF) {
        r_.RecalcLossesAndContributions(p, true, field);
      } else {
        r_.RecalcReliefs(p, true, field);
        r_.RecalcBase(true);
      }
    };
  };
  grid->addWidget(Input(7102, 218, 8, 2, typed(218, 1, true)), row++, 5);
  grid->addWidget(new QLabel(QStringLiteral("Składki na ubezpieczenia społeczne"), this), row, 0, 1,
                  4);
  grid->addWidget(Input(7104, 220, 8, 2, typed(220, 2, true)), row++, 5);
  grid->addWidget(new QLabel(QStringLiteral("Dochód po odliczeniach"), this), row, 0, 1, 4);
  grid->addWidget(Display(7106, 222), row++, 5);
  grid->addWidget(new QLabel(QStringLiteral("Odliczenia z PIT/O"), this), row, 0, 1, 4);
  grid->addWidget(Display(7107, 224), row++, 5);
  const std::pair<int, const char*> g[] = {
      {8483, "Działalność badawczo-rozwojowa"}, {8485, "Koszty wprowadzenia produktu"},
      {8487, "Koszty zwiększenia sprzedaży"},   {8489, "Koszty działalności sportowej, ..."},
      {2556, "Wydatki na terminal płatniczy"},  {8491, "Koszty robotyzacji"}};
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(new QLabel(QString::fromUtf8(g[i].second), this), row, 0, 1, 4);
    grid->addWidget(Input(g[i].first, 226 + 2 * i, 8, 2, typed(226 + 2 * i, 4 + i, false)), row++,
                    5);
  }
  const std::tuple<int, int, const char*> shown[] = {
      {7109, 238, "Ulga odsetkowa z PIT/D"},
      {7110, 240, "Dodatkowa obniżka wg art.5 ust.2"},
      {7108, 242, "Dochód po odliczeniach"},
      {7113, 244, "Wydatki mieszkaniowe z PIT/D"},
      {7115, 246, "Dochód SSE zwolniony od podatku"}};
  for (const auto& [ctrl, pos, caption] : shown) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0, 1, 4);
    grid->addWidget(Display(ctrl, pos), row++, 5);
  }
  // The months.
  const std::tuple<const char*, int, int> months[] = {{"Zaliczki należne", 6991, 0},
                                                      {"zapłacone", 7004, 1},
                                                      {"Ryczałt art.44 ust.1b", 6951, 447},
                                                      {"Odsetki art.22e", 6971, 471}};
  for (const auto& [caption, firstCtrl, kind] : months) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0, 1, 2);
    for (int m = 0; m < 12; ++m) {
      // For the two lower tables kind is itself the first position, so March, m = 2, in the one
      // that starts at 447 is 449.
      const int pos = kind == 0 ? DueOf(m) : kind == 1 ? PaidOf(m) : kind + m;
      grid->addWidget(Display(firstCtrl + m, pos, 0), row + m / 6, 2 + m % 6);
    }
    // Due and paid advances also have a total, 350 and 371, at the end of their second line; the
    // other two tables have none.
    if (kind <= 1)
      grid->addWidget(Display(kind == 0 ? 7003 : 7016, kind == 0 ? 350 : 371, 0), row + 1, 8);
    row += 2;
  }
  grid->addWidget(new QLabel(QStringLiteral("Zaliczki art.44 ust.1a, 1c i 7"), this), row, 0, 1, 2);
  for (int m = 0; m < 12; ++m)
    grid->addWidget(Input(7017 + m, 495 + m, 7, 0, [this] { r_.RecalcAmountDue(true); }),
                    row + m / 6, 2 + m % 6);
  row += 2;
  auto* card = new CheckBox(QStringLiteral("Podmiot posiada ważną KDR"), true, this);
  SetCtrlId(card, kCard);
  // The card is no position, so it is missing from marks_: the click stores it in Person, and Show
  // has to set the box separately.
  connect(card, &QAbstractButton::clicked, this, [this, card] {
    r_.Person[person_].largeFamilyCard = card->isChecked();
    SetModified();
  });
  grid->addWidget(card, row++, 0, 1, 4);
  ConnectCountry(country_, r_.Person[person_].address);
}

// Decides what a click on one of the four reliefs does to the marks and to the exempt amounts that
// depend on them. The new state is the reverse of the stored mark, not read from the box, which
// the click has already changed.
void SubjPage::OnRelief(int ctrl) {
  const int p = person_;
  const int pos = Of(p, 71 + 2 * (ctrl - 2903));
  const bool on = !r_.Mark(pos);
  // The last of the three reliefs of the exempt business revenue cannot go
  // while that revenue stands.
  if (!on && ctrl != 2903 && !r_.P(Of(p, 87)).IsZero()) {
    int ticked = 0;
    // The clicked mark is still set while counting, so 1 means it is the last. With 73 and 75
    // ticked, the first can be taken off, the count being 2; the remaining one is then refused.
    for (int q : {73, 75, 77}) ticked += r_.Mark(Of(p, q));
    if (ticked == 1) {
      MsgBox(
          "Nie można równocześnie odznaczyć ulg na powrót, dla rodziny i dla emeryta, bo "
          "skutkowałoby to "
          "wyzerowaniem zwolnionego przychodu z pozarolniczej działalności gospodarczej, a tego "
          "nie można zrobić "
          "gdy zeznanie nie jest zaktualizowane.",
          MB_OK | MB_ICONEXCLAMATION);
      // The Return has not changed, so refilling puts the tick back into the box.
      Refresh();
      return;
    }
  }
  r_.SetMark(pos, on);
  // The relief for the young and the one for pensioners, 71 and 77, exclude each other. This
  // repeats a pair of kPairs because Mark's handler is off for these boxes.
  if (on && ctrl == 2903) r_.SetMark(Of(p, 77), false);
  if (on && ctrl == 2906) r_.SetMark(Of(p, 71), false);
  // Read after the marks are settled. What follows keeps the rule that an exempt amount stands
  // only with a relief behind it: 79, 81 and 85 need some relief, 83 the one for the young, 87 one
  // of the other three.
  const bool young = r_.Mark(Of(p, 71)),
             three = r_.Mark(Of(p, 73)) || r_.Mark(Of(p, 75)) || r_.Mark(Of(p, 77));
  if (!young && !three)
    for (int q : {79, 81, 85}) r_.P(Of(p, q)) = CAmount();
  if (!young) r_.P(Of(p, 83)) = CAmount();
  if (!three && !r_.P(Of(p, 87)).IsZero()) {
    r_.P(Of(p, 87)) = CAmount();
    r_.ApplyExemptRevenueLimit(p, true);
  }
  SetModified();
  Refresh();
}

// Opens the fields by the same conditions under which OnRelief clears them, so the two must be
// changed together; 87 needs exemptEditable as well. It has to run after CreateControls, since
// before that amounts_ holds no controls.
void SubjPage::EnableExempt() {
  const int p = person_;
  const bool young = r_.Mark(Of(p, 71)),
             three = r_.Mark(Of(p, 73)) || r_.Mark(Of(p, 75)) || r_.Mark(Of(p, 77));
  amounts_[Of(p, 79)]->setEnabled(young || three);
  amounts_[Of(p, 81)]->setEnabled(young || three);
  amounts_[Of(p, 85)]->setEnabled(young || three);
  amounts_[Of(p, 83)]->setEnabled(young);
  amounts_[Of(p, 87)]->setEnabled(three && r_.Person[p].exemptEditable);
}

// Loading refills the page from the Return. Saving takes only identity, address and loss sources,
// as amounts, marks, the year and the card were stored when they were entered.
bool SubjPage::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  TakeIdentity(r_.Persons[person_], birth_);
  TakeAddress(r_.Person[person_].address);
  r_.Person[person_].lossSources = NormalizeSpaces(texts_[kLossSources]->text().toStdString());
  return true;
}

void SubjPage::Show() {
  ShowPositions();
  ShowIdentity(r_.Persons[person_], birth_);
  ShowAddress(r_.Person[person_].address);
  country_->setText(Q(r_.Person[person_].address.country));
  ShowLine(kLossSources, r_.Person[person_].lossSources);
  if (year_) attachui::ShowAmount(year_, CAmount::FromParts(r_.Person[person_].additionYear, 0));
  if (auto* card = FindCtrlAs<CheckBox>(this, kCard))
    card->setChecked(r_.Person[person_].largeFamilyCard);
  EnableExempt();
}

// ------------------------------------------------------------------ main page

MainPage::MainPage(Return& r) : PositionsPage(r, 0, 232, QStringLiteral("PIT-36")) {}

// The base page is set for person 0, so the spouse is reached by adding 1 to both control and
// position: 7121 with 248 for the taxpayer, 7122 with 249 for the spouse.
void MainPage::CreateControls() {
  QGridLayout* grid = annualui::ScrolledGrid(this);
  int row = 0;
  auto combo = [&](int ctrl, std::initializer_list<const char*> items) {
    auto* c = new ComboBox(this);
    SetCtrlId(c, ctrl);
    for (const char* item : items) c->addItem(QString::fromUtf8(item));
    combos_[ctrl] = c;
    return c;
  };
  grid->addWidget(new QLabel(QStringLiteral("Sposób opodatkowania"), this), row, 0, 1, 2);
  // The Return stores the index of the choice, so the order of the items is part of the data: Way
  // 2 is the widowed taxpayer, which the XML writes as 3.
  grid->addWidget(combo(kWay, {"1. indywidualnie", "2. z małżonkiem, wg art.6 ust.2",
                               "3. dla wdów i wdowców", "4. dla samotnie wychowujących dzieci"}),
                  row, 2, 1, 2);
  grid->addWidget(combo(kPurpose, {"złożenie deklaracji", "korekta wg art. 81 o.p.",
                                   "korekta wg art. 81b §1a o.p."}),
                  row++, 4, 1, 2);
  AddOffice(grid, row++, 4, r_.TaxOfficeCode, r_.TaxOfficeName);

  // H: the taxpayer's column, then the spouse's.
  // clang-format off
  const std::tuple<int, int, const char*> h[] = {
      {7121, 248, "Odliczenia, do których utracono prawo"}, {7123, 250, "Zwiększenie podstawy opodatkowania"},
      {7125, 252, "Zmniejszenie straty z dział. pozaroln."}, {7127, 254, "Zmniejszenie straty z produkcji rolnej"},
      {7129, 256, "Strata z dział. pozaroln. po zmniejszeniu"}, {7131, 258, "Strata z produkcji rolnej po zmniejszeniu"},
      {8391, 260, "Zwiększenie straty z dział. pozaroln."}, {8393, 262, "Strata z dział. pozaroln. po zwiększeniu"},
      {8395, 264, "Zmniejszenie straty z dział. pozaroln."}, {8397, 266, "Strata do odliczenia w kolejnych latach"},
      {8399, 268, "Doliczenie do podstawy opodatkowania"}, {8401, 270, "Zwiększenie straty z produkcji rolnej"},
      {8403, 272, "Strata z produkcji rolnej po zwiększeniu"}, {8405, 274, "Zmniejszenie straty z produkcji rolnej"},
      {8407, 276, "Strata do odliczenia w kolejnych latach"}, {8409, 278, "Doliczenie do podstawy opodatkowania"},
      {8411, 280, "Zwiększenie straty z przetworzonych"}, {8413, 282, "Strata z przetworzonych po zwiększeniu"},
      {8415, 284, "Zmniejszenie straty z przetworzonych"}, {8417, 286, "Strata do odliczenia w kolejnych latach"},
      {8419, 288, "Doliczenie do podstawy opodatkowania"}, {8421, 290, "Dochód do opodatkowania"},
      {8423, 292, "Zwiększenie podstawy opodatkowania"}, {8425, 294, "Zmniejszenie podstawy opodatkowania"},
      {8427, 296, "Podstawa po zwiększeniu i zmniejszeniu"}, {8431, 298, "Zmniejszenie z poprzednich lat"},
      {8433, 300, "Podstawa opodatkowania po odliczeniu"}};
  // clang-format on
  grid->addWidget(new QLabel(QStringLiteral("podatnik"), this), row, 4);
  grid->addWidget(new QLabel(QStringLiteral("małżonek"), this), row++, 5);
  for (const auto& [ctrl, pos, caption] : h) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0, 1, 4);
    for (int p = 0; p < 2; ++p) {
      // 298 and 299 are the only entries typed in H; the rest are results.
      QWidget* w = pos == 298
                       ? Input(ctrl + p, pos + p, 8, 2, [this] { r_.SumTaxableIncome(true); })
                       : Display(ctrl + p, pos + p);
      grid->addWidget(w, row, 4 + p);
    }
    ++row;
  }
  // I to K.
  auto single = [&](int ctrl, int pos, const char* caption, int decimals = 2) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0, 1, 4);
    grid->addWidget(Display(ctrl, pos, decimals), row++, 4);
  };
  auto pair = [&](int ctrl, int pos, const char* caption) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0, 1, 4);
    grid->addWidget(Display(ctrl, pos), row, 4);
    grid->addWidget(Display(ctrl + 1, pos + 1), row++, 5);
  };
  single(7137, 302, "Dochód do opodatkowania");
  pair(7138, 303, "Dochody osiągnięte za granicą");
  single(7140, 305, "Podstawa obliczenia podatku", 0);
  single(7141, 306, "Obliczony podatek");
  grid->addWidget(new QLabel(QStringLiteral("Doliczenia do podatku"), this), row, 0);
  grid->addWidget(LineEntry(kTitles, 50), row, 1, 1, 3);
  grid->addWidget(Input(7142, 308, 8, 2, [this] { r_.RecalcTaxAfterForeign(true); }), row++, 4);
  pair(7143, 309, "Podatek zapłacony za granicą");
  single(7145, 311, "Podatek");
  pair(7155, 312, "Odliczenia z PIT/O");
  single(7157, 314, "Podatek po odliczeniach");
  single(7159, 315, "Wydatki mieszkaniowe z PIT/D");
  single(7172, 316, "Podatek należny (A)", 0);
  single(7173, 317, "Należne zaliczki (B)");
  single(7174, 318, "A - B");
  single(7175, 319, "B - A");
  // M and N.
  grid->addWidget(new QLabel(QStringLiteral("Składki na ubezp. społeczne i zdrowotne"), this), row,
                  0, 1, 4);
  for (int p = 0; p < 2; ++p)
    grid->addWidget(Input(7251 + p, 424 + p, 6, 2,
                          [this, p] {
                            // The automatic amount is the larger of the deducted and the paid
                            // contributions: 1000.55 deducted and 1200 paid give 1200.
                            const CAmount automatic = r_.P(220 + p) < r_.Person[p].contributionsPaid
                                                          ? r_.Person[p].contributionsPaid
                                                          : r_.P(220 + p);
                            // Typing exactly that amount turns the automatic state on again, and
                            // any other amount turns it off.
                            r_.Person[p].autoContributions = r_.P(424 + p) == automatic;
                            r_.RecalcChildRefund(true);
                          }),
                    row, 4 + p);
  ++row;
  pair(7253, 426, "Kwota nieodliczona w PIT/O");
  single(7255, 428, "Przysługująca kwota różnicy");
  single(7181, 429, "Wpłacone zaliczki", 0);
  const std::tuple<int, int, const char*, int> n[] = {
      {7184, 431, "Podatek wg art.29, 30 i 30a", 0},
      {7186, 433, "(R1) Podatek wg art.30a ust.1", 2},
      {7188, 435, "(R2) Podatek wg art.30a ust.9", 2},
      {7196, 439, "Podatek wykazany w PIT/IP", 0},
      {8493, 441, "Podatek wg art.21 ust.5c", 0}};
  for (const auto& [ctrl, pos, caption, decimals] : n) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0, 1, 4);
    for (int p = 0; p < 2; ++p) {
      // The two flat-tax positions act through the difference R1 - R2, which their step
      // recalculates; the other rows go straight to the amount due.
      const bool flat = pos == 433 || pos == 435;
      grid->addWidget(Input(ctrl + p, pos + p, 8, decimals,
                            [this, flat] {
                              if (flat)
                                r_.RecalcFlatTaxDifference(true);
                              else
                                r_.RecalcAmountDue(true);
                            }),
                      row, 4 + p);
    }
    ++row;
    if (pos == 435) pair(7192, 437, "R1 - R2");
  }
  single(7198, 443, "Do zapłaty..");
  single(7257, 444, ".. bez przysługującej kwoty różnicy");
  single(7199, 445, "Nadpłata");
  single(7259, 446, "Łączna kwota zwrotu");
  // The organisation.
  grid->addWidget(new QLabel(QStringLiteral("Numer KRS"), this), row, 0);
  auto* krs = LineEntry(kKrs, 10);
  grid->addWidget(krs, row, 1);
  grid->addWidget(new QLabel(QStringLiteral("Kwota"), this), row, 2);
  // No step: an amount typed by hand stands as it is, with one decimal.
  grid->addWidget(Input(2535, 521, 6, 1, nullptr), row++, 3);
  // textEdited comes from typing, not from setText, so refilling the page does not start this
  // handler.
  connect(krs, &QLineEdit::textEdited, this, [this, krs] {
    // Read before Krs is overwritten. The amount is calculated only when the first character
    // arrives, so the later digits do not undo an amount changed by hand; clearing the number
    // clears the amount.
    const bool wasEmpty = r_.Krs.empty();
    r_.Krs = krs->text().toStdString();
    if (r_.Krs.empty())
      r_.P(521) = CAmount();
    else if (wasEmpty)
      r_.RecalcOppAmount(true);
    Refresh();
  });
  grid->addWidget(new QLabel(QStringLiteral("Cel &1,5%:"), this), row, 0);
  grid->addWidget(LineEntry(kOppPurpose, 60), row++, 1, 1, 4);
  auto* consent = new CheckBox(QStringLiteral("Przekazać dane"), true, this);
  SetCtrlId(consent, kConsent);
  connect(consent, &QAbstractButton::clicked, this, [this] { SetModified(); });
  grid->addWidget(consent, row++, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("&Informacje:"), this), row, 0);
  grid->addWidget(LineEntry(kOppInfo, 70), row++, 1, 1, 4);
  // PIT/D.
  grid->addWidget(new QLabel(QStringLiteral("PIT/D dołącza:"), this), row, 0);
  auto* filer = combo(kFiler, {"nikt", "podatnik", "małżonek"});
  grid->addWidget(filer, row, 1);
  grid->addWidget(new QLabel(QStringLiteral("do zeznania:"), this), row, 2);
  auto* kind = combo(kReturn, {"PIT-28", "PIT-36", "PIT-37"});
  grid->addWidget(kind, row, 3);
  grid->addWidget(LineEntry(kSpouseOffice, 50), row++, 4, 1, 2);
  ConnectPitDChoice({filer, kind}, onPitDChoiceChanged);
  ConnectPurpose(combos_[kPurpose], onPurposeChanged);
  // activated comes from the user's choice, not from setCurrentIndex. If WayFits refuses, nothing
  // is stored and Refresh puts the list back to the old way.
  connect(combos_[kWay], qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (r_.WayFits(index) && index != r_.Way) {
      r_.Way = index;
      r_.RecalcTaxBase(true);
      SetModified();
    }
    Refresh();
  });
  // The refund account.
  const char* who[] = {"podatnik", "małżonek"};
  for (int p = 0; p < 2; ++p) {
    reporters_[p] = new CheckBox(QString::fromUtf8(who[p]), true, this);
    SetCtrlId(reporters_[p], 2554 + p);
    connect(reporters_[p], &QAbstractButton::clicked, this, [this, p] {
      r_.Person[p].refundReporter = reporters_[p]->isChecked();
      SetModified();
    });
    grid->addWidget(reporters_[p], row, 1 + p);
  }
  ++row;
  auto* holder = LineEntry(kHolder, 70);
  auto* iban = LineEntry(kIban, 40);
  grid->addWidget(new QLabel(QStringLiteral("Posiadacz rachunku"), this), row, 0);
  grid->addWidget(holder, row, 1, 1, 2);
  grid->addWidget(iban, row, 3, 1, 2);
  grid->addWidget(LineEntry(kCurrency, 3), row, 5);
  grid->addWidget(LineEntry(kSwift, 11), row++, 6);
  ConnectAccount(r_.AccountHolder, r_.AccountIban, [this] { ShowAccountBlock(); });
  auto* transfer = new QPushButton(QStringLiteral("&Przelew..."), this);
  SetCtrlId(transfer, 2413);
  grid->addWidget(transfer, row++, 1);
  ConnectTransfer(transfer, onTransfer);
  // The spouse's typed fields of M and N, each the taxpayer's control number plus 1, as 7252
  // beside 7251. This is set once, so a page built for an individual return keeps them closed.
  if (!r_.Joint)
    for (int ctrl : {7252, 7185, 7187, 7189, 7197, 8494})
      if (QWidget* w = FindCtrl(this, ctrl)) w->setEnabled(false);
}

void MainPage::ShowAccountBlock() {
  // The account is tied to a refund above zero in 446. The result also governs the two reporter
  // boxes, the spouse's being usable only in a joint return.
  const bool holder = ShowAccount(CAmount() < r_.P(446), r_.AccountHolder, r_.AccountIban);
  reporters_[0]->setVisible(holder);
  reporters_[1]->setVisible(holder);
  reporters_[1]->setEnabled(r_.Joint);
}

bool MainPage::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  // A list with nothing chosen has index -1, which max turns into 0; cast directly to the unsigned
  // byte it would become 255. Way is not read here, as its own handler has stored it.
  r_.Purpose = static_cast<std::uint8_t>(std::max(0, combos_[kPurpose]->currentIndex()));
  r_.PitDFiler = std::max(0, combos_[kFiler]->currentIndex());
  r_.PitDReturn = std::max(0, combos_[kReturn]->currentIndex());
  r_.AdditionTitles = texts_[kTitles]->text().toStdString();
  r_.Krs = texts_[kKrs]->text().toStdString();
  r_.OppPurpose = NormalizeSpaces(texts_[kOppPurpose]->text().toStdString());
  r_.OppInfo = NormalizeSpaces(texts_[kOppInfo]->text().toStdString());
  r_.OppConsent = FindCtrlAs<CheckBox>(this, kConsent)->isChecked();
  r_.SpouseTaxOffice = texts_[kSpouseOffice]->text().toStdString();
  r_.AccountSwift = texts_[kSwift]->text().toStdString();
  r_.AccountCurrency = texts_[kCurrency]->text().toStdString();
  return true;
}

void MainPage::Show() {
  ShowPositions();
  const auto text = [this](int ctrl, const std::string& value) { ShowLine(ctrl, value); };
  combos_[kWay]->setCurrentIndex(r_.Way);
  combos_[kPurpose]->setCurrentIndex(r_.Purpose);
  combos_[kFiler]->setCurrentIndex(r_.PitDFiler);
  combos_[kReturn]->setCurrentIndex(r_.PitDReturn);
  // The kind of return means nothing when nobody adds PIT/D, and the tax office is asked for only
  // with the spouse, index 2.
  combos_[kReturn]->setVisible(r_.PitDFiler != 0);
  texts_[kSpouseOffice]->setVisible(r_.PitDFiler == 2);
  ShowOffice(r_.TaxOfficeCode, r_.TaxOfficeName);
  text(kTitles, r_.AdditionTitles);
  text(kKrs, r_.Krs);
  text(kOppPurpose, r_.OppPurpose);
  text(kOppInfo, r_.OppInfo);
  text(kSpouseOffice, r_.SpouseTaxOffice);
  FindCtrlAs<CheckBox>(this, kConsent)->setChecked(r_.OppConsent);
  for (int p = 0; p < 2; ++p) reporters_[p]->setChecked(r_.Person[p].refundReporter);
  ShowAccountTexts(r_.AccountHolder, r_.AccountIban, r_.AccountSwift, r_.AccountCurrency);
  ShowAccountBlock();
}

}  // namespace PIT36_30
