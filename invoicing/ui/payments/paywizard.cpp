/*
 * Leads the user through recording a payment and spreading it over a contractor's invoices. The
 * contractor page collects the contractor's data, then leads to the choice among payments on
 * account or, if there are none, to the amount page; both of these lead to the allocation page.
 * The pages write directly into one shared CReceiptData as they go, and the refill flags in
 * WizardState tell later pages when their lists are out of date. RunPayWizard builds the pages,
 * runs the sheet and returns its result.
 */
#include "invoicing/ui/payments/paywizard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "bank/currency/ratetext.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/errorrange.h"
#include "base/validators/euvat.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/edithelpers.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/basepage.h"
#include "documents/record/docpayment.h"
#include "firms/contractors.h"
#include "firms/ui/ktbro.h"
#include "invoicing/model/ratechoice.h"
#include "invoicing/payments/allocation.h"
#include "invoicing/ui/controls/columnlist.h"
#include "invoicing/ui/uikit.h"

using invui::Button;
using invui::Money;
using invui::Static;

namespace {

// Besides naming the templates, these numbers are what OnWizardNext and OnWizardBack return to say
// which page comes next; -1 keeps the current page.
constexpr unsigned kPageContractor = 753;
constexpr unsigned kPageAmount = 754;
constexpr unsigned kPageChoice = 755;
constexpr unsigned kPageAllocation = 756;

// What the pages share besides the data: the refill flags.
struct WizardState {
  // Must be set before the pages are built, because their lists bind a reference to *data in their
  // constructors.
  CReceiptData* data = nullptr;
  // Set when the payments on account were collected anew; the choice page then refills its list
  // once and clears the flag, so that coming back to it keeps the selected row.
  bool refillChoice = true;
  // Set when the payment or the invoices changed; the allocation page then spreads the payment
  // again from the first item, replacing amounts typed earlier.
  bool refillItems = true;
  std::string nip;
  // The contractor picked in the lookup: its number and country, which keep
  // to the number while the field shows it.
  std::string pickedNip, pickedCountry;
};

std::string WizardTitle(const CReceiptData& data) {
  return (data.way ? std::string("Wpłata ") : std::string("Wypłata ")) + data.contractorName;
}

std::string FormName(int form) { return DocPayment::GetMethodName(static_cast<std::uint8_t>(form)); }

// Common base of the pages: it holds the shared state and refreshes the sheet's title whenever a
// page becomes active, since the contractor's name can change on the way.
class ReceiptPage : public BasePage {
 public:
  ReceiptPage(unsigned templateId, WizardState& state) : BasePage(templateId), state_(state) {
    SetTitle(QStringLiteral("Wpłata"));
  }
  bool OnSetActive() override {
    if (Base0Sheet* sheet = GetSheet()) sheet->setWindowTitle(Q(WizardTitle(*state_.data)));
    return true;
  }

