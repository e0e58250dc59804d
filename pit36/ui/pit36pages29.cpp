/*
 * Builds the two kinds of page on which a PIT-36 return is edited, one per person and one for the
 * main form, from tables of control numbers matched against the layout of the return's variant.
 * The layout's position table largely decides which rows appear and which number labels a box. A
 * typed amount goes from its widget through OnEntry into the Return, and Show copies the Return's
 * values back into the widgets. Both pages keep their amount widgets in maps keyed by control, so
 * CreateControls has to run before Show or DoDataExchange. The showing_ flag keeps a refresh from
 * being taken for user input.
 */
#include "pit36/ui/pit36pages29.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <span>

#include "base/dates/packeddate.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "pit36/edition29/pit36positions.h"

namespace PIT36_29 {

namespace {

// The page scrolls: it asks for a screenful, not for the form.
QGridLayout* PageGrid(QWidget* page) { return annualui::ScrolledGrid(page, {980, 560}, {880, 440}); }

// A row of section E: its label (numbered as the variant's rows are; a
// part of a row is indented) and the controls of revenue, costs, income,
// loss and advance (0: none; negative: an entry).
struct RowDef {
  // A leading blank has a meaning beyond looks: CreateControls gives such a row no number of its
  // own.
  const char* caption;
  // The sign is just the entry flag and is stripped before a lookup: -7030 builds control 7030 as
  // an entry, 7034 builds a read-only amount. The first cell is also the key under which a layout
  // may replace the caption.
  int cells[5];
};
// Listed in display order. Row numbers are not stored here but counted while the page is built, so
// a row the variant lacks does not leave a gap in the numbering.
constexpr RowDef kPageRows[] = {
    {"Wynagrodzenia", {-7030, -7032, 7034, 7035, -7036}},
    {"   wg art.22 ust.9 pkt 3", {-7031, -7033, 0, 0, 0}},
    {"Emerytury - renty", {-7037, 0, 7038, 0, -7039}},
    {"Działalność pozarolnicza", {7040, 7041, 7042, 7044, 7045}},
    {"   wg art.44 ust.7a", {0, 0, 7043, 0, 0}},
    {"Działy specjalne produkcji rolnej", {-7046, -7047, 7048, 7049, -7050}},
    {"Działalność wg art.13", {-7051, -7053, 7055, 7056, -7057}},
    {"   umowy zlecenia", {-7052, -7054, 0, 0, 0}},
    {"Najem lub dzierżawa", {7058, 7059, 7060, 7061, 7062}},
    {"Prawa autorskie", {-7063, -7065, 7067, 7068, -7069}},
    {"   wg art.22 ust.9 pkt 1-3", {-7064, -7066, 0, 0, 0}},
    {"Odpłatne zbycie rzeczy", {-7070, -7071, 7072, 7073, 0}},
    {"Działalność nierejestrowana", {-7075, -7076, 7077, 7078, 0}},
    {"Przetworzone produkty roślinne", {-7240, -7241, 7242, 7243, 0}},
    {"Inne źródła", {-7079, -7080, 7081, 7082, -7083}},
    {"   praktyki absolwenckie", {-7238, 0, 0, 0, 0}},
    {"RAZEM", {7084, 7085, 7086, 0, 7090}},
};
// A row with a single amount; entry tells a typed box from a computed one.
struct Single {
  const char* caption;
  int control;
  bool entry;
};
// The control, not the caption, identifies a row: 7106 and 7108 carry the same text. 7102 and 7107
// get special treatment in the loop of CreateControls that reads this table.
constexpr Single kDeductions[] = {
    {"Dochód wykazany w PIT/M", 7091, false},
    {"Należna zaliczka", 7092, false},
    {"Zwolnienie wg art.21 ust.1 pkt 63a", 7099, true},
    {"Zwolnienie wg art.21 ust.1 pkt 63b", 7100, true},
    {"Straty z lat ubiegłych", 7102, true},
    {"Strata nieodliczona przez zmarłego", 7103, true},
    {"Składki na ubezpieczenia społeczne", 7104, true},
    {"- w tym zagraniczne", 7105, true},
    {"Dochód po odliczeniach", 7106, false},
    {"Odliczenia z PIT/O", 7107, false},
    {"Koszty kwalifikowane (wg PIT/BR)", 7200, true},
    {"- odliczenie w roku podatkowym", 7201, false},
    {"- do odliczenia w latach nastepnych", 7202, false},
    {"Ulga odsetkowa z PIT/D", 7109, false},
    {"Dodatkowa obniżka wg art.5 ust.2", 7110, false},
    {"Dochód po odliczeniach", 7108, false},
    {"Wydatki mieszkaniowe z PIT/D", 7113, false},
    {"Dochód SSE zwolniony od podatku", 7115, false},
};
struct MarkDef {
  int control;
  const char* caption;
};
// The order here is the order on the page, two marks to a line, after those the variant lacks are
// skipped.
constexpr MarkDef kMarkDefs[] = {
    {7205, "Opodatkowanie wg art.29 ust.4"},
    {7203, "Wyłącznie emerytura-renta zagraniczna"},
    {7204, "Dokumentacja wg art.25a ust.1"},
    {6903, "Korekta cen transferowych wg art.23q"},
    {6946, "Zwolnienie wg art.44 ust.7a"},
    {6901, "Doliczenie wg art.44 ust.7f"},
    {6904, "Wniosek o zwrot odliczenia wg art.26ea"},
    {6905, "Ustalanie daty przychodów wg art.14 ust.1j"},
    {6906, "Ustalanie różnic kursowych wg art.14b ust.2"},
    {6907, "Rezygnacja z powyższego - tj. art.14b ust.2"},
    {6908, "Prowadzenie ksiąg rachunkowych wg art.24a ust.5"},
    {6909, "Kwartalne wpłacanie zaliczek wg art.44 ust.3g"},
    {6910, "Zaliczki w uproszczonej formie wg art.44 ust.6b"},
    {6911, "Rezygnacja z formy uproszczonej wg art.52r"},
    {6912, "Złożono sprawozdanie APA-P"},
};
// Whole złoty: the advances, the months, the base, the tax due.
bool Whole(int c) {
  // Section E asks this for the decimals of a cell: 7036 gets 0, 7034 gets 2. For an entry the
  // answer also selects the kind of edit that Cell creates. The month table passes its 0 directly.
  return c == 7036 || c == 7039 || c == 7045 || c == 7050 || c == 7057 || c == 7062 || c == 7069 || c == 7083 ||
         c == 7090 || (c >= 6951 && c <= 7028);
}
// Each box of a pair that excludes the other.
int Excluded(int c) {
  // The pairs must be listed in both directions, because Mark looks up just the box that was
  // clicked. The 0 for a box without a partner doubles as "false" in that test.
  switch (c) {
    case 6906: return 6907;
    case 6907: return 6906;
    case 6909: return 6910;
    case 6910: return 6909;
    default: return 0;
  }
}

// Serves entries and read-only amounts alike, so the Show methods can walk one map. A null pointer
// or a widget of another type matches neither cast and is passed over.
void ShowValue(QWidget* w, CAmount a) {
  if (auto* edit = qobject_cast<CNumEdit*>(w)) {
    // An equal amount is not written again, so a refresh that follows a keystroke leaves the edit
    // being typed in alone.
    if (edit->GetAmount() != a) edit->SetAmount(a);
  } else if (auto* value = qobject_cast<CNumStatic*>(w)) {
    value->SetAmount(a);
  }
}

// Ids of the widgets that hold no amount. Show finds the person labels again by these numbers.
constexpr int kIdStatic = 4322, kIdLabel = 2538, kSurname = 2539, kFirstName = 2540, kBirth = 2541;
// First of nine consecutive ids, 4326 to 4334. CreateControls and Show both count up from it, so
// the run must stay unbroken.
constexpr int kAddressFirst = 4326;
// kPurpose names a check box on some variants and a combo on others; whether checks_ contains it
// tells which one was made.
constexpr int kMethod = 6945, kPurpose = 4318, kTitles = 6917, kKrs = 2532, kOppPurpose = 2533, kOppInfo = 2534,
              kConsent = 2536, kFiler = 2544, kFilerLabel = 2545, kReturnKind = 2546, kHolder = 2550, kIban = 2552,
              kSwift = 2553, kCurrency = 8292, kClaimTaxpayer = 2554, kClaimSpouse = 2555, kTransfer = 2413;

}  // namespace

// Person page.

SubjectPage::SubjectPage(Return& r, int person)
    : AttachPage(r.Layout().subjectTemplate, person == 0 ? QStringLiteral("Podatnik") : QStringLiteral("Małżonek")),
      r_(r),
      person_(person) {}

// Position 0 means that the variant's form has no such box for this person. CreateControls leaves
// out rows on that answer.
bool SubjectPage::Numbered(int control) const {
  return r_.Layout().positions().PositionOf(false, person_, control) != 0;
}

// Creates the widget for one amount and registers it in amounts_, from where Show fills it;
// placing it in the grid is left to the caller. One call per control is the rule: a second would
// replace the map entry and the first widget would no longer be refreshed.
QWidget* SubjectPage::Cell(int control, bool entry, int decimals) {
  const int position = r_.Layout().positions().PositionOf(false, person_, control);
  QWidget* w = nullptr;
  if (entry) {
    // For an entry, decimals merely chooses between the whole-złoty edit and the other kind; the
    // exact count matters for read-only amounts alone. Control 7200 is given a smaller size, 6
    // instead of 8.
    CNumEdit* edit = decimals == 0 ? WholeEntry(control, position, 7) : Entry(control, position, control == 7200 ? 6 : 8);
    // The inner step captures by reference, so it counts on OnEntry running it before returning.
    // The outer handler lives as long as the connection and therefore copies the pointer and the
    // control.
    connect(edit, &CNumEdit::changed, this, [this, edit, control] {
      OnEntry([&] { r_.EnterSubject(person_, control, edit->GetAmount()); });
    });
    w = edit;
  } else {
    auto* value = new CNumStatic(true, decimals, false, this);
    value->setMinimumWidth(decimals ? 110 : 70);
    SetCtrlId(value, control);
    // Without a position there is no label, which keeps a "0." from appearing on boxes the form
    // does not number.
    if (position) value->SetLabel(QStringLiteral("%1.").arg(position));
    w = value;
  }
  amounts_[control] = w;
  return w;
}

// The layout's own wording wins over the table's; if a control were listed twice, the first match
// would count. The result can begin with a blank, which then affects the row numbering in section
// E.
QString SubjectPage::CaptionOf(int control, const char* text) const {
  for (const Caption& c : r_.Layout().pages.captions)
    if (c.control == control) return QString::fromUtf8(c.text);
  return QString::fromUtf8(text);
}

// The box spans three columns, which is why the caller places marks at columns 0 and 3.
void SubjectPage::Mark(QGridLayout* grid, int row, int column, int control, const char* caption) {
  auto* box = new CheckBox(CaptionOf(control, caption), true, this);
  SetCtrlId(box, control);
  marks_[control] = box;
  grid->addWidget(box, row, column, 1, 3);
  // Qt emits clicked for user action and not for setChecked, so the setChecked calls in Show do
  // not come back here as edits.
  connect(box, &QAbstractButton::clicked, this, [this, box, control] {
    if (showing_) return;
    SubjPg& s = r_.S(person_);
    s.marks[control] = box->isChecked() ? 1 : 0;
    // Ticking 6909 clears 6910 in the data, and the Refresh below then unticks its box. Unticking
    // 6909 leaves 6910 as it is.
    if (box->isChecked())
      if (const int other = Excluded(control)) s.marks[other] = 0;
    Refresh();
  });
}

// Builds the page from top to bottom with row as the running grid line. The locking of boxes comes
// last because it needs the finished amounts_ and marks_ maps.
void SubjectPage::CreateControls() {
  QGridLayout* grid = PageGrid(this);
  int row = 0;
  // B. The person.
  const int labels[] = {kIdLabel, kIdStatic, kSurname, kFirstName, kBirth};
  for (int i = 0; i < 5; ++i) {
    auto* l = new QLabel(this);
    SetCtrlId(l, labels[i]);
    grid->addWidget(l, row, i);
  }
  ++row;
  // Five labels to a line: index 4 ends the first line, index 5 starts the second. Hence row moves
  // on by two.
  for (int i = 0; i < 9; ++i) {
    auto* l = new QLabel(this);
    SetCtrlId(l, kAddressFirst + i);
    grid->addWidget(l, row + i / 5, i % 5);
  }
  row += 2;
  // C. The marks the variant has.
  const FormLayout& form = r_.Layout();
  // Control 7205 is decided by a layout flag of its own; the other marks are looked up through
  // HasMark.
  auto onForm = [&](int control) {
    return control == 7205 ? form.pages.art29Mark : form.HasMark(control);
  };
  int i = 0;
  for (const MarkDef& m : kMarkDefs) {
    if (!onForm(m.control)) continue;
    // The counter i covers placed marks alone, so skipped ones leave no holes. The fourth mark has
    // i = 3 and lands one line down, in column 3.
    Mark(grid, row + i / 2, (i % 2) * 3, m.control, m.caption);
    ++i;
  }
  // Rounds up for an odd count: five marks take (5 + 1) / 2 = 3 lines.
  row += (i + 1) / 2;
  // The year of art. 44 ust. 7f where the form has it.
  if (form.yearPosition) {
    grid->addWidget(new QLabel(QStringLiteral("w roku:"), this), row, 0);
    // This edit bypasses Cell and so is not in amounts_; Show fills it separately through year_,
    // which stays null on forms without the year.
    year_ = WholeEntry(6902, form.yearPosition, 4);
    grid->addWidget(year_, row++, 1);
    connect(year_, &CNumEdit::changed, this, [this] {
      // The amount is held scaled, so dividing the raw value by kScale gives back the year. With
      // four digits it reaches 9999 at the highest, which fits 16 bits.
      OnEntry([&] { r_.S(person_).year7f = static_cast<std::int16_t>(year_->GetAmount().GetRaw() / CAmount::kScale); });
    });
  }
  // D. The exempt revenue.
  const Single exempt[] = {{"Wynagrodzenia", 7206, true}, {"Umowy zlecenia", 7207, true},
                           {"Praktyki absolwenckie i staże uczniowskie", 2300, true}};
  for (const Single& s : exempt)
    if (Numbered(s.control)) AddRow(grid, row++, QString::fromUtf8(s.caption), {Cell(s.control, true, 2)});
  // E. The sources.
  const char* heads[] = {"Przychód", "Koszty", "Dochód", "Strata", "Należna zal."};
  for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(QString::fromUtf8(heads[c]), this), row, 1 + c);
  ++row;
  int number = 0;
  for (const RowDef& d : kPageRows) {
    bool shown = false;
    // One numbered cell is enough to bring in the whole row. Its other nonzero cells are then
    // created too, without a number label.
    for (int cell : d.cells) shown = shown || (cell && Numbered(cell < 0 ? -cell : cell));
    if (!shown) continue;
    const int first = d.cells[0] < 0 ? -d.cells[0] : d.cells[0];
    QString caption = CaptionOf(first, d.caption);
    // Tested after CaptionOf, so a replaced caption decides. With the table's texts,
    // "Wynagrodzenia" becomes 1, its indented part gets nothing and "Emerytury - renty" becomes 2.
    // The total, 7084, is counted where the layout asks for it.
    const bool counted = !caption.startsWith(QLatin1Char(' ')) && (first != 7084 || form.pages.totalNumbered);
    if (counted) caption = QStringLiteral("%1. %2").arg(++number).arg(caption);
    auto* label = new QLabel(caption, this);
    grid->addWidget(label, row, 0);
    for (int c = 0; c < 5; ++c)
      if (d.cells[c]) {
        const int control = d.cells[c] < 0 ? -d.cells[c] : d.cells[c];
        grid->addWidget(Cell(control, d.cells[c] < 0, Whole(control) ? 0 : 2), row, 1 + c);
      }
    ++row;
  }
  // F and G.
  for (const Single& s : kDeductions) {
    // Some forms show the PIT/O deductions of both persons on the main page.
    if (!Numbered(s.control) || (s.control == 7107 && form.pages.pitOOnMain)) continue;
    // This row needs a text box for the sources beside its amount, so it is laid out by hand.
    // sources_ is created here, and Show and DoDataExchange rely on it, so a layout used with this
    // page has to number 7102.
    if (s.control == 7102) {
      grid->addWidget(new QLabel(QStringLiteral("Straty z lat ubiegłych (wymienić źródła):"), this), row, 0);
      sources_ = new QLineEdit(this);
      sources_->setMaxLength(50);
      SetCtrlId(sources_, 7101);
      grid->addWidget(sources_, row, 1, 1, 3);
      grid->addWidget(Cell(7102, true, 2), row++, 4);
      // Typing just flags the page as modified; the text reaches the return in
      // DoDataExchange(true).
      connect(sources_, &QLineEdit::textEdited, this, [this] {
        if (!showing_) SetModified();
      });
      continue;
    }
    AddRow(grid, row++, CaptionOf(s.control, s.caption), {Cell(s.control, s.entry, 2)});
  }
  AddMonths(grid, row);
  if (form.print.kdr) Mark(grid, row++, 0, 2547, "Podmiot posiada ważną KDR");
  // Revenue exempt for the young only up to the year the person turns 26.
  const PackedDate birth = r_.persons[person_].birthDate;
  // Someone born in 1995 gives 1995 + 26 = 2021: the boxes stay open for tax year 2021 and are
  // locked from 2022 on. With no birth date recorded they stay open. The count test keeps
  // operator[] from inserting a null widget for a box the form lacks.
  if (birth && PackedYear(birth) + 26 < r_.taxYear)
    for (int c : {7206, 7207, 2300, 7238})
      if (amounts_.count(c)) amounts_[c]->setEnabled(false);
  // The estate's sources and contributions come from the deceased's records;
  // the deceased's loss is the estate's alone.
  if (r_.Deceased()) {
    // The cast leaves read-only amounts out, as there is nothing to lock in them. The range stops
    // short of 7084, the total. The box 7103 stays open here and is locked in the branch for a
    // living person instead.
    for (auto& [control, w] : amounts_)
      if (qobject_cast<CNumEdit*>(w) && ((control >= 7030 && control < 7084) || control == 7104 || control == 7105))
        w->setEnabled(false);
    for (int c : {7203, 2547})
      if (marks_.count(c)) marks_[c]->setEnabled(false);
  } else if (amounts_.count(7103)) {
    amounts_[7103]->setEnabled(false);
  }
}

