/*
 * Lets the user enter an internal voucher with its items and keep a table of reusable item
 * templates. CDwDlg reads the voucher from the recordset it is given and hands the items to
 * CDwListBox, whose copy is the one edited from then on. Adding or editing a row opens CDwItemDlg
 * on a copy of the item, and Recompute then brings the list back into the voucher's items, total
 * and account, which Save writes. CDwItemDlg can fill itself from a template picked in CDwiLkpDlg,
 * which browses the firm's template table and has CDwiTemplateDlg write new or edited rows through
 * the same recordset.
 */
#include "documents/ui/vouchers/dwdialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/ui/docuitext.h"
#include "firms/accounts.h"
#include "firms/ui/plankdlg.h"

namespace dao = platform::dao;

namespace dwdialogs_impl {

// Suggestions only: the combo filled from them is editable, so an item may carry a unit that is
// not listed here.
const char* const kUnits[] = {"szt.", "kpl.", "mb", "m2", "m3", "kg", "t", "l", "h", "n/d"};
// The item list's columns in average characters: "&Lp", "Opis", "J.m.",
// "Cena", "Ilość", "Wartość".
constexpr int kColumnChars[6] = {4, 36, 5, 11, 9, 12};

std::string Money(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

// Shared by the item and the template dialog, so the combo has the same control id in both. Both
// set its text with setEditText, which also shows units outside the list.
ComboBox* UnitCombo(QWidget* parent) {
  auto* combo = new ComboBox(parent);
  combo->setEditable(true);
  for (const char* u : kUnits) combo->addItem(ToQ(u));
  SetCtrlId(combo, 4401);
  return combo;
}

std::string JoinForEdit(const std::array<std::string, VoucherItem::kLineCount>& lines) {
  std::string text = JoinVoucherLines(lines);
  return text;
}

std::array<std::string, VoucherItem::kLineCount> LinesOfEdit(const QPlainTextEdit* edit) {
  return SplitVoucherLines(FromQ(edit->toPlainText()));
}

// Borrows the item's own conversion, so that the edit field starts with the same amount the list
// shows for this quantity.
CAmount AmountOfQuantity(double q) {
  VoucherItem i;
  i.quantity = q;
  return i.QuantityAmount();
}

// Draws a row from the list's items and not from the row's own text, which Refill leaves empty.
// The list is also the delegate's Qt parent, so list_ stays valid for as long as the delegate
// lives.
class DwItemDelegate : public QStyledItemDelegate {
 public:
  explicit DwItemDelegate(CDwListBox* list) : QStyledItemDelegate(list), list_(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const bool dark = GetColorScheme() == 2;
    p->save();
    // Selection wins over the dark scheme, for the background here and for the text below; the two
    // choices must stay in step or text could vanish into its background.
    p->fillRect(option.rect, selected ? option.palette.highlight().color()
                             : dark   ? QColor(32, 32, 32)
                                      : option.palette.base().color());
    p->setPen(selected ? option.palette.highlightedText().color()
              : dark   ? QColor(Qt::white)
                       : option.palette.text().color());
    const int row = index.row();
    for (int c = 0; c < static_cast<int>(list_->columns.size()); ++c) {
      const auto [left, right] = list_->columns[c];
      // Column edges are relative to the list, so the row's left edge is added. Two pixels are
      // kept free on both sides: a column from 0 to 28 gives a cell at 2 that is 24 wide.
      const QRect cell(option.rect.left() + left + 2, option.rect.top(), right - left - 4,
                       option.rect.height());
      const bool alignRight = c == 0 || c >= 3;
      // The last row has no item behind it: its prompt goes into the description column and the
      // other cells stay blank, but the column lines below are still drawn.
      if (list_->IsPlaceholder(row)) {
        if (c == 1)
          p->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Nowa pozycja..."));
        continue;
      }
      p->drawText(cell, (alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                  list_->CellText(row, c));
    }
    p->setPen(dark ? QColor(80, 80, 80) : option.palette.mid().color());
    for (int c = 1; c < static_cast<int>(list_->columns.size()); ++c) {
      // The line runs in the middle of the gap between two columns: with edges 28 and 31 it falls
      // at 29.
      const int x =
          option.rect.left() + (list_->columns[c - 1].second + list_->columns[c].first) / 2;
      p->drawLine(x, option.rect.top(), x, option.rect.bottom());
    }
    p->restore();
  }

 private:
  CDwListBox* list_;
};

}  // namespace dwdialogs_impl

using namespace dwdialogs_impl;

// --- The item list ------------------------------------------------------------

CDwListBox::CDwListBox(QWidget* parent) : ListBox(parent) {
  setItemDelegate(new DwItemDelegate(this));
  // At least 1, since a font reporting a width of 0 would give every column the same edges.
  const int w = std::max(1, QFontMetrics(font()).averageCharWidth());
  int x = 0;
  // Columns are separated by half a character. With w = 7 the first column is 0 to 28, the next
  // starts at 28 + 3 = 31 and ends at 31 + 252 = 283. The delegate and the headers in CDwDlg both
  // read these edges, so a change here moves them together.
  for (int chars : kColumnChars) {
    columns.emplace_back(x, x + chars * w);
    x += chars * w + w / 2;
  }
  setMinimumWidth(x + 20);
}

// Works on a copy: later edits do not reach the caller's vector until CDwDlg::Recompute fetches
// them back.
void CDwListBox::SetItems(const std::vector<VoucherItem>& items) {
  items_ = items;
  Refill(0);
}

// Must follow every change made through MutableItems, because IsPlaceholder counts the items while
// the widget keeps its own rows. One row more than the items is added for the placeholder: three
// items give rows 0 to 3, and a select of 9 is clamped to 3.
void CDwListBox::Refill(int select) {
  clear();
  for (std::size_t i = 0; i <= items_.size(); ++i) addItem(QString());
  setCurrentRow(std::clamp(select, 0, static_cast<int>(items_.size())));
  viewport()->update();
}

// Rows outside the items, the placeholder among them, give an empty string. Of a description with
// several lines just the first is shown.
QString CDwListBox::CellText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(items_.size())) return {};
  const VoucherItem& item = items_[row];
  switch (column) {
    case 0:
      return QString::number(row + 1);
    case 1:
      return ToQ(item.lines[0]);
    case 2:
      return ToQ(item.unit);
    case 3:
      return ToQ(Money(item.price));
    case 4:
      return ToQ(item.QuantityAmount().FormatEx(true, 2, true, false, false));
    default:
      return ToQ(item.Value().FormatEx(true, 2, true, false, false));
  }
}

