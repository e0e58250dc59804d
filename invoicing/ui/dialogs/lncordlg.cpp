#include "invoicing/ui/dialogs/lncordlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "baseui/ui/controls/fixedit.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "base/validators/classification.h"
#include "invoicing/model/invnotes.h"
#include "vatrates/ui/combos/vatcombos.h"
#include "invoicing/ui/dialogs/notesdlg.h"
#include "invoicing/ui/uikit.h"
#include "shell/app/apphelpers.h"
#include "vatrates/rates/vatrates.h"

using invui::Money;
using invui::Static;

namespace {

// The rate combo's name of a code, empty for a code it does not list.
QString RateComboName(std::uint8_t code) {
  const int row = VatComboRowOfCode(code);
  return row < 0 ? QString() : QString::fromUtf8(VatComboRows()[row].name);
}

const char* kCorrBasisKinds[] = {"wg ustawy o VAT", "wg dyrektywy 2006/112/WE", "inne"};
}  // namespace

CLnCorDlg::CLnCorDlg(bool noVat, bool margin, bool reverseCharge, std::uint8_t rateSet, bool cnAllowed,
                     platform::dao::CdbDatabase* db, bool editable, QWidget* parent)
    : BaseDlg(kTemplateId, editable ? 7 : 4, parent),
      noVat_(noVat),
      margin_(margin),
      reverseCharge_(reverseCharge),
      rateSet_(rateSet),
      cnAllowed_(cnAllowed),
      db_(db),
      editable_(editable) {
  setWindowTitle(QStringLiteral("Pozycja przed i po korekcie"));
  QWidget* b = Body();
  auto* grid = new QGridLayout(b);
  grid->addWidget(Static(b, 0, QStringLiteral("Przed korektą")), 0, 1);
  grid->addWidget(Static(b, 0, QStringLiteral("Po korekcie")), 0, 2, 1, 2);
  int row = 1;
  beforeCode_ = Static(b, 3811);
  beforeStock_ = Static(b, 3812, QStringLiteral("(z magazynu)"));
  code_ = new QLineEdit(b);
  grid->addWidget(Static(b, 0, QStringLiteral("Kod:")), row, 0, Qt::AlignRight);
  grid->addWidget(beforeCode_, row, 1);
  grid->addWidget(beforeStock_, row++, 2);
  grid->addWidget(Static(b, 0, QStringLiteral("Nazwa towaru:")), row, 0, Qt::AlignTop | Qt::AlignRight);
  auto* beforeBox = new QWidget(b);
  auto* beforeLayout = new QVBoxLayout(beforeBox);
  beforeLayout->setContentsMargins(0, 0, 0, 0);
  beforeLayout->setSpacing(0);
  for (int i = 0; i < 6; ++i) {
    beforeLines_[i] = Static(beforeBox, 3821 + i);
    beforeLayout->addWidget(beforeLines_[i]);
  }
  grid->addWidget(beforeBox, row, 1, Qt::AlignTop);
  description_ = new Fixedit(6, 41, b);
  SetCtrlId(description_, 3849);
  grid->addWidget(description_, row++, 2, 1, 2);
  symbolLabel_ = Static(b, 3830, QStringLiteral("&PKWiU"));
  beforeSymbol_ = Static(b, 3831);
  code_->setMaxLength(16);
  SetCtrlId(code_, 3850);
  pkwiu_ = new QPushButton(QStringLiteral("PKWiU..."), b);
  SetCtrlId(pkwiu_, 3851);
  cn_ = new QPushButton(QStringLiteral("CN..."), b);
  SetCtrlId(cn_, 4449);
  grid->addWidget(symbolLabel_, row, 0, Qt::AlignRight);
  grid->addWidget(beforeSymbol_, row, 1);
  grid->addWidget(code_, row, 2);
  auto* browse = new QHBoxLayout;
  browse->addWidget(pkwiu_);
  browse->addWidget(cn_);
  grid->addLayout(browse, row++, 3);
  purchaseLabel_ = Static(b, 3832, QStringLiteral("Cena nabycia"));
  beforePurchase_ = Static(b, 3833);
  purchase_ = invui::PriceEdit(b, 3852, "Cena nabycia");
  grid->addWidget(purchaseLabel_, row, 0, Qt::AlignRight);
  grid->addWidget(beforePurchase_, row, 1);
  grid->addWidget(purchase_, row++, 2);
  beforeUnit_ = Static(b, 3834);
  unit_ = new QLineEdit(b);
  unit_->setMaxLength(4);
  SetCtrlId(unit_, 3853);
  grid->addWidget(Static(b, 0, QStringLiteral("J.m.")), row, 0, Qt::AlignRight);
  grid->addWidget(beforeUnit_, row, 1);
  grid->addWidget(unit_, row++, 2);
  beforePrice_ = Static(b, 3835);
  price_ = invui::PriceEdit(b, 3854, "Cena");
  grid->addWidget(Static(b, 0, QStringLiteral("Cena")), row, 0, Qt::AlignRight);
  grid->addWidget(beforePrice_, row, 1);
  grid->addWidget(price_, row++, 2);
  beforeQuantity_ = Static(b, 3836);
  quantity_ = new CNumEdit(6, 4, false, true, b);
  SetCtrlId(quantity_, 3855);
  invui::TellDecimalsPast(quantity_, "Ilość");
  grid->addWidget(Static(b, 0, QStringLiteral("Ilość")), row, 0, Qt::AlignRight);
  grid->addWidget(beforeQuantity_, row, 1);
  grid->addWidget(quantity_, row++, 2);
  rateLabel_ = Static(b, 4419, QStringLiteral("Stawka &VAT"));
  beforeRate_ = Static(b, 3837);
  beforeRateText_ = Static(b, 3838);
  rate_ = new VatCombo(b);
  SetCtrlId(rate_, 3856);
  rateText_ = Static(b, 3857);
  grid->addWidget(rateLabel_, row, 0, Qt::AlignRight);
  auto* beforeRate = new QHBoxLayout;
  beforeRate->addWidget(beforeRate_);
  beforeRate->addWidget(beforeRateText_);
  grid->addLayout(beforeRate, row, 1);
  grid->addWidget(rate_, row, 2);
  grid->addWidget(rateText_, row++, 3);
  beforeBasisKind_ = Static(b, 4453);
  beforeBasis_ = Static(b, 4454);
  beforeBasis_->setWordWrap(true);
  basisKind_ = new QComboBox(b);
  for (const char* k : kCorrBasisKinds) basisKind_->addItem(QString::fromUtf8(k));
  SetCtrlId(basisKind_, 4450);
  basis_ = new QLineEdit(b);
  basis_->setMaxLength(127);
  SetCtrlId(basis_, 4451);
  basisButton_ = new QPushButton(QStringLiteral("..."), b);
  SetCtrlId(basisButton_, 4455);
  grid->addWidget(beforeBasisKind_, row, 1);
  grid->addWidget(basisKind_, row++, 2);
  grid->addWidget(beforeBasis_, row, 1);
  auto* basisRow = new QHBoxLayout;
  basisRow->addWidget(basis_, 1);
  basisRow->addWidget(basisButton_);
  grid->addLayout(basisRow, row++, 2, 1, 2);
  uncorrect_ = new QPushButton(QStringLiteral("&Odkoryguj"), b);
  SetCtrlId(uncorrect_, 3858);
  grid->addWidget(uncorrect_, row++, 2);
  for (QPushButton* p : {pkwiu_, cn_, basisButton_, uncorrect_}) p->setAutoDefault(false);
  connect(rate_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
    if (!filling_) RateChanged();
  });
  connect(basisKind_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
    if (!filling_) KindChanged();
  });
  connect(basisButton_, &QPushButton::clicked, this, [this] { ChooseBasis(); });
  connect(cn_, &QPushButton::clicked, this, [this] { Browse(true); });
  connect(pkwiu_, &QPushButton::clicked, this, [this] { Browse(false); });
  connect(uncorrect_, &QPushButton::clicked, this, [this] { Uncorrect(); });
}

