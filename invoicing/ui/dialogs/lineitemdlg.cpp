/*
 * Builds and runs the modal editor for one invoice line: goods code, description, quantity, price,
 * VAT rate, exemption basis, classification, account and GTU code. The constructor takes a copy of
 * the line and wires the controls, OnInitDialog fills them from that copy, and Accept reads them
 * back into it once the checks have passed. The GTU code and the stock flag have no input control,
 * so the choosers write them straight into line_ and Accept carries them over from there. Two
 * flags run through the handlers: filling_ marks values being set by code, and changed_ makes
 * OnCancel speak up before edits are dropped.
 */
#include "invoicing/ui/dialogs/lineitemdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/fixedit.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "base/validators/classification.h"
#include "firms/ui/plankdlg.h"
#include "invoicing/model/invnotes.h"
#include "vatrates/ui/combos/vatcombos.h"
#include "invoicing/ui/dialogs/notesdlg.h"
#include "invoicing/ui/goods/goodschooser.h"
#include "invoicing/ui/uikit.h"
#include "shell/app/apphelpers.h"
#include "vatrates/rates/vatrates.h"

namespace {

const char* kLineUnits[] = {"szt.", "kpl.", "mb", "m2", "m3", "kg", "t", "l", "h", "n/d"};
// The position in this list is the stored exemptKind (0 to 2) and also the digit in the note key,
// "zw0" to "zw2". Reordering the texts would change the meaning of stored lines, and a fourth
// entry would also need the tests against 2 in this file widened.
const char* kLineBasisKinds[] = {"wg ustawy o VAT", "wg dyrektywy 2006/112/WE", "inne"};

using invui::Button;
using invui::Edit;
QLabel* Caption(QWidget* parent, int id, const QString& text) { return invui::Static(parent, id, text); }

}  // namespace

