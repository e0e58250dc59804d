#include "vatregisters/ui/ossdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "bank/rates/ratedates.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/codecombo.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "base/validators/euvat.h"
#include "database/pool/dbhelpers.h"
#include "platform/dao/exception.h"
#include "vatregisters/oss/ossrules.h"
#include "baseui/ui/helpers/qtext.h"

namespace dao = platform::dao;

namespace {

QLabel* Label(const char* text, QWidget* parent, int id = 0) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  if (id) SetCtrlId(label, id);
  return label;
}

// A combo placed for CodeCombo::Attach to take over.
QComboBox* Placeholder(int id, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  SetCtrlId(combo, id);
  return combo;
}

std::uint16_t MonthIndexOf(const CDate& date) {
  return static_cast<std::uint16_t>(date.year() * 12 + date.month() - 1);
}

// A reason of the rules as a message: its first letter a capital, a full stop.
std::string Sentence(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text + ".";
}

}  // namespace

OSS_dlg::OSS_dlg(dao::CdbRecordset* recordset, std::uint16_t quarterEnd, bool isNew,
                 const oss::OssEntry& entry, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent),
      recordset_(recordset),
      quarterEnd_(quarterEnd),
      isNew_(isNew),
      entry_(entry),
      ownRate_(!isNew && !entry.IsCorrection()) {
  setWindowTitle(QStringLiteral("Rejestracja OSS"));
  QWidget* body = Body();
  auto* grid = new QGridLayout(body);
  int row = 0;
  auto add = [&](QLabel* label, QWidget* field, QWidget* extra = nullptr) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    if (extra) grid->addWidget(extra, row, 2);
    label->setBuddy(field);
    ++row;
  };

  date_ = new CDateCombo(body);
  SetCtrlId(date_, kDateId);
  add(Label("D&ata:", body), date_);
  correction_ = new DropList(body);
  SetCtrlId(correction_, kCorrectionId);
  add(Label("Korekta &kwartału:", body), correction_);
  QComboBox* trgHolder = Placeholder(kTrgId, body);
  trgName_ = Label("", body, kTrgNameId);
  add(Label("K&raj konsumpcji:", body), trgHolder, trgName_);
  // The currency the supply was invoiced in: the return converts its amounts
  // into euro at the ECB's rate of the quarter's end.
  currency_ = new QLineEdit(body);
  currency_->setMaxLength(3);
  SetCtrlId(currency_, kCurrencyId);
  add(Label("Wa&luta:", body), currency_);
  vat_ = new CNumEdit(6, 2, true, true, body);
  SetCtrlId(vat_, kVatId);
  QLabel* vatCurrency = Label("EUR", body);
  add(Label("&VAT:", body), vat_, vatCurrency);

  QLabel* rateLabel = Label("&Stawka VAT:", body);
  rate_ = new DropList(body);
  SetCtrlId(rate_, kRateId);
  rateKind_ = Label("", body, kRateKindId);
  add(rateLabel, rate_, rateKind_);
  QLabel* netLabel = Label("&Podstawa opodatkowania:", body);
  // No zero shown, so that a base that cannot be derived (0 %) stays empty.
  net_ = new CNumEdit(6, 2, false, true, body);
  SetCtrlId(net_, kNetId);
  QLabel* netEur = Label("EUR", body);
  add(netLabel, net_, netEur);
  currencyLabels_ = {vatCurrency, netEur};
  QLabel* kindLabel = Label("Rodzaj dostaw:", body);
  kind_ = new DropList(body);
  SetCtrlId(kind_, kSupplyKindId);
  kind_->addItem(QStringLiteral("świadczenie usług"));
  kind_->addItem(QStringLiteral("dostawa towarów"));
  add(kindLabel, kind_);
  QLabel* srcLabel = Label("Kraj &działalności:", body);
  QComboBox* srcHolder = Placeholder(kSrcId, body);
  srcName_ = Label("", body, kSrcNameId);
  add(srcLabel, srcHolder, srcName_);
  QLabel* vatNumberLabel = Label("&Numer identyfikacyjny VAT:", body);
  vatNumber_ = new QLineEdit(body);
  vatNumber_->setMaxLength(15);
  SetCtrlId(vatNumber_, kVatNumberId);
  add(vatNumberLabel, vatNumber_);
  QLabel* nipLabel = Label("Numer &Identyfikacji Podatkowej:", body);
  nip_ = new QLineEdit(body);
  nip_->setMaxLength(20);
  SetCtrlId(nip_, kNipId);
  add(nipLabel, nip_);
  QLabel* descrLabel = Label("&Opis (opcjonalny):", body, kDescrLabelId);
  descr_ = new QPlainTextEdit(body);
  SetCtrlId(descr_, kDescrId);
  descr_->setMinimumHeight(64);
  descrLabel->setBuddy(descr_);
  grid->addWidget(descrLabel, row++, 0, 1, 3);
  grid->addWidget(descr_, row++, 0, 1, 3);
  grid->setColumnMinimumWidth(2, 90);

  supplyOnly_ = {rateLabel, rate_,     rateKind_, netLabel, net_, netEur,
                 kindLabel, kind_,     srcLabel,  srcHolder, srcName_};
  vatNumberRow_ = {vatNumberLabel, vatNumber_};
  nipRow_ = {nipLabel, nip_};
  trg_ = new CodeCombo;
  src_ = new CodeCombo;
}