// Lays out the month table and moves the caller's row past it, so that whatever follows starts on
// a free line.
void SubjectPage::AddMonths(QGridLayout* grid, int& row) {
  // The forms without the paid advances head the advances due of art. 44
  // by their paragraphs.
  const bool paid = Numbered(PaidControl(0));
  struct MonthColumn {
    const char* head;
    // 6991 and 7004 also serve as markers: the loop below compares against them to switch to
    // DueControl and PaidControl. Changing either value means changing those comparisons too.
    int first;  // the control of month 1 (the due and paid ones by DueControl, PaidControl)
    bool entry;
  };
  const MonthColumn withPaid[] = {{"należne", 6991, false},
                                  {"zapłacone", 7004, false},
                                  {"Ryczałt\nart.44 ust.1b", 6951, false},
                                  {"Odsetki\nart.22e", 6971, false},
                                  {"Należne zal. z art.\n44 ust.1a, 1c i 7", 7017, true}};
  const MonthColumn duesOnly[] = {{"Ryczałt\nart.44 ust.1b", 6951, false},
                                  {"Odsetki\nart.22e", 6971, false},
                                  {"ust.1", 6991, false},
                                  {"ust.1a, 1c i 7", 7017, true}};
  // The two tables differ in length, five columns against four; the span lets the same loops serve
  // both.
  const std::span<const MonthColumn> columns = paid ? std::span<const MonthColumn>(withPaid) : duesOnly;
  if (!paid) {
    // Stands above grid columns 3 and 4, where "ust.1" and "ust.1a, 1c i 7" fall in the
    // four-column table. Reordering that table would leave the heading over the wrong columns.
    grid->addWidget(new QLabel(QStringLiteral("Należne zaliczki - art.44"), this), row, 3, 1, 2);
    ++row;
  }
  for (std::size_t c = 0; c < columns.size(); ++c)
    grid->addWidget(new QLabel(QString::fromUtf8(columns[c].head), this), row, 1 + static_cast<int>(c));
  ++row;
  // Twelve months; the totals of the due and paid where the form has them.
  const int lines = Numbered(DueControl(12)) ? 13 : 12;
  for (int m = 0; m < lines; ++m) {
    grid->addWidget(new QLabel(m < 12 ? QString::number(m + 1) : QStringLiteral("Razem"), this), row, 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const MonthColumn& col = columns[c];
      // m counts from 0, so March of the column that starts at 6951 is 6951 + 2 = 6953.
      const int control = col.first == 6991 ? DueControl(m) : col.first == 7004 ? PaidControl(m) : col.first + m;
      // On the total line the other columns stay empty: their controls cover twelve months, and
      // 6951 + 12 would point past December.
      if (m < 12 || col.first == 6991 || col.first == 7004)
        grid->addWidget(Cell(control, col.entry, 0), row, 1 + static_cast<int>(c));
    }
    ++row;
  }
}

