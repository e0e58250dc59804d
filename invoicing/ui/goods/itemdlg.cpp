/*
 * Builds and runs the edit dialog for one goods item and the code field that tames barcode
 * scanners. The caller fills item, by LoadFromRecord or by hand, before the dialog opens;
 * OnInitDialog copies it into the controls. From then on the handlers of prices, margins, rate and
 * currency write straight into item and redraw what depends on it, while the plain fields are read
 * only in OnOK, which checks and saves. The shared guard_ tells typing (true) from values set by
 * the code (false).
 */
#include "invoicing/ui/goods/itemdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "bank/currency/conversions.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "base/dates/clock.h"
#include "baseui/display/displaysettings.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/display/scheme.h"
#include "base/validators/classification.h"
#include "firms/ui/plankdlg.h"
#include "invoicing/goods/barcodes.h"
#include "invoicing/goods/goodsprices.h"
#include "invoicing/model/invline.h"
#include "invoicing/model/invnotes.h"
#include "invoicing/model/ratechoice.h"
#include "vatrates/ui/combos/vatcombos.h"
#include "invoicing/ui/dialogs/notesdlg.h"
#include "invoicing/ui/uikit.h"
#include "shell/app/apphelpers.h"
#include "vatrates/rates/vatrates.h"

using invui::Button;
using invui::Check;
using invui::Edit;
using invui::Static;

BarcodeEdit::BarcodeEdit(QWidget* parent) : QLineEdit(parent) {}