// line_ is the dialog's own copy, so edits don't touch the caller's line while the dialog is open.
// Controls are only created and connected here; their values come in OnInitDialog.
CLineItemDlg::CLineItemDlg(const LineDialogInputs& inputs, const InvLine& line, QWidget* parent)
    : BaseDlg(kTemplateId, inputs.linesEditable ? 3 : 0, parent), in_(inputs), line_(line) {
  setWindowTitle(QStringLiteral("Pozycja"));
  QWidget* body = Body();
  auto* grid = new QGridLayout(body);
  int row = 0;
  auto* goods = Button(body, 4441, QStringLiteral("&Towary..."));
  code_ = Edit(body, 4442, 14);
  grid->addWidget(goods, row, 0);
  grid->addWidget(Caption(body, 0, QStringLiteral("&Kod:")), row, 1, Qt::AlignRight);
  grid->addWidget(code_, row++, 2);
  description_ = new Fixedit(6, 41, body);
  SetCtrlId(description_, 4417);
  grid->addWidget(Caption(body, 0, QStringLiteral("&Nazwa towaru:")), row, 0, Qt::AlignTop | Qt::AlignRight);
  grid->addWidget(description_, row++, 1, 1, 4);

  quantity_ = new CNumEdit(6, 4, false, true, body);
  SetCtrlId(quantity_, 4408);
  invui::TellDecimalsPast(quantity_, "Ilość");
  stock_ = Caption(body, 4443, QStringLiteral("(z magazynu)"));
  grid->addWidget(Caption(body, 0, QStringLiteral("&Ilość:")), row, 0, Qt::AlignRight);
  grid->addWidget(quantity_, row, 1);
  grid->addWidget(stock_, row++, 2);

  priceLabel_ = Caption(body, 4409, QStringLiteral("&Cena netto:"));
  price_ = invui::PriceEdit(body, 4410, "Cena");
  currencyLabels_[0] = Caption(body, 4411, QString());
  grid->addWidget(priceLabel_, row, 0, Qt::AlignRight);
  grid->addWidget(price_, row, 1);
  grid->addWidget(currencyLabels_[0], row++, 2);
  valueLabel_ = Caption(body, 4413, QStringLiteral("Wartość netto:"));
  value_ = Caption(body, 4414, QString());
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  currencyLabels_[1] = Caption(body, 4415, QString());
  grid->addWidget(valueLabel_, row, 0, Qt::AlignRight);
  grid->addWidget(value_, row, 1);
  grid->addWidget(currencyLabels_[1], row++, 2);

  unit_ = new QComboBox(body);
  unit_->setEditable(true);
  for (const char* u : kLineUnits) unit_->addItem(QString::fromUtf8(u));
  // The combo is editable, so the list only offers suggestions; four characters is just enough for
  // the longest of them, such as "szt.".
  unit_->lineEdit()->setMaxLength(4);
  SetCtrlId(unit_, 4401);
  grid->addWidget(Caption(body, 0, QStringLiteral("Jednostka &miary:")), row, 0, Qt::AlignRight);
  grid->addWidget(unit_, row++, 1);

  rateLabel_ = Caption(body, 4419, QStringLiteral("Stawka &VAT:"));
  rate_ = new VatCombo(body);
  SetCtrlId(rate_, 4420);
  rateText_ = Caption(body, 4421, QString());
  noRate_ = Caption(body, 0, QStringLiteral("n/d"));
  grid->addWidget(rateLabel_, row, 0, Qt::AlignRight);
  grid->addWidget(rate_, row, 1);
  grid->addWidget(rateText_, row, 2);
  // Placed in the same grid cell as the rate combo. OnInitDialog shows exactly one of the two, so
  // they never overlap on screen.
  grid->addWidget(noRate_, row++, 1);

  basisLabel_ = Caption(body, 4452, QStringLiteral("Przepis zwalniający:"));
  basisKind_ = new QComboBox(body);
  SetCtrlId(basisKind_, 4450);
  for (const char* k : kLineBasisKinds) basisKind_->addItem(QString::fromUtf8(k));
  basis_ = Edit(body, 4451, 127);
  basisButton_ = Button(body, 4455, QStringLiteral("..."));
  grid->addWidget(basisLabel_, row, 0, Qt::AlignRight);
  grid->addWidget(basisKind_, row++, 1, 1, 2);
  auto* basisRow = new QHBoxLayout;
  basisRow->addWidget(basis_, 1);
  basisRow->addWidget(basisButton_);
  grid->addLayout(basisRow, row++, 1, 1, 4);
  art100_ = new CheckBox(QStringLiteral("art.100 ust.1 pkt 4"), true, body);
  SetCtrlId(art100_, 4253);
  grid->addWidget(art100_, row++, 1, 1, 3);

  symbolLabel_ = Caption(body, 4403, QStringLiteral("Symbol &PKWiU:"));
  symbol_ = Edit(body, 4404, 16);
  pkwiuButton_ = Button(body, 4405, QStringLiteral("PKWiU..."));
  cnButton_ = Button(body, 4449, QStringLiteral("CN..."));
  grid->addWidget(symbolLabel_, row, 0, Qt::AlignRight);
  grid->addWidget(symbol_, row, 1);
  grid->addWidget(pkwiuButton_, row, 2);
  grid->addWidget(cnButton_, row++, 3);
  purchaseLabel_ = Caption(body, 0, QStringLiteral("Cena nab&ycia:"));
  purchase_ = invui::PriceEdit(body, 4406, "Cena nabycia");
  purchaseCurrency_ = Caption(body, 4407, QString());
  grid->addWidget(purchaseLabel_, row, 0, Qt::AlignRight);
  grid->addWidget(purchase_, row, 1);
  grid->addWidget(purchaseCurrency_, row++, 2);

  account_ = Edit(body, 4402, 10);
  auto* accountButton = Button(body, 4416, QStringLiteral("&..."));
  grid->addWidget(Caption(body, 0, QStringLiteral("Konto:")), row, 0, Qt::AlignRight);
  grid->addWidget(account_, row, 1);
  grid->addWidget(accountButton, row++, 2);
  gtu_ = Button(body, 5013, QStringLiteral("&GTU (dla JPK_V7):"));
  annex15_ = new CheckBox(QStringLiteral("Załącznik nr 15"), true, body);
  SetCtrlId(annex15_, 8533);
  grid->addWidget(gtu_, row, 0, 1, 2);
  grid->addWidget(annex15_, row++, 2, 1, 2);
  grid->setColumnStretch(4, 1);

  connect(goods, &QPushButton::clicked, this, [this] { ChooseGoods(); });
  connect(accountButton, &QPushButton::clicked, this, [this] { ChooseAccount(); });
  connect(pkwiuButton_, &QPushButton::clicked, this, [this] { ChooseClassification(false); });
  connect(cnButton_, &QPushButton::clicked, this, [this] { ChooseClassification(true); });
  connect(gtu_, &QPushButton::clicked, this, [this] { ChooseGtu(); });
  connect(basisButton_, &QPushButton::clicked, this, [this] { ChooseBasis(); });
  connect(quantity_, &CNumEdit::changed, this, [this] { ShowValue(); });
  connect(price_, &CNumEdit::changed, this, [this] { ShowValue(); });
  connect(rate_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { RateChanged(); });
  connect(basisKind_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { BasisKindChanged(); });
  // Setters called while the dialog is being filled emit the same signals as the user's typing, so
  // the flag keeps them from counting as edits.
  auto mark = [this] {
    if (!filling_) changed_ = true;
  };
  // textEdited fires only for the user's own typing, not for setText. That is why the choosers
  // that put text into these fields set changed_ themselves.
  for (QLineEdit* e : {code_, symbol_, account_, basis_}) connect(e, &QLineEdit::textEdited, this, mark);
  connect(description_, &QPlainTextEdit::textChanged, this, mark);
  connect(purchase_, &CNumEdit::changed, this, mark);
  connect(unit_, &QComboBox::editTextChanged, this, mark);
  connect(art100_, &QCheckBox::toggled, this, mark);
  connect(annex15_, &QCheckBox::toggled, this, mark);
}