// Saving copies the loss sources alone, because amounts, marks and the year were written to the
// return at the moment they were entered.
bool SubjectPage::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  r_.S(person_).lossSources = sources_->text().toStdString();
  return true;
}

// Copies the return's state into the widgets. Amounts, marks and the year come from the maps and
// members filled by CreateControls; the identity labels are looked up by id.
void SubjectPage::Show() {
  const SubjPg& s = r_.S(person_);
  for (auto& [control, w] : amounts_) {
    // The section F entries show what was typed while it was cut.
    const bool typed = control == 7099 || control == 7100 || control == 7102 || control == 7103 || control == 7104;
    // With 5000 typed and 3000 left after the cut, the box goes on showing 5000. If the typed
    // amount is zero, the value in v is shown instead.
    ShowValue(w, typed && !s.edit.Get(control).IsZero() ? s.edit.Get(control) : s.v.Get(control));
  }
  for (auto& [control, box] : marks_) box->setChecked(s.Mark(control));
  if (year_) ShowValue(year_, CAmount::FromParts(s.year7f, 0));
  // QLineEdit::setText moves the cursor to the end, so unchanged text is not set again.
  if (sources_->text() != Q(s.lossSources)) sources_->setText(Q(s.lossSources));
  const TaxpayerIdFields& p = r_.persons[person_];
  // A label that is not on the page is skipped, since the cast then yields null.
  auto text = [&](int control, const std::string& value) {
    if (auto* l = qobject_cast<QLabel*>(FindCtrl(this, control))) l->setText(Q(value));
  };
  // The caption and the number below must make the same test, or a PESEL could appear under the
  // heading NIP.
  text(kIdLabel, p.nip.empty() ? "PESEL" : "NIP");
  text(kIdStatic, p.nip.empty() ? p.pesel : p.nip);
  text(kSurname, p.lastName);
  text(kFirstName, p.firstName);
  text(kBirth, FormatPackedDate(p.birthDate, true));
  // When the couple shares an address, the spouse's page shows the one stored with the taxpayer,
  // whatever the spouse's own record holds.
  const PersonAddress& a = person_ == 1 && r_.sameAddress ? r_.S(0).address : s.address;
  // The order matches the label ids: the country code goes to 4326, the postal code to 4334.
  const std::string* address[] = {&a.countryCode, &a.voivodeship, &a.county, &a.commune, &a.street,
                                  &a.house,       &a.flat,        &a.town,   &a.postalCode};
  for (int i = 0; i < 9; ++i) text(kAddressFirst + i, *address[i]);
}