// --- The item -----------------------------------------------------------------

CDwItemDlg::CDwItemDlg(std::int32_t firmId, int accountKind, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), firmId_(firmId), accountKind_(accountKind) {
  // The constructor builds controls and connections but shows no data: the caller fills item
  // afterwards, and OnInitDialog moves it into the controls.
  setWindowTitle(QStringLiteral("Pozycja dowodu wewnętrznego"));
  auto* grid = new QGridLayout(Body());
  auto* dictionary = new QPushButton(QStringLiteral("&Słownik..."), Body());
  SetCtrlId(dictionary, 4441);
  // Keeps Qt from treating this as an auto-default button, which Enter could press in place of the
  // dialog's own default.
  dictionary->setAutoDefault(false);
  description_ = new QPlainTextEdit(Body());
  SetCtrlId(description_, 4417);
  description_->setFixedHeight(QFontMetrics(font()).height() * 4);
  price_ = new CNumEdit6d2(Body());
  SetCtrlId(price_, 4410);
  quantity_ = new CNumEdit6d2(Body());
  SetCtrlId(quantity_, 4408);
  value_ = new QLabel(Body());
  SetCtrlId(value_, 4414);
  unit_ = UnitCombo(Body());
  account_ = new QLineEdit(Body());
  account_->setMaxLength(10);
  SetCtrlId(account_, 4402);
  auto* chooser = new QPushButton(QStringLiteral("&..."), Body());
  chooser->setAutoDefault(false);
  SetCtrlId(chooser, 4416);
  grid->addWidget(dictionary, 0, 1, Qt::AlignRight);
  grid->addWidget(new QLabel(QStringLiteral("&Opis:"), Body()), 1, 0);
  grid->addWidget(description_, 1, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("&Cena jednostkowa:"), Body()), 2, 0);
  grid->addWidget(price_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Ilość:"), Body()), 3, 0);
  grid->addWidget(quantity_, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Wartość:"), Body()), 4, 0);
  grid->addWidget(value_, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("Jednostka &miary:"), Body()), 2, 2);
  grid->addWidget(unit_, 2, 3);
  grid->addWidget(new QLabel(QStringLiteral("&Konto:"), Body()), 3, 2);
  auto* acct = new QHBoxLayout;
  acct->addWidget(account_);
  acct->addWidget(chooser);
  grid->addLayout(acct, 3, 3);
  connect(price_, &CNumEdit::changed, this, [this] {
    ShowValue();
    changed_ = true;
  });
  connect(quantity_, &CNumEdit::changed, this, [this] {
    ShowValue();
    changed_ = true;
  });
  connect(description_, &QPlainTextEdit::textChanged, this, [this] { changed_ = true; });
  // textEdited reports typing but not setText, so code that fills the account itself, such as the
  // chooser and ApplyTemplate, has to set changed_ on its own.
  connect(account_, &QLineEdit::textEdited, this, [this] { changed_ = true; });
  connect(unit_, &QComboBox::currentTextChanged, this, [this] { changed_ = true; });
  connect(dictionary, &QPushButton::clicked, this, [this] {
    // Opened in choosing mode, so OK closes the list and leaves the template in chosen. Focus then
    // moves to the quantity, the field most tied to this voucher; after a cancel it goes to the
    // description.
    CDwiLkpDlg list(firmId_, true, this);
    if (list.DoModal() == IDOK) {
      ApplyTemplate(list.chosen);
      quantity_->setFocus();
    } else {
      description_->setFocus();
    }
  });
  connect(chooser, &QPushButton::clicked, this, [this] {
    // The typed text goes in as the starting number and the same string brings the result back; it
    // is put into the field only when the call reports success.
    std::string number = FromQ(account_->text());
    if (FindAccountForFirm(firmId_, &number, accountKind_, this)) {
      account_->setText(ToQ(number));
      changed_ = true;
    }
  });
}