// Enter on a barcode-like code is accepted here, so it never travels on to the dialog, where it
// could press the default button. Qt::Key_Return is the main key and Qt::Key_Enter the keypad one.
// Other keys, and Enter after any other code, take the usual way.
void BarcodeEdit::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && IsBarcodeLike(S(text()), true)) {
    focusNextChild();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// Creates the controls and wires them, but sets no item values. guard_ is still false here, so the
// handlers that test it ignore signals sent during construction. The controls are children of the
// body, so Qt deletes them with it.
CItemDlg::CItemDlg(bool isNew, std::int32_t firmId, platform::dao::CdbDatabase& db, platform::dao::CdbRecordset* rs,
                   std::uint8_t rateSet, QWidget* parent)
    : BaseDlg(kTemplateId, 3 | kBarHelp, parent), isNew_(isNew), firmId_(firmId), db_(db), rs_(rs), rateSet_(rateSet) {
  setWindowTitle(QStringLiteral("Towar/usługa"));
  QWidget* b = Body();
  auto* grid = new QGridLayout(b);
  int row = 0;
  code_ = new BarcodeEdit(b);
  code_->setMaxLength(14);
  SetCtrlId(code_, 4442);
  grid->addWidget(Static(b, 0, QStringLiteral("&Kod towaru:")), row, 0, Qt::AlignRight);
  grid->addWidget(code_, row++, 1);
  description_ = new QPlainTextEdit(b);
  description_->setMaximumHeight(90);
  SetCtrlId(description_, 4417);
  grid->addWidget(Static(b, 0, QStringLiteral("&Nazwa towaru:")), row, 0, Qt::AlignRight | Qt::AlignTop);
  grid->addWidget(description_, row++, 1, 1, 4);
  symbol_ = Edit(b, 4404, 16);
  auto* cn = Button(b, 4449, QStringLiteral("CN..."));
  auto* pkwiu = Button(b, 4405, QStringLiteral("PKWiU..."));
  grid->addWidget(Static(b, 0, QStringLiteral("CN lub &PKWiU:")), row, 0, Qt::AlignRight);
  grid->addWidget(symbol_, row, 1);
  grid->addWidget(cn, row, 2);
  grid->addWidget(pkwiu, row++, 3);
  unit_ = new QComboBox(b);
  unit_->setEditable(true);
  for (const char* u : {"szt.", "kpl.", "mb", "m2", "m3", "kg", "t", "l", "h", "n/d"}) unit_->addItem(QString::fromUtf8(u));
  unit_->lineEdit()->setMaxLength(4);
  SetCtrlId(unit_, 4401);
  grid->addWidget(Static(b, 0, QStringLiteral("&Jednostka miary:")), row, 0, Qt::AlignRight);
  grid->addWidget(unit_, row++, 1);
  rate_ = new VatCombo(b);
  SetCtrlId(rate_, 4420);
  rateText_ = Static(b, 4421);
  grid->addWidget(Static(b, 0, QStringLiteral("Stawka &VAT:")), row, 0, Qt::AlignRight);
  grid->addWidget(rate_, row, 1);
  grid->addWidget(rateText_, row++, 2);
  basisKind_ = new QComboBox(b);
  SetCtrlId(basisKind_, 4450);
  // The order matters: the index 0 to 2 is stored as item.exemptKind and also forms the note key,
  // "zw0" to "zw2".
  basisKind_->addItems({QStringLiteral("wg ustawy o VAT"), QStringLiteral("wg dyrektywy 2006/112/WE"), QStringLiteral("inne")});
  basisLabel_ = Static(b, 4452, QStringLiteral("Przepis zwalniający:"));
  basis_ = Edit(b, 4451, 127);
  basisButton_ = Button(b, 4455, QStringLiteral("..."));
  grid->addWidget(basisKind_, row++, 1, 1, 2);
  grid->addWidget(basisLabel_, row, 0, Qt::AlignRight);
  grid->addWidget(basis_, row, 1, 1, 3);
  grid->addWidget(basisButton_, row++, 4);
  art100_ = Check(b, 4253, QStringLiteral("art.100 ust.1 pkt 4"));
  grid->addWidget(art100_, row++, 1, 1, 2);
  currency_ = new QComboBox(b);
  SetCtrlId(currency_, 8292);
  grid->addWidget(Static(b, 0, QStringLiteral("Waluta:")), row, 0, Qt::AlignRight);
  grid->addWidget(currency_, row++, 1);
  grid->addWidget(Static(b, 0, QStringLiteral("netto")), row, 1);
  grid->addWidget(Static(b, 0, QStringLiteral("brutto")), row, 2);
  grid->addWidget(Static(b, 0, QStringLiteral("marża %")), row++, 3);
  // Row l is the price level used throughout: 0 to 2 index item.prices, 3 stands for
  // item.basePrice, and bit l of item.grossFlags belongs to the same row.
  const char* levels[4] = {"Cena \"A\":", "Cena \"B\":", "Cena \"C\":", "Cena nab&ycia (PLN):"};
  const int netIds[4] = {4422, 4423, 4424, 4425};
  const int grossIds[4] = {4427, 4428, 4429, 4430};
  const int marginIds[3] = {4435, 4436, 4437};
  for (int l = 0; l < 4; ++l) {
    net_[l] = invui::PriceEdit(b, netIds[l], "Cena");
    gross_[l] = invui::PriceEdit(b, grossIds[l], "Cena");
    grid->addWidget(Static(b, 0, QString::fromUtf8(levels[l])), row, 0, Qt::AlignRight);
    grid->addWidget(net_[l], row, 1);
    grid->addWidget(gross_[l], row, 2);
    // The purchase price is what margins are measured against, so it has no margin field; margin_
    // holds three entries and must not be indexed with 3.
    if (l < 3) {
      margin_[l] = new MarginEdit(b);
      SetCtrlId(margin_[l], marginIds[l]);
      grid->addWidget(margin_[l], row, 3);
    }
    ++row;
    // l is captured by value because the handlers run long after the loop variable is gone.
    connect(net_[l], &CNumEdit::changed, this, [this, l] { NetChanged(l); });
    connect(gross_[l], &CNumEdit::changed, this, [this, l] { GrossChanged(l); });
    if (l < 3) connect(margin_[l], &CNumEdit::changed, this, [this, l] { MarginChanged(l); });
  }
  stock_ = Check(b, 4443, QStringLiteral("Towar &magazynowany"));
  grid->addWidget(stock_, row++, 1, 1, 2);
  // The three quantity rows share one container, so ShowQuantities can hide them together.
  quantities_ = new QWidget(b);
  auto* q = new QGridLayout(quantities_);
  q->setContentsMargins(0, 0, 0, 0);
  minimum_ = new CNumEdit(6, 4, false, true, quantities_);
  SetCtrlId(minimum_, 4444);
  quantity_ = new CNumEdit(6, 4, false, true, quantities_);
  SetCtrlId(quantity_, 4408);
  reserved_ = new CNumEdit(6, 4, false, true, quantities_);
  reserved_->SetNonNegative(true);
  SetCtrlId(reserved_, 4448);
  // Inside this loop q is an edit and hides the layout of the same name; after it q is the layout
  // again.
  for (CNumEdit* q : {minimum_, quantity_, reserved_}) invui::TellDecimalsPast(q, "Ilość");
  q->addWidget(Static(quantities_, 4445, QStringLiteral("Ilość minimalna:")), 0, 0);
  q->addWidget(minimum_, 0, 1);
  q->addWidget(Static(quantities_, 4446, QStringLiteral("&Ilość aktualna:")), 1, 0);
  q->addWidget(quantity_, 1, 1);
  q->addWidget(Static(quantities_, 4447, QStringLiteral("Ilość zarezerwowana:")), 2, 0);
  q->addWidget(reserved_, 2, 1);
  grid->addWidget(quantities_, row++, 1, 1, 3);
  account_ = Edit(b, 4402, 10);
  auto* accountButton = Button(b, 4416, QStringLiteral("&..."));
  grid->addWidget(Static(b, 0, QStringLiteral("Konto:")), row, 0, Qt::AlignRight);
  grid->addWidget(account_, row, 1);
  grid->addWidget(accountButton, row++, 2);
  gtu_ = Button(b, 5013, QStringLiteral("&GTU (dla JPK_V7):"));
  annex15_ = Check(b, 8533, QStringLiteral("Załącznik nr 1&5"));
  grid->addWidget(gtu_, row, 0, 1, 2);
  grid->addWidget(annex15_, row++, 2, 1, 2);

  connect(rate_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { RateChanged(); });
  connect(basisKind_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
    if (guard_) KindChanged();
  });
  // activated comes only from a choice by the user, unlike currentIndexChanged, so
  // FillCurrencyCombo can refill the list without starting the conversion question.
  connect(currency_, QOverload<int>::of(&QComboBox::activated), this, [this] { CurrencyChanged(); });
  connect(stock_, &QCheckBox::toggled, this, [this] { ShowQuantities(); });
  // The question comes on a change by the user and, once answered yes, not again while this dialog
  // lives. After a no the value from item returns with guard_ off, or setting it would raise the
  // same question again.
  connect(reserved_, &CNumEdit::changed, this, [this] {
    if (!guard_ || reservedConfirmed_) return;
    if (MsgBox("Zarezerwowana ilość wynika z proform i zamówień. Nie należy jej zmieniać bezpośrednio, chyba że nie "
               "zgadza się z tymi dokumentami.\nNa pewno chcesz dokonać zmiany?",
               MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) == IDYES) {
      reservedConfirmed_ = true;
    } else {
      guard_ = false;
      reserved_->SetDouble(item.reserved);
      guard_ = true;
    }
  });
  connect(basisButton_, &QPushButton::clicked, this, [this] {
    // An empty selection gives index -1; the floor of 0 keeps the key at "zw0" instead of "zw-1".
    const std::string chosen = ChooseInvoiceNote(db_, "zw" + std::to_string(std::max(0, basisKind_->currentIndex())),
                                                 S(basis_->text()), this);
    if (!chosen.empty()) basis_->setText(Q(chosen));
  });
  connect(accountButton, &QPushButton::clicked, this, [this] {
    std::string number = S(account_->text());
    if (FindAccountForFirm(firmId_, &number, 0, this)) account_->setText(Q(number));
  });
  connect(cn, &QPushButton::clicked, this, [this] {
    std::string code = S(symbol_->text());
    if (BrowseClassification("libnomexa.so", "Nie znaleziono CN 2020", this, code)) symbol_->setText(Q(code.substr(0, 16)));
  });
  connect(pkwiu, &QPushButton::clicked, this, [this] {
    std::string code = S(symbol_->text());
    if (BrowsePkwiu2015(this, code)) symbol_->setText(Q(code.substr(0, 16)));
  });
  connect(gtu_, &QPushButton::clicked, this, [this] {
    std::string code = item.gtu ? QString::asprintf("%02d", item.gtu).toStdString() : std::string();
    if (!ChooseCode("GTU2", 2, code, nullptr, true)) return;
    const int n = std::atoi(code.c_str());
    // Numbers outside 1 to 13, and text that atoi cannot read, become 0, which means no code and
    // shows no number on the button. For example 7 is offered as "07" and read back as 7. A
    // cancelled choice leaves item as it was.
    item.gtu = static_cast<std::uint8_t>(n >= 1 && n <= 13 ? n : 0);
    gtu_->setText(QStringLiteral("&GTU (dla JPK_V7): ") + (item.gtu ? QString::asprintf("%02d", item.gtu) : QString()));
  });
}