// Main page.

MainPage::MainPage(Return& r) : ReturnPage(r.Layout().mainTemplate, QStringLiteral("PIT-36")), r_(r) {}

// Asks the main form's part of the position table, which is not split by person; hence the fixed
// 0.
bool MainPage::Numbered(int control) const { return r_.Layout().positions().PositionOf(true, 0, control) != 0; }

// Counterpart of the person page's Cell, with entries sent to EnterMain. Here the decimals given
// do apply to entries, and negative amounts are refused.
QWidget* MainPage::Cell(int control, bool entry, int decimals, int intDigits) {
  const int position = r_.Layout().positions().PositionOf(true, 0, control);
  QWidget* w = nullptr;
  if (entry) {
    auto* edit = new CNumEdit(intDigits, decimals, false, true, this);
    edit->SetNonNegative(true);
    edit->setMinimumWidth(110);
    SetCtrlId(edit, control);
    if (position) edit->SetLabel(QStringLiteral("%1.").arg(position));
    connect(edit, &CNumEdit::changed, this, [this, edit, control] {
      OnEntry([&] { r_.EnterMain(control, edit->GetAmount()); });
    });
    w = edit;
  } else {
    w = Display(control, decimals, position);
  }
  amounts_[control] = w;
  return w;
}

// Takes the position from the caller because the number may come from a person's form, as in
// AddPitODeductions. It does not register the widget: Cell does that for its own, other callers
// must fill theirs themselves.
CNumStatic* MainPage::Display(int control, int decimals, int position) {
  auto* value = new CNumStatic(true, decimals, false, this);
  value->setMinimumWidth(110);
  SetCtrlId(value, control);
  if (position) value->SetLabel(QStringLiteral("%1.").arg(position));
  return value;
}