OSS_dlg::~OSS_dlg() = default;

bool OSS_dlg::OnInitDialog() {
  ue_.Load("UE");
  if (entry_.src.empty()) entry_.src = "PL";
  trg_->SetDictionary(&ue_);
  trg_->SetCode(entry_.trg);
  trg_->Attach(kTrgId, this);
  src_->SetDictionary(&ue_);
  src_->SetCode(entry_.src);
  // The placeholder goes; the combo takes its place among the controls a
  // correction hides.
  QWidget* placeholder = FindCtrl(this, kSrcId);
  src_->Attach(kSrcId, this);
  for (QWidget*& w : supplyOnly_)
    if (w == placeholder) w = src_;
  trgName_->setText(Q(ue_.Lookup(entry_.trg, true)));
  srcName_->setText(Q(ue_.Lookup(entry_.src, true)));

  date_->SetDate(entry_.dt);
  dateMonth_ = entry_.dt.IsNull() ? -1 : MonthIndexOf(entry_.dt);
  for (const oss::CorrectionChoice& c : oss::CorrectionChoices(quarterEnd_)) {
    correction_->addItem(Q(c.text), c.korekta);
    if (c.korekta == entry_.korekta) correction_->setCurrentIndex(correction_->count() - 1);
  }
  if (correction_->currentIndex() < 0) correction_->setCurrentIndex(0);
  currency_->setText(Q(entry_.currency));
  ShowCurrency();
  vat_->SetAmount(entry_.vat);
  net_->SetAmount(entry_.net);
  kind_->setCurrentIndex(entry_.goods ? 1 : 0);
  (entry_.nipf ? nip_ : vatNumber_)->setText(Q(entry_.nip));
  QString description = Q(entry_.description);
  description.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  descr_->setPlainText(description);
  descr_->moveCursor(QTextCursor::End);
  BuildRateList();

  connect(trg_, &QComboBox::currentIndexChanged, this, [this] { OnTrgChanged(); });
  connect(src_, &QComboBox::currentIndexChanged, this, [this] { OnSrcChanged(); });
  connect(date_, &CDateCombo::editChange, this, [this] { OnDateChanged(); });
  connect(correction_, &QComboBox::currentIndexChanged, this, [this] { ApplyVisibility(); });
  connect(rate_, &QComboBox::activated, this, [this] { OnRateChosen(); });
  connect(vat_, &CNumEdit::changed, this, [this] {
    if (rateChosen_) DeriveBase();
  });
  connect(vatNumber_, &QLineEdit::textEdited, this, [this] { ShowIdentifiers(); });
  connect(currency_, &QLineEdit::textEdited, this, [this] { ShowCurrency(); });
  connect(nip_, &QLineEdit::textEdited, this, [this] { ShowIdentifiers(); });
  const bool result = BaseDlg::OnInitDialog();
  ApplyVisibility();
  return result;
}

std::string OSS_dlg::CurrentCode(const CodeCombo* combo) const {
  std::string code, text;
  GetComboSelection(combo, code, text);
  return code;
}