CItemDlg::~CItemDlg() = default;

// With no recordset item keeps what the caller put there.
void CItemDlg::LoadFromRecord() {
  if (rs_) item.Load(*rs_);
}

bool CItemDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  // Off while the controls are filled, so that their change signals are not taken for typing and
  // written back to item or followed by questions.
  guard_ = false;
  code_->setText(Q(item.code));
  // Empty lines at the end are dropped, those between texts stay: "A", "", "B", "", "" is shown as
  // three lines.
  QStringList lines;
  for (const std::string& l : item.description) lines << Q(l);
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  description_->setPlainText(lines.join(QStringLiteral("\n")));
  symbol_->setText(Q(item.symbol));
  unit_->setCurrentText(Q(item.unit));
  minimum_->SetDouble(item.minimum);
  quantity_->SetDouble(item.quantity);
  reserved_->SetDouble(item.reserved);
  account_->setText(Q(item.account));
  gtu_->setText(QStringLiteral("&GTU (dla JPK_V7): ") + (item.gtu ? QString::asprintf("%02d", item.gtu) : QString()));
  annex15_->SetCheck(item.annex15 ? 1 : 0);
  rate_->AddItems();
  rate_->SelectCode(static_cast<std::uint8_t>(item.rateCode));
  // A stored kind above 2 has no entry in the list and falls back to the first one.
  basisKind_->setCurrentIndex(item.exemptKind <= 2 ? item.exemptKind : 0);
  basis_->setText(Q(item.exemptBasis));
  art100_->SetCheck(item.art100 ? 1 : 0);
  FillCurrencyCombo(currency_, item.currency);
  if (item.currency != "PLN") {
    std::int32_t rate = 0;
    if (ChooseDocumentRate(GetToday(), item.currency, rate, {})) storedRate_ = rate;
  }
  for (int l = 0; l < 4; ++l) ShowLevel(l);
  ShowMargins();
  ShowMarginEdits();
  stock_->SetCheck(item.stock ? 1 : 0);
  // Called directly because toggled is sent only when the state changes: a box that was already
  // clear would send nothing and leave the quantities visible. RateChanged follows for the same
  // reason.
  ShowQuantities();
  RateChanged();
  guard_ = true;
  Paint();
  if (isNew_ && !item.code.empty()) {
    // The code is already given for a new item, so typing starts at the name. False goes with
    // focus set by hand, as in the Win32 dialog convention.
    description_->setFocus();
    return false;
  }
  return result;
}

