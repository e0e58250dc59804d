/*
 * Builds and runs the dialogs that enter one payment: a short one with date, amount and perhaps
 * form, and a longer one that adds currency, exchange rates and the PLN difference. The caller
 * fills the public fields, OnInitDialog copies them to the controls, and OK checks the date before
 * copying back. In the longer dialog the currency and both rates live in the public fields while
 * it runs and the handlers change them at once, whereas date, amount and form are written only on
 * OK. The fields are therefore meaningful to the caller only after IDOK.
 */
#include "documents/ui/payments/paymentdlgs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "bank/currency/ratetext.h"
#include "bank/rates/ratechoice.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "documents/ui/docuitext.h"

namespace paymentdlgs_impl {

QLabel* IdLabel(QWidget* parent, int id, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  SetCtrlId(label, id);
  return label;
}

// The date of a combo; 0 for an empty field, and invalid for a text that is
// no date.
bool ReadDate(const CDateCombo* combo, PackedDate& out) {
  // An empty field succeeds with 0, so callers that need a date must also test the value. On
  // invalid text out keeps its old value, which is why callers start from 0.
  if (combo->IsEmpty()) {
    out = 0;
    return true;
  }
  if (!combo->IsValid()) return false;
  out = combo->GetDate().ToPacked();
  return out != 0;
}

std::string Amount(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

}  // namespace paymentdlgs_impl

using namespace paymentdlgs_impl;

void FillPaymentFormCombo(QComboBox* combo) {
  combo->clear();
  // The row index is itself the stored form code, so the order must not change: "gotówka" at index
  // 2 is saved as 2, and the payment list draws 2 as "G".
  for (const char* text : {"", "przelew", "gotówka", "kompensata"}) combo->addItem(ToQ(text));
}

CPaymentDlg::CPaymentDlg(bool dateLocked, bool withForm, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), dateLocked_(dateLocked), withForm_(withForm) {
  setWindowTitle(withForm ? QStringLiteral("Płatność") : QStringLiteral("Wpłata"));
  auto* grid = new QGridLayout(Body());
  dateCombo_ = new CDateCombo(Body());
  SetCtrlId(dateCombo_, 2042);
  amountEdit_ = new CNumEdit9d2(Body());
  SetCtrlId(amountEdit_, 2043);
  grid->addWidget(new QLabel(QStringLiteral("&Data:"), Body()), 0, 0);
  grid->addWidget(dateCombo_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Kwota:"), Body()), 1, 0);
  grid->addWidget(amountEdit_, 1, 1);
  if (withForm) {
    formCombo_ = new DropList(Body());
    SetCtrlId(formCombo_, 2044);
    FillPaymentFormCombo(formCombo_);
    grid->addWidget(new QLabel(QStringLiteral("&Forma:"), Body()), 2, 0);
    grid->addWidget(formCombo_, 2, 1);
  } else {
    // Without the form option formCombo_ stays null, which the data exchange tests for, and this
    // label takes the form's row across both columns.
    note_ = IdLabel(Body(), 2172);
    grid->addWidget(note_, 2, 0, 1, 2);
  }
}

CPaymentDlg::~CPaymentDlg() = default;

bool CPaymentDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  DoDataExchange(false);
  dateCombo_->setEnabled(!dateLocked_);
  return result;
}

bool CPaymentDlg::DoDataExchange(bool save) {
  if (!save) {
    dateCombo_->SetDate(CDate(date));
    amountEdit_->SetAmount(amount);
    // A form code above 3 has no row and is shown as none; pressing OK then saves 0.
    if (formCombo_) formCombo_->setCurrentIndex(form <= 3 ? form : 0);
    return true;
  }
  PackedDate d = 0;
  // Both an unreadable and an empty date are refused, before any field is written, so a failed OK
  // leaves the caller's values as they were.
  if (!ReadDate(dateCombo_, d) || !d) {
    MsgBoxId(61223);
    dateCombo_->setFocus();
    return false;
  }
  date = d;
  amount = amountEdit_->GetAmount();
  // A combo with no selection has index -1, which the cast alone would turn into 255.
  if (formCombo_) form = static_cast<std::uint8_t>(std::max(0, formCombo_->currentIndex()));
  return true;
}

PaymentExDlg::PaymentExDlg(const ExchangeDiffContext& context, PackedDate eventDate,
                           const std::string& documentCurrency, std::int32_t documentRate,
                           bool dateLocked, bool paymentRateRequired, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent),
      context_(context),
      eventDate_(eventDate),
      docCurrency_(documentCurrency),
      docRate_(documentRate),
      dateLocked_(dateLocked),
      paymentRateRequired_(paymentRateRequired) {
  setWindowTitle(QStringLiteral("Płatność"));
  QWidget* body = Body();
  auto* outer = new QVBoxLayout(body);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  dateCombo_ = new CDateCombo(body);
  SetCtrlId(dateCombo_, 2042);
  amountEdit_ = new CNumEdit9d2(body);
  SetCtrlId(amountEdit_, 2043);
  currencyCombo_ = new DropList(body);
  SetCtrlId(currencyCombo_, 8292);
  formCombo_ = new DropList(body);
  SetCtrlId(formCombo_, 2044);
  FillPaymentFormCombo(formCombo_);
  grid->addWidget(new QLabel(QStringLiteral("&Data:"), body), 0, 0);
  grid->addWidget(dateCombo_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Kwota:"), body), 1, 0);
  grid->addWidget(amountEdit_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Waluta:"), body), 1, 2);
  grid->addWidget(currencyCombo_, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("&Forma:"), body), 2, 0);
  grid->addWidget(formCombo_, 2, 1);

  // Everything that matters only for a foreign currency sits in this one widget, so UpdateLayout
  // can show or hide it with a single call.
  foreignBox_ = new QWidget(body);
  auto* rates = new QGridLayout(foreignBox_);
  rates->setContentsMargins(0, 0, 0, 0);
  rateLabel_ = IdLabel(foreignBox_, 1218, QStringLiteral("Kurs"));
  plnLabel_ = IdLabel(foreignBox_, 8504, QStringLiteral("PLN"));
  eventLabel_ = new QLabel(QStringLiteral("&zdarzenia"), foreignBox_);
  paymentLabel_ = new QLabel(QStringLiteral("&płatności"), foreignBox_);
  eventRateBtn_ = new EditBtn(foreignBox_);
  SetCtrlId(eventRateBtn_, 1216);
  paymentRateBtn_ = new EditBtn(foreignBox_);
  SetCtrlId(paymentRateBtn_, 1217);
  // A label's & shortcut works through its buddy, so the keys of these labels lead to the rate
  // buttons.
  eventLabel_->setBuddy(eventRateBtn_);
  paymentLabel_->setBuddy(paymentRateBtn_);
  pln1_ = IdLabel(foreignBox_, 8501);
  pln2_ = IdLabel(foreignBox_, 8502);
  differenceLabel_ = new QLabel(QStringLiteral("Różnica kursowa:"), foreignBox_);
  difference_ = IdLabel(foreignBox_, 8503);
  for (QLabel* l : {pln1_, pln2_, difference_}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
  }
  print_ = new QPushButton(QStringLiteral("Drukuj"), foreignBox_);
  SetCtrlId(print_, 1025);
  rates->addWidget(rateLabel_, 0, 1);
  rates->addWidget(plnLabel_, 0, 2);
  rates->addWidget(eventLabel_, 1, 0);
  rates->addWidget(eventRateBtn_, 1, 1);
  rates->addWidget(pln1_, 1, 2);
  rates->addWidget(paymentLabel_, 2, 0);
  rates->addWidget(paymentRateBtn_, 2, 1);
  rates->addWidget(pln2_, 2, 2);
  rates->addWidget(differenceLabel_, 3, 0, 1, 2);
  rates->addWidget(difference_, 3, 2);
  rates->addWidget(print_, 3, 3);
  outer->addWidget(foreignBox_);
  note_ = IdLabel(body, 2172);
  outer->addWidget(note_);

  // Qt emits activated only for a choice made by the user, so refilling the combo from code does
  // not come back into OnCurrencyChange.
  connect(currencyCombo_, &QComboBox::activated, this, [this] { OnCurrencyChange(); });
  connect(dateCombo_, &CDateCombo::editChange, this, [this] { OnDateChange(); });
  connect(amountEdit_, &CNumEdit::changed, this, [this] { UpdateAmounts(); });
  connect(eventRateBtn_, &QPushButton::clicked, this, [this] { OnEventRate(); });
  connect(paymentRateBtn_, &QPushButton::clicked, this, [this] { OnPaymentRate(); });
  connect(print_, &QPushButton::clicked, this, [this] { PrintExchangeDifference(); });
}

PaymentExDlg::~PaymentExDlg() = default;

bool PaymentExDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  // While busy_ is set OnDateChange and UpdateAmounts return at once. Otherwise setting the date
  // could run OnDateChange, which would replace the caller's paymentRate with the document rate or
  // 0.
  busy_ = true;
  dateCombo_->SetDate(CDate(date));
  dateCombo_->setEnabled(!dateLocked_);
  amountEdit_->SetAmount(amount);
  FillCurrencyCombo(currencyCombo_, currency);
  formCombo_->setCurrentIndex(form <= 3 ? form : 0);
  // Must be cleared before UpdateAmounts below, which would otherwise leave the PLN values blank.
  busy_ = false;
  ShowRates();
  UpdateAmounts();
  UpdateLayout();
  return result;
}

// Joins the live date and amount from the controls with the currency and rates from the fields, so
// previews and the printout follow what is typed. An empty or invalid date gives date 0.
ExchangePayment PaymentExDlg::Payment() const {
  ExchangePayment p;
  PackedDate d = 0;
  ReadDate(dateCombo_, d);
  p.date = d;
  p.amount = amountEdit_->GetAmount();
  p.currency = currency;
  p.eventRate = eventRate;
  p.paymentRate = paymentRate;
  return p;
}

void PaymentExDlg::ShowRates() {
  // A missing rate leaves the button blank instead of showing a zero.
  eventRateBtn_->setText(ToQ(HasRate(eventRate) ? FormatExchangeRate(eventRate) : std::string()));
  paymentRateBtn_->setText(
      ToQ(HasRate(paymentRate) ? FormatExchangeRate(paymentRate) : std::string()));
}

void PaymentExDlg::UpdateLayout() {
  const bool foreign = currency != "PLN";
  foreignBox_->setVisible(foreign);
  note_->setVisible(!foreign);
  if (foreign) {
    rateLabel_->setText(ToQ("Kurs PLN/" + currency));
    // A payment in the document's own currency uses the document's rate for the event day, so that
    // rate can be chosen here only for another currency.
    eventRateBtn_->setEnabled(currency != docCurrency_);
    plnLabel_->setText(context_.netBasis ? QStringLiteral("Netto PLN") : QStringLiteral("PLN"));
  }
  // Showing or hiding the rate box changes the space the dialog needs, so it is sized again once
  // it has been prepared.
  if (IsPrepared()) ApplyFinalSize();
}

void PaymentExDlg::UpdateAmounts() {
  // For PLN the labels keep their old text, which does not matter because UpdateLayout hides the
  // whole box.
  if (busy_ || currency == "PLN") return;
  const ExchangeAmounts a = ComputeExchangeAmounts(context_, Payment(), docCurrency_);
  pln1_->setText(a.hasPln1 ? ToQ(Amount(a.pln1)) : QString());
  pln2_->setText(a.hasPln2 ? ToQ(Amount(a.pln2)) : QString());
  // The difference needs both PLN values; with either rate unknown it stays blank.
  difference_->setText(a.hasPln1 && a.hasPln2 ? ToQ(Amount(a.difference)) : QString());
}

QString PaymentExDlg::DifferenceText() const { return difference_->text(); }

void PaymentExDlg::OnCurrencyChange() {
  const std::string code = SelectedCurrency(currencyCombo_);
  // Choosing the same currency again must not wipe the rates already picked.
  if (code == currency) return;
  if (code == "PLN") {
    // PLN carries 10 in both rates, the same value as the fields' defaults.
    eventRate = paymentRate = 10;
  } else {
    if (!eventDate_) {
      // The combo already shows the new choice, so it is refilled with the old currency to match
      // the unchanged field.
      FillCurrencyCombo(currencyCombo_, currency);
      MsgBox(
          "Wybranie waluty obcej jest możliwe tylko gdy w dokumencie podano datę zdarzenia (tę "
          "dla walut)",
          MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    // With a document in EUR, choosing EUR takes the document's rate for the event day, while
    // choosing USD leaves 0 for the user to fill. The payment-day rate starts at 0 either way.
    eventRate = code == docCurrency_ ? docRate_ : 0;
    paymentRate = 0;
  }
  // Set before the three calls below, since they all read currency.
  currency = code;
  ShowRates();
  UpdateAmounts();
  UpdateLayout();
}

void PaymentExDlg::OnDateChange() {
  if (busy_ || currency == "PLN") return;
  PackedDate d = 0;
  ReadDate(dateCombo_, d);
  // A rate belongs to its day, so a new date drops the old one. With the event on 10 March and the
  // document's currency, a payment on 10 March gets docRate_ and one on 11 March gets 0. Testing d
  // keeps an unreadable date from matching an event date of 0.
  paymentRate = currency == docCurrency_ && d && d == eventDate_ ? docRate_ : 0;
  ShowRates();
  UpdateAmounts();
}

void PaymentExDlg::OnEventRate() {
  std::int32_t rate = eventRate;
  // The chooser works on a copy, so cancelling or picking the same rate leaves the field and the
  // payment rate alone.
  if (!ChooseNbpRateForDocument(CDate(eventDate_), currency, rate) || rate == eventRate) return;
  eventRate = rate;
  PackedDate d = 0;
  ReadDate(dateCombo_, d);
  // Payment and event on the same day share one rate, so the new one is taken for both.
  if (d && d == eventDate_) paymentRate = rate;
  ShowRates();
  UpdateAmounts();
}

void PaymentExDlg::OnPaymentRate() {
  PackedDate d = 0;
  // The rate is looked up for the payment day, so a date must come first.
  if (!ReadDate(dateCombo_, d) || !d) {
    MsgBox("Przed zmianą kursu waluty trzeba podać datę płatności", MB_OK | MB_ICONEXCLAMATION);
    dateCombo_->setFocus();
    return;
  }
  std::int32_t rate = paymentRate;
  if (!ChooseNbpRateForDocument(CDate(d), currency, rate) || rate == paymentRate) return;
  paymentRate = rate;
  ShowRates();
  UpdateAmounts();
}

// The leading :: picks the free function; the plain name would find this member, which takes no
// arguments.
void PaymentExDlg::PrintExchangeDifference() {
  ::PrintExchangeDifference(context_, Payment(), docCurrency_, eventDate_);
}

bool PaymentExDlg::DoDataExchange(bool save) {
  // Nothing is loaded here because OnInitDialog fills the controls itself under busy_.
  if (!save) return true;
  PackedDate d = 0;
  if (!ReadDate(dateCombo_, d) || !d) {
    MsgBoxId(61223);
    dateCombo_->setFocus();
    return false;
  }
  date = d;
  amount = amountEdit_->GetAmount();
  form = static_cast<std::uint8_t>(std::max(0, formCombo_->currentIndex()));
  return true;
}

void PaymentExDlg::OnOK() {
  // Comes first because the same-day test below compares the date field that this call writes. If
  // a later check keeps the dialog open, date, amount and form have already been stored.
  if (!DoDataExchange(true)) return;
  if (currency != "PLN") {
    if (currency != docCurrency_ && !HasRate(eventRate)) {
      MsgBox("Trzeba podać kurs waluty dla dnia zdarzenia", MB_OK | MB_ICONEXCLAMATION);
      eventRateBtn_->setFocus();
      return;
    }
    // Two known but different rates for one day raise a question: Yes copies the event rate to the
    // payment, No keeps both, and Cancel returns to the dialog.
    if (HasRate(paymentRate) && eventDate_ == date && HasRate(eventRate) &&
        eventRate != paymentRate) {
      const int answer = MsgBox(
          "Skoro dzień płatności jest ten sam co zdarzenia, to i kursy dla tych dni powinny być "
          "identyczne.\nCzy przyjąć i zapisać kurs dla dnia płatności równy kursowi dla dnia "
          "zdarzenia?",
          MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDCANCEL) return;
      if (answer == IDYES) paymentRate = eventRate;
    }
    // Without paymentRateRequired_ a foreign payment may be accepted with its payment rate still
    // open.
    if (!HasRate(paymentRate) && paymentRateRequired_) {
      MsgBox("Trzeba podać kurs waluty dla dnia płatności", MB_OK | MB_ICONEXCLAMATION);
      paymentRateBtn_->setFocus();
      return;
    }
  }
  EndDialog(IDOK);
}