// A row shows where the variant's table numbers its boxes.
void MainPage::AddPair(QGridLayout* grid, int& row, const char* caption, int taxpayer, bool entry, int decimals) {
  // The spouse's box is the taxpayer's control plus one, for example 7143 and 7144. The row is
  // dropped if neither has a number; if one does, both are shown and the other goes without a
  // label.
  if (!Numbered(taxpayer) && !Numbered(taxpayer + 1)) return;
  AddRow(grid, row++, QString::fromUtf8(caption),
         {Cell(taxpayer, entry, decimals), Cell(taxpayer + 1, entry, decimals)});
}

// A skipped row leaves the row counter where it was, so no blank line appears in the grid.
void MainPage::AddSingle(QGridLayout* grid, int& row, const char* caption, int control, bool entry, int decimals) {
  if (!Numbered(control)) return;
  AddRow(grid, row++, QString::fromUtf8(caption), {Cell(control, entry, decimals)});
}

// Covers three consecutive controls beginning at total: 7112 leads to 7113 and 7114, 7158 to 7159
// and 7160. On a form without the total, the second box stands alone and takes over the general
// caption.
void MainPage::AddHousing(QGridLayout* grid, int& row, int total) {
  // One box, or the total with the parts of this year and the years after.
  AddSingle(grid, row, "Wydatki mieszkaniowe z PIT/D", total, false);
  AddSingle(grid, row, Numbered(total) ? "- do odliczenia w roku podatkowym" : "Wydatki mieszkaniowe z PIT/D",
            total + 1, false);
  AddSingle(grid, row, "- do odliczenia w latach następnych", total + 2, false);
}

void MainPage::AddPitODeductions(QGridLayout* grid, int& row) {
  // Each labelled with the number of its person's box.
  for (int p = 0; p < 2; ++p)
    pitODeductions_[p] = Display(7107 + p, 2, r_.Layout().positions().PositionOf(false, p, 7107));
  AddRow(grid, row++, QStringLiteral("Odliczenia z PIT/O"), {pitODeductions_[0], pitODeductions_[1]});
}