void OSS_dlg::BuildRateList() {
  rate_->clear();
  rateKind_->clear();
  rateChosen_ = false;
  rateRefused_ = false;
  const CDate date = date_->GetDate();
  const std::uint16_t month = date.IsNull() ? quarterEnd_ : MonthIndexOf(date);
  const auto choices = oss::RateChoices(entry_.trg, month);
  for (const oss::RateChoice& c : choices) rate_->addItem(Q(c.text), c.data);
  int selected = oss::FindRateChoice(choices, entry_.rate, entry_.reduced);
  if (selected < 0 && ownRate_) {
    // Not in force there and then: left unchosen, refused on saving.
    rate_->setCurrentIndex(-1);
    rateRefused_ = true;
    return;
  }
  if (choices.empty()) return;
  if (selected < 0) selected = 0;  // a new supply's proposal
  rate_->setCurrentIndex(selected);
  entry_.rate = choices[static_cast<std::size_t>(selected)].rate();
  entry_.reduced = choices[static_cast<std::size_t>(selected)].reduced();
  rateKind_->setText(QString::fromUtf8(oss::RateKindText(entry_.reduced)));
  rateChosen_ = true;
}

void OSS_dlg::OnRateChosen() {
  const int i = rate_->currentIndex();
  if (i < 0) return;
  const std::uint32_t data = rate_->itemData(i).toUInt();
  entry_.rate = CRatio(static_cast<std::int16_t>(data & 0xFFFF));
  entry_.reduced = (data >> 16) != 0;
  rateKind_->setText(QString::fromUtf8(oss::RateKindText(entry_.reduced)));
  rateChosen_ = true;
  rateRefused_ = false;
  ownRate_ = true;
  DeriveBase();
}

void OSS_dlg::DeriveBase() {
  const CAmount base = oss::DeriveOssBase(vat_->GetAmount(), entry_.rate);
  // No base at 0 %: the box is emptied rather than showing the null.
  if (base.IsNull())
    net_->SetWindowText(QString());
  else
    net_->SetAmount(base);
}

void OSS_dlg::OnTrgChanged() {
  entry_.trg = CurrentCode(trg_);
  trgName_->setText(Q(ue_.Lookup(entry_.trg, true)));
  BuildRateList();
}

void OSS_dlg::OnSrcChanged() {
  entry_.src = CurrentCode(src_);
  srcName_->setText(Q(ue_.Lookup(entry_.src, true)));
  ApplyVisibility();
}

void OSS_dlg::OnDateChanged() {
  const CDate date = date_->GetDate();
  const int month = date.IsNull() ? -1 : MonthIndexOf(date);
  if (month == dateMonth_) return;
  dateMonth_ = month;
  if (month >= 0) BuildRateList();
}

void OSS_dlg::ApplyVisibility() {
  const bool correction = correction_->currentData().toUInt() != 0;
  for (QWidget* w : supplyOnly_) w->setVisible(!correction);
  ShowIdentifiers();
}

void OSS_dlg::ShowIdentifiers() {
  const bool correction = correction_->currentData().toUInt() != 0;
  const std::string src = CurrentCode(src_);
  const bool abroad = !correction && !src.empty() && src != "PL";
  const bool vatText = !vatNumber_->text().isEmpty();
  const bool nipText = !nip_->text().isEmpty();
  for (QWidget* w : vatNumberRow_) w->setVisible(abroad && (vatText || !nipText));
  for (QWidget* w : nipRow_) w->setVisible(abroad && (nipText || !vatText));
}

void OSS_dlg::ShowCurrency() {
  // Codes are capitals; what is typed becomes one.
  const int at = currency_->cursorPosition();
  currency_->setText(currency_->text().toUpper());
  currency_->setCursorPosition(at);
  for (QLabel* label : currencyLabels_) label->setText(currency_->text());
}

bool OSS_dlg::Refuse(QWidget* control, const std::string& text) {
  MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  control->setFocus();
  return false;
}

