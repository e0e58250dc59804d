/*
 * Shows parts B to E of the attachment as four lists with their sums and lets the user add, edit
 * and delete rows. The two row types are reduced to one set of fields: a rules struct converts and
 * checks a row, and a template over it gives the page, list models and dialog a single interface.
 * An edit runs from a list through the dialog, which works on a copy and hands it back only once
 * the check passes, then into the model and back to the list. The part index 0 to 3 picks the
 * title, list, sum and control ids alike, so their order must agree.
 */
#include "ownertax/attachments/ui/wzpage.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitwz1.h"

namespace {

// Indexed by part, as are the two tables below. The text is UTF-8 and must be read with
// QString::fromUtf8.
const char* const kPartTitles[] = {
    "B. NIEUREGULOWANE WIERZYTELNOŚCI zmniejszające przychody",
    "C. NIEUREGULOWANE ZOBOWIĄZANIA zwiększające przychody",
    "D. UREGULOWANE WIERZYTELNOŚCI, które w poprzednich latach zmniejszyły przychody",
    "E. UREGULOWANE ZOBOWIĄZANIA, które w poprzednich latach zwiększyły przychody",
};
const char* const kOldPartTitles[] = {"B. NIEUREGULOWANE WIERZYTELNOŚCI", "C. NIEUREGULOWANE ZOBOWIĄZANIA",
                                      "D. UREGULOWANE WIERZYTELNOŚCI", "E. UREGULOWANE ZOBOWIĄZANIA"};
const char* const kRowTitles[] = {"Nieuregulowana wierzytelność", "Nieuregulowane zobowiązanie",
                                  "Uregulowana wierzytelność", "Uregulowane zobowiązanie"};

// Parts 0 and 2 hold receivables, 1 and 3 liabilities; 2 and 3 hold the settled ones. Part 3 is
// thus a settled liability.
bool IsReceivable(int part) { return part == 0 || part == 2; }
bool IsSettled(int part) { return part >= 2; }

// A zero date gives an empty cell.
QString DateText(PackedDate d) { return d ? QString::fromStdString(FormatPackedDate(d, true)) : QString(); }

// What the row lists do with the rows of an edition: the fields the dialog
// edits, the row made of them, its checks, whether a settled row is left
// out of its part's sum and which stored row is the one just added.
struct Wz2Rules {  // from 2021
  static constexpr bool kOld = false;
  // This row type has no due or settlement date, so those two fields keep their defaults.
  static WzRowFields Fields(const WZ2_Row& r) {
    WzRowFields f;
    f.name = r.name;
    f.id = r.id;
    f.number = r.number;
    f.date = r.date;
    f.amount = r.amount;
    return f;
  }
  // The values go in by position, so their order must follow the members of WZ2_Row. The part is
  // not needed here, as no field depends on it.
  static WZ2_Row Row(const WzRowFields& f, int) { return {f.name, f.id, f.number, f.date, f.amount}; }
  static std::string Check(WZ2_Row& r, int part, int taxYear, int& control) {
    return CheckRowWZ2(r, IsReceivable(part), taxYear, control);
  }
  static bool Uncounted(const WZ2_Row&, int, int) { return false; }
  static bool Same(const WZ2_Row& a, const WZ2_Row& r) {
    return a.name == r.name && a.id == r.id && a.number == r.number && a.date == r.date && a.amount == r.amount;
  }
};

struct Wz1Rules {  // of 2019 and 2020
  static constexpr bool kOld = true;
  static WzRowFields Fields(const WZ1_Row& r) { return {r.name, r.nip, r.number, r.date, r.due, r.settled, r.amount}; }
  // A settlement date is kept for parts 2 and 3 only. For parts 0 and 1 it is stored as 0,
  // whatever the fields carry.
  static WZ1_Row Row(const WzRowFields& f, int part) {
    return {f.name, f.id, f.number, f.date, f.due, IsSettled(part) ? f.settled : 0, f.amount};
  }
  static std::string Check(WZ1_Row& r, int part, int taxYear, int& control) {
    return CheckRowWZ1(r, IsReceivable(part), IsSettled(part), taxYear, control);
  }
  // Rows of parts 0 and 1 are never reported as left out; a settled row is when IsCounted()
  // refuses it for the tax year.
  static bool Uncounted(const WZ1_Row& r, int part, int taxYear) { return IsSettled(part) && !r.IsCounted(taxYear); }
  static bool Same(const WZ1_Row& a, const WZ1_Row& r) {
    return CompareRowsWZ1(a, r) == 0 && a.name == r.name && a.amount == r.amount;
  }
};

// The rows of either attachment's model by its rules.
template <class Page, class Rules>
class EditionRows : public WzRows {
 public:
  // Only a reference is kept, so the model must outlive this object.
  explicit EditionRows(Page& m) : m_(m) {}
  int TaxYear() const override { return m_.taxYear; }
  bool Old() const override { return Rules::kOld; }
  int Count(int part) const override { return static_cast<int>(List(part).size()); }
  WzRowFields Fields(int part, int row) const override { return Rules::Fields(At(part, row)); }
  bool Uncounted(int part, int row) const override { return Rules::Uncounted(At(part, row), part, m_.taxYear); }
  CAmount Sum(int part) const override { return m_.sums[static_cast<std::size_t>(part)]; }
  // Checks a temporary row, so the model stays untouched. Name and number are copied back because
  // the check takes the row by reference and may change them; the other fields remain as entered.
  // An empty result means the row is acceptable, otherwise control tells the dialog which field to
  // focus.
  std::string Check(WzRowFields& f, int part, int& control) const override {
    auto r = Rules::Row(f, part);
    const std::string error = Rules::Check(r, part, m_.taxYear, control);
    f.name = r.name;
    f.number = r.number;
    return error;
  }
  // Returns the index to select afterwards. A non-negative index replaces that row; a negative one
  // adds a row, and as AddRow() does not report where it went, the list is searched for it. If
  // rows 1 and 2 both equal the added one, the result is 2.
  int Store(int part, int index, const WzRowFields& f) override {
    const auto r = Rules::Row(f, part);
    if (index >= 0) {
      m_.EditRow(part, index, r);
      return index;
    }
    m_.AddRow(part, r);
    const auto& list = List(part);
    int at = 0;  // the last equal row: equal rows keep their order of insertion
    for (std::size_t i = 0; i < list.size(); ++i)
      if (Rules::Same(list[i], r)) at = static_cast<int>(i);
    return at;
  }
  void Delete(int part, int index) override { m_.DeleteRow(part, index); }
  void SetDisplayed(bool on) override { m_.SetDisplayed(on); }