// Builds the main form from top to bottom, with the variant's numbers deciding on optional rows.
// The connections that need several widgets, and the locking of the spouse's boxes, come after
// everything has been created.
void MainPage::CreateControls() {
  QGridLayout* grid = PageGrid(this);
  int row = 0;
  // A. The office, the purpose and the method.
  AddOffice(grid, row++, 3, r_.mainPage.officeCode, r_.mainPage.officeName);
  // The order of the items is part of the data: the current index is what is stored in mainPage,
  // so inserting or moving an item would change the meaning of saved values.
  auto combo = [&](int control, const char* caption, std::initializer_list<const char*> items) {
    auto* c = new ComboBox(this);
    SetCtrlId(c, control);
    for (const char* item : items) c->addItem(QString::fromUtf8(item));
    combos_[control] = c;
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    grid->addWidget(c, row++, 1, 1, 3);
    return c;
  };
  const PageFeatures& features = r_.Layout().pages;
  // The purpose: a combo, or on the forms up to 2018 the check "&Korekta".
  if (features.correctionMark) {
    auto* box = new CheckBox(QStringLiteral("&Korekta"), true, this);
    SetCtrlId(box, kPurpose);
    checks_[kPurpose] = box;
    grid->addWidget(box, row++, 1, 1, 3);
    ConnectPurpose(box, onPurposeChanged);
  } else {
    ConnectPurpose(combo(kPurpose, "Cel złożenia",
                         {"złożenie deklaracji", "korekta wg art. 81 o.p.", "korekta wg art. 81b §1a o.p."}),
                   onPurposeChanged);
  }
  auto* method = combo(kMethod, "Sposób opodatkowania:",
                       {"1. indywidualnie", "2. z małżonkiem, wg art.6 ust.2", features.thirdMethod,
                        "4. dla samotnie wychowujących dzieci"});
  grid->addWidget(new QLabel(QStringLiteral("podatnik"), this), row, 1);
  grid->addWidget(new QLabel(QStringLiteral("małżonek"), this), row++, 2);
  // G, where the variant deducts against the joint income here.
  if (Numbered(7109)) {
    if (features.pitOOnMain) AddPitODeductions(grid, row);
    AddSingle(grid, row, "Ulga odsetkowa z PIT/D", 7109, false);
    AddPair(grid, row, "Dodatkowa obniżka wg art.5 ust.2", 7110, false);
    AddSingle(grid, row, "Dochód po odliczeniach", 7106, false);
    AddHousing(grid, row, 7112);
    AddPair(grid, row, "Dochód SSE zwolniony od podatku", 7115, false);
  }
  // H.
  const std::pair<const char*, int> section[] = {
      {"Odliczenia, do których utracono prawo", 7121}, {"Zwiększenie podstawy opodatkowania", 7123},
      {"Zmniejszenie straty z dział. pozaroln.", 7125}, {"Zmniejszenie straty z produkcji rolnej", 7127},
      {"Strata z dział. pozaroln. po zmniejszeniu", 7129}, {"Strata z produkcji rolnej po zmniejszeniu", 7131}};
  for (const auto& [caption, control] : section) AddPair(grid, row, caption, control, false);
  const char* kinds[] = {"dział. pozaroln.", "produkcji rolnej", "przetworzonych"};
  // The condition on 8391 does not change between passes, so the three groups appear together or
  // not at all.
  for (int k = 0; k < 3 && Numbered(8391); ++k) {
    const std::string kind = kinds[k];
    // The strings need to live just for the loop below, because AddPair turns the caption into a
    // QString before it returns.
    const std::string captions[] = {"Zwiększenie straty z " + kind, "Strata z " + kind + " po zwiększeniu",
                                    "Zmniejszenie straty z " + kind, "Strata do odliczenia w kolejnych latach",
                                    "Doliczenie do podstawy opodatkowania"};
    // Ten controls per kind, two per row: k = 1 and i = 2 give 8391 + 10 + 4 = 8405, with the
    // spouse at 8406. The last pair is 8419 and 8420, right before the base at 8421.
    for (int i = 0; i < 5; ++i) AddPair(grid, row, captions[i].c_str(), 8391 + 10 * k + 2 * i, false);
  }
  const std::pair<const char*, int> base[] = {{"Dochód do opodatkowania", 8421},
                                              {"Zwiększenie podstawy opodatkowania", 8423},
                                              {"Zmniejszenie podstawy opodatkowania", 8425},
                                              {"Podstawa po zwiększeniu i zmniejszeniu", 8427},
                                              {"Zmniejszenie na kolejne lata", 8429}};
  if (Numbered(8421)) {
    for (const auto& [caption, control] : base) AddPair(grid, row, caption, control, false);
    AddPair(grid, row, "Zmniejszenie z poprzednich lat", 8431, true);
    AddPair(grid, row, "Podstawa opodatkowania po odliczeniu", 8433, false);
  }
  // The bad debts of the variant that has them.
  if (Numbered(7210)) {
    AddSingle(grid, row, "Dochód do opodatkowania", 7210, false);
    const char* debts[] = {"Wierzytelności zmniejszające podstawę", "- w kolejnych 3 latach",
                           "Wierzytelności zwiększające stratę",    "Zobowiązania zwiększające podstawę",
                           "Zobowiązania zmniejszające stratę",     "Wierzytelności zwiększające podstawę",
                           "Wierzytelności zmniejszające stratę",   "Zobowiązania zmniejszające podstawę",
                           "- w kolejnych 3 latach",                "Zobowiązania zwiększające stratę",
                           "Razem zmniejszenie podstawy",           "Razem zwiększenie podstawy"};
    // The captions stand in control order, two controls each: the first pair is 7211 and 7212, the
    // twelfth 7233 and 7234. Reordering them would put names on the wrong amounts.
    for (int i = 0; i < 12; ++i) AddPair(grid, row, debts[i], 7211 + 2 * i, false);
    AddSingle(grid, row, "Podstawa opodatkowania", 7235, false);
    AddPair(grid, row, "Strata", 7236, false);
  }
  // I to K.
  AddSingle(grid, row, "Dochód do opodatkowania", 7137, false);
  AddPair(grid, row, "Dochody osiągnięte za granicą", 7138, false);
  AddSingle(grid, row, "Podstawa obliczenia podatku", 7140, false, 0);
  AddSingle(grid, row, "Obliczony podatek", 7141, false);
  // Where the layout provides no titles there is no text box either, which is why DoDataExchange
  // checks texts_ for kTitles before reading it.
  const bool titles = r_.Layout().print.additionTitles != nullptr;
  grid->addWidget(new QLabel(titles ? QStringLiteral("Doliczenia do podatku (wymienić tytuły):")
                                    : QStringLiteral("Doliczenia do podatku"),
                             this),
                  row, 0);
  if (titles) grid->addWidget(LineEntry(kTitles, 50), row, 1, 1, 2);
  // Cell is called directly, so this entry is created without asking whether the form numbers it.
  grid->addWidget(Cell(7142, true, 2), row++, 3);
  AddPair(grid, row, "Podatek zapłacony za granicą", 7143, false);
  AddSingle(grid, row, "Podatek", 7145, false);
  // Show adjusts both of these edits without checking that they exist, so a layout has to number
  // at least one box of the pair.
  AddPair(grid, row, "Składki na ubezpieczenie zdrowotne", 7151, true);
  // Stricter than AddPair's own test: the taxpayer's box must be numbered, the spouse's alone
  // would not bring in the row.
  if (Numbered(7153)) AddPair(grid, row, "- w tym zagraniczne", 7153, false);
  AddPair(grid, row, "Odliczenia z PIT/O", 7155, false);
  AddSingle(grid, row, "Podatek po odliczeniach", 7157, false);
  AddHousing(grid, row, 7158);
  AddSingle(grid, row, "Podatek po odliczeniach", 7171, false);
  AddSingle(grid, row, "Podatek należny (A)", 7172, false, 0);
  AddSingle(grid, row, "Należne zaliczki (B)", 7173, false);
  AddSingle(grid, row, "A - B", 7174, false);
  AddSingle(grid, row, "B - A", 7175, false);
  // M and N.
  AddPair(grid, row, "Składki na ubezp. społeczne i zdrowotne", 7251, true);
  AddPair(grid, row, "Kwota nieodliczona w PIT/O", 7253, false);
  AddSingle(grid, row, "Przysługująca kwota różnicy", 7255, false);
  AddSingle(grid, row, "Wpłacone zaliczki", 7181, false, 0);
  AddPair(grid, row, "Podatek wg art.30e", 7182, false);
  AddPair(grid, row, "Podatek wg art.29, 30 i 30a", 7184, true, 0);
  AddPair(grid, row, "(R1) Podatek wg art.30a ust.1", 7186, true);
  AddPair(grid, row, "(R2) Podatek wg art.30a ust.9", 7188, true);
  // R3 on the forms up to (24), and the part of R2 + R3 above R1.
  const bool r3 = Numbered(7190);
  AddPair(grid, row, "(R3) Podatek wg art.30a ust.10", 7190, true);
  AddPair(grid, row, r3 ? "R1 - (R2 + R3)" : "R1 - R2", 7192, false);
  AddPair(grid, row, "(R2 + R3) - R1", 7194, false);
  AddPair(grid, row, "Podatek wykazany w PIT/IP", 7196, true, 0);
  // The forms without the refund part name the settlement in capitals.
  const bool refundPart = Numbered(7257);
  AddSingle(grid, row, refundPart ? "Do zapłaty.." : "DO ZAPŁATY", 7198, false);
  AddSingle(grid, row, ".. bez przysługującej kwoty różnicy", 7257, false);
  AddSingle(grid, row, refundPart ? "Nadpłata" : "NADPŁATA", 7199, false);
  AddSingle(grid, row, "Łączna kwota zwrotu", 7259, false);
  // The organisation.
  // Each label made before its edit, so that its accelerator leads there.
  grid->addWidget(new QLabel(QStringLiteral("&Nr KRS:"), this), row, 0);
  auto* krs = LineEntry(kKrs, 10);
  grid->addWidget(krs, row, 1);
  // Made by hand and not by Cell because its amount is stored directly instead of passing through
  // EnterMain. Being in amounts_, it is still filled by Show.
  auto* opp = new CNumEdit(6, 1, false, true, this);
  opp->SetNonNegative(true);
  SetCtrlId(opp, 2535);
  opp->SetLabel(QStringLiteral("%1.").arg(r_.Layout().positions().PositionOf(true, 0, 2535)));
  amounts_[2535] = opp;
  grid->addWidget(new QLabel(QStringLiteral("Kwota:"), this), row, 2);
  grid->addWidget(opp, row++, 3);
  connect(krs, &QLineEdit::textEdited, this, [this, krs] {
    OnEntry([&] { r_.EnterKrs(krs->text().toStdString()); });
  });
  connect(opp, &CNumEdit::changed, this, [this, opp] { OnEntry([&] { r_.M(2535) = opp->GetAmount(); }); });
  grid->addWidget(new QLabel(QStringLiteral("Cel &1%:"), this), row, 0);
  grid->addWidget(LineEntry(kOppPurpose, 60), row++, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("&Informacje:"), this), row, 0);
  grid->addWidget(LineEntry(kOppInfo, 70), row++, 1, 1, 3);
  // A click hands over the page through UpdateData(true) instead of setting one field. The row is
  // left unchanged so that two boxes can share a line, as the refund claims do.
  auto check = [&](int control, const char* caption, int column) {
    auto* box = new CheckBox(QString::fromUtf8(caption), true, this);
    SetCtrlId(box, control);
    checks_[control] = box;
    grid->addWidget(box, row, column);
    connect(box, &QAbstractButton::clicked, this, [this] {
      if (!showing_) UpdateData(true);
    });
  };
  check(kConsent, "Przekazać dane", 1);
  ++row;
  // PIT/D.
  auto* filer = combo(kFiler, "PIT/D dołącza:", {"nikt", "podatnik", "małżonek"});
  pitDLabel_ = new QLabel(QStringLiteral("do zeznania:"), this);
  SetCtrlId(pitDLabel_, kFilerLabel);
  // Not made by the combo helper, since its label has to be kept in pitDLabel_: Show hides both
  // when no one attaches PIT/D.
  auto* kind = new ComboBox(this);
  SetCtrlId(kind, kReturnKind);
  kind->addItems({QStringLiteral("PIT-28"), QStringLiteral("PIT-36"), QStringLiteral("PIT-37")});
  combos_[kReturnKind] = kind;
  grid->addWidget(pitDLabel_, row, 0);
  grid->addWidget(kind, row++, 1, 1, 2);
  // The refund account.
  if (features.refundAccount) {
    grid->addWidget(new QLabel(QStringLiteral("Posiadacz rachunku"), this), row, 0);
    grid->addWidget(LineEntry(kHolder, 70), row, 1, 1, 2);
    check(kClaimTaxpayer, "podatnik", 3);
    check(kClaimSpouse, "małżonek", 4);
    ++row;
    grid->addWidget(LineEntry(kIban, 40), row, 1, 1, 2);
    grid->addWidget(LineEntry(kSwift, 11), row, 3);
    if (r_.Layout().print.currency) grid->addWidget(LineEntry(kCurrency, 3), row, 4);
    ++row;
  }
  auto* transfer = new QPushButton(QStringLiteral("&Przelew..."), this);
  SetCtrlId(transfer, kTransfer);
  grid->addWidget(transfer, row++, 1);

  // Qt emits activated for a choice by the user and not for setCurrentIndex, so restoring the old
  // index below does not call this handler again.
  connect(method, qOverload<int>(&QComboBox::activated), this, [this, method](int index) {
    if (showing_) return;
    // A choice that does not fit the return is undone.
    if (!r_.SelectMethod(index)) {
      method->setCurrentIndex(r_.mainPage.method);
      return;
    }
    SetModified();
    Refresh();
  });
  ConnectPitDChoice({filer, kind}, onPitDChoiceChanged);
  if (features.refundAccount) ConnectAccount(r_.mainPage.holder, r_.mainPage.iban, [this] { ShowAccountBlock(); });
  ConnectTransfer(transfer, onTransfer);
  // In a return that is not joint, the spouse's halves of these pairs are closed to typing: 7252
  // belongs to 7251, 7197 to 7196. The count tests matter because a variant may lack the row.
  if (!r_.joint) {
    for (int c : {7252, 7197})
      if (amounts_.count(c)) amounts_[c]->setEnabled(false);
    // The unchecked cast holds because these four are created as entries; turning one into a
    // read-only amount above would break it.
    for (int c : {7185, 7187, 7189, 7191})
      if (amounts_.count(c)) static_cast<CNumEdit*>(amounts_[c])->setReadOnly(true);
  }
  // The estate's PIT/D is attached by no one.
  if (r_.Deceased()) filer->setEnabled(false);
}

