/*
 * Shows the vehicle bills of one owner for one month in a table with a vehicle filter and a
 * running total, and lets the user add, change, delete and print them. OpenVehicleBills finds or
 * makes the window; the frame handles the commands, while the browser holds the query, the filter,
 * the current bill and the total they share. Bills are read from the owner's database, and the
 * vehicle list and the dictionary of expense descriptions from the main one. Edits go from the
 * bill dialog through the browser's query, and the total is then either adjusted by the difference
 * or summed again.
 */
#include "fixedassets/ui/vehicles/billswindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/framemessage.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "firms/ui/uikit.h"
#include "fixedassets/ui/windowkit.h"
#include "fixedassets/vehicles/vehiclechoice.h"
#include "fixedassets/vehicles/writerow.h"

namespace dao = platform::dao;

namespace {

// Used both to look for an open window and as the window's own key, so the two always agree. Owner
// 5 in April 2024 gives "bills:5:2024:4"; the colons keep month 1 of one key from running into the
// numbers beside it.
std::string BillsKey(std::int32_t ownerId, int year, int month) {
  return "bills:" + std::to_string(ownerId) + ":" + std::to_string(year) + ":" +
         std::to_string(month);
}

}  // namespace

// The owner's database is opened first because the table's query and the sum both go through ref_.
// A false result means there is no table to show.
bool CListaRachPojB::OnCreate() {
  try {
    OpenOwnerDatabase(ref_, ownerId_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (!RecordBrowser::OnCreate()) return false;
  SumAgain();
  return true;
}

// Takes year, month and filter from the members each time, so a changed filter takes effect when
// the query is opened again.
bool CListaRachPojB::OpenTable(dao::CdbRecordset& rs) {
  try {
    rs = OpenMonthBills(*ref_.GetDatabase(), year_, month_, filter);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

// The columns read from "current" when they are drawn, so FetchRow must have loaded the row
// before.
void CListaRachPojB::AddColumns() {
  AddColumn(
      1, "Nr rej.", 48, [this] { return current.vehicle; }, 1);
  AddColumn(
      2, "Dn", 16, [this] { return std::to_string(PackedDay(current.date)); }, 1);
  AddColumn(3, "Nr rachunku", 64, [this] { return current.number; });
  AddColumn(4, "Opis", 160, [this] { return current.description; });
  AddColumn(
      5, "Wartość", 48, [this] { return current.value.FormatEx(true, 2, true, false, true); }, 1);
}

void CListaRachPojB::FetchRow() {
  try {
    current = ReadBill(rs_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

// Reads through a recordset of its own, so the table's position does not move. It uses the same
// month and filter as the table, and printing and summing therefore cover just the rows shown.
std::vector<BillRow> CListaRachPojB::Rows() {
  std::vector<BillRow> rows;
  try {
    for (dao::CdbRecordset rs = OpenMonthBills(*ref_.GetDatabase(), year_, month_, filter);
         !rs.GetEOF(); rs.MoveNext())
      rows.push_back(ReadBill(rs));
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    // After a failed read nothing is returned, so that a partial list is not printed or summed as
    // if it were whole.
    rows.clear();
  }
  return rows;
}

// Starts again from zero and reads the bills anew. It is used when the stored rows may differ from
// the running total: at the start, after a failed write and after a new filter.
void CListaRachPojB::SumAgain() {
  total = CAmount();
  for (const BillRow& b : Rows()) total += b.value;
  if (onTotalChanged) onTotalChanged();
}

CMDIListaRachPoj::CMDIListaRachPoj(std::int32_t ownerId, int year, int month,
                                   std::string displayName)
    : CAssetListFrame(kMsgFind),
      ownerId_(ownerId),
      year_(year),
      month_(month),
      displayName_(std::move(displayName)),
      browser_(new CListaRachPojB(ownerId, year, month)) {}

bool CMDIListaRachPoj::Create(const std::string& title) {
  using namespace billcmd;
  // Goes through OnCommand and not straight to the editor, so the check for enabled commands
  // applies here too.
  browser_->onEditCurrent = [this] { OnCommand(kEdit); };
  // Set before the table is created, because the browser works out its first total in OnCreate.
  browser_->onTotalChanged = [this] { ShowStatus(); };
  const TableWindow window{
      .menuId = kMenuId,
      .menu = {TableMenu({.afterDelete = {{0, {}, {}},
                                          {kFilter, QStringLiteral("&Filtr...\tF3"), {}},
                                          {kPrint, QStringLiteral("Drukuj...\tCtrl+P"), {}}},
                          .closeText = QStringLiteral("&Zamknij")}),
               TransferPopup()},
      .keys = {{QStringLiteral("F3"), kFilter}, {QStringLiteral("Ctrl+P"), kPrint}},
      .layoutName = "Rachunki samochodowe",
      .documentName = QStringLiteral("Wydatki samochodowe")};
  // The status bar is added by the callback during creation, and ShowStatus afterwards fills it
  // with the total found.
  if (!CreateTable(window, browser_, title, [this] { AddStatusBar(); })) return false;
  ShowStatus();
  return true;
}

void CMDIListaRachPoj::AddStatusBar() {
  auto* bar = new QStatusBar(widget());
  bar->setSizeGripEnabled(false);
  bar->addWidget(new QLabel(QStringLiteral("Filtr"), bar));
  filterPane_ = new QLabel(bar);
  bar->addWidget(filterPane_);
  bar->addWidget(new QLabel(QStringLiteral("Suma"), bar));
  totalPane_ = new QLabel(bar);
  totalPane_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  bar->addWidget(totalPane_, 1);
  // The bar goes at the end of the window's vertical layout, below what is there already.
  if (auto* layout = qobject_cast<QVBoxLayout*>(widget()->layout())) layout->addWidget(bar);
}

void CMDIListaRachPoj::ShowStatus() {
  // A new total may be announced before the status bar exists. Create shows it once the bar is
  // there.
  if (!filterPane_) return;
  // An empty filter is shown as "Brak"; the choice of all vehicles is a text of its own,
  // kAllVehicles, and is shown as it is.
  filterPane_->setText(
      Q(" " + (browser_->filter.empty() ? std::string("Brak ") : browser_->filter)));
  totalPane_->setText(Q(" " + browser_->total.FormatEx(true, 2, true, false, true) + " zł."));
}

std::string CMDIListaRachPoj::GetInstanceKey() const { return BillsKey(ownerId_, year_, month_); }

bool CMDIListaRachPoj::IsCommandEnabled(int id) const {
  using namespace billcmd;
  switch (id) {
    // Allowed even with no rows, otherwise a filter that matches nothing could not be changed
    // again.
    case kFilter:
      return true;
    case kPrint:
      return HasRows();
    default:
      return CAssetListFrame::IsCommandEnabled(id);
  }
}

void CMDIListaRachPoj::OnCommand(int id) {
  using namespace billcmd;
  // Checked here as well as in the menu, since Edit and Print are also reached by other ways, such
  // as the table's own callback or a shortcut.
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case kFilter:
      return Filter();
    case kPrint:
      return Print();
    default:
      CListFrame::OnCommand(id);
  }
}

bool CMDIListaRachPoj::IsSought(qintptr wParam, qintptr lParam) const {
  // The sender must pack year and month the same way, with the year above the low 16 bits: April
  // 2024 is 2024 * 65536 + 4 = 132644868. The owner comes in lParam.
  return wParam == (static_cast<qintptr>(year_) << 16 | month_) && lParam == ownerId_;
}

// Handles both a new bill and a changed one. The needed values of the current row are taken before
// the dialog opens, as showing another row later replaces them.
void CMDIListaRachPoj::Edit(bool isNew) {
  dao::CdbDatabase* owner = browser_->Database();
  dao::CdbDatabase* main = GetMainDatabase();
  if (!owner || !main) return;
  std::vector<std::string> vehicles;
  // With one vehicle filtered, the bill must stay with it, so the dialog gets that number alone
  // and locks the field.
  const bool fixed = browser_->filter != kAllVehicles;
  if (fixed) {
    vehicles = {browser_->filter};
  } else {
    try {
      vehicles = OwnerVehicleNumbers(*main, ownerId_);
      // Numbers found only on this month's bills are added behind the owner's own, so a bill for a
      // vehicle no longer listed can still keep its number. Duplicates are skipped.
      for (const std::string& n : MonthBillVehicles(*owner, year_, month_))
        if (std::find(vehicles.begin(), vehicles.end(), n) == vehicles.end()) vehicles.push_back(n);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
  }
  BillRow bill;
  if (isNew) {
    const CDate today = GetToday();
    // Proposes today only when the window shows the current month. On 17 April the April window
    // offers 17, any other month offers 1.
    bill.date = MakePackedDate(year_, month_,
                               today.year() == year_ && today.month() == month_ ? today.day() : 1);
    if (fixed) bill.vehicle = browser_->filter;
  } else {
    bill = browser_->current;
  }
  // The amount the total already contains for this row, which is zero for a new bill.
  const CAmount old = isNew ? CAmount() : browser_->current.value;
  // Remembers the row to return to if the write fails.
  const auto mark = browser_->CurrentBookmark();
  dao::CdbRecordset& rs = browser_->Query();
  // A failed write opens the dialog again with what was typed; the total
  // changes only with a row written.
  for (;;) {
    CListaRachPojD d(year_, month_, isNew, this);
    d.vehicles = vehicles;
    d.fixedVehicle = fixed;
    d.bill = bill;
    if (d.DoModal() != IDOK) return;
    // Carries the input over to the next pass, because each pass builds a new dialog.
    bill = d.bill;
    const WriteResult r = WriteRowAt(rs, isNew, mark, [&] { SetBillFields(rs, bill); });
    if (r == WriteResult::kWritten) {
      browser_->ShowRow(browser_->CurrentBookmark());
      // The difference is enough, since the bill cannot leave the rows shown: the dialog changes
      // only the day, and a filtered vehicle is locked. Raising 100,00 to 120,00 adds 20,00.
      browser_->total += bill.value - old;
      ShowStatus();
      return;
    }
    // Goes back to the former row and reads the sum again, so the window shows what is stored
    // before the dialog reopens.
    browser_->ShowRow(mark);
    browser_->SumAgain();
  }
}

void CMDIListaRachPoj::AddRecord() { Edit(true); }

void CMDIListaRachPoj::EditRecord() {
  if (HasRows()) Edit(false);
}

void CMDIListaRachPoj::DeleteRecord() {
  // Taken before the delete, after which another row may be current. It is subtracted only when
  // the row was really deleted.
  const CAmount value = browser_->current.value;
  if (DeleteCurrentRow(*browser_, browser_->Query(), MB_ICONSTOP)) browser_->total -= value;
  ShowStatus();
}

void CMDIListaRachPoj::Filter() {
  dao::CdbDatabase* main = GetMainDatabase();
  if (!main) return;
  std::vector<std::string> numbers;
  try {
    numbers = OwnerVehicleNumbers(*main, ownerId_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  std::string chosen = browser_->filter;
  // A cancelled choice or the same filter again leaves the table and its position untouched.
  if (!ChooseVehicleFilter(chosen, numbers, this) || chosen == browser_->filter) return;
  browser_->filter = chosen;
  // No bookmark is given, because the row that was current may not belong to the new filter.
  // SumAgain then refreshes the status bar through its callback.
  browser_->ShowRow({});
  browser_->SumAgain();
}

void CMDIListaRachPoj::Print() {
  // The place in the table is noted before printing and shown again afterwards.
  const auto mark = browser_->CurrentBookmark();
  PrintBills(ownerId_, displayName_, year_, month_, browser_->Rows());
  browser_->ShowRow(mark);
}

CListaRachPojD::CListaRachPojD(int year, int month, bool isNew, QWidget* parent)
    : BaseDlg(kTemplateId, 3 | kBarHelp, parent), year_(year), month_(month) {
  setWindowTitle(Q(LoadStringId(isNew ? 11042 : 11043)));
  FormRows rows(Body());
  day_ = new CDayCombo(year, month, Body());
  SetCtrlId(day_, 1057);
  rows.Add(QStringLiteral("&Dzień:"), day_);
  vehicle_ = new QComboBox(Body());
  vehicle_->setEditable(true);
  // A number typed by hand stays in the edit field and is not added to the list.
  vehicle_->setInsertPolicy(QComboBox::NoInsert);
  vehicle_->lineEdit()->setMaxLength(8);
  SetCtrlId(vehicle_, 1053);
  rows.Add(QStringLiteral("&Pojazd:"), vehicle_);
  number_ = LimitedEdit(Body(), 1058, 15);
  rows.Add(QStringLiteral("&Nr rachunku:"), number_);
  value_ = new CNumEdit(6, 2, true, true, Body());
  SetCtrlId(value_, 1060);
  rows.Add(QStringLiteral("&Wartość:"), value_);
  auto* group = new GroupBox(QStringLiteral("Opis wydatku"), Body());
  auto* g = new QHBoxLayout(group);
  description_ = LimitedEdit(group, 1059, 50);
  description_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  g->addWidget(description_, 1);
  auto* dictionary = new QPushButton(QStringLiteral("&Słownik"), group);
  SetCtrlId(dictionary, 3);
  remember_ = new QPushButton(QStringLiteral("&Zapamietaj"), group);
  SetCtrlId(remember_, 4);
  g->addWidget(dictionary);
  g->addWidget(remember_);
  rows.AddWide(group);
  connect(dictionary, &QPushButton::clicked, this, [this] { Dictionary(); });
  connect(remember_, &QPushButton::clicked, this, [this] { Remember(); });
  // textEdited comes only from typing, so the button for remembering a text is enabled by the
  // user's own words and not by a description set from code.
  connect(description_, &QLineEdit::textEdited, this, [this] {
    changed_ = true;
    remember_->setEnabled(true);
  });
  const auto mark = [this] { changed_ = true; };
  connect(number_, &QLineEdit::textEdited, this, mark);
  connect(value_, &CNumEdit::changed, this, mark);
  // Unlike textEdited, this signal also fires when code sets the text, which is why OnInitDialog
  // clears changed_ at its end.
  connect(vehicle_, &QComboBox::currentTextChanged, this, mark);
  connect(day_, &QComboBox::currentTextChanged, this, mark);
  // Numbers are kept in capitals.
  connect(vehicle_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
    // setText does not raise textEdited, so the correction does not call this handler again.
    // Typing "kr1" leaves "KR1".
    if (t != t.toUpper()) vehicle_->lineEdit()->setText(t.toUpper());
  });
}

bool CListaRachPojD::OnInitDialog() {
  BaseDlg::OnInitDialog();
  // Sorts a copy, leaving the caller's order as it was.
  std::vector<std::string> sorted = vehicles;
  std::sort(sorted.begin(), sorted.end());
  for (const std::string& v : sorted) vehicle_->addItem(Q(v));
  day_->SetDay(PackedDay(bill.date));
  if (!bill.vehicle.empty()) {
    // Compares the whole number without regard to case.
    const int at = vehicle_->findText(Q(bill.vehicle), Qt::MatchFixedString);
    if (at >= 0) {
      vehicle_->setCurrentIndex(at);
    } else {
      // The bill's vehicle is not on the list. The user is told, and the number is still put in
      // the field so that it is not lost.
      MsgBox(FormatStringId(32774, {bill.vehicle}));
      vehicle_->setEditText(Q(bill.vehicle));
    }
  } else {
    // A bill without a vehicle gets the first one in the sorted list, or no choice when the list
    // is empty.
    vehicle_->setCurrentIndex(vehicle_->count() ? 0 : -1);
  }
  vehicle_->setEnabled(!fixedVehicle);
  SetEditText(number_, bill.number);
  value_->SetAmount(bill.value);
  SetEditText(description_, bill.description);
  // These two resets must follow the filling of the fields, which itself counts as a change
  // through the signals.
  remember_->setEnabled(false);
  changed_ = false;
  return true;
}

// Only the vehicle is required. The bill is not touched until that check has passed, so a refusal
// leaves it as it was.
void CListaRachPojD::OnOK() {
  const std::string number = EditText(vehicle_->lineEdit());
  if (number.empty()) {
    RefuseField(vehicle_, LoadStringId(11041));
    return;
  }
  bill.vehicle = number;
  // Year and month come from the window and only the day from the user, so the bill stays in its
  // month.
  bill.date = MakePackedDate(year_, month_, day_->GetDay());
  bill.number = EditText(number_);
  bill.description = EditText(description_);
  bill.value = value_->GetAmount();
  EndDialog(IDOK);
}

void CListaRachPojD::OnCancel() { CancelAskingSave(this, changed_); }

void CListaRachPojD::Dictionary() {
  CWydSamDlg d(this);
  d.text = EditText(description_);
  if (d.DoModal() != IDOK) return;
  SetEditText(description_, d.text);
  // The text has just come from the dictionary, so there is nothing new to remember.
  remember_->setEnabled(false);
  number_->setFocus();
  // Set by hand, because a text put in by code does not raise the signal that marks a typed
  // change.
  changed_ = true;
}

void CListaRachPojD::Remember() {
  const std::string text = EditText(description_);
  dao::CdbDatabase* main = GetMainDatabase();
  if (!text.empty() && main) {
    try {
      RememberExpenseKind(*main, text);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
  }
  // The button goes grey even when nothing could be saved, and comes back with the next change
  // typed in the description.
  remember_->setEnabled(false);
}

// The dictionary of expense descriptions. Its changes are written at once, so closing the dialog
// with Cancel does not take them back.
CWydSamDlg::CWydSamDlg(QWidget* parent) : BaseDlg(kTemplateId, 3 | kBarHelp, parent) {
  setWindowTitle(QStringLiteral("Rodzaje wydatków na samochód"));
  auto* h = new QHBoxLayout(Body());
  list_ = new QListWidget(Body());
  SetCtrlId(list_, 1026);
  h->addWidget(list_, 1);
  auto* v = new QVBoxLayout;
  const auto button = [&](const QString& text, int id) {
    auto* b = new QPushButton(text, Body());
    SetCtrlId(b, id);
    v->addWidget(b);
    return b;
  };
  auto* change = button(QStringLiteral("&Zmień"), 3);
  auto* add = button(QStringLiteral("&Nowy"), 4);
  delete_ = button(QStringLiteral("&Usuń"), 5);
  v->addStretch(1);
  h->addLayout(v);
  connect(change, &QPushButton::clicked, this, [this] { Edit(false); });
  connect(add, &QPushButton::clicked, this, [this] { Edit(true); });
  connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(IDOK); });
}

bool CWydSamDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  dao::CdbDatabase* main = GetMainDatabase();
  if (!main) {
    EndDialog(IDCANCEL);
    return false;
  }
  try {
    // Opened as a table with an index set, because the Seek calls in Edit and Delete need both.
    rs_ = main->OpenRecordset("W3_opis", dao::dbOpenTable);
    rs_.SetIndex("PrimaryKey");
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    EndDialog(IDCANCEL);
    return false;
  }
  Fill({});
  // The entry beginning with the text given.
  if (!text.empty()) {
    // Matches from the start, so "Pali" finds "Paliwo", while a text longer than an entry finds
    // nothing and leaves no entry chosen.
    const auto found = list_->findItems(Q(text), Qt::MatchStartsWith);
    if (!found.isEmpty()) list_->setCurrentItem(found.front());
  }
  return true;
}

void CWydSamDlg::Fill(const std::string& select) {
  list_->clear();
  try {
    // MoveFirst fails on an empty recordset, which is recognised by both ends being true at once.
    if (!(rs_.GetBOF() && rs_.GetEOF()))
      for (rs_.MoveFirst(); !rs_.GetEOF(); rs_.MoveNext()) {
        std::string t;
        TextFromVariant(rs_.FieldValue("opis"), t);
        list_->addItem(Q(t));
      }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  // Follows the number of entries after each refill, so the button is off when the last one is
  // gone.
  delete_->setEnabled(list_->count() > 0);
  if (!select.empty()) {
    const auto found = list_->findItems(Q(select), Qt::MatchFixedString);
    if (!found.isEmpty()) list_->setCurrentItem(found.front());
  }
}

void CWydSamDlg::OnOK() {
  // The list can have a current item that is not selected. In that case the dialog stays open.
  if (!list_->currentItem() || !list_->currentItem()->isSelected()) return;
  text = S(list_->currentItem()->text());
  EndDialog(IDOK);
}

void CWydSamDlg::Edit(bool isNew) {
  QListWidgetItem* item = list_->currentItem();
  if (!isNew && !item) return;
  // Kept to mark the same entry again when the user gives up, also while adding a new one.
  const std::string selected = item ? S(item->text()) : std::string();
  const std::string old = isNew ? std::string() : selected;
  std::string typed = old;
  // A refused text opens the editor again with it.
  for (;;) {
    CWydZdDlg d(this);
    d.text = typed;
    // Leaving an existing text unchanged counts as giving up, and nothing is written.
    if (d.DoModal() != IDOK || (!isNew && d.text == old)) return Fill(selected);
    typed = d.text;
    const WriteResult r = WriteRow(&rs_, FormatStringId(65174, {typed}), [&] {
      if (isNew) {
        rs_.AddNew();
      } else {
        // The list does not move the recordset, so the row is looked up by its old text and not by
        // the new one.
        rs_.Seek("=", {dao::Variant(old)});
        if (rs_.GetNoMatch()) return;
        rs_.Edit();
      }
      rs_.SetField("opis", dao::Variant(typed));
      rs_.Update();
    });
    if (r == WriteResult::kWritten) return Fill(typed);
    // The list is read again with the former entry marked, and the loop opens the editor with the
    // refused text.
    Fill(selected);
  }
}

void CWydSamDlg::Delete() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  const std::string t = S(item->text());
  WriteRow(&rs_, {}, [&] {
    // Looked up by its text for the same reason as in Edit. An entry that is already gone is
    // passed over, and the refill drops it from the list.
    rs_.Seek("=", {dao::Variant(t)});
    if (!rs_.GetNoMatch()) rs_.Delete();
  });
  Fill({});
}

CWydZdDlg::CWydZdDlg(QWidget* parent) : BaseDlg(kTemplateId, 3, parent) {
  setWindowTitle(QStringLiteral("Rodzaj wydatków"));
  auto* v = new QVBoxLayout(Body());
  edit_ = new QLineEdit(Body());
  // The same limit of 50 as the description field of a bill, so an entry fits there whole.
  edit_->setMaxLength(50);
  edit_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  SetCtrlId(edit_, 1027);
  v->addWidget(edit_);
}

bool CWydZdDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  SetEditText(edit_, text);
  return true;
}

void CWydZdDlg::OnOK() {
  const std::string t = EditText(edit_);
  // An empty text is not accepted and the dialog simply stays open.
  if (t.empty()) return;
  text = t;
  EndDialog(IDOK);
}

namespace {

// "Pojazd" (244).
class CFiltrPoj : public BaseDlg {
 public:
  CFiltrPoj(const std::string& filter, const std::vector<std::string>& numbers, QWidget* parent)
      : BaseDlg(244, 7, parent) {
    setWindowTitle(QStringLiteral("Pojazd"));
    auto* v = new QVBoxLayout(Body());
    list_ = new QListWidget(Body());
    SetCtrlId(list_, 1028);
    v->addWidget(list_);
    // Stands first, so row 0 means no restriction.
    list_->addItem(Q(kAllVehicles));
    for (const std::string& n : numbers) list_->addItem(Q(n));
    if (filter == kAllVehicles) {
      list_->setCurrentRow(0);
    } else {
      // An empty text would match each entry as a prefix and mark the first one, so it is left
      // without a choice.
      const auto found = filter.empty() ? QList<QListWidgetItem*>{}
                                        : list_->findItems(Q(filter), Qt::MatchStartsWith);
      if (!found.isEmpty()) list_->setCurrentItem(found.front());
    }
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(IDOK); });
  }
  std::string chosen;

 protected:
  void OnOK() override {
    QListWidgetItem* item = list_->currentItem();
    // Unlike in the dictionary, OK with nothing selected is accepted and gives an empty filter,
    // which the status bar shows as "Brak".
    chosen = item && item->isSelected() ? S(item->text()) : std::string();
    EndDialog(IDOK);
  }

 private:
  QListWidget* list_;
};

}  // namespace

// Changes filter only when the user confirms, so a caller can keep its old value after false.
bool ChooseVehicleFilter(std::string& filter, const std::vector<std::string>& numbers,
                         QWidget* parent) {
  CFiltrPoj d(filter, numbers, parent);
  if (d.DoModal() != IDOK) return false;
  filter = d.chosen;
  return true;
}

CMDIListaRachPoj* OpenVehicleBills(std::int32_t ownerId, int year, int month,
                                   const std::string& displayName, const std::string& title) {
  // The key is built from the same three values that are passed on to a new window, so an open one
  // for them is brought forward and not made twice.
  return OpenOrActivate<CMDIListaRachPoj>(BillsKey(ownerId, year, month), title, ownerId, year,
                                          month, displayName);
}