 protected:
  WizardState& state_;
};

// "Wybierz kontrahenta".
class CReceiptPg1 : public ReceiptPage {
 public:
  explicit CReceiptPg1(WizardState& s) : ReceiptPage(kPageContractor, s) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(Static(this, 0, QStringLiteral("Wybierz kontrahenta")), 0, 0, 1, 3);
    nip_ = invui::Edit(this, 2053, 14);
    auto* lookup = Button(this, 2052, QStringLiteral("&..."));
    auto* label = Static(this, 0, QStringLiteral("&NIP:"));
    label->setBuddy(nip_);
    grid->addWidget(label, 1, 0);
    grid->addWidget(nip_, 1, 1);
    grid->addWidget(lookup, 1, 2);
    grid->setRowStretch(2, 1);
    QObject::connect(lookup, &QPushButton::clicked, this, [this] {
      CKtBroDlg dlg(state_.data->firmId, this);
      // The search starts from what the field holds, with the country of the earlier pick if the
      // number is still the same.
      dlg.SetSearch(S(nip_->text()), {}, {}, Country());
      if (dlg.DoModal() != IDOK) return;
      ContractorData c;
      dlg.GetSelected(c);
      nip_->setText(Q(c.nip));
      state_.pickedNip = c.nip;
      state_.pickedCountry = c.country;
      state_.data->contractorName = c.name;
      // Run again on the same page only to bring the picked name into the window title.
      OnSetActive();
      focusNextChild();
    });
  }
  QLineEdit* NipEdit() const { return nip_; }
  bool OnSetActive() override {
    ReceiptPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    return true;
  }
  // The picked contractor's country while the field holds its number; a
  // number typed in its place stands alone.
  std::string Country() const {
    // Both numbers go through the same prefixing before they are compared, so the match does not
    // hang on how the prefix was written. A blank field gives no country, even after picking a
    // contractor without a number.
    const std::string nip = S(nip_->text());
    return !nip.empty() && MakeVatIdWithPrefix(nip) == MakeVatIdWithPrefix(state_.pickedNip)
               ? state_.pickedCountry
               : std::string();
  }
  int OnWizardNext() override {
    const std::string nip = S(nip_->text());
    const std::string country = Country();
    ErrorRange range = kWholeTextRange;
    // A true result means the number was refused. The range starts as the whole text, so the
    // entire field is selected unless the check narrows it to the wrong part.
    if (CheckPartyVatNumberMsg(country, nip, &range)) {
      nip_->setFocus();
      SelectErrorRange(nip_, range);
      return -1;
    }
    state_.nip = nip;
    // Keyed as the contractor and its invoices are: "DE" and "811234567"
    // DE811234567.
    state_.data->contractorId = PartyVatKey(country, nip);
    state_.data->contractorNip = nip;
    // Loads by contractorId, so the key has to be set first. If it fails, the wizard stays on this
    // page.
    if (!state_.data->Collect()) return -1;
    // Both lists belong to the contractor collected before, so both pages must be filled again.
    state_.refillChoice = state_.refillItems = true;
    // With no payments on account there is nothing to choose from, so the choice page is skipped.
    // CReceiptPg2 repeats this test to find its way back.
    if (!state_.data->onAccount.empty()) {
      state_.data->newPayment = false;
      return kPageChoice;
    }
    state_.data->newPayment = true;
    return kPageAmount;
  }

 private:
  QLineEdit* nip_;
};

// The payments on account and "nowa...".
class PaymentCyLBox : public ColumnListBox {
 public:
  PaymentCyLBox(QWidget* parent, const CReceiptData& data) : ColumnListBox(parent), data_(data) {
    SetColumns({{QStringLiteral("Data"), 44, 0},
                {QStringLiteral("Kwota"), 56, 1},
                {QStringLiteral("Waluta"), 26, 0},
                {QStringLiteral("Forma"), 50, 0}});
  }
  void PaintItem(QPainter& p, const QRect& rect, int row, bool) override {
    // The row after the last payment is the entry for a new one. With two payments on account,
    // rows 0 and 1 are payments and row 2 reads "nowa...".
    if (row >= static_cast<int>(data_.onAccount.size())) {
      DrawCell(p, rect, 0, QStringLiteral("nowa..."));
      return;
    }
    const OnAccountPayment& pay = data_.onAccount[static_cast<std::size_t>(row)];
    DrawCell(p, rect, 0, Q(CDate(pay.date).Format(true)));
    DrawCell(p, rect, 1, Money(pay.amount));
    DrawCell(p, rect, 2, Q(pay.currency));
    DrawCell(p, rect, 3, Q(FormName(pay.method)));
  }

 private:
  const CReceiptData& data_;
};