CLnCorDlg::~CLnCorDlg() = default;

bool CLnCorDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  filling_ = true;
  beforeCode_->setText(Q(DecodeBase36Digits(before)));
  beforeStock_->setVisible(before.fromStock != 0);
  for (int i = 0; i < 6; ++i) beforeLines_[i]->setText(Q(before.DescriptionLine(i)));
  beforeUnit_->setText(Q(before.Unit()));
  beforePrice_->setText(invui::Price(before.price));
  beforeQuantity_->setText(invui::Quantity(before.QuantityAsAmount()));
  if (margin_) {
    for (QWidget* w : {static_cast<QWidget*>(symbolLabel_), static_cast<QWidget*>(beforeSymbol_),
                       static_cast<QWidget*>(code_), static_cast<QWidget*>(pkwiu_), static_cast<QWidget*>(cn_)})
      w->hide();
    beforePurchase_->setText(invui::Price(before.PurchasePrice()));
  } else {
    for (QWidget* w : {static_cast<QWidget*>(purchaseLabel_), static_cast<QWidget*>(beforePurchase_),
                       static_cast<QWidget*>(purchase_)})
      w->hide();
    beforeSymbol_->setText(Q(before.Classification()));
    cn_->setVisible(cnAllowed_);
    if (cnAllowed_) symbolLabel_->setText(QStringLiteral("CN lub &PKWiU"));
  }
  if (noVat_ || reverseCharge_) {
    for (QWidget* w : {static_cast<QWidget*>(rate_), static_cast<QWidget*>(basisKind_), static_cast<QWidget*>(basis_),
                       static_cast<QWidget*>(basisButton_), static_cast<QWidget*>(beforeRate_),
                       static_cast<QWidget*>(beforeRateText_), static_cast<QWidget*>(beforeBasisKind_),
                       static_cast<QWidget*>(beforeBasis_), static_cast<QWidget*>(rateText_)})
      w->hide();
    rateLabel_->setText(QStringLiteral("Stawka VAT"));
    rateLabel_->hide();
  } else {
    rate_->AddItems();
    beforeRate_->setText(RateComboName(before.rateCode));
    if (before.rateCode == 3) {
      beforeBasisKind_->setText(QString::fromUtf8(kCorrBasisKinds[before.exemptKind <= 2 ? before.exemptKind : 0]));
      beforeBasis_->setText(Q(before.ExemptText()));
      beforeRateText_->hide();
    } else {
      beforeRateText_->setText(Q(VatRateTextOrEmpty(before.rateCode, rateSet_)));
      beforeBasisKind_->hide();
      beforeBasis_->hide();
    }
  }
  FillAfter();
  if (!editable_) {
    for (QWidget* w : {static_cast<QWidget*>(description_), static_cast<QWidget*>(code_),
                       static_cast<QWidget*>(purchase_), static_cast<QWidget*>(price_), static_cast<QWidget*>(unit_),
                       static_cast<QWidget*>(quantity_), static_cast<QWidget*>(rate_),
                       static_cast<QWidget*>(basisKind_), static_cast<QWidget*>(basis_)})
      w->setEnabled(false);
    pkwiu_->hide();
    cn_->hide();
    uncorrect_->hide();
  }
  filling_ = false;
  return result;
}