void CItemDlg::ShowLevel(int level) {
  const bool was = guard_;
  guard_ = false;
  CAmount net, gross;
  ItemLevelSides(item, level, VatRateForCode(static_cast<std::uint8_t>(item.rateCode), rateSet_), net, gross);
  net_[level]->SetAmount(net);
  gross_[level]->SetAmount(gross);
  guard_ = was;
}

void CItemDlg::NetChanged(int level) {
  if (!guard_) return;
  // A clear bit means the stored price is net. With flags 7 (A, B and C gross), typing a net price
  // at level 1 clears bit 2 and leaves 5.
  item.grossFlags &= static_cast<std::int16_t>(~(1 << level));
  CAmount& price = level < 3 ? item.prices[level] : item.basePrice;
  price = net_[level]->GetAmount();
  ShowLevel(level);
  ShowMargins();
  Paint();
}

void CItemDlg::GrossChanged(int level) {
  if (!guard_) return;
  // The set bit marks the stored price as gross, so a later change of rate keeps the gross and
  // recomputes the net. Flags 5 with a gross purchase price typed (level 3) become 13.
  item.grossFlags |= static_cast<std::int16_t>(1 << level);
  CAmount& price = level < 3 ? item.prices[level] : item.basePrice;
  price = gross_[level]->GetAmount();
  ShowLevel(level);
  ShowMargins();
  Paint();
}