CLineItemDlg::~CLineItemDlg() = default;

bool CLineItemDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  // Must be set before the first setter below: otherwise BasisKindChanged could replace the stored
  // exemption text with the default note.
  filling_ = true;
  if (in_.grossPricing) {
    priceLabel_->setText(QStringLiteral("&Cena brutto:"));
    valueLabel_->setText(QStringLiteral("Wartość brutto:"));
  }
  price_->SetAmount(line_.price);
  quantity_->SetAmount(line_.QuantityAsAmount());
  const QString code = Q(in_.currency.Code());
  currencyLabels_[0]->setText(code);
  currencyLabels_[1]->setText(code);
  // Bills and reverse charge lines carry no selectable rate. The rate combo is then hidden and
  // left without items, so code that reads it has to test these two flags first.
  const bool noVat = in_.isBill || in_.reverseCharge;
  rate_->setVisible(!noVat);
  rateText_->setVisible(!noVat);
  noRate_->setVisible(noVat);
  if (noVat) {
    rateLabel_->setText(QStringLiteral("Stawka VAT:"));
  } else {
    rate_->AddItems();
    rate_->SelectCode(line_.rateCode);
  }
  // A stored kind is used only for an exempt line (code 3) and only within the list: code 3 with
  // kind 2 selects the third entry, while kind 5, or another rate code, selects the first.
  basisKind_->setCurrentIndex(line_.rateCode == 3 && line_.exemptKind <= 2 ? line_.exemptKind : 0);
  basis_->setText(Q(line_.ExemptText()));
  art100_->SetCheck(line_.art100 ? 1 : 0);
  // Called directly because currentIndexChanged isn't emitted when the selection stays where it
  // was, nor in the case without VAT, where nothing is selected. The exemption and art. 100
  // controls get their visibility here.
  RateChanged();
  stock_->setVisible(line_.fromStock != 0);
  code_->setText(Q(DecodeBase36Digits(line_)));
  // Unit, code and first description line all empty is taken as a line not filled in yet, which
  // gets "szt." as its unit. A line that has a description but no unit keeps the unit empty.
  if (line_.Unit().empty() && line_.CodeText().empty() && line_.DescriptionLine(0).empty()) line_.SetUnit("szt.");
  unit_->setCurrentText(Q(line_.Unit()));
  account_->setText(Q(line_.Account()));
  ShowGtu();
  // A margin line has a purchase price in place of a classification symbol, so one group is filled
  // and the other hidden. Accept makes the same split when it reads the controls.
  if (in_.margin) {
    symbol_->hide();
    pkwiuButton_->hide();
    cnButton_->hide();
    symbolLabel_->hide();
    purchase_->SetAmount(line_.PurchasePrice());
    purchaseCurrency_->setText(code);
  } else {
    symbol_->setText(Q(line_.Classification()));
    cnButton_->setVisible(in_.cnAllowed);
    if (in_.cnAllowed) symbolLabel_->setText(QStringLiteral("CN lub &PKWiU:"));
    purchase_->hide();
    purchaseCurrency_->hide();
    purchaseLabel_->hide();
  }
  // Empty lines are dropped from the end only, so a gap inside the description survives: "A", "",
  // "B", "", "" becomes A, an empty line and B.
  QStringList lines;
  for (int i = 0; i < InvLine::kDescriptionLines; ++i) lines << Q(line_.DescriptionLine(i));
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  description_->SetText(lines.join(QStringLiteral("\r\n")));
  annex15_->SetCheck(line_.annex15 ? 1 : 0);
  ShowValue();
  filling_ = false;
  changed_ = false;
  return result;
}

