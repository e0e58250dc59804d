/*
 * Shows the Item table as a searchable price list, used both to maintain goods and to choose one
 * for an invoice line. CItemBro owns the cursor on the table: a seek or an edit moves it,
 * RefillFromCursor redraws from there, and FetchRow loads and prices each row for the columns.
 * CItemBroDlg copies its price level, discount and rate set into the browser and refills after a
 * change. The table must be open before a seek has an effect, so the dialog creates the browser
 * first and positions it afterwards. The free functions at the end run the dialogs for callers.
 */
#include "invoicing/ui/goods/itembrodlg.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "bank/currency/conversions.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/smallctrls.h"
#include "baseui/ui/dialogs/folderchooser.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "invoicing/goods/barcodes.h"
#include "invoicing/goods/goodsfile.h"
#include "invoicing/goods/goodsprices.h"
#include "invoicing/model/invline.h"
#include "invoicing/ui/goods/goodschooser.h"
#include "invoicing/ui/goods/itemdlg.h"
#include "invoicing/ui/uikit.h"
#include "vatrates/rates/vatrates.h"
#include "vatrates/ui/combos/vatcombos.h"

namespace dao = platform::dao;
using invui::Button;
using invui::Static;

namespace {

// A quantity and a price with the decimals they have (2,5; 12,3456; 12,50).
std::string Quantity(CAmount q) { return q.FormatEx(true, AmountDecimals(q, 0), true, false, true); }
// A zero price gives an empty cell, not 0,00.
std::string ListPrice(CAmount p) { return p.IsZero() ? std::string() : p.FormatEx(true, AmountDecimals(p, 2), true, false, true); }

// The file name a goods file dialog gives (empty when cancelled).
using GoodsFileChooser = std::function<std::string(QWidget* parent, bool save)>;
// The chooser is built on first use and kept in one static, so export and import share it; the
// save flag selects the kind of file dialog.
GoodsFileChooser& FileChooser() {
  static GoodsFileChooser chooser = [](QWidget* parent, bool save) {
    const QString filter = QStringLiteral("Towary (*.txt);;Wszystkie pliki (*.*)");
    const QString proposed = QDir(FileDialogStartFolder()).filePath(QStringLiteral("towary.txt"));
    const QString path = save ? QFileDialog::getSaveFileName(parent, QString(), proposed, filter)
                              : QFileDialog::getOpenFileName(parent, QString(), proposed, filter);
    // This also runs after a cancel, with an empty path.
    RememberFileDialogChoice(path);
    return S(path);
  };
  return chooser;
}

}  // namespace

// --- CItemBro ---

CItemBro::CItemBro(std::int32_t firmId, dao::CdbDatabase& db) : firmId_(firmId), db_(db) {}

CItemBro::~CItemBro() = default;