// Chooses between using a payment already on account and entering a new one. An existing payment
// brings its own date, amount, currency and rate, so the amount page is passed over.
class CReceiptPg2b : public ReceiptPage {
 public:
  explicit CReceiptPg2b(WizardState& s) : ReceiptPage(kPageChoice, s) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Static(this, 0, QStringLiteral("Wybierz &płatność:")));
    list_ = new PaymentCyLBox(this, *s.data);
    SetCtrlId(list_, 2075);
    layout->addWidget(list_->Header());
    layout->addWidget(list_, 1);
    list_->onDoubleClick = [this] {
      const int next = OnWizardNext();
      // A double click does not come through the Next button, so the page is switched by hand.
      // OnWizardNext returns a page number such as 756, while GetPage takes a position in the
      // order of the AddPage calls: 3 for the allocation, 2 for the amount. A result of -1 changes
      // nothing.
      if (next > 0) GetSheet()->SetActivePage(GetSheet()->GetPage(next == kPageAllocation ? 3 : 2));
    };
  }
  PaymentCyLBox* List() const { return list_; }
  bool OnSetActive() override {
    ReceiptPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (state_.refillChoice) {
      list_->clear();
      // The comparison is <= to add one row more than there are payments, for "nowa...".
      for (std::size_t i = 0; i <= state_.data->onAccount.size(); ++i) list_->addItem(QString());
      list_->setCurrentRow(0);
      state_.refillChoice = false;
    }
    return true;
  }
  int OnWizardBack() override { return kPageContractor; }
  int OnWizardNext() override {
    const int at = list_->currentRow();
    if (at < 0) {
      MsgBox("Trzeba wybrać wpłatę", MB_OK | MB_ICONEXCLAMATION);
      list_->setFocus();
      return -1;
    }
    CReceiptData& d = *state_.data;
    // An index equal to the number of payments is the "nowa..." row; it must be caught here,
    // before onAccount is indexed.
    if (at >= static_cast<int>(d.onAccount.size())) {
      d.newPayment = true;
      return kPageAmount;
    }
    const OnAccountPayment& pay = d.onAccount[static_cast<std::size_t>(at)];
    d.newPayment = false;
    d.date = pay.date;
    d.amount = pay.amount;
    d.currency = pay.currency;
    d.rate = pay.rate;
    d.method = pay.method;
    // Identifies the payment on account that is being used up.
    d.onAccountId = pay.vatId;
    // Comes after the fields above, so that the item rates are reset with the chosen payment's
    // currency and rate already in place.
    ResetItemRates(d);
    state_.refillItems = true;
    return kPageAllocation;
  }

 private:
  PaymentCyLBox* list_;
};