// Recalculates the value label on each change of price or quantity. It is also the change marker
// for those two fields, which aren't connected to the mark handler.
void CLineItemDlg::ShowValue() {
  // A temporary line lets InvLine::Value do the calculation, so the label follows the same rule as
  // the line itself. Only price and quantity are passed on; if Value came to need another field,
  // it would have to be copied here too.
  InvLine probe;
  probe.price = price_->GetAmount();
  probe.quantity = quantity_->GetDouble();
  value_->setText(Q(probe.Value().FormatEx(true, 2, true, false, true)));
  if (!filling_) changed_ = true;
}

// Shows the controls that belong to the selected rate: the exemption basis for code 3, the art.
// 100 box for code 9. Hiding doesn't clear them, so switching from 3 to another rate and back
// keeps the basis text; Accept ignores it for other rates.
void CLineItemDlg::RateChanged() {
  const bool noVat = in_.isBill || in_.reverseCharge;
  const std::uint8_t code = noVat ? 0 : rate_->GetSelectedCode();
  rateText_->setText(Q(VatRateTextOrEmpty(code, in_.rateSet)));
  const bool exempt = !in_.isBill && !noVat && code == 3;
  for (QWidget* w : {static_cast<QWidget*>(basisKind_), static_cast<QWidget*>(basis_),
                     static_cast<QWidget*>(basisButton_), static_cast<QWidget*>(basisLabel_)})
    w->setVisible(exempt);
  art100_->setVisible(!noVat && code == 9);
  if (!filling_) changed_ = true;
}

void CLineItemDlg::BasisKindChanged() {
  // While filling, the basis text comes from the line or the chosen goods item, and loading a
  // default note would overwrite it.
  if (filling_) return;
  const int kind = basisKind_->currentIndex();
  if (kind < 0 || kind > 2) return;
  // Choosing another kind replaces the basis, including text typed by hand. Going from kind 0 to 2
  // loads the note "zw2" and remembers 2 in line_, so going back to 0 loads "zw0" again. Without a
  // database the field is cleared instead.
  if (kind != line_.exemptKind || basis_->text().trimmed().isEmpty()) {
    basis_->setText(in_.db ? Q(DefaultInvoiceNote(*in_.db, "zw" + std::to_string(kind))) : QString());
    line_.exemptKind = static_cast<std::uint8_t>(kind);
  }
  changed_ = true;
}

void CLineItemDlg::ChooseBasis() {
  if (!in_.db) return;
  // With no kind selected the index is -1, which is treated as the first kind, as in Accept.
  const int kind = std::max(0, basisKind_->currentIndex());
  const std::string chosen =
      ChooseInvoiceNote(*in_.db, "zw" + std::to_string(kind), NormalizeSpaces(S(basis_->text())), this);
  if (chosen.empty()) return;
  basis_->setText(Q(chosen));
  changed_ = true;
}