// Saving gathers what is not taken as it changes: titles, the purpose, PIT/D, consent and the
// account details. The amounts from Cell, the KRS number and the method have their own handlers.
bool MainPage::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  MainPg& m = r_.mainPage;
  if (checks_.count(kPurpose)) m.purpose = checks_[kPurpose]->isChecked() ? 1 : 0;
  else m.purpose = combos_[kPurpose]->currentIndex();
  // A combo with nothing selected reports -1, which is stored as 0, the first item.
  m.pitDFiler = std::max(0, combos_[kFiler]->currentIndex());
  m.pitDReturn = std::max(0, combos_[kReturnKind]->currentIndex());
  if (texts_.count(kTitles)) m.additionTitles = texts_[kTitles]->text().toStdString();
  m.oppPurpose = texts_[kOppPurpose]->text().toStdString();
  m.oppInfo = texts_[kOppInfo]->text().toStdString();
  m.oppConsent = checks_[kConsent]->isChecked();
  if (r_.Layout().pages.refundAccount) {
    m.swift = texts_[kSwift]->text().toStdString();
    if (texts_.count(kCurrency)) m.currency = texts_[kCurrency]->text().toStdString();
    // ShowAccountBlock unticks the claims while no refund can be claimed. Reading a disabled box
    // would then erase the stored choice; skipping it lets the tick return once a refund is due
    // again.
    if (checks_[kClaimTaxpayer]->isEnabled()) m.claimTaxpayer = checks_[kClaimTaxpayer]->isChecked();
    if (checks_[kClaimSpouse]->isEnabled()) m.claimSpouse = checks_[kClaimSpouse]->isChecked();
  }
  r_.M(2535) = static_cast<CNumEdit*>(amounts_[2535])->GetAmount();
  return true;
}