CDwItemDlg::~CDwItemDlg() = default;

// Replaces the contents of all the input fields, including what was already typed. The item itself
// stays as it was until OnOK, so cancelling still discards the template.
void CDwItemDlg::ApplyTemplate(const VoucherTemplate& t) {
  unit_->setEditText(ToQ(t.unit));
  account_->setText(ToQ(t.account));
  description_->setPlainText(ToQ(JoinForEdit(t.lines)));
  price_->SetAmount(t.price);
  quantity_->SetAmount(AmountOfQuantity(t.quantity));
  ShowValue();
  changed_ = true;
}

bool CDwItemDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  price_->SetAmount(item.price);
  quantity_->SetAmount(AmountOfQuantity(item.quantity));
  unit_->setEditText(ToQ(item.unit));
  account_->setText(ToQ(item.account));
  description_->setPlainText(ToQ(JoinForEdit(item.lines)));
  ShowValue();
  // Must come after the fields are filled: setPlainText alone fires textChanged and sets the flag,
  // and an untouched dialog would then ask about saving when cancelled.
  changed_ = false;
  return result;
}

// Computes through a temporary VoucherItem, so the label follows the same rule as the list and the
// voucher total, and item is not touched while the user types.
void CDwItemDlg::ShowValue() {
  VoucherItem v;
  v.price = price_->GetAmount();
  v.quantity = quantity_->GetDouble();
  value_->setText(ToQ(Money(v.Value())));
}

QString CDwItemDlg::ValueText() const { return value_->text(); }

void CDwItemDlg::OnOK() {
  item.price = price_->GetAmount();
  item.quantity = quantity_->GetDouble();
  // The combo sets no length limit, so the unit is cut here to four bytes at most; "szt." just
  // fits. The account is cut to ten, matching the limit of its field.
  item.unit = FromQ(unit_->currentText()).substr(0, 4);
  item.account = FromQ(account_->text()).substr(0, 10);
  item.lines = LinesOfEdit(description_);
  EndDialog(IDOK);
}

// Answering Yes goes through OnOK and so ends with IDOK; the caller then takes the item as if OK
// had been pressed.
void CDwItemDlg::OnCancel() {
  if (changed_) {
    const int answer = MsgBox("Czy zapisać zmiany?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      OnOK();
      return;
    }
  }
  EndDialog(IDCANCEL);
}

// --- The voucher --------------------------------------------------------------