 private:
  const auto& List(int part) const { return m_.rows[static_cast<std::size_t>(part)]; }
  // There is no range check: part must be 0 to 3 and row below Count(part).
  const auto& At(int part, int row) const { return List(part)[static_cast<std::size_t>(row)]; }
  Page& m_;
};

}  // namespace

std::unique_ptr<WzRows> MakeWzRows(WZ2_Pg& model) { return std::make_unique<EditionRows<WZ2_Pg, Wz2Rules>>(model); }
std::unique_ptr<WzRows> MakeWzRows(WZ1_Pg& model) { return std::make_unique<EditionRows<WZ1_Pg, Wz1Rules>>(model); }

// ---- the lists

int WzRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.Count(part_); }

// The amount is always the last column, 4 or 6 by edition, and is handled before the switch. Case
// 4 is therefore reached only in the older layout, where it is the due date.
QVariant WzRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int last = columnCount() - 1;
  if (role == Qt::TextAlignmentRole && index.column() == last) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  // Only the amount turns grey, to show that the row is not in the part's sum.
  if (role == Qt::ForegroundRole && index.column() == last && rows_.Uncounted(part_, index.row()))
    return QColor(Qt::gray);
  if (role != Qt::DisplayRole) return {};
  const WzRowFields f = rows_.Fields(part_, index.row());
  const int c = index.column();
  if (c == last) return QString::fromStdString(f.amount.FormatEx(true, 2, true, false, true));
  switch (c) {
    case 0: return QString::fromStdString(f.name);
    case 1: return QString::fromStdString(f.id);
    case 2: return QString::fromStdString(f.number);
    case 3: return DateText(f.date);
    case 4: return DateText(f.due);
    default: return DateText(f.settled);
  }
}