// Compares like with like: a level priced gross is set against the gross purchase price, otherwise
// net against net. The purchase price is in PLN, so a foreign sale price is converted first; with
// a rate below 10 there is nothing to convert by and the field is left alone.
void CItemDlg::ShowMargin(int level) {
  const bool foreign = item.currency != "PLN";
  if (foreign && storedRate_ < 10) return;
  const CRatio rate = VatRateForCode(static_cast<std::uint8_t>(item.rateCode), rateSet_);
  CAmount pn, pg, sn, sg;
  ItemLevelSides(item, 3, rate, pn, pg);
  ItemLevelSides(item, level, rate, sn, sg);
  const bool gross = item.grossFlags & (1 << level);
  CAmount sale = gross ? sg : sn;
  if (foreign) sale = AmountToPlnAtRate(sale, storedRate_, true);
  const bool was = guard_;
  guard_ = false;
  margin_[level]->SetAmount(MarginPercent(sale, gross ? pg : pn));
  guard_ = was;
}

void CItemDlg::ShowMargins() {
  for (int l = 0; l < 3; ++l) ShowMargin(l);
}

void CItemDlg::ShowMarginEdits() {
  const bool hide = item.currency != "PLN" && storedRate_ < 10;
  for (CNumEdit* m : margin_) m->setVisible(!hide);
}

// The reverse of ShowMargin: the price comes from the purchase price plus the typed margin, on the
// side the level is kept in, then from PLN into the item's currency. The flags do not change, so
// no repaint is needed, and the margin fields are not refilled, so the typed text is left alone.
void CItemDlg::MarginChanged(int level) {
  if (!guard_) return;
  const CRatio rate = VatRateForCode(static_cast<std::uint8_t>(item.rateCode), rateSet_);
  CAmount pn, pg;
  ItemLevelSides(item, 3, rate, pn, pg);
  const bool gross = item.grossFlags & (1 << level);
  CAmount price = PriceWithMargin(gross ? pg : pn, margin_[level]->GetAmount());
  if (item.currency != "PLN") price = PriceFromPlnAtRate(price, storedRate_);
  item.prices[level] = price;
  ShowLevel(level);
}

void CItemDlg::RateChanged() {
  item.rateCode = rate_->GetSelectedCode();
  rateText_->setText(Q(VatRateTextOrEmpty(static_cast<std::uint8_t>(item.rateCode), rateSet_)));
  // Hiding does not clear: OnOK reads the exemption fields and the art. 100 box whether they are
  // visible or not.
  const bool exempt = item.rateCode == 3;
  for (QWidget* w : {static_cast<QWidget*>(basisKind_), static_cast<QWidget*>(basisLabel_),
                     static_cast<QWidget*>(basis_), static_cast<QWidget*>(basisButton_)})
    w->setVisible(exempt);
  art100_->setVisible(item.rateCode == 9);
  // During start-up only the text and visibility above are needed, as OnInitDialog has shown the
  // prices already.
  if (!guard_) return;
  for (int l = 0; l < 4; ++l) ShowLevel(l);
  ShowMargins();
}

void CItemDlg::KindChanged() {
  const int kind = basisKind_->currentIndex();
  if (kind < 0 || kind > 2) return;
  // A new kind replaces the text, even one typed by hand; the same kind only fills an empty field.
  // item.exemptKind must be updated after this test, or the two would always be equal.
  if (kind != item.exemptKind || basis_->text().trimmed().isEmpty())
    basis_->setText(Q(DefaultInvoiceNote(db_, "zw" + std::to_string(kind))));
  item.exemptKind = static_cast<std::uint8_t>(kind);
}