// Repeated calls are cheap, as an open table returns at once. The flag is set only when both the
// opening and the index choice succeeded, so a failure leaves the browser marked closed and a
// later call tries again.
bool CItemBro::OpenTable() {
  if (opened_) return true;
  try {
    rs_ = db_.OpenRecordset("Item", dao::dbOpenTable);
    rs_.SetIndex(order_ == 1 ? "Descr" : "PrimaryKey");
    opened_ = true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool CItemBro::OnCreate() {
  if (!OpenTable()) return false;
  // The column functions hold no data; they read row_ and the price members when a cell is drawn,
  // so FetchRow must have run for that row.
  auto add = [this](unsigned id, const char* title, int width, int align, std::function<std::string()> text) {
    AdoptColumn(std::make_unique<FnColumn>(std::move(text)), id, title, width, align);
  };
  add(1, "Kod", 71, 0, [this] { return row_.code; });
  add(2, "Nazwa towaru", 224, 0, [this] { return row_.description[0]; });
  add(3, "J.m.", 23, 0, [this] { return row_.unit; });
  add(4, "Stan", 44, 1, [this] { return row_.stock ? Quantity(QuantityAsAmount(row_.quantity)) : std::string(); });
  // Available is the stock less what is reserved: 10 in stock with 3 reserved shows 7. Items
  // without stock keeping leave this cell and the previous one blank.
  add(5, "Dostępne", 44, 1, [this] { return row_.stock ? Quantity(QuantityAsAmount(row_.quantity) - QuantityAsAmount(row_.reserved)) : std::string(); });
  add(6, "Cena netto", 44, 1, [this] { return ListPrice(net_); });
  add(7, "Cena brutto", 44, 1, [this] { return ListPrice(gross_); });
  add(8, "Waluta", 22, 0, [this] { return shownCurrency_; });
  return CBrowser2::OnCreate();
}

// Before the table is open the order is just remembered and OpenTable applies it. The list is not
// redrawn here, so the caller follows with SeekText.
void CItemBro::SetOrder(int order) {
  order_ = order;
  if (!opened_) return;
  try {
    rs_.SetIndex(order_ == 1 ? "Descr" : "PrimaryKey");
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

void CItemBro::FetchRow() {
  try {
    row_.Load(rs_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  // The rate code is forced into a byte, with 255 for anything outside the range: -1 and 300 both
  // become 255. A bare cast would turn 300 into 44, which could pass for another code.
  const auto code = static_cast<std::uint8_t>(row_.rateCode < 0 ? 255 : std::min<int>(row_.rateCode, 255));
  const ItemListPrice price = ListItemPrice(row_, level, discount, VatRateForCode(code, rateSet), target);
  net_ = price.net;
  gross_ = price.gross;
  // A price reported in PLN is labelled with the target's code when the target is another
  // currency; a price in any other currency keeps its own label.
  shownCurrency_ = price.currency == "PLN" && target.Code() != "PLN" ? target.Code() : price.currency;
}

// The browser's edit action goes to the dialog's handler, which chooses the item or opens it for
// editing according to the mode.
void CItemBro::EditCurrent() {
  if (onChoose) onChoose();
}

void CItemBro::SeekText(const std::string& text) {
  if (!opened_) return;
  try {
    // BOF and EOF together mean an empty table, where there is nothing to seek.
    if (!rs_.GetEOF() || !rs_.GetBOF()) {
      if (text.empty())
        rs_.Seek(">=", {dao::Variant::Null()});
      else
        rs_.Seek(">=", {dao::Variant(text)});
      // A failed seek leaves no usable current record. Past the last key the list settles on the
      // last row: with codes A1, B2 and C3, typing B finds B2, while typing D ends on C3.
      if (rs_.GetNoMatch() && !(rs_.GetBOF() && rs_.GetEOF())) rs_.MoveLast();
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  RefillFromCursor();
}

// The list shown again from the cursor; a list too small to hold a row
// still reads the row under the cursor.
void CItemBro::RefillFromCursor() {
  // Cleared first so that a refill finding nothing cannot leave the old value, which editing,
  // deleting and choosing rely on.
  hasRows_ = false;
  Refill();
  if (GetCapacity() < 1) {
    hasRows_ = IsPositionValid();
    if (hasRows_) FetchRow();
  }
}

// Moves the list to the item with this code, whichever order is active. A second, read-only
// recordset looks the code up, so the index of rs_ stays as chosen. In name order the code is
// first turned into its description, and the cursor lands on the first item with that name. An
// unknown code leaves the cursor alone, but the list is still refilled.
void CItemBro::PositionOn(const std::string& code) {
  try {
    dao::CdbRecordset byCode = db_.OpenRecordset("Item", dao::dbOpenTable, dao::dbReadOnly);
    byCode.SetIndex("PrimaryKey");
    byCode.Seek("=", {dao::Variant(code)});
    if (!byCode.GetNoMatch()) {
      if (order_ == 1) {
        std::string descr;
        ReadFieldString(byCode, "Descr", &descr);
        rs_.Seek(">=", {dao::Variant(descr)});
      } else {
        rs_.Seek("=", {dao::Variant(code)});
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  RefillFromCursor();
}

void CItemBro::NewItem() {
  CItemDlg dlg(true, firmId_, db_, &rs_, rateSet, this);
  // The code is taken from the dialog after OK, because the user types it there.
  if (dlg.DoModal() == IDOK) PositionOn(dlg.item.code);
}

void CItemBro::EditItem() {
  if (!hasRows_) return;
  CItemDlg dlg(false, firmId_, db_, &rs_, rateSet, this);
  // The record has to be loaded before the rate check below, which may replace the rate in the
  // dialog's item before it is shown.
  dlg.LoadFromRecord();
  const auto code = static_cast<std::uint8_t>(dlg.item.rateCode < 0 ? 255 : std::min<int>(dlg.item.rateCode, 255));
  // A fixed rate code can be edited only after the user agrees to reset it to 0. Cancel ends the
  // edit before the dialog opens, and the reset touches just the dialog's item.
  if (IsFixedVatRateCode(code)) {
    if (MsgBox(FormatStringId(65218, {VatRateText(code, rateSet)}), MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    dlg.item.rateCode = 0;
  } else if (code >= 12) {
    // Reached by codes from 12 up that are not fixed, including the 255 that stands for an
    // out-of-range value.
    WarnUnknownVatRate(code);
    if (MsgBoxId(65219, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    dlg.item.rateCode = 0;
  }
  if (dlg.DoModal() == IDOK) PositionOn(dlg.item.code);
}

void CItemBro::DeleteItem() {
  if (!hasRows_) return;
  // The second button, No, is the default, so a stray Enter deletes nothing.
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) return;
  try {
    rs_.Delete();
    // In DAO a deleted record stays current but can no longer be read, so the cursor must move
    // before the list is refilled.
    rs_.MoveNext();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  RefillFromCursor();
}

// --- CItemBroDlg ---

CItemBroDlg::CItemBroDlg(std::int32_t firmId, dao::CdbDatabase& db, PackedDate documentDate, const CurrencyRate& target,
                         bool chooseMode, std::uint8_t rateSet, int level, double discount, QWidget* parent)
    : Base0Dlg(kTemplateId, parent),
      firmId_(firmId),
      db_(db),
      documentDate_(documentDate),
      target_(target),
      chooseMode_(chooseMode),
      rateSet_(rateSet),
      level_(level),
      discount_(discount) {
  setWindowTitle(QStringLiteral("Towary i usługi"));
  QWidget* b = Body();
  auto* outer = new QVBoxLayout(b);
  auto* top = new QGridLayout;
  searchLabel_ = Static(b, 6301, QStringLiteral("Wpisz pierwsze &litery kodu:"));
  search_ = new BarcodeEdit(b);
  search_->setMaxLength(30);
  SetCtrlId(search_, 6302);
  order_ = new DropList(b);
  order_->addItems({QStringLiteral("kodów"), QStringLiteral("nazw")});
  SetCtrlId(order_, 6309);
  levelCombo_ = new CLevelCombo(b);
  levelCombo_->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  SetCtrlId(levelCombo_, 6310);
  discountEdit_ = new CNumEdit(2, 1, false, false, b);
  SetCtrlId(discountEdit_, 6311);
  rateSetLabel_ = Static(b, 0, QStringLiteral("Skala &VAT:"));
  rateSetCombo_ = new VatSetCombo(b);
  SetCtrlId(rateSetCombo_, 6313);
  top->addWidget(searchLabel_, 0, 0);
  top->addWidget(search_, 0, 1);
  top->addWidget(Static(b, 0, QStringLiteral("Przegląd &wg:")), 0, 2);
  top->addWidget(order_, 0, 3);
  top->addWidget(Static(b, 0, QStringLiteral("&Cennik:")), 1, 0);
  top->addWidget(levelCombo_, 1, 1);
  top->addWidget(Static(b, 0, QStringLiteral("&Rabat:")), 1, 2);
  auto* discountRow = new QHBoxLayout;
  discountRow->addWidget(discountEdit_);
  discountRow->addWidget(Static(b, 0, QStringLiteral("%")));
  top->addLayout(discountRow, 1, 3);
  top->addWidget(rateSetLabel_, 1, 4);
  top->addWidget(rateSetCombo_, 1, 5);
  outer->addLayout(top);
  browser_ = new CItemBro(firmId_, db_);
  // The browser prices rows from its own copies of these settings; later changes in the controls
  // have to be written to the browser as well.
  browser_->target = target_;
  browser_->rateSet = rateSet_;
  browser_->level = level_;
  browser_->discount = discount_;
  browser_->onChoose = [this] { OnChoose(); };
  auto* buttons = new QHBoxLayout;
  choose_ = Button(b, 1, QStringLiteral("Wybierz"));
  close_ = Button(b, 2, QStringLiteral("Anuluj"));
  const std::pair<int, const char*> others[] = {{6304, "&Nowy..."},    {2781, "&Edytuj..."}, {2782, "&Usuń"},
                                                {6307, "&Szukaj..."},  {6308, "Szukaj &dalej"}, {6314, "E&xport"},
                                                {6315, "&Import"}};
  buttons->addWidget(choose_);
  buttons->addWidget(close_);
  for (const auto& [id, text] : others) {
    auto* button = Button(b, id, QString::fromUtf8(text));
    // The id is copied into the lambda by an init capture, since a structured binding cannot be
    // captured by name before C++20.
    connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    buttons->addWidget(button);
  }
  outer->addLayout(buttons);
  connect(choose_, &QPushButton::clicked, this, [this] { OnChoose(); });
  connect(close_, &QPushButton::clicked, this, [this] { EndDialog(IDCANCEL); });
  // textEdited comes only from the user's typing, so the setText in OnInitDialog does not start a
  // seek before the table is open.
  connect(search_, &QLineEdit::textEdited, this, [this] { browser_->SeekText(S(search_->text())); });
  // activated is likewise raised by the user alone; setting the index from code does not run this
  // handler.
  connect(order_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    browser_->SetOrder(i);
    searchLabel_->setText(i == 1 ? QStringLiteral("Wpisz pierwsze &litery nazwy:") : QStringLiteral("Wpisz pierwsze &litery kodu:"));
    browser_->SeekText(S(search_->text()));
  });
  connect(levelCombo_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    browser_->level = i;
    browser_->SeekText(S(search_->text()));
  });
  connect(discountEdit_, &CNumEdit::changed, this, [this] {
    // The control holds a percentage and the browser a fraction: 15 becomes 0.15. OnInitDialog
    // converts the other way.
    browser_->discount = discountEdit_->GetDouble() / 100.0;
    browser_->Refill();
  });
  connect(rateSetCombo_, QOverload<int>::of(&QComboBox::activated), this, [this] {
    browser_->rateSet = rateSetCombo_->GetSelectedScale();
    browser_->Refill();
  });
  Body()->setMinimumSize(640, 360);
}

CItemBroDlg::~CItemBroDlg() = default;

bool CItemBroDlg::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  if (!chooseMode_) {
    choose_->hide();
    close_->setText(QStringLiteral("Zamknij"));
  }
  // A preset code forces code order, because it is sought as a code; otherwise the order saved by
  // the last choice is used.
  const int order = presetCode_.empty() ? GetUserIniInt("Faktura", "ItemIndex", 0) : 0;
  browser_->SetOrder(order == 1 ? 1 : 0);
  order_->setCurrentIndex(browser_->Order());
  if (browser_->Order() == 1) searchLabel_->setText(QStringLiteral("Wpisz pierwsze &litery nazwy:"));
  search_->setText(Q(presetCode_));
  levelCombo_->setCurrentIndex(std::clamp(level_, 0, 2));
  discountEdit_->SetDouble(discount_ * 100);
  rateSetCombo_->AddAll();
  rateSetCombo_->SelectScale(rateSet_);
  // When choosing for an invoice the rate set is given by the caller. The label loses its mnemonic
  // along with the disabled combo.
  if (chooseMode_) {
    rateSetCombo_->setEnabled(false);
    rateSetLabel_->setText(QStringLiteral("Skala VAT:"));
  }
  // The order is set above because the table opens with the index it selects. If the browser
  // cannot be created, the dialog ends as cancelled.
  if (!browser_->Create("Towary3", Body(), 59648, QRect())) {
    EndDialog(IDCANCEL);
    return false;
  }
  // Position 1 puts the list between the search controls and the buttons, and the stretch gives it
  // the spare height.
  static_cast<QVBoxLayout*>(Body()->layout())->insertWidget(1, browser_, 1);
  // Every column shows, the currency last among them.
  browser_->setMinimumWidth(browser_->GetFullWidth());
  // Must follow Create, as SeekText does nothing while the table is closed.
  browser_->SeekText(presetCode_);
  search_->setFocus();
  return false;
}

// Shared by the button, the browser's edit action, Enter and IDOK. In maintenance mode it edits
// the item instead of closing the dialog.
void CItemBroDlg::OnChoose() {
  if (!chooseMode_) {
    browser_->EditItem();
    return;
  }
  if (!browser_->HasRows()) return;
  ItemChoiceStay stay = ItemChoiceStay::kNone;
  // Level and discount come from the browser, since the user may have changed them here, while the
  // rate set and currency stay those of the caller. On refusal the dialog stays open, and stay
  // tells which control should get the focus.
  if (!ChooseItem(browser_->Row(), browser_->level, browser_->discount, rateSet_, target_, CDate(documentDate_),
                  chosen_, stay)) {
    if (stay == ItemChoiceStay::kPriceLevel)
      levelCombo_->setFocus();
    else if (stay == ItemChoiceStay::kDiscount)
      discountEdit_->setFocus();
    return;
  }
  // The order is remembered only after a successful choice, not on cancel.
  SetUserIniInt("Faktura", "ItemIndex", browser_->Order());
  EndDialog(IDOK);
}

// The leading :: in the call below selects the free function; the plain name would find this
// method instead.
void CItemBroDlg::ExportGoods() {
  const std::string path = FileChooser()(this, true);
  if (path.empty()) return;
  ::ExportGoods(db_, path);
  browser_->setFocus();
}

void CItemBroDlg::ImportGoods() {
  const std::string path = FileChooser()(this, false);
  if (path.empty()) return;
  GoodsImportCounts counts;
  ::ImportGoods(db_, path, counts);
  // PositionOn both refills the list and moves it to the last item created.
  if (counts.created > 0) browser_->PositionOn(counts.lastCode);
  browser_->setFocus();
}

void CItemBroDlg::OnCommand(int id) {
  switch (id) {
    case 6304:
      browser_->NewItem();
      break;
    case 2781:
      browser_->EditItem();
      break;
    case 2782:
      browser_->DeleteItem();
      break;
    case 6307:
    // Each search command has two ids, the button's and a second one, leading to the same action.
    case 40960:
      browser_->Find();
      break;
    case 6308:
    case 40961:
      browser_->FindNext();
      break;
    case 6314:
      ExportGoods();
      break;
    case 6315:
      ImportGoods();
      break;
    case IDOK:
      OnChoose();
      break;
    default:
      Base0Dlg::OnCommand(id);
  }
}

void CItemBroDlg::keyPressEvent(QKeyEvent* event) {
  // Enter chooses the current row except in the search edit, where the key is left to the base
  // dialog.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() != search_) {
    OnChoose();
    event->accept();
    return;
  }
  Base0Dlg::keyPressEvent(event);
}

void ShowGoodsList(std::int32_t firmId, dao::CdbDatabase& db, std::uint8_t rateSet, QWidget* parent) {
  // Plain maintenance uses today's date, a default currency rate, the first price level and no
  // discount.
  CItemBroDlg dlg(firmId, db, GetToday().ToPacked(), CurrencyRate(), false, rateSet, 0, 0, parent);
  dlg.DoModal();
}

bool ChooseGoodsItem(std::int32_t firmId, dao::CdbDatabase& db, PackedDate documentDate, const CurrencyRate& target,
                     std::uint8_t rateSet, int priceLevel, double discount, const std::string& code, ChosenItem& out,
                     QWidget* parent) {
  CItemBroDlg dlg(firmId, db, documentDate, target, true, rateSet, priceLevel, discount, parent);
  // The code must be given before DoModal, because OnInitDialog uses it to pick the order and the
  // starting row.
  dlg.SetCode(code);
  if (dlg.DoModal() != IDOK) return false;
  out = dlg.Chosen();
  return true;
}

bool AddGoodsItem(std::int32_t firmId, dao::CdbDatabase& db, std::uint8_t rateSet, const std::string& code,
                  QWidget* parent) {
  try {
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    dao::CdbRecordset rs = db.OpenRecordset("Item", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    CItemDlg dlg(true, firmId, db, &rs, rateSet, parent);
    dlg.item.code = code;
    // A quickly added item starts as a stock item with a quantity of 1, which the user can change
    // before saving.
    dlg.item.stock = true;
    dlg.item.quantity = 1;
    return dlg.DoModal() == IDOK;
  } catch (const dao::CdbException& e) {
    // A database error raised while the dialog runs also ends here and counts as not saved.
    ShowDaoError(e);
    return false;
  }
}