QVariant WzRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Both tables need as many entries as columnCount() gives for their edition, since section
  // indexes them directly.
  static const char* const kHeads[] = {"Nazwa", "NIP/PESEL", "Numer faktury", "Data wystawienia", "Wartość"};
  static const char* const kOldHeads[] = {"Nazwa",          "NIP",              "Numer faktury", "Data wystawienia",
                                          "Termin zapłaty", "Data uregulowania", "Wartość"};
  return QString::fromUtf8(rows_.Old() ? kOldHeads[section] : kHeads[section]);
}

// ---- the row dialog

WzRowDlg::WzRowDlg(const WzRows& rows, int part, WzRowFields& fields, QWidget* parent)
    : BaseDlg(rows.Old() ? 581 : 582, 7, parent), rows_(rows), part_(part), fields_(fields) {
  // The control ids set here are the ones OnOK() looks up when the check reports a field, so they
  // must match those the row checks use.
  setWindowTitle(QString::fromUtf8(kRowTitles[part]));
  auto* grid = new QGridLayout(Body());
  auto edit = [&](int id, int max) {
    auto* e = new QLineEdit(Body());
    e->setMaxLength(max);
    SetCtrlId(e, id);
    return e;
  };
  auto dateCombo = [&](int id) {
    auto* d = new CDateCombo(Body());
    SetCtrlId(d, id);
    return d;
  };
  name_ = edit(8210, 240);
  // A NIP has 10 digits, a PESEL 11; the newer edition accepts either.
  id_ = edit(8212, rows.Old() ? 10 : 11);
  number_ = edit(8213, 240);
  date_ = dateCombo(8214);
  // Whichever date has no box here stays null, and the later code tests for that. The settlement
  // date exists only for the settled parts of the older edition.
  if (rows.Old()) {
    due_ = dateCombo(8215);
    if (IsSettled(part)) settled_ = dateCombo(8217);
  }
  amount_ = new CNumEdit(8, 2, false, true, Body());
  amount_->SetNonNegative(true);
  SetCtrlId(amount_, 8216);
  auto* nameLabel =
      new QLabel(IsReceivable(part) ? QStringLiteral("&Nazwa dłużnika:") : QStringLiteral("&Nazwa wierzyciela:"), Body());
  SetCtrlId(nameLabel, 8209);
  // A line whose widget is null is skipped without leaving a gap. The newer edition shows five
  // lines, the older one six for parts 0 and 1 and seven for parts 2 and 3.
  const std::pair<QString, QWidget*> lines[] = {{QString(), name_},
                                                {rows.Old() ? QStringLiteral("NIP:") : QStringLiteral("NIP lub PESEL:"), id_},
                                                {QStringLiteral("Numer faktury:"), number_},
                                                {QStringLiteral("Data wystawienia faktury:"), date_},
                                                {QStringLiteral("&Termin zapłaty:"), due_},
                                                {QStringLiteral("Data &uregulowania:"), settled_},
                                                {QStringLiteral("Wartość:"), amount_}};
  int line = 0;
  for (const auto& [label, w] : lines) {
    if (!w) continue;
    // The empty label stands for nameLabel, made earlier because its text depends on the part and
    // it carries an id of its own.
    QLabel* l = label.isEmpty() ? nameLabel : new QLabel(label, Body());
    // The buddy makes the & shortcut of a label move the focus to its field.
    l->setBuddy(w);
    grid->addWidget(l, line, 0);
    grid->addWidget(w, line++, 1);
  }
  name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50);
}