void CItemDlg::CurrencyChanged() {
  const std::string code = SelectedCurrency(currency_).substr(0, 3);
  if (code == item.currency) return;
  const std::string oldCode = item.currency;
  const std::int32_t oldRate = storedRate_;
  std::int32_t newRate = 10;
  if (code != "PLN") {
    newRate = storedRate_;
    std::int32_t chosen = 0;
    if (ChooseDocumentRate(GetToday(), code, chosen, {})) newRate = chosen;
  }
  // Only the sale prices count, since the purchase price stays in PLN whatever the currency.
  bool allZero = true;
  for (int l = 0; l < 3; ++l) allZero &= item.prices[l].IsZero();
  auto restore = [&] {
    FillCurrencyCombo(currency_, oldCode);
    item.currency = oldCode;
    storedRate_ = oldRate;
  };
  if (!allZero &&
      MsgBox("Czy przeliczyć ceny sprzedaży z " + oldCode + " na " + code + "?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
    // PLN needs no rate, so going from PLN to EUR can ask only for the EUR one, while EUR to USD
    // may ask for both. Prices are converted only after both rates are known, so giving up at
    // either question leaves them untouched.
    std::int32_t from = oldRate;
    if (oldCode != "PLN" && from < 10 && !ChooseDocumentRate(GetToday(), oldCode, from, "rezygnację ze zmiany waluty")) {
      restore();
      return;
    }
    if (code != "PLN" && newRate < 10 && !ChooseDocumentRate(GetToday(), code, newRate, "rezygnację ze zmiany waluty")) {
      restore();
      return;
    }
    for (int l = 0; l < 3; ++l) item.prices[l] = ConvertPriceWithRates(item.prices[l], oldCode, from, code, newRate);
  }
  // Reached also when the answer was no: the figures then stay and only the currency changes, so
  // 100 PLN becomes 100 EUR.
  item.currency = code;
  storedRate_ = newRate;
  for (int l = 0; l < 3; ++l) ShowLevel(l);
  ShowMargins();
  ShowMarginEdits();
}

void CItemDlg::ShowQuantities() { quantities_->setVisible(stock_->IsChecked()); }

void CItemDlg::Paint() {
  // Computed values on the highlight colour.
  const QColor mark = GetColorScheme() == 2 ? QColor(0, 32, 32) : QColor(192, 255, 255);
  // The typed side keeps the normal background and the derived one is marked: with the gross bit
  // set the net field is highlighted, with it clear the gross field. Margins are always marked.
  for (int l = 0; l < 4; ++l) {
    const bool gross = item.grossFlags & (1 << l);
    for (CNumEdit* e : {net_[l], gross_[l]}) {
      const bool computed = (e == net_[l]) == gross;
      QPalette pal = e->palette();
      pal.setColor(QPalette::Base, computed ? mark : palette().color(QPalette::Base));
      e->setPalette(pal);
    }
  }
  for (CNumEdit* m : margin_) {
    QPalette pal = m->palette();
    pal.setColor(QPalette::Base, mark);
    m->setPalette(pal);
  }
}

// Copies the plain fields into item first, because the checks read item; a refused OK therefore
// leaves item changed. Prices, flags, rate code, currency and GTU are there already from their
// handlers.
void CItemDlg::OnOK() {
  item.code = S(code_->text());
  item.description = SplitDescription(S(description_->toPlainText()));
  item.symbol = S(symbol_->text());
  item.unit = S(unit_->currentText().left(4));
  item.account = S(account_->text());
  item.exemptKind = static_cast<std::uint8_t>(std::max(0, basisKind_->currentIndex()));
  item.exemptBasis = NormalizeSpaces(S(basis_->text()));
  item.art100 = art100_->IsChecked();
  item.annex15 = annex15_->IsChecked();
  item.stock = stock_->IsChecked();
  // A finding with goOn 0 always stops the save; any other stops it unless the user gives exactly
  // that answer.
  for (const ItemFinding& f : ItemCodeFindings(item)) {
    const int answer = MsgBox(f.text, f.type);
    if (f.goOn == 0 || answer != f.goOn) {
      code_->setFocus();
      return;
    }
  }
  if (!ValidateClassificationSymbol(item.symbol)) {
    symbol_->setFocus();
    return;
  }
  // The unit goes onto the invoice lines and their printouts as it is.
  if (const std::string why = ValidateLineUnit(item.unit); !why.empty()) {
    MsgBox(why, MB_OK | MB_ICONEXCLAMATION);
    unit_->setFocus();
    return;
  }
  item.minimum = minimum_->GetDouble();
  item.quantity = quantity_->GetDouble();
  item.reserved = reserved_->GetDouble();
  for (const ItemFinding& f :
       ItemPriceFindings(item, VatRateForCode(static_cast<std::uint8_t>(item.rateCode), rateSet_), storedRate_)) {
    const int answer = MsgBox(f.text, f.type);
    if (f.goOn == 0 || answer != f.goOn) {
      if (f.field == 5) {
        basis_->setFocus();
      } else {
        // Field 4 points at level B, the others at level A, and the focus goes to the side that
        // was typed, not the computed one.
        const int level = f.field == 4 ? 1 : 0;
        ((item.grossFlags & (1 << level)) ? gross_[level] : net_[level])->setFocus();
      }
      return;
    }
  }
  if (!rs_) return;
  // The dialog closes only after a successful save; otherwise it stays open with everything typed
  // still in place.
  if (!SaveItemRecord(*rs_, item, isNew_)) {
    code_->setFocus();
    return;
  }
  EndDialog(IDOK);
}
