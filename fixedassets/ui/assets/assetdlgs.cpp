#include "fixedassets/ui/assets/assetdlgs.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/helpers/qtext.h"
#include "firms/ui/uikit.h"
#include "fixedassets/assets/annexrates.h"
#include "fixedassets/ui/windowkit.h"

namespace {

// Calls the function when the widget (or its line edit) loses the focus.
class FocusOutFilter : public QObject {
 public:
  FocusOutFilter(QWidget* watched, std::function<void()> onLeave)
      : QObject(watched), onLeave_(std::move(onLeave)) {
    watched->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(watched))
      if (combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) onLeave_();
    return false;
  }

 private:
  std::function<void()> onLeave_;
};

CNumEdit* AmountEdit(QWidget* parent, int id, bool nonNegative) {
  auto* e = new CNumEdit(9, 2, true, true, parent);
  e->SetNonNegative(nonNegative);
  SetCtrlId(e, id);
  return e;
}

QLabel* RightLabel(const QString& text, QWidget* parent, QWidget* buddy) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setBuddy(buddy);
  return l;
}

}  // namespace

AssetDataForm::AssetDataForm(QWidget* body, QGridLayout* grid, bool wizard)
    : QObject(body), body_(body) {
  lp_ = new CNumEdit(9, 0, true, false, body);
  lp_->SetNonNegative(true);
  SetCtrlId(lp_, 1071);
  krst_ = LimitedEdit(body, 1072, 8);
  description_ = LimitedEdit(body, 1073, 50);
  description_->setMinimumWidth(DialogUnits::Of(body->font()).X(180));
  value_ = AmountEdit(body, 1075, false);
  grant_ = AmountEdit(body, 7321, true);
  grantKind_ = new QComboBox(body);
  grantKind_->addItems({QStringLiteral("zł"), QStringLiteral("%")});
  SetCtrlId(grantKind_, 7322);
  grantDescription_ = LimitedEdit(body, 7324, 80);
  accepted_ = new CDateCombo(body);
  SetCtrlId(accepted_, 1048);
  prior_ = AmountEdit(body, 7325, true);
  document_ = LimitedEdit(body, 1051, 36);
  acquired_ = new CDateCombo(body);
  SetCtrlId(acquired_, 1052);
  drive_ = new QComboBox(body);
  for (int d = 0; d < kCarDrives; ++d) drive_->addItem(Q(CarDriveText(d)));
  SetCtrlId(drive_, 7326);

  int r = 0;
  auto row = [&](const QString& label, QWidget* field, int span = 1) {
    grid->addWidget(RightLabel(label, body, field), r, 0);
    grid->addWidget(field, r, 1, 1, span);
    ++r;
  };
  row(QStringLiteral("&Liczba porządkowa:"), lp_);
  row(QStringLiteral("&KŚT:"), krst_);
  row(QStringLiteral("&Określenie:"), description_, 3);
  row(wizard ? QStringLiteral("Wartość &początkowa:") : QStringLiteral("&Wartość początkowa:"),
      value_);
  grid->addWidget(RightLabel(QStringLiteral("w tym nie stanowi kosztów:"), body, grant_), r, 0);
  grid->addWidget(grant_, r, 1);
  grid->addWidget(grantKind_, r, 2);
  ++r;
  grantLabel_ = RightLabel(QStringLiteral("opis:"), body, grantDescription_);
  SetCtrlId(grantLabel_, 7323);
  grid->addWidget(grantLabel_, r, 0);
  grid->addWidget(grantDescription_, r, 1, 1, 3);
  ++r;
  row(QStringLiteral("Data przyjęcia do &używania:"), accepted_);
  row(QStringLiteral("Wcześniejsze odpisy:"), prior_);
  row(wizard ? QStringLiteral("Doku&ment nabycia:") : QStringLiteral("&Dokument nabycia:"), document_,
      3);
  row(QStringLiteral("Data &nabycia:"), acquired_);
  // The limit of a passenger car's value follows its drive.
  driveLabel_ = RightLabel(QStringLiteral("Napęd &samochodu:"), body, drive_);
  grid->addWidget(driveLabel_, r, 0);
  grid->addWidget(drive_, r, 1, 1, 2);
  ++r;
  grid->setColumnStretch(3, 1);
  connect(krst_, &QLineEdit::textChanged, this, [this] { ShowDrive(); });

  connect(grant_, &CNumEdit::changed, this, [this] {
    if (!filling_) OnGrantTyped();
  });
  connect(grantKind_, &QComboBox::activated, this, [this] { OnGrantKind(); });
  connect(accepted_, &CDateCombo::editChange, this, [this] {
    if (!filling_) ApplyAcceptanceRule();
  });
  new FocusOutFilter(accepted_, [this] { PairDates(true); });
  new FocusOutFilter(acquired_, [this] { PairDates(false); });
  new FocusOutFilter(krst_, [this] { RunCarLimit(); });
  connect(value_, &CNumEdit::lostFocus, this, [this] { RunCarLimit(); });
  connect(drive_, &QComboBox::activated, this, [this] { RunCarLimit(); });
}