// Opens or closes the refund claims according to the total in 7259, which has to be above zero.
// The spouse's claim also needs a joint return. The stored claims are left untouched; just the
// boxes change.
void MainPage::ShowAccountBlock() {
  if (!r_.Layout().pages.refundAccount) return;
  const MainPg& m = r_.mainPage;
  const bool claimable = ShowAccount(CAmount() < r_.M(7259), m.holder, m.iban);
  checks_[kClaimTaxpayer]->setEnabled(claimable);
  checks_[kClaimSpouse]->setEnabled(claimable && r_.joint);
  checks_[kClaimTaxpayer]->setChecked(claimable && m.claimTaxpayer);
  checks_[kClaimSpouse]->setChecked(claimable && m.claimSpouse);
}

// Copies the return's state into the form. The order matters at the health contributions, whose
// special handling has to follow the general pass over amounts_.
void MainPage::Show() {
  const MainPg& m = r_.mainPage;
  for (auto& [control, w] : amounts_) ShowValue(w, r_.M(control));
  // The pointers are set where the form shows these deductions. The amounts come from the two
  // persons' data under 7107, so the loop above cannot fill them.
  for (int p = 0; p < 2; ++p)
    if (pitODeductions_[p]) ShowValue(pitODeductions_[p], r_.S(p).v.Get(7107));
  for (int p = 0; p < 2; ++p) {
    auto* health = static_cast<CNumEdit*>(amounts_[7151 + p]);
    // While a person's contribution may be edited, the box shows what was entered; otherwise it is
    // read-only and shows the return's own amount. This replaces the value the general loop has
    // just written.
    const bool editable = r_.S(p).healthEditable;
    health->setReadOnly(!editable);
    ShowValue(health, editable ? m.healthEntered[p] : r_.M(7151 + p));
  }
  const auto text = [this](int control, const std::string& value) { ShowLine(control, value); };
  text(kTitles, m.additionTitles);
  text(kKrs, m.krs);
  text(kOppPurpose, m.oppPurpose);
  text(kOppInfo, m.oppInfo);
  ShowAccountTexts(m.holder, m.iban, m.swift, m.currency);
  checks_[kConsent]->setChecked(m.oppConsent);
  // The check box knows two states, so both kinds of correction, 1 and 2, appear as ticked.
  if (checks_.count(kPurpose)) checks_[kPurpose]->setChecked(m.purpose > 0);
  else combos_[kPurpose]->setCurrentIndex(m.purpose);
  combos_[kMethod]->setCurrentIndex(m.method);
  combos_[kFiler]->setCurrentIndex(m.pitDFiler);
  combos_[kReturnKind]->setCurrentIndex(m.pitDReturn);
  // Index 0 means that nobody attaches PIT/D, and then there is no return to name.
  pitDLabel_->setVisible(m.pitDFiler != 0);
  combos_[kReturnKind]->setVisible(m.pitDFiler != 0);
  ShowOffice(m.officeCode, m.officeName);
  ShowAccountBlock();
}

}  // namespace PIT36_29