// Copies the chosen goods item over the line's fields; quantity is left alone and gets the focus
// as the next thing to enter. If nothing is chosen, no field changes and the focus goes to the
// description for typing by hand.
void CLineItemDlg::ChooseGoods() {
  if (!in_.db) return;
  ChosenItem item;
  if (!ChooseGoodsItem(in_.firmId, *in_.db, in_.obligationDate, in_.currency, in_.rateSet, in_.priceLevel,
                       in_.discount, S(code_->text()), item, this)) {
    description_->setFocus();
    return;
  }
  // Keeps the basis kind's handler quiet, so the item's own exemption text isn't replaced by the
  // default note for its kind.
  filling_ = true;
  code_->setText(Q(item.code));
  unit_->setCurrentText(Q(item.unit));
  account_->setText(Q(item.account));
  if (in_.margin)
    purchase_->SetAmount(item.purchase);
  else
    symbol_->setText(Q(item.symbol));
  QStringList lines;
  for (const std::string& l : item.description) lines << Q(l);
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  description_->SetText(lines.join(QStringLiteral("\r\n")));
  line_.gtu = item.gtu;
  ShowGtu();
  line_.fromStock = item.stock ? 1 : 0;
  stock_->setVisible(item.stock);
  // The price field holds gross or net depending on the document, so the item's matching price is
  // taken without conversion.
  price_->SetAmount(in_.grossPricing ? item.gross : item.net);
  if (!in_.isBill && !in_.reverseCharge) {
    rate_->SelectCode(item.rateCode);
    if (item.rateCode == 3) {
      basisKind_->setCurrentIndex(item.exemptKind <= 2 ? item.exemptKind : 0);
      // BasisKindChanged compares against this value, so it has to follow the item; otherwise a
      // later change of kind would be judged against the previous goods.
      line_.exemptKind = item.exemptKind;
      basis_->setText(Q(item.exemptBasis));
    }
    if (item.rateCode == 9) art100_->SetCheck(item.art100 ? 1 : 0);
    // Needed even after SelectCode: if the item has the rate already selected, no signal comes and
    // the dependent controls would not be refreshed.
    RateChanged();
  }
  annex15_->SetCheck(item.annex15 ? 1 : 0);
  filling_ = false;
  // Runs after filling_ is cleared and brings the value label in line with the new price.
  ShowValue();
  changed_ = true;
  quantity_->setFocus();
}

void CLineItemDlg::ChooseAccount() {
  std::string number = S(account_->text());
  if (FindAccountForFirm(in_.firmId, &number, 0, this)) {
    account_->setText(Q(number));
    changed_ = true;
  }
}

// The CN button opens the CN list. The PKWiU button opens the 2015 edition where CN symbols are
// allowed on the document and the 2008 edition otherwise. The current symbol is passed in, and a
// dismissed list leaves it as it was.
void CLineItemDlg::ChooseClassification(bool cn) {
  std::string code = S(symbol_->text());
  const bool chosen = cn ? BrowseClassification("libnomexa.so", "Nie znaleziono CN 2020", this, code)
                         : in_.cnAllowed ? BrowsePkwiu2015(this, code)
                                         : BrowsePkwiu2008(this, code);
  if (!chosen) return;
  symbol_->setText(Q(code.substr(0, 16)));
  changed_ = true;
}

// Code 7 is shown as "07"; 0 means no code and leaves only the caption.
void CLineItemDlg::ShowGtu() { gtu_->setText(QStringLiteral("&GTU (dla JPK_V7): ") + (line_.gtu ? QString::asprintf("%02d", line_.gtu) : QString())); }

void CLineItemDlg::ChooseGtu() {
  std::string code = line_.gtu ? QString::asprintf("%02d", line_.gtu).toStdString() : std::string();
  if (!ChooseCode("GTU2", 2, code, nullptr, true)) return;
  // The chooser works with two-digit text, the line with a number: "07" becomes 7. Empty or
  // non-numeric text gives 0 from atoi, and numbers outside 1 to 13 are also stored as 0, meaning
  // no code.
  const int n = std::atoi(code.c_str());
  line_.gtu = static_cast<std::uint8_t>(n >= 1 && n <= 13 ? n : 0);
  ShowGtu();
  changed_ = true;
}