// A missing date is preset to 31 December of the tax year, for a new row and for a stored row
// without one: for 2020 the box shows 31.12.2020.
bool WzRowDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  const PackedDate yearEnd = MakePackedDate(rows_.TaxYear(), 12, 31);
  name_->setText(QString::fromStdString(fields_.name));
  id_->setText(QString::fromStdString(fields_.id));
  number_->setText(QString::fromStdString(fields_.number));
  date_->SetDate(CDate(fields_.date ? fields_.date : yearEnd));
  if (due_) due_->SetDate(CDate(fields_.due ? fields_.due : yearEnd));
  if (settled_) settled_->SetDate(CDate(fields_.settled ? fields_.settled : yearEnd));
  amount_->SetAmount(fields_.amount);
  return true;
}

// Starts from a copy of the fields, so dates without a box keep their value. The caller's fields
// are overwritten only after the check passes; on an error the dialog stays open with the entries
// intact and the focus on the reported field.
void WzRowDlg::OnOK() {
  WzRowFields f = fields_;
  f.name = name_->text().toStdString();
  f.id = id_->text().toStdString();
  f.number = number_->text().toStdString();
  f.date = date_->GetDate().ToPacked();
  if (due_) f.due = due_->GetDate().ToPacked();
  if (settled_) f.settled = settled_->GetDate().ToPacked();
  f.amount = amount_->GetAmount();
  int control = 0;
  const std::string error = rows_.Check(f, part_, control);
  if (!error.empty()) {
    MsgBox(error, MB_OK | MB_ICONWARNING);
    if (QWidget* w = FindCtrl(this, control)) w->setFocus();
    return;
  }
  fields_ = f;
  BaseDlg::OnOK();
}

// ---- the page

PITWZPage::PITWZPage(WZ2_Pg& model) : PITWZPage(MakeWzRows(model), 562) {}
// The model's type selects the MakeWzRows() overload and with it the rules, while the number is
// the template of that edition.
PITWZPage::PITWZPage(WZ1_Pg& model) : PITWZPage(MakeWzRows(model), 561) {}
PITWZPage::PITWZPage(std::unique_ptr<WzRows> rows, unsigned templateId)
    : AttachPage(templateId, QStringLiteral("PIT/WZ")), rows_(std::move(rows)) {}

// The lists go first: they read the rows while the sheet takes the page away.
PITWZPage::~PITWZPage() {
  // The list models hold a reference to *rows_, which is destroyed before the base class deletes
  // the child widgets. Each model is a child of its list and goes with it, and deleting a list
  // here also takes it off the page's children, so it is not deleted twice.
  for (QTableView*& list : lists_) {
    delete list;
    list = nullptr;
  }
}