// "Podaj szczegóły płatności:".
class CReceiptPg2 : public ReceiptPage {
 public:
  explicit CReceiptPg2(WizardState& s) : ReceiptPage(kPageAmount, s) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(Static(this, 0, QStringLiteral("Podaj szczegóły płatności:")), 0, 0, 1, 4);
    date_ = invui::DateCombo(this);
    SetCtrlId(date_, 2071);
    amount_ = new CNumEdit8d2(this);
    SetCtrlId(amount_, 2081);
    currency_ = new QComboBox(this);
    SetCtrlId(currency_, 8292);
    eq_ = Static(this, 1218, QStringLiteral("&="));
    rate_ = Button(this, 1217, QString());
    pln_ = Static(this, 1220, QStringLiteral("PLN"));
    day_ = Static(this, 1219, QStringLiteral("kurs dla dnia płatności"));
    form_ = new QComboBox(this);
    SetCtrlId(form_, 2088);
    // Item 0 is the unspecified form and items 1 to 3 are the forms of the same number, so the
    // combo's index can be stored as the method without a lookup.
    form_->addItem(QStringLiteral("(nieokreślona)"));
    for (int f = 1; f <= 3; ++f) form_->addItem(Q(FormName(f)));
    grid->addWidget(Static(this, 0, QStringLiteral("Da&ta:")), 1, 0);
    grid->addWidget(date_, 1, 1);
    grid->addWidget(Static(this, 0, QStringLiteral("&Kwota:")), 2, 0);
    grid->addWidget(amount_, 2, 1);
    grid->addWidget(currency_, 2, 2);
    auto* rateRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{eq_, rate_, pln_, day_}) rateRow->addWidget(w);
    rateRow->addStretch();
    grid->addLayout(rateRow, 3, 1, 1, 3);
    grid->addWidget(Static(this, 0, QStringLiteral("&Forma:")), 4, 0);
    grid->addWidget(form_, 4, 1);
    grid->setRowStretch(5, 1);
    // The activated signal comes only from the user's choice, not from filling the combo in code.
    // OnSetActive therefore sets the currency and rate in the data itself.
    QObject::connect(currency_, QOverload<int>::of(&QComboBox::activated), this, [this] { CurrencyChanged(); });
    QObject::connect(rate_, &QPushButton::clicked, this, [this] { RateButton(); });
  }
  CDateCombo* DateCombo() const { return date_; }
  CNumEdit* AmountEdit() const { return amount_; }
  QComboBox* CurrencyCombo() const { return currency_; }
  bool OnSetActive() override {
    ReceiptPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // The controls are filled on the first visit only, so going back and forth keeps what was
    // typed.
    if (!set_) {
      CReceiptData& d = *state_.data;
      date_->SetDate(d.date ? CDate(d.date) : GetToday());
      FillCurrencyCombo(currency_, "PLN");
      d.currency = "PLN";
      d.rate = 10;
      form_->setCurrentIndex(0);
      ShowRate();
      set_ = true;
    }
    return true;
  }
  // Mirrors the way forward: without payments on account the choice page was never shown.
  int OnWizardBack() override { return state_.data->onAccount.empty() ? kPageContractor : kPageChoice; }
  int OnWizardNext() override {
    CReceiptData& d = *state_.data;
    if (date_->IsEmpty() || !date_->IsValid()) {
      MsgBoxId(61223, MB_OK | MB_ICONEXCLAMATION);
      date_->setFocus();
      return -1;
    }
    if (amount_->GetAmount().IsZero()) {
      MsgBox("Trzeba podać kwotę", MB_OK | MB_ICONEXCLAMATION);
      amount_->setFocus();
      return -1;
    }
    // A negative payment would be spread over nothing and recorded as
    // nothing; money going the other way is the other command.
    if (amount_->GetAmount().IsNegative()) {
      MsgBox(d.way ? "Kwota wpłaty nie może być ujemna" : "Kwota wypłaty nie może być ujemna",
             MB_OK | MB_ICONEXCLAMATION);
      amount_->setFocus();
      return -1;
    }
    // Guards against a combo with nothing usable selected; CurrencyChanged stores at most three
    // characters.
    if (d.currency.size() != 3) {
      MsgBox("Nie wybrano waluty", MB_OK | MB_ICONEXCLAMATION);
      currency_->setFocus();
      return -1;
    }
    // For a foreign currency a rate below 10 counts as not given. Changing from PLN to another
    // currency sets the rate to 0, so this stops the user until a rate is chosen with the button.
    if (d.currency != "PLN" && d.rate < 10) {
      MsgBox("Trzeba podać kurs waluty", MB_OK | MB_ICONEXCLAMATION);
      rate_->setFocus();
      return -1;
    }
    d.date = date_->GetDate().ToPacked();
    if (d.amount != amount_->GetAmount()) state_.refillItems = true;
    d.amount = amount_->GetAmount();
    // The index is -1 when nothing is selected; max turns that into 0, the unspecified form.
    d.method = static_cast<std::uint8_t>(std::max(0, form_->currentIndex()));
    ResetItemRates(d);
    // Set even when the amount is the same, because the date, currency or rate may have changed.
    // Going back to this page and forward again therefore spreads the payment anew.
    state_.refillItems = true;
    return kPageAllocation;
  }

 private:
  // In PLN there is nothing to convert, so the whole rate row is hidden.
  void ShowRate() {
    const bool foreign = state_.data->currency != "PLN";
    for (QWidget* w : std::initializer_list<QWidget*>{eq_, rate_, pln_, day_}) w->setVisible(foreign);
    rate_->setText(Q(FormatExchangeRate(state_.data->rate)));
  }
  void CurrencyChanged() {
    CReceiptData& d = *state_.data;
    d.currency = SelectedCurrency(currency_).substr(0, 3);
    // A rate chosen for the previous currency must not carry over: PLN gets its fixed 10, others
    // start at 0 and need a choice.
    d.rate = d.currency == "PLN" ? 10 : 0;
    ShowRate();
  }
  void RateButton() {
    // The rate is looked up for the payment's date, so a valid date has to come first.
    if (date_->IsEmpty() || !date_->IsValid()) {
      MsgBox("Przed zmianą kursu waluty trzeba podać datę płatności", MB_OK | MB_ICONEXCLAMATION);
      date_->setFocus();
      return;
    }
    std::int32_t rate = state_.data->rate;
    // The choice works on a local copy; the data changes only if the user accepted and the rate is
    // different.
    if (ChooseDocumentRate(date_->GetDate(), state_.data->currency, rate, {}) && rate != state_.data->rate) {
      state_.data->rate = rate;
      ShowRate();
    }
  }

  bool set_ = false;
  CDateCombo* date_;
  CNumEdit* amount_;
  QComboBox* currency_;
  QLabel* eq_;
  QPushButton* rate_;
  QLabel* pln_;
  QLabel* day_;
  QComboBox* form_;
};

