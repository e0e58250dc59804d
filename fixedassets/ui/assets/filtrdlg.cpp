#include "fixedassets/ui/assets/filtrdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "firms/ui/uikit.h"

namespace {

CheckBox* Box(const QString& text, int id, QWidget* parent) {
  auto* b = new CheckBox(text, true, parent);
  SetCtrlId(b, id);
  return b;
}

CMonthCombo* FilterMonthField(int id, QWidget* parent) {
  auto* c = new CMonthCombo(parent);
  SetCtrlId(c, id);
  return c;
}

}  // namespace

CFiltrSTDlg::CFiltrSTDlg(const AssetFilter& f, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), filter(f) {
  setWindowTitle(QStringLiteral("Jakie środki pokazać?"));
  auto* column = new QVBoxLayout(Body());
  auto* methods = new GroupBox(QStringLiteral("Jak amortyzowane"), Body());
  auto* m = new QVBoxLayout(methods);
  const QString texts[] = {QStringLiteral("wcale - niepodlegające amortyzacji"),
                           QStringLiteral("&jednorazowo"), QStringLiteral("&liniowo"),
                           QStringLiteral("&degresywnie")};
  for (int i = 0; i < 4; ++i) {
    methods_[i] = Box(texts[i], 1111 + i, methods);
    m->addWidget(methods_[i]);
  }
  column->addWidget(methods);

  auto* liquidation = new QGridLayout;
  notLiquidated_ = Box(QStringLiteral("Tylko &niezlikwidowane"), 1115, Body());
  liquidated_ = Box(QStringLiteral("Tylko &zlikwidowane"), 1117, Body());
  sold_ = Box(QStringLiteral("zbyte"), 8471, Body());
  notSold_ = Box(QStringLiteral("niezbyte"), 8472, Body());
  liquidation->addWidget(notLiquidated_, 0, 0);
  liquidation->addWidget(liquidated_, 1, 0);
  liquidation->addWidget(sold_, 1, 1);
  liquidation->addWidget(notSold_, 1, 2);
  column->addLayout(liquidation);

  auto* grid = new QGridLayout;
  from_ = FilterMonthField(5101, Body());
  to_ = FilterMonthField(5102, Body());
  by_ = FilterMonthField(1158, Body());
  auto label = [&](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, Body());
    l->setBuddy(buddy);
    return l;
  };
  grid->addWidget(label(QStringLiteral("Przyjęte do używania w &okresie od"), from_), 0, 0);
  grid->addWidget(from_, 0, 1);
  grid->addWidget(label(QStringLiteral("do"), to_), 0, 2);
  grid->addWidget(to_, 0, 3);
  grid->addWidget(label(QStringLiteral("Niez&amortyzowane do"), by_), 1, 0);
  grid->addWidget(by_, 1, 1);
  krst_ = new QLineEdit(Body());
  krst_->setMaxLength(8);
  SetCtrlId(krst_, 5692);
  text_ = new QLineEdit(Body());
  text_->setMaxLength(12);
  SetCtrlId(text_, 5693);
  grid->addWidget(label(QStringLiteral("Numery &KŚT zaczynające się od:"), krst_), 2, 0);
  grid->addWidget(krst_, 2, 1);
  grid->addWidget(label(QStringLiteral("Określenia zawierające &tekst:"), text_), 3, 0);
  grid->addWidget(text_, 3, 1, 1, 3);
  column->addLayout(grid);
  auto* all = new QPushButton(QStringLiteral("&Wszystkie"), Body());
  SetCtrlId(all, 1081);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(all);
  buttons->addStretch(1);
  column->addLayout(buttons);

  connect(notLiquidated_, &QCheckBox::clicked, this, [this] { OnOnlyNotLiquidated(); });
  connect(liquidated_, &QCheckBox::clicked, this, [this] { OnOnlyLiquidated(); });
  connect(sold_, &QCheckBox::clicked, this, [this] { OnSale(); });
  connect(notSold_, &QCheckBox::clicked, this, [this] { OnSale(); });
  connect(all, &QPushButton::clicked, this, [this] {
    filter.Reset();
    DoDataExchange(false);
  });
}

bool CFiltrSTDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  DoDataExchange(false);
  return true;
}

void CFiltrSTDlg::OnOnlyNotLiquidated() {
  if (!notLiquidated_->isChecked()) return;
  for (CheckBox* b : {liquidated_, sold_, notSold_}) b->setChecked(false);
}

void CFiltrSTDlg::OnOnlyLiquidated() {
  const bool on = liquidated_->isChecked();
  if (on) notLiquidated_->setChecked(false);
  sold_->setChecked(on);
  notSold_->setChecked(on);
}

void CFiltrSTDlg::OnSale() {
  const bool any = sold_->isChecked() || notSold_->isChecked();
  liquidated_->setChecked(any);
  if (any) notLiquidated_->setChecked(false);
}

bool CFiltrSTDlg::DoDataExchange(bool save) {
  bool* flags[] = {&filter.notAmortised, &filter.oneOff, &filter.linear, &filter.degressive};
  CheckBox* others[] = {notLiquidated_, liquidated_, sold_, notSold_};
  bool* otherFlags[] = {&filter.onlyNotLiquidated, &filter.onlyLiquidated, &filter.sold,
                        &filter.notSold};
  if (!save) {
    for (int i = 0; i < 4; ++i) methods_[i]->setChecked(*flags[i]);
    for (int i = 0; i < 4; ++i) others[i]->setChecked(*otherFlags[i]);
    krst_->setText(Q(filter.krstPrefix));
    text_->setText(Q(filter.text));
    from_->SetMonth(filter.acceptedFrom);
    to_->SetMonth(filter.acceptedTo);
    by_->SetMonth(filter.notAmortisedBy);
    return true;
  }
  for (CMonthCombo* c : {from_, to_, by_}) {
    if (!c->IsValid()) {
      MsgBoxId(65228);
      c->setFocus();
      return false;
    }
  }
  for (int i = 0; i < 4; ++i) *flags[i] = methods_[i]->isChecked();
  for (int i = 0; i < 4; ++i) *otherFlags[i] = others[i]->isChecked();
  filter.krstPrefix = S(krst_->text());
  filter.text = S(text_->text());
  filter.acceptedFrom = from_->GetMonth();
  filter.acceptedTo = to_->GetMonth();
  filter.notAmortisedBy = by_->GetMonth();
  return true;
}

void CFiltrSTDlg::OnOK() {
  const AssetFilter before = filter;
  if (!DoDataExchange(true)) return;
  auto refuse = [&](QWidget* field, const std::string& text) {
    filter = before;
    RefuseField(field, text);
  };
  if (!filter.acceptedFrom.IsNull() && !filter.acceptedTo.IsNull() &&
      filter.acceptedTo < filter.acceptedFrom)
    return refuse(from_, LoadStringId(65271));
  if (!filter.notAmortisedBy.IsNull() &&
      (filter.notAmortisedBy < CMonth(1997, 1) || CMonth(2046, 12) < filter.notAmortisedBy))
    return refuse(by_, FormatStringId(65229, {"2046"}));
  if (!(filter.notAmortised || filter.oneOff || filter.linear || filter.degressive))
    return refuse(methods_[0], "Trzeba wybrać przynajmniej jedną metodę amortyzacji");
  EndDialog(IDOK);
}