CDwDlg::CDwDlg(std::int32_t firmId, int year, dao::CdbRecordset& table, int mode, QWidget* parent)
    : BaseDlg(kTemplateId, 1, parent), firmId_(firmId), year_(year), table_(table), mode_(mode) {
  // The recordset is kept by reference and must outlive the dialog. Its current row matters too:
  // modes 1 and 2 read it, and mode 2 writes back to it.
  setWindowTitle(QStringLiteral("Dowód wewnętrzny"));
  auto* outer = new QVBoxLayout(Body());
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  date_ = new CDateCombo(Body());
  SetCtrlId(date_, 3931);
  number_ = new CNumEdit(4, 0, false, false, Body());
  SetCtrlId(number_, 3932);
  suffix_ = new QLineEdit(Body());
  suffix_->setMaxLength(12);
  SetCtrlId(suffix_, 3933);
  kind_ = new DropList(Body());
  SetCtrlId(kind_, 3934);
  // The combo holds positions, not posting kinds. VoucherPositionOfKind and VoucherKindOfPosition
  // translate between them, so the order of these texts must agree with both functions.
  for (const char* text : kVoucherKindTexts) kind_->addItem(ToQ(text));
  comment1_ = new QLineEdit(Body());
  comment1_->setMaxLength(80);
  SetCtrlId(comment1_, 3936);
  comment2_ = new QLineEdit(Body());
  comment2_->setMaxLength(80);
  SetCtrlId(comment2_, 3937);
  grid->addWidget(new QLabel(QStringLiteral("&Data:"), Body()), 0, 0);
  grid->addWidget(date_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Numer:"), Body()), 0, 2);
  grid->addWidget(number_, 0, 3);
  grid->addWidget(suffix_, 0, 4);
  grid->addWidget(new QLabel(QStringLiteral("De&kretacja:"), Body()), 1, 0);
  grid->addWidget(kind_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("&Uwagi:"), Body()), 2, 0);
  grid->addWidget(comment1_, 2, 1, 1, 4);
  grid->addWidget(comment2_, 3, 1, 1, 4);

  list_ = new CDwListBox(Body());
  SetCtrlId(list_, 3944);
  auto* headers = new QWidget(Body());
  headers->setFixedHeight(QFontMetrics(font()).height() + 4);
  const char* const titles[6] = {"&Lp", "Opis", "J.m.", "Cena", "Ilość", "Wartość"};
  // The headers take their geometry and alignment rule from the painted columns, so the list has
  // to exist before this loop. The labels get the ids 3938 to 3943.
  for (int c = 0; c < 6; ++c) {
    auto* h = new QLabel(ToQ(titles[c]), headers);
    SetCtrlId(h, 3938 + c);
    const auto [left, right] = list_->columns[c];
    h->setGeometry(left + 2, 0, right - left - 4, headers->height());
    h->setAlignment((c == 0 || c >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  outer->addWidget(headers);
  outer->addWidget(list_, 1);
  list_->setMinimumHeight(160);
  auto* bottom = new QHBoxLayout;
  auto* edit = new QPushButton(QStringLiteral("&Edytuj poz."), Body());
  SetCtrlId(edit, 3951);
  edit->setAutoDefault(false);
  auto* del = new QPushButton(QStringLiteral("Usuń poz."), Body());
  SetCtrlId(del, 3952);
  del->setAutoDefault(false);
  total_ = new QLabel(Body());
  SetCtrlId(total_, 3935);
  bottom->addWidget(edit);
  bottom->addWidget(del);
  bottom->addStretch(1);
  bottom->addWidget(new QLabel(QStringLiteral("Razem:"), Body()));
  bottom->addWidget(total_);
  outer->addLayout(bottom);
  // Both requests lead to one method, since EditRow tells a new item from an existing one by
  // whether the placeholder is the current row.
  list_->onNew = list_->onEdit = [this] { EditRow(); };
  list_->onDelete = [this] { DeleteRow(); };
  connect(edit, &QPushButton::clicked, this, [this] { EditRow(); });
  connect(del, &QPushButton::clicked, this, [this] { DeleteRow(); });
  connect(date_, &CDateCombo::editChange, this, [this] { changed_ = true; });
  // The number's suffix follows a whole date, not every key of it.
  connect(date_, &CDateCombo::dateEntered, this, [this] { OnDateChange(); });
  for (QLineEdit* e : {suffix_, comment1_, comment2_})
    connect(e, &QLineEdit::textEdited, this, [this] { changed_ = true; });
  connect(number_, &CNumEdit::textEdited, this, [this] { changed_ = true; });
  // activated fires when the user picks an entry and not on setCurrentIndex, so loading the
  // voucher does not count as a change.
  connect(kind_, &QComboBox::activated, this, [this] { changed_ = true; });
}

CDwDlg::~CDwDlg() = default;

bool CDwDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  try {
    if (mode_ == 2 || mode_ == 1) {
      InternalVoucher current;
      current.Read(table_);
      // A failure to load the items is reported and the dialog opens with an empty list, while a
      // failure to read the voucher itself reaches the outer handler and closes the dialog.
      try {
        LoadVoucherItems(table_, items);
      } catch (const dao::CdbException& e) {
        ShowDaoError(e);
        items.clear();
      }
      if (mode_ == 2) {
        voucher = current;
      } else {
        // A copy takes the posting, total, account and comments. The date, number and suffix are
        // left out because the new voucher gets its own below.
        voucher.postingKind = current.postingKind;
        voucher.total = current.total;
        voucher.account = current.account;
        voucher.comment1 = current.comment1;
        voucher.comment2 = current.comment2;
        // The copied items belong to a row that does not exist yet, so they must be written even
        // if the user changes none of them.
        itemsChanged_ = true;
      }
    }
    if (mode_ != 2) {
      voucher.date = GetToday().ToPacked();
      NextVoucherNumber(table_, voucher.date, voucher.number, voucher.suffix);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    EndDialog(IDCANCEL);
    return false;
  }
  date_->SetDate(CDate(voucher.date));
  // Remembers which date the suffix on screen belongs to; OnDateChange adapts the suffix from this
  // date to the next one.
  shownDate_ = voucher.date;
  number_->SetAmount(CAmount::FromParts(voucher.number, 0));
  suffix_->setText(ToQ(voucher.suffix));
  kind_->setCurrentIndex(VoucherPositionOfKind(voucher.postingKind));
  comment1_->setText(ToQ(voucher.comment1));
  comment2_->setText(ToQ(voucher.comment2));
  // The list must be filled before Recompute, which copies the list's items back over items and
  // would otherwise empty them.
  list_->SetItems(items);
  Recompute();
  changed_ = false;
  return result;
}

// An unfinished or invalid date marks the dialog changed and does nothing else. After a move from
// 3 March to 5 April the suffix is adapted once and shownDate_ becomes 5 April, so the further
// call from OnOK finds the same date and leaves the suffix alone.
void CDwDlg::OnDateChange() {
  changed_ = true;
  if (date_->IsEmpty() || !date_->IsValid()) return;
  const PackedDate d = date_->GetDate().ToPacked();
  if (!d || d == shownDate_) return;
  suffix_->setText(ToQ(AdaptNumberToDate(FromQ(suffix_->text()), shownDate_, d)));
  shownDate_ = d;
}

// The list holds the working copy and items is a snapshot of it, the one Save writes. Call this
// after every change to the list, or the total, the account and the saved items fall behind.
void CDwDlg::Recompute() {
  items = list_->Items();
  voucher.total = VoucherItemsTotal(items);
  voucher.account = CommonAccount(items);
  total_->setText(ToQ(Money(voucher.total)));
}

QString CDwDlg::TotalText() const { return total_->text(); }

void CDwDlg::EditRow() {
  const int row = list_->currentRow();
  const bool placeholder = list_->IsPlaceholder(row);
  // The limit applies to adding: the 255th item is still accepted, the next is refused, and
  // existing items can be edited even in a full list.
  if (placeholder && list_->Items().size() >= 255) {
    MsgBox("Nie można wprowadzić więcej pozycji", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  int group = 0, subKind = 0, accountKind = 0;
  // The account kind comes from the posting now selected in the combo, not from the stored
  // voucher, so the item's account chooser follows a choice not yet saved. The other two results
  // are not needed here.
  VoucherPostingOf(VoucherKindOfPosition(kind_->currentIndex()), group, subKind, accountKind);
  CDwItemDlg dlg(firmId_, accountKind, this);
  if (placeholder) {
    dlg.item.unit = "szt.";
  } else {
    // A copy is edited, so a cancelled item dialog leaves the list unchanged.
    dlg.item = list_->Items()[row];
  }
  if (dlg.DoModal() != IDOK) return;
  auto& list = list_->MutableItems();
  if (placeholder) {
    // The placeholder's row equals the item count, so this appends. Selecting row + 1 lands on the
    // placeholder again, ready for another item: with three items the new one gets index 3 and row
    // 4 is selected.
    list.insert(list.begin() + row, dlg.item);
    list_->Refill(row + 1);
  } else {
    list[row] = dlg.item;
    list_->Refill(row);
  }
  itemsChanged_ = true;
  Recompute();
}

void CDwDlg::DeleteRow() {
  const int row = list_->currentRow();
  if (row < 0 || list_->IsPlaceholder(row)) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP) != IDYES) return;
  auto& list = list_->MutableItems();
  list.erase(list.begin() + row);
  // Comes after the erase, because Refill counts the remaining items. The first row is selected,
  // which is the placeholder when the last item has gone.
  list_->Refill(0);
  itemsChanged_ = true;
  Recompute();
}

// Returns true only when the row has been stored; otherwise the error has been shown and OnOK
// keeps the dialog open with its contents.
bool CDwDlg::Save() {
  try {
    if (mode_ == 2)
      table_.Edit();
    else
      table_.AddNew();
    // DAO accepts field values between Edit or AddNew and Update, so the voucher and its items are
    // written before Update commits the row.
    voucher.Write(table_);
    // An edited voucher whose items were not touched keeps the stored ones as they are.
    if (itemsChanged_) SaveVoucherItems(table_, items);
    table_.Update();
    // After adding a row DAO stays on the record that was current before, so the table is moved to
    // the row just written.
    table_.SetBookmark(table_.GetLastModified());
    return true;
  } catch (const dao::CdbException& e) {
    table_.CancelUpdate();
    // 3022 is the engine's error for a duplicate key value; here it means the number is taken, so
    // the user is sent back to that field.
    if (e.Number() == 3022) {
      MsgBox(FormatStringId(65240, {std::to_string(voucher.number)}), MB_OK | MB_ICONEXCLAMATION);
      number_->setFocus();
    } else {
      ShowDaoError(e);
    }
    return false;
  }
}

void CDwDlg::OnOK() {
  if (date_->IsEmpty() || !date_->IsValid() || date_->GetDate().IsNull()) {
    MsgBoxId(61223);
    date_->setFocus();
    return;
  }
  OnDateChange();  // a date confirmed without leaving its field
  const CDate date = date_->GetDate();
  // A voucher must fall in the year the dialog was opened for; with year_ 2020 a date in January
  // 2021 is refused.
  if (date.year() != year_) {
    MsgBox(FormatStringId(65279, {std::to_string(year_)}), MB_OK | MB_ICONEXCLAMATION);
    date_->setFocus();
    return;
  }
  // Refreshes voucher.account as well, which the check of the account kind below relies on.
  Recompute();
  voucher.date = date.ToPacked();
  // The amount is fixed-point, so dividing the raw value by the scale gives the whole number: 12
  // is held as 12 times kScale and comes back as 12. OnInitDialog does the reverse with FromParts.
  voucher.number = static_cast<std::int16_t>(number_->GetAmount().GetRaw() / CAmount::kScale);
  voucher.suffix = FromQ(suffix_->text());
  voucher.postingKind = static_cast<std::int16_t>(VoucherKindOfPosition(kind_->currentIndex()));
  voucher.comment1 = FromQ(comment1_->text());
  voucher.comment2 = FromQ(comment2_->text());
  // A warning, not a ban: OK saves despite the mismatch, and any other answer returns to the
  // posting combo. It is skipped when the items yield no common account, when the account table
  // does not open or when the account is not found.
  if (!voucher.account.empty()) {
    int group = 0, subKind = 0, accountKind = 0;
    VoucherPostingOf(voucher.postingKind, group, subKind, accountKind);
    AcctLookup lookup(firmId_);
    AcctEntry entry;
    if (OpenKontLinTable(lookup) && lookup.Find(entry, voucher.account) &&
        entry.kind != accountKind) {
      const std::string text = FormatString(
          "Dekretacja nie zgadza się z rodzajem konta analitycznego tego dokumentu\n(konto %1 - "
          "%2)",
          {voucher.account, entry.name});
      if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        kind_->setFocus();
        return;
      }
    }
  }
  if (Save()) EndDialog(IDOK);
}

// Yes runs the full OnOK, which may refuse the data and leave the dialog open; that is why this
// returns without ending it.
void CDwDlg::OnCancel() {
  if (changed_) {
    const int answer = MsgBox("Czy zapisać zmiany?", MB_YESNOCANCEL);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      OnOK();
      return;
    }
  }
  EndDialog(IDCANCEL);
}

// --- Templates ----------------------------------------------------------------

CDwiLkpBro::CDwiLkpBro(std::int32_t firmId) : firmId_(firmId) {}

// Creates the template table when the firm's database has none yet, so a firm's first use starts
// with an empty list. The reference is a member because the recordset goes on being used after
// this method returns.
bool CDwiLkpBro::OpenTable(dao::CdbRecordset& rs) {
  try {
    OpenFirmDatabase(ref_, firmId_);
    dao::CdbDatabase& db = *ref_.GetDatabase();
    if (!TableExists(db, kVoucherTemplateTable))
      CreateVoucherTemplateTable(db, kVoucherTemplateTable);
    // DAO allows an index to be set on table-type recordsets only, so the open type and the next
    // line belong together.
    rs = db.OpenRecordset(kVoucherTemplateTable, dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

// The columns read the shared current record when they are asked for text, so FetchRow must have
// loaded the row in question first.
void CDwiLkpBro::AddColumns() {
  AddColumn(1, "Kod", 64, [this] { return current.code; });
  AddColumn(2, "Opis", 264, [this] { return current.lines[0]; });
  AddColumn(3, "J.m.", 22, [this] { return current.unit; });
  AddColumn(
      4, "Cena jednostkowa", 44,
      [this] { return current.price.FormatEx(true, 2, false, false, true); }, 1);
}

void CDwiLkpBro::FetchRow() {
  try {
    current.Read(rs_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

CDwiLkpDlg::CDwiLkpDlg(std::int32_t firmId, bool choosing, QWidget* parent)
    : BrowserPickDlg(kTemplateId, QStringLiteral("Przedmioty dowodów wewnętrznych"),
                     new CDwiLkpBro(firmId), "Operacje", parent),
      firmId_(firmId),
      choosing_(choosing) {
  // The cast holds because the constructor passed this very type to the base class as its browser.
  browser_ = static_cast<CDwiLkpBro*>(Browser());
}

CDwiLkpDlg::~CDwiLkpDlg() = default;

void CDwiLkpDlg::AddExtraControls(QVBoxLayout* layout) {
  if (SearchEdit()) SetCtrlId(SearchEdit(), 6302);
  SetCtrlId(Browser(), 6303);
  auto* row = new QHBoxLayout;
  const std::pair<int, const char*> buttons[] = {{6304, "&Nowy..."},
                                                 {2781, "&Edytuj..."},
                                                 {2782, "&Usuń"},
                                                 {6307, "S&zukaj..."},
                                                 {6308, "Szukaj &dalej"}};
  for (const auto& [id, text] : buttons) {
    auto* b = new QPushButton(ToQ(text), Body());
    b->setAutoDefault(false);
    SetCtrlId(b, id);
    row->addWidget(b);
    // id = id makes a copy of the structured binding, which a C++17 lambda cannot capture by its
    // plain name.
    connect(b, &QPushButton::clicked, this, [this, id = id] {
      switch (id) {
        case 6304:
          NewTemplate();
          break;
        case 2781:
          EditTemplate();
          break;
        case 2782:
          DeleteTemplate();
          break;
        case 6307:
          Browser()->Find();
          break;
        default:
          Browser()->FindNext();
          break;
      }
    });
  }
  layout->addLayout(row);
}

// The dialog writes through the browser's own recordset, so LastModified then marks the new row
// and the browser can move to it.
void CDwiLkpDlg::NewTemplate() {
  CDwiTemplateDlg dlg(true, firmId_, *Browser()->GetRecordset(), this);
  dlg.value.unit = "szt.";
  if (dlg.DoModal() != IDOK) return;
  Browser()->ShowRow(Browser()->GetRecordset()->GetLastModified());
}

void CDwiLkpDlg::EditTemplate() {
  if (!Browser()->HasRows()) return;
  CDwiTemplateDlg dlg(false, firmId_, *Browser()->GetRecordset(), this);
  try {
    // Read afresh from the recordset's current row, the same row the dialog's Edit changes;
    // nothing may move the recordset in between.
    dlg.value.Read(*Browser()->GetRecordset());
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  if (dlg.DoModal() != IDOK) return;
  Browser()->ShowRow(Browser()->GetRecordset()->GetLastModified());
}

void CDwiLkpDlg::DeleteTemplate() {
  if (!Browser()->HasRows()) return;
  // MB_DEFBUTTON2 makes No the default, so a quick Enter does not delete the template.
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) return;
  try {
    Browser()->GetRecordset()->Delete();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  Browser()->ShowAfterDelete();
}

// When the list was not opened for choosing, OK records the current template but leaves the dialog
// open. With no rows it does nothing, so an IDOK from here comes with a template in chosen.
void CDwiLkpDlg::OnOK() {
  if (!Browser()->HasRows()) return;
  chosen = browser_->current;
  if (!choosing_) return;
  BrowserPickDlg::OnOK();
}

CDwiTemplateDlg::CDwiTemplateDlg(bool isNew, std::int32_t firmId, dao::CdbRecordset& table,
                                 QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), isNew_(isNew), firmId_(firmId), table_(table) {
  setWindowTitle(QStringLiteral("Przedmiot dowodów wewnętrznych"));
  auto* grid = new QGridLayout(Body());
  code_ = new QLineEdit(Body());
  code_->setMaxLength(10);
  SetCtrlId(code_, 4442);
  description_ = new QPlainTextEdit(Body());
  SetCtrlId(description_, 4417);
  description_->setFixedHeight(QFontMetrics(font()).height() * 4);
  unit_ = UnitCombo(Body());
  price_ = new CNumEdit6d2(Body());
  SetCtrlId(price_, 4410);
  quantity_ = new CNumEdit6d2(Body());
  SetCtrlId(quantity_, 4408);
  account_ = new QLineEdit(Body());
  account_->setMaxLength(10);
  SetCtrlId(account_, 4402);
  auto* chooser = new QPushButton(QStringLiteral("&..."), Body());
  chooser->setAutoDefault(false);
  SetCtrlId(chooser, 4416);
  grid->addWidget(new QLabel(QStringLiteral("&Kod:"), Body()), 0, 0);
  grid->addWidget(code_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Opis:"), Body()), 1, 0);
  grid->addWidget(description_, 1, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Jednostka &miary:"), Body()), 2, 0);
  grid->addWidget(unit_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Cena jednostkowa:"), Body()), 3, 0);
  grid->addWidget(price_, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Ilość domyślna:"), Body()), 4, 0);
  grid->addWidget(quantity_, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("Konto:"), Body()), 5, 0);
  auto* acct = new QHBoxLayout;
  acct->addWidget(account_);
  acct->addWidget(chooser);
  grid->addLayout(acct, 5, 1);
  connect(chooser, &QPushButton::clicked, this, [this] {
    std::string number = FromQ(account_->text());
    // This dialog knows no posting, so 0 is passed where CDwItemDlg gives the account kind of its
    // voucher.
    if (FindAccountForFirm(firmId_, &number, 0, this)) account_->setText(ToQ(number));
  });
}

CDwiTemplateDlg::~CDwiTemplateDlg() = default;

bool CDwiTemplateDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  code_->setText(ToQ(value.code));
  unit_->setEditText(ToQ(value.unit));
  account_->setText(ToQ(value.account));
  description_->setPlainText(ToQ(JoinForEdit(value.lines)));
  price_->SetAmount(value.price);
  quantity_->SetAmount(AmountOfQuantity(value.quantity));
  return result;
}

void CDwiTemplateDlg::OnOK() {
  const std::string code = FromQ(code_->text());
  // The code identifies a template and must be unique, so an empty one is refused before the table
  // is touched.
  if (code.empty()) {
    MsgBox("Trzeba podać kod przedmiotu", MB_OK | MB_ICONEXCLAMATION);
    code_->setFocus();
    return;
  }
  value.code = code;
  value.unit = FromQ(unit_->currentText());
  value.account = FromQ(account_->text());
  value.lines = LinesOfEdit(description_);
  value.price = price_->GetAmount();
  value.quantity = quantity_->GetDouble();
  try {
    // Edit changes the recordset's current row, so for an existing template the caller must have
    // left the table on it.
    if (isNew_)
      table_.AddNew();
    else
      table_.Edit();
    value.Write(table_);
    table_.Update();
  } catch (const dao::CdbException& e) {
    // Drops the pending row so that another attempt can start with a new AddNew or Edit. A
    // duplicate code returns the user to the code field, and in both cases the dialog stays open
    // with the typed data.
    table_.CancelUpdate();
    if (e.Number() == 3022) {
      MsgBox("Jest już przedmiot o takim kodzie", MB_OK | MB_ICONEXCLAMATION);
      code_->setFocus();
    } else {
      ShowDaoError(e);
    }
    return;
  }
  EndDialog(IDOK);
}