QWidget* AssetDataForm::FirstField() const { return lp_; }

void AssetDataForm::Set(const AssetRow& a) {
  filling_ = true;
  lp_->SetAmount(CAmount::FromParts(a.lp, 0));
  krst_->setText(Q(a.krst));
  description_->setText(Q(a.description));
  value_->SetAmount(a.initialValue);
  grant_->SetAmount(a.grant);
  grantKind_->setCurrentIndex(a.grantIsPercent ? 1 : 0);
  grantDescription_->setText(Q(a.grantDescription));
  SetComboDate(accepted_, a.accepted);
  prior_->SetAmount(a.priorWriteOffs);
  document_->setText(Q(a.document));
  SetComboDate(acquired_, a.acquired);
  drive_->setCurrentIndex(a.drive < kCarDrives ? a.drive : 0);
  filling_ = false;
  ShowGrantDescription();
  ShowDrive();
  ApplyAcceptanceRule();
}

void AssetDataForm::Get(AssetRow& a) const {
  a.lp = static_cast<std::int32_t>(lp_->GetAmount().GetRaw() / 10000);
  a.krst = S(krst_->text());
  a.description = S(description_->text());
  a.initialValue = value_->GetAmount();
  a.grant = grant_->GetAmount();
  a.grantIsPercent = grantKind_->currentIndex() != 0;
  a.grantDescription = a.grant.IsZero() ? std::string() : S(grantDescription_->text());
  a.accepted = ComboDate(accepted_);
  a.priorWriteOffs = prior_->GetAmount();
  a.document = S(document_->text());
  a.acquired = ComboDate(acquired_);
  a.drive = static_cast<std::uint8_t>(drive_->currentIndex());
}

bool AssetDataForm::Visible() const { return body_->isVisible(); }

void AssetDataForm::ShowGrantDescription() {
  const bool shown = !grant_->GetAmount().IsZero();
  grantLabel_->setVisible(shown);
  grantDescription_->setVisible(shown);
}

void AssetDataForm::ShowDrive() {
  const bool car = CarLimitCheck::AppliesTo(S(krst_->text()));
  driveLabel_->setVisible(car);
  drive_->setVisible(car);
}

void AssetDataForm::OnGrantTyped() {
  const CAmount v = grant_->GetAmount();
  const bool percent = CAmount().Less(v) && !CAmount::FromParts(100, 0).Less(v);
  grantKind_->setCurrentIndex(percent ? 1 : 0);
  ShowGrantDescription();
}

void AssetDataForm::OnGrantKind() {
  const CAmount v = grant_->GetAmount();
  const CAmount initial = value_->GetAmount();
  if (grantKind_->currentIndex() != 1 || !CAmount::FromParts(100, 0).Less(v) || initial.IsZero())
    return;
  // The amount as the percentage it makes of the initial value.
  CAmount percent = CAmount::FromRaw(static_cast<std::int64_t>(
      static_cast<__int128>(v.GetRaw()) * 1000000 / initial.GetRaw()));
  grant_->SetAmount(percent.Round(2));
}