void CLnCorDlg::FillAfter() {
  filling_ = true;
  QStringList lines;
  for (int i = 0; i < 6; ++i) lines << Q(after.DescriptionLine(i));
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  description_->SetText(lines.join(QStringLiteral("\r\n")));
  if (margin_)
    purchase_->SetAmount(after.PurchasePrice());
  else
    code_->setText(Q(after.Classification()));
  unit_->setText(Q(after.Unit()));
  price_->SetAmount(after.price);
  quantity_->SetAmount(after.QuantityAsAmount());
  if (!noVat_ && !reverseCharge_) {
    rate_->SelectCode(after.rateCode);
    lastKind_ = after.exemptKind;
    basisKind_->setCurrentIndex(after.rateCode == 3 && after.exemptKind <= 2 ? after.exemptKind : 0);
    basis_->setText(after.rateCode == 3 ? Q(after.ExemptText()) : QString());
    filling_ = false;
    RateChanged();
  }
  filling_ = false;
}

void CLnCorDlg::RateChanged() {
  const std::uint8_t code = rate_->GetSelectedCode();
  rateText_->setText(Q(VatRateTextOrEmpty(code, rateSet_)));
  const bool zw = code == 3;
  basisKind_->setVisible(zw);
  basis_->setVisible(zw);
  basisButton_->setVisible(zw);
}