// The items with their allocations.
class CPayItemListBox : public ColumnListBox {
 public:
  CPayItemListBox(QWidget* parent, const CReceiptData& data) : ColumnListBox(parent), data_(data) {
    SetColumns({{QStringLiteral("Data"), 40, 0},
                {QStringLiteral("Kurs"), 34, 1},
                {QStringLiteral("Numer faktury"), 60, 0},
                {QStringLiteral("Kwota faktury"), 50, 1},
                {QStringLiteral("Do zapłaty"), 50, 1},
                {QStringLiteral("&Płatność"), 50, 1},
                {QStringLiteral("Waluta"), 24, 0}});
  }
  // Paints a row from the data, so a change of amounts needs only a repaint, not new list items.
  // On the current row the edit field and rate button lie over the painted cells.
  void PaintItem(QPainter& p, const QRect& rect, int row, bool selected) override {
    if (row < 0 || row >= static_cast<int>(data_.items.size())) return;
    const ReceiptItem& item = data_.items[static_cast<std::size_t>(row)];
    DrawCell(p, rect, 0, Q(CDate(item.date).Format(true)));
    // Blank for a payment in PLN. Otherwise an invoice in the payment's currency shows its own
    // rate, and one in another currency shows the rate used to convert the payment. A EUR payment
    // shows item.rate beside a EUR invoice and item.paymentRate beside a PLN one.
    if (data_.currency != "PLN")
      DrawCell(p, rect, 1, Q(FormatExchangeRate(item.currency == data_.currency ? item.rate : item.paymentRate)));
    DrawCell(p, rect, 2, Q(item.number), true);
    DrawCell(p, rect, 3, Money(item.amount));
    DrawCell(p, rect, 4, Money(item.open));
    DrawCell(p, rect, 5, Money(item.allocated));
    DrawCell(p, rect, 6, Q(item.currency));
    // The current row is marked with a line below it.
    if (selected) p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  }

 private:
  const CReceiptData& data_;
};