void PITWZPage::CreateControls() {
  auto* box = new QVBoxLayout(this);
  const bool old = rows_->Old();
  for (int part = 0; part < 4; ++part) {
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QString::fromUtf8(old ? kOldPartTitles[part] : kPartTitles[part]), this), 1);
    if (old)
      head->addWidget(new QLabel(IsSettled(part) ? QStringLiteral("razem uregulowane po roku podatkowym:")
                                                 : QStringLiteral("razem:"),
                                 this));
    // Ids run by part: part 2 has its list at 8203 and its sum at 8207.
    sums_[static_cast<std::size_t>(part)] = Value(8205 + part, 0, true);
    head->addWidget(sums_[static_cast<std::size_t>(part)]);
    box->addLayout(head);
    auto* list = new QTableView(this);
    SetCtrlId(list, 8201 + part);
    auto* model = new WzRowsModel(*rows_, part, list);
    list->setModel(model);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const QFontMetrics fm = list->fontMetrics();
    const int dateWidth = fm.horizontalAdvance(QStringLiteral("00.00.0000")) + 24;
    list->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("00000000000")) + 16);
    list->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("FV/0000/00/0000")) + 16);
    // Covers the columns between the invoice number and the amount: just column 3 in the newer
    // edition, 3 to 5 in the older.
    for (int c = 3; c < model->columnCount() - 1; ++c) list->setColumnWidth(c, dateWidth);
    list->setColumnWidth(model->columnCount() - 1, fm.horizontalAdvance(QStringLiteral("00 000 000,00")) + 16);
    // The settlement date is hidden, not removed, for the unsettled parts, so column numbers stay
    // the same in all four lists.
    if (old && !IsSettled(part)) list->hideColumn(5);
    list->setMinimumHeight(fm.height() * 4);
    list->installEventFilter(this);
    connect(list, &QAbstractItemView::doubleClicked, this, [this, part](const QModelIndex&) { EditRow(part); });
    box->addWidget(list, 1);
    lists_[static_cast<std::size_t>(part)] = list;
    models_[static_cast<std::size_t>(part)] = model;
  }
  // Shown from tax year 2023 on.
  if (rows_->TaxYear() > 2022) {
    auto* note = new QLabel(
        QStringLiteral("Uwaga: ten załącznik nie jest częścią zeznania, nie jest składany wraz z zeznaniem."), this);
    SetCtrlId(note, 4061);
    note->setStyleSheet(QStringLiteral("color: red"));
    box->addWidget(note);
  }
}

// Insert, Enter and Delete act on the list that has the key event. Returning true keeps the key
// from the table; all other events go on to the base class.
bool PITWZPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (int part = 0; part < 4; ++part) {
      if (watched != lists_[static_cast<std::size_t>(part)]) continue;
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert: NewRow(part); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: EditRow(part); return true;
        case Qt::Key_Delete: DeleteRow(part); return true;
        default: break;
      }
    }
  }
  return AttachPage::eventFilter(watched, event);
}

// Called after each change of rows. The reset must come first, because it clears the view's
// selection and the row index refers to the changed list. A row of -1 selects nothing.
void PITWZPage::Select(int part, int row) {
  models_[static_cast<std::size_t>(part)]->Reset();
  if (row >= 0) lists_[static_cast<std::size_t>(part)]->selectRow(row);
  Refresh();
  SetModified();
}

// An index of -1 starts with empty fields. The dialog edits a local copy, so cancelling changes
// nothing and does not mark the page modified. Store() runs before Select(), so the list is reset
// with the new row already in place.
void PITWZPage::RunDialog(int part, int index) {
  WzRowFields fields = index >= 0 ? rows_->Fields(part, index) : WzRowFields{};
  WzRowDlg dlg(*rows_, part, fields, this);
  if (dlg.DoModal() != IDOK) return;
  Select(part, rows_->Store(part, index, fields));
}

void PITWZPage::NewRow(int part) { RunDialog(part, -1); }

// Without a current row the index is -1. Enter then opens a new row if the list is empty, and does
// nothing otherwise.
void PITWZPage::EditRow(int part) {
  const int index = lists_[static_cast<std::size_t>(part)]->currentIndex().row();
  if (index >= 0)
    RunDialog(part, index);
  else if (rows_->Count(part) == 0)
    RunDialog(part, -1);
}

void PITWZPage::DeleteRow(int part) {
  const int index = lists_[static_cast<std::size_t>(part)]->currentIndex().row();
  if (index < 0) return;
  if (MsgBox("Czy usunąć zaznaczoną pozycję?", MB_YESNO | MB_ICONSTOP) != IDYES) return;
  rows_->Delete(part, index);
  const int left = rows_->Count(part);
  // Selects the row that moved into the gap, or the new last one. Deleting row 2 of three leaves
  // two and selects row 1; deleting the only row gives -1 and no selection.
  Select(part, index < left ? index : left - 1);
}

// The sums are taken from the model as they stand, not added up from the rows shown.
void PITWZPage::Show() {
  for (int part = 0; part < 4; ++part) sums_[static_cast<std::size_t>(part)]->SetAmount(rows_->Sum(part));
}