bool OSS_dlg::DoDataExchange(bool save) {
  if (!save) return true;
  oss::OssEntry e = entry_;
  // 1, 2: a valid date of the register's quarter.
  if (date_->IsEmpty() || !date_->IsValid()) {
    MsgBoxId(61223);
    date_->setFocus();
    return false;
  }
  e.dt = date_->GetDate();
  const int month = MonthIndexOf(e.dt);
  if (month < quarterEnd_ - 2 || month > quarterEnd_)
    return Refuse(date_, "Data musi być z wybranego kwartału");
  // 3: the member state of consumption: the union scheme knows no other.
  e.trg = CurrentCode(trg_);
  if (e.trg.empty()) return Refuse(trg_, "Trzeba podać kod kraju konsumpcji");
  if (const std::string fault = oss::ConsumptionStateFault(e.trg); !fault.empty())
    return Refuse(trg_, Sentence(fault));
  // 4: the amounts in their currency.
  e.currency = S(currency_->text().trimmed());
  if (!IsCurrencyCode(e.currency))
    return Refuse(currency_, "Trzeba podać kod waluty z trzech liter (EUR, PLN, USD...)");
  e.vat = vat_->GetAmount();
  e.korekta = static_cast<std::uint16_t>(correction_->currentData().toUInt());
  if (!e.IsCorrection()) {
    // 5: a supply.
    if (e.vat.IsNegative()) return Refuse(vat_, "Kwota podatku nie może być ujemna");
    e.src = CurrentCode(src_);
    if (e.src == "PL") e.src.clear();
    e.goods = kind_->currentIndex() == 1;
    // What the union scheme takes from where to where (art. 369b of the
    // directive; XI for goods only).
    if (const std::string fault = oss::SupplyOutsideSchemeText(e.trg, e.src, e.goods);
        !fault.empty())
      return Refuse(!e.src.empty() && !oss::IsOssState(e.src) ? static_cast<QWidget*>(src_)
                                                              : static_cast<QWidget*>(kind_),
                    Sentence(fault));
    if (const std::string question = oss::SameStateQuestion(e.trg, e.src);
        e.goods && !question.empty() &&
        MsgBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
      src_->setFocus();
      return false;
    }
    if (!e.src.empty()) {
      const std::string number = S(vatNumber_->text().trimmed());
      if (number.empty() && S(nip_->text().trimmed()).empty()) {
        if (MsgBox("Brak numeru identyfikacyjnego dostawcy. Czy tak ma być?",
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
          vatNumber_->setVisible(true);
          vatNumber_->setFocus();
          return false;
        }
      } else if (!number.empty()) {
        ErrorRange range = kNoErrorRange;
        if (CheckEuVatNumberMsg(number, false, &range)) {
          vatNumber_->setFocus();
          if (range != kNoErrorRange) {
            const int first = ErrorRangeFirst(range);
            const int after = ErrorRangeAfter(range);
            vatNumber_->setSelection(
                first, (after == kRangeToEnd ? vatNumber_->text().size() : after) - first);
          }
          return false;
        }
      }
    }
    if (!rateChosen_ || rate_->currentIndex() < 0)
      return Refuse(rate_->isVisible() ? static_cast<QWidget*>(rate_) : trg_,
                    rateRefused_ ? oss::RateNotInForceText(e.trg, e.dt, entry_.rate)
                                 : std::string("Trzeba wybrać stawkę VAT"));
    e.net = net_->GetAmount();
    if (e.net.IsNegative())
      return Refuse(net_, "Podstawa opodatkowania nie może być ujemna");
  } else {
    // 6: a correction keeps only its date, quarter, country, VAT and text.
    e.src.clear();
    vatNumber_->clear();
    nip_->clear();
    e.net = CAmount();
    e.goods = false;
  }
  // 7: the description.
  e.description = oss::StoredDescription(descr_->toPlainText().toStdString());
  const int excess = oss::DescriptionLength(e.description) - oss::kDescriptionMax;
  if (excess > 0) {
    MsgBox(oss::DescriptionTooLongText(excess), MB_OK | MB_ICONEXCLAMATION);
    descr_->setFocus();
    QTextCursor cursor = descr_->textCursor();
    cursor.setPosition(oss::kDescriptionMax);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    descr_->setTextCursor(cursor);
    return false;
  }
  // 8: which identifier is kept.
  const std::string number = S(vatNumber_->text().trimmed());
  const std::string nip = S(nip_->text().trimmed());
  e.nipf = number.empty() && !nip.empty();
  e.nip = e.nipf ? nip : number;
  // 9: saved and made current; a failure keeps the dialog and what was typed.
  if (!recordset_) return false;
  try {
    oss::SaveOssEntry(*recordset_, isNew_, e);
  } catch (const dao::CdbException& ex) {
    try {
      recordset_->CancelUpdate();
    } catch (const dao::CdbException&) {
    }
    ShowDaoError(ex);
    return false;
  }
  entry_ = e;
  return true;
}