void AssetDataForm::ApplyAcceptanceRule() {
  const CDate d = accepted_->GetDate();
  const bool before1997 = !d.IsNull() && d.year() < 1997;
  if (before1997) prior_->SetAmount(CAmount());
  prior_->setEnabled(!before1997);
  RunCarLimit();
}

void AssetDataForm::PairDates(bool fromAcceptance) {
  const CDate accepted = accepted_->GetDate();
  const CDate acquired = acquired_->GetDate();
  if (accepted.IsNull() || acquired.IsNull() || !(accepted < acquired)) return;
  if (fromAcceptance)
    acquired_->SetDate(accepted);
  else
    accepted_->SetDate(acquired);
}

bool AssetDataForm::RunCarLimit() {
  if (!Visible()) return false;
  CarLimitCheck::Values v;
  v.krst = S(krst_->text());
  v.accepted = ComboDate(accepted_);
  v.initialValue = value_->GetAmount();
  v.grant = grant_->GetAmount();
  v.grantDescription = S(grantDescription_->text());
  v.drive = static_cast<std::uint8_t>(drive_->currentIndex());
  CarLimitCheck::Offer offer;
  if (!car_.Check(v, offer)) return false;
  if (MsgBox(offer.question, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  grantKind_->setCurrentIndex(0);
  grantDescription_->setText(Q(offer.description));
  filling_ = true;
  grant_->SetAmount(offer.surplus);
  filling_ = false;
  ShowGrantDescription();
  (offer.surplus.IsZero() ? static_cast<QWidget*>(grant_) : grantDescription_)->setFocus();
  return true;
}

bool AssetDataForm::Check(bool withDates, PackedDate liquidation) {
  for (CDateCombo* c : {accepted_, acquired_}) {
    PackedDate unused = 0;
    if (!ReadComboDate(c, unused)) return false;
  }
  const CAmount grant = grant_->GetAmount();
  const CAmount value = value_->GetAmount();
  if (!InitialValueAccepted(value)) return RefuseField(value_, kInitialValueRefused);
  if (grantKind_->currentIndex() == 1 ? CAmount::FromParts(100, 0).Less(grant) : value.Less(grant))
    return RefuseField(grant_, LoadStringId(grantKind_->currentIndex() == 1 ? 59413 : 59412));
  if (withDates) {
    const CDate accepted = accepted_->GetDate();
    const CDate acquired = acquired_->GetDate();
    if (!accepted.IsNull() && !acquired.IsNull() && accepted < acquired)
      return RefuseField(accepted_, LoadStringId(59407));
    if (liquidation != 0 && !accepted.IsNull() && accepted.ToPacked() > liquidation)
      return RefuseField(accepted_, "Data przyjęcia nie może być późniejsza niż data likwidacji (" +
                                        FormatPackedDate(liquidation) + ")");
  }
  if (value.Less(prior_->GetAmount())) return RefuseField(prior_, LoadStringId(59411));
  return !RunCarLimit();
}

bool ConfirmRateAboveAnnex(QWidget* field, const std::string& krst, CAmount initialValue, std::int32_t rate) {
  const std::string question = RateAboveAnnexQuestion(krst, initialValue, rate);
  if (question.empty() || MsgBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) return true;
  field->setFocus();
  return false;
}

LiquidationStamp::LiquidationStamp(QWidget* parent) : QWidget(parent) {
  SetCtrlId(this, 1110);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setMinimumSize(DialogUnits::Of(font()).X(90), DialogUnits::Of(font()).Y(60));
}

void LiquidationStamp::Set(PackedDate date, bool sale) {
  date_ = date;
  sale_ = sale;
  update();
}

void LiquidationStamp::paintEvent(QPaintEvent*) {
  if (date_ == 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(192, 0, 0));
  const int h = QFontMetrics(font()).height();
  QFont stamp(QStringLiteral("Arial"));
  stamp.setPixelSize(static_cast<int>(h * 1.9));
  stamp.setBold(sale_);
  p.save();
  p.translate(h, height() * 0.75);
  p.rotate(-45);
  p.setFont(stamp);
  p.drawText(0, 0, sale_ ? QStringLiteral("ZBYTO") : QStringLiteral("ZLIKWID."));
  QFont small(QStringLiteral("Arial"));
  small.setPixelSize(static_cast<int>(h * 1.3));
  p.setFont(small);
  p.drawText(0, static_cast<int>(h * 1.6),
             QStringLiteral("%1 %2%3")
                 .arg(PackedDay(date_))
                 .arg(Q(GetMonthAbbrev(PackedMonth(date_))))
                 .arg(PackedYear(date_)));
  p.restore();
}

CSTDlg::CSTDlg(std::int32_t lp, PackedDate liquidation, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), liquidation_(liquidation) {
  row.lp = lp;
  setWindowTitle(QStringLiteral("Dane identyfikacyjne"));
  auto* outer = new QHBoxLayout(Body());
  auto* grid = new QGridLayout;
  outer->addLayout(grid, 1);
  form_ = new AssetDataForm(Body(), grid, false);
  auto* side = new QVBoxLayout;
  stamp_ = new LiquidationStamp(Body());
  side->addWidget(stamp_);
  auto* dateArea = new QWidget(Body());
  SetCtrlId(dateArea, 1081);
  side->addWidget(dateArea);
  stampText_ = new QLabel(Body());
  stampText_->setWordWrap(true);
  SetCtrlId(stampText_, 1109);
  side->addWidget(stampText_);
  side->addStretch(1);
  outer->addLayout(side);
}

bool CSTDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  form_->Set(row);
  stamp_->Set(liquidation_, sale);
  stamp_->setVisible(liquidation_ != 0);
  stampText_->setText(Q(liquidationDescription));
  form_->FirstField()->setFocus();
  return false;
}

void CSTDlg::OnOK() {
  if (!form_->Check(true, liquidation_)) return;
  AssetRow typed = row;
  form_->Get(typed);
  if (store && !store(typed)) return;
  row = typed;
  EndDialog(IDOK);
}

CLikwidDlg::CLikwidDlg(PackedDate accepted, const std::string& label, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), accepted_(accepted) {
  setWindowTitle(Q(FormatStringId(59427, {label})));
  auto* grid = new QGridLayout(Body());
  date_ = new CDateCombo(Body());
  SetCtrlId(date_, 1083);
  description_ = LimitedEdit(Body(), 1050, 50);
  description_->setMinimumWidth(DialogUnits::Of(font()).X(160));
  sale_ = new CheckBox(QStringLiteral("&Zbycie"), true, Body());
  SetCtrlId(sale_, 1051);
  grid->addWidget(RightLabel(QStringLiteral("&Data:"), Body(), date_), 0, 0);
  grid->addWidget(date_, 0, 1, Qt::AlignLeft);
  grid->addWidget(RightLabel(QStringLiteral("&Opis:"), Body(), description_), 1, 0);
  grid->addWidget(description_, 1, 1);
  grid->addWidget(sale_, 2, 1);
}

bool CLikwidDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  date_->SetDate(GetToday());
  return true;
}

void CLikwidDlg::OnOK() {
  PackedDate d = 0;
  if (!ReadComboDate(date_, d, false)) return;
  if (d < accepted_) {
    RefuseField(date_, FormatStringId(59414, {FormatPackedDate(accepted_)}));
    return;
  }
  const std::string text = S(description_->text());
  if (store && !store(d, text, sale_->isChecked())) return;
  date = d;
  description = text;
  sale = sale_->isChecked();
  EndDialog(IDOK);
}