bool CLineItemDlg::Accept() {
  // All results go into a copy that replaces line_ only at the very end, so a failed check leaves
  // line_ as it was. Each failure puts the focus on the field concerned and returns false, which
  // keeps the dialog open.
  InvLine out = line_;
  out.price = price_->GetAmount();
  out.quantity = quantity_->GetDouble();
  // Cleared first and set again only for the matching rate, so a line moved from code 3 to another
  // rate doesn't keep its old exemption basis.
  out.exemptKind = 0;
  out.SetExemptText("");
  out.art100 = 0;
  out.annex15 = annex15_->IsChecked() ? 1 : 0;
  // A bill's line is stored with code 3 like an exempt one, but no legal basis is asked for and
  // the exemption fields stay cleared.
  if (in_.isBill) {
    out.rateCode = 3;
  } else if (in_.reverseCharge) {
    out.rateCode = 0;
  } else {
    out.rateCode = rate_->GetSelectedCode();
    if (out.rateCode == 3) {
      const std::string basis = NormalizeSpaces(S(basis_->text()));
      if (basis.empty()) {
        MsgBox("Trzeba podać podstawę prawną zwolnienia od podatku", MB_OK | MB_ICONEXCLAMATION);
        basis_->setFocus();
        return false;
      }
      out.exemptKind = static_cast<std::uint8_t>(std::max(0, basisKind_->currentIndex()));
      out.SetExemptText(basis);
    }
    if (out.rateCode == 9) out.art100 = art100_->IsChecked() ? 1 : 0;
  }
  if (in_.margin) {
    // The question appears only when the price is below the purchase price: 90 against 100 asks,
    // 100 against 100 doesn't. Confirming accepts the loss-making price; any other answer returns
    // to the purchase price.
    if (out.price < purchase_->GetAmount() &&
        MsgBoxId(65282, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
      purchase_->setFocus();
      return false;
    }
    out.SetPurchasePrice(purchase_->GetAmount());
  } else {
    const std::string symbol = S(symbol_->text()).substr(0, 16);
    if (!ValidateClassificationSymbol(symbol)) {
      symbol_->setFocus();
      return false;
    }
    out.SetClassification(symbol);
  }
  const std::string code = S(code_->text()).substr(0, 31);
  // The three validators from here on return the reason for refusal as text; an empty string means
  // the value is accepted.
  if (const std::string why = ValidateLineItemCode(code); !why.empty()) {
    MsgBox(why, MB_OK | MB_ICONEXCLAMATION);
    code_->setFocus();
    return false;
  }
  const std::string unit = S(unit_->currentText());
  if (const std::string why = ValidateLineUnit(unit); !why.empty()) {
    MsgBox(why, MB_OK | MB_ICONEXCLAMATION);
    unit_->setFocus();
    return false;
  }
  const std::string description = S(description_->GetText());
  if (const std::string why = ValidateLineText(description, "w nazwie towaru"); !why.empty()) {
    MsgBox(why, MB_OK | MB_ICONEXCLAMATION);
    description_->setFocus();
    return false;
  }
  // Stores the code in the form that OnInitDialog reads back with DecodeBase36Digits; the two
  // calls must stay a pair.
  EncodeLongDigits(out, code);
  out.SetUnit(unit);
  out.SetAccount(S(account_->text()));
  out.SetDescription(description);
  line_ = out;
  return true;
}

void CLineItemDlg::OnOK() {
  // When the lines can't be edited nothing is taken over and the dialog stays open; it is left
  // through OnCancel.
  if (!in_.linesEditable) return;
  if (Accept()) EndDialog(IDOK);
}

// Closes at once if nothing was changed. With editable lines, Yes goes through OnOK, so a failed
// check keeps the dialog open, No drops the edits, and Cancel returns to editing. Otherwise the
// user is only told that the changes won't be saved.
void CLineItemDlg::OnCancel() {
  if (changed_) {
    if (in_.linesEditable) {
      const int answer = MsgBoxId(61218, MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDCANCEL) return;
      if (answer == IDYES) {
        OnOK();
        return;
      }
    } else {
      MsgBox("Pozycje faktury muszą być takie same jak zamówienia, dlatego wprowadzone zmiany nie będa zapisane",
             MB_OK | MB_ICONINFORMATION);
    }
  }
  EndDialog(IDCANCEL);
}

void CLineItemDlg::OnCommand(int id) { BaseDlg::OnCommand(id); }