// Spreads the payment over the invoices and lets the user correct it. One edit field and one rate
// button serve the whole list: PlaceControls moves them to the current row, and a typed amount or
// new rate goes to the data, is spread again and repainted.
class CReceiptPg3 : public ReceiptPage {
 public:
  explicit CReceiptPg3(WizardState& s) : ReceiptPage(kPageAllocation, s) {
    auto* layout = new QVBoxLayout(this);
    list_ = new CPayItemListBox(this, *s.data);
    SetCtrlId(list_, 2060);
    layout->addWidget(list_->Header());
    layout->addWidget(list_, 1);
    // Children of the viewport, because the row rectangles that place them are in viewport
    // coordinates.
    edit_ = new CNumEdit9d2(list_->viewport());
    SetCtrlId(edit_, 2080);
    rateButton_ = Button(list_->viewport(), 1216, QString());
    edit_->hide();
    rateButton_->hide();
    auto* totals = new QGridLayout;
    total_ = Static(this, 2067);
    totalCurrency_ = Static(this, 2068);
    rest_ = new CNumEdit(6, 2, false, true, this);
    SetCtrlId(rest_, 2069);
    restCurrency_ = Static(this, 2070);
    totals->addWidget(Static(this, 0, QStringLiteral("Razem płatności do faktur:")), 0, 0);
    totals->addWidget(total_, 0, 1);
    totals->addWidget(totalCurrency_, 0, 2);
    totals->addWidget(Static(this, 0, QStringLiteral("Płatność \"na &konto\":")), 1, 0);
    totals->addWidget(rest_, 1, 1);
    totals->addWidget(restCurrency_, 1, 2);
    layout->addLayout(totals);
    QObject::connect(list_, &QListWidget::currentRowChanged, this, [this] { PlaceControls(); });
    // The two controls do not follow the rows by themselves, so scrolling has to place them again.
    QObject::connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceControls(); });
    QObject::connect(edit_, &CNumEdit::changed, this, [this] { AmountTyped(); });
    QObject::connect(rateButton_, &QPushButton::clicked, this, [this] { RateOfItem(); });
    QObject::connect(rest_, &CNumEdit::changed, this, [this] {
      // Keeps what the user types as the part left on account; filling_ shuts out the changes
      // ShowTotals makes.
      if (!filling_) state_.data->remainder = rest_->GetAmount();
    });
    // The focus sits in these controls and not in the list, so the keys that move between rows are
    // caught from them.
    edit_->installEventFilter(this);
    rateButton_->installEventFilter(this);
  }
  CPayItemListBox* List() const { return list_; }
  CNumEdit* AmountEdit() const { return edit_; }
  CNumEdit* RestEdit() const { return rest_; }
  QPushButton* RateButton() const { return rateButton_; }

  bool OnSetActive() override {
    ReceiptPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    CReceiptData& d = *state_.data;
    if (state_.refillItems) {
      // Start index 0 spreads the payment over all items, before the list is built and the totals
      // are shown.
      AllocateReceipt(d, 0);
      list_->clear();
      for (std::size_t i = 0; i < d.items.size(); ++i) list_->addItem(QString());
      list_->setCurrentRow(d.items.empty() ? -1 : 0);
      state_.refillItems = false;
    }
    list_->Header()->SetTitle(1, d.currency != "PLN" ? QStringLiteral("Kurs PLN/") + Q(d.currency) : QString());
    totalCurrency_->setText(Q(d.currency));
    restCurrency_->setText(Q(d.currency));
    ShowTotals();
    PlaceControls();
    return true;
  }
  // A new payment came from the amount page, one on account straight from the choice page.
  int OnWizardBack() override { return state_.data->newPayment ? kPageAmount : kPageChoice; }
  bool OnWizardFinish() override {
    // The result is -2 for a problem with the amount left on account, or the index of the item at
    // fault, which is then selected. Other negative values let the wizard finish.
    const int bad = CheckReceiptFinish(*state_.data);
    if (bad == -2) {
      rest_->setFocus();
      return false;
    }
    if (bad >= 0) {
      list_->setCurrentRow(bad);
      return false;
    }
    return true;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((watched == edit_ || watched == rateButton_) && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      int row = list_->currentRow();
      const int n = list_->count();
      switch (key) {
        case Qt::Key_Up:
          row = std::max(0, row - 1);
          break;
        case Qt::Key_Down:
          // Stops at the last row: with five items, Down on row 4 stays there. The page keys move
          // by 8 in the same way, so Page Down from row 3 of ten items ends on row 9.
          row = std::min(n - 1, row + 1);
          break;
        case Qt::Key_PageUp:
          row = std::max(0, row - 8);
          break;
        case Qt::Key_PageDown:
          row = std::min(n - 1, row + 8);
          break;
        case Qt::Key_Home:
          row = 0;
          break;
        case Qt::Key_End:
          row = n - 1;
          break;
        default:
          // Other keys go on to the control, so typing digits works as usual.
          return false;
      }
      list_->setCurrentRow(row);
      // Changing the row runs PlaceControls, which can hide the edit field or focus the rate
      // button, so the focus is asked back for the control that got the key.
      static_cast<QWidget*>(watched)->setFocus();
      // Reports the key as handled; otherwise Home and End would also move the cursor within the
      // edit field.
      return true;
    }
    return ReceiptPage::eventFilter(watched, event);
  }

 private:
  void ShowTotals() {
    // Setting the amount can raise the same signal as typing does; the flag keeps the handler from
    // writing it back.
    filling_ = true;
    total_->setText(Money(state_.data->allocatedTotal));
    rest_->SetAmount(state_.data->remainder);
    filling_ = false;
  }
  void PlaceControls() {
    CReceiptData& d = *state_.data;
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(d.items.size())) {
      edit_->hide();
      rateButton_->hide();
      return;
    }
    const QRect r = list_->visualItemRect(list_->item(row));
    // A row only partly in view counts as hidden, so the controls never stick out over the edge of
    // the list.
    if (!list_->viewport()->rect().contains(r)) {
      edit_->hide();
      rateButton_->hide();
      return;
    }
    const ReceiptItem& item = d.items[static_cast<std::size_t>(row)];
    // Columns 5 and 1 are the payment and the rate in the order set by CPayItemListBox; a change
    // of the order there must be repeated here.
    const ListColumn& amountCol = list_->Columns()[5];
    const ListColumn& rateCol = list_->Columns()[1];
    edit_->setGeometry(amountCol.left, r.top(), amountCol.right - amountCol.left, r.height());
    rateButton_->setGeometry(rateCol.left, r.top(), rateCol.right - rateCol.left, r.height());
    // A conversion rate is needed only when a foreign payment meets an invoice in another
    // currency: EUR against PLN or USD needs one, EUR against EUR does not, and neither does a PLN
    // payment against a EUR invoice.
    const bool needsRate = d.currency != "PLN" && d.currency != item.currency;
    rateButton_->setVisible(needsRate);
    if (needsRate) rateButton_->setText(Q(FormatExchangeRate(item.paymentRate)));
    filling_ = true;
    edit_->SetAmount(item.allocated);
    filling_ = false;
    // Without a rate the amount cannot be converted, so the edit field stays hidden and the focus
    // goes to the button. RateOfItem shows the field once a rate is chosen.
    if (needsRate && item.paymentRate < 10) {
      edit_->hide();
      rateButton_->setFocus();
    } else {
      edit_->show();
    }
  }
  void AmountTyped() {
    if (filling_) return;
    CReceiptData& d = *state_.data;
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(d.items.size())) return;
    ReceiptItem& item = d.items[static_cast<std::size_t>(row)];
    item.allocated = edit_->GetAmount();
    // Applied to the edited item first, so that the later items are spread from its final amount.
    FitPaymentAmount(d, item);
    // Starts after the edited row, which keeps the typed amount together with the rows above it.
    // Typing in row 2 of five spreads the rest over rows 3 and 4; in the last row the start equals
    // the number of items.
    AllocateReceipt(d, static_cast<std::size_t>(row) + 1);
    ShowTotals();
    list_->viewport()->update();
  }
  void RateOfItem() {
    CReceiptData& d = *state_.data;
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(d.items.size())) return;
    ReceiptItem& item = d.items[static_cast<std::size_t>(row)];
    std::int32_t rate = item.paymentRate;
    // The rate is for the payment's currency on the invoice's date. A cancelled or unchanged
    // choice leaves the allocations alone.
    if (!ChooseDocumentRate(CDate(item.date), d.currency, rate, {}) || rate == item.paymentRate) return;
    item.paymentRate = rate;
    // Starts at this row and not after it as AmountTyped does, because its own amount depends on
    // the new rate.
    AllocateReceipt(d, static_cast<std::size_t>(row));
    ShowTotals();
    list_->viewport()->update();
    PlaceControls();
    edit_->show();
    edit_->setFocus();
  }

  // True while code sets the amounts in the edit fields, so that their change handlers act only on
  // what the user types.
  bool filling_ = false;
  CPayItemListBox* list_;
  CNumEdit* edit_;
  QPushButton* rateButton_;
  QLabel* total_;
  QLabel* totalCurrency_;
  CNumEdit* rest_;
  QLabel* restCurrency_;
};

}  // namespace

int RunPayWizard(CReceiptData& data, QWidget* parent) {
  WizardState state;
  state.data = &data;
  // A zero date means none was given, and today stands in; the amount page then starts from it.
  if (data.date == 0) data.date = GetToday().ToPacked();
  Base0Sheet sheet(QStringLiteral("Wpłata"), parent);
  sheet.SetWizardMode();
  CReceiptPg1 contractor(state);
  CReceiptPg2b choice(state);
  CReceiptPg2 amount(state);
  CReceiptPg3 allocation(state);
  // The order matters: the double click on the choice page finds the amount and allocation pages
  // by their positions, 2 and 3.
  sheet.AddPage(&contractor);
  sheet.AddPage(&choice);
  sheet.AddPage(&amount);
  sheet.AddPage(&allocation);
  // Nothing is recorded here; the caller acts on the result and on data. The pages write into data
  // as they are used, so it may have changed even after a cancelled wizard.
  return sheet.DoModal();
}