void CLnCorDlg::KindChanged() {
  const int kind = basisKind_->currentIndex();
  if (kind < 0 || kind > 2) return;
  if (kind != lastKind_ || basis_->text().trimmed().isEmpty())
    basis_->setText(db_ ? Q(DefaultInvoiceNote(*db_, "zw" + std::to_string(kind))) : QString());
  lastKind_ = kind;
}

void CLnCorDlg::ChooseBasis() {
  const int kind = basisKind_->currentIndex();
  if (kind < 0 || kind > 2 || !db_) return;
  const std::string chosen =
      ChooseInvoiceNote(*db_, "zw" + std::to_string(kind), NormalizeSpaces(S(basis_->text())), this);
  if (chosen.empty()) return;
  basis_->setText(Q(chosen));
  focusNextChild();
}

void CLnCorDlg::Browse(bool cn) {
  std::string code = S(code_->text()).substr(0, 16);
  const bool chosen = cn ? BrowseClassification("libnomexa.so", "Nie znaleziono CN 2020", this, code)
                         : cnAllowed_ ? BrowsePkwiu2015(this, code)
                                      : BrowsePkwiu2008(this, code);
  if (chosen) code_->setText(Q(code.substr(0, 16)));
}

void CLnCorDlg::Uncorrect() {
  after = before;
  FillAfter();
}

void CLnCorDlg::OnOK() {
  if (!editable_) {
    EndDialog(IDCANCEL);
    return;
  }
  InvLine out = after;
  const std::string unit = S(unit_->text());
  if (const std::string why = ValidateLineUnit(unit); !why.empty()) {
    MsgBox(why, MB_OK | MB_ICONEXCLAMATION);
    unit_->setFocus();
    return;
  }
  const QStringList lines = description_->GetText().split(QStringLiteral("\r\n"));
  for (int i = 0; i < 6; ++i) out.SetDescriptionLine(i, i < lines.size() ? S(lines[i].left(41)) : std::string());
  out.SetUnit(unit);
  out.price = price_->GetAmount();
  out.quantity = quantity_->GetDouble();
  if (!noVat_) {
    if (reverseCharge_) {
      out.rateCode = 0;
    } else {
      out.rateCode = rate_->GetSelectedCode();
      out.exemptKind = 0;
      out.SetExemptText("");
      if (out.rateCode == 3) {
        const std::string basis = NormalizeSpaces(S(basis_->text()));
        if (basis.empty()) {
          MsgBox("Trzeba podać podstawę prawną zwolnienia od podatku", MB_OK | MB_ICONEXCLAMATION);
          basis_->setFocus();
          return;
        }
        out.exemptKind = static_cast<std::uint8_t>(std::max(0, basisKind_->currentIndex()));
        out.SetExemptText(basis);
      }
    }
  }
  if (margin_) {
    if (out.price < purchase_->GetAmount() && MsgBoxId(65282, MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
      purchase_->setFocus();
      return;
    }
    out.SetPurchasePrice(purchase_->GetAmount());
  } else {
    const std::string symbol = S(code_->text()).substr(0, 16);
    if (!ValidateClassificationSymbol(symbol)) {
      code_->setFocus();
      return;
    }
    out.SetClassification(symbol);
  }
  after = out;
  EndDialog(IDOK);
}
