// The document dialog's flow: initialisation, the transfer between the model
// and the controls, the arrangement of the posting kinds, the VAT table's
// handlers, confirming and leaving.
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "bank/currency/ratetext.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/ksefnumbers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/dialogcommon.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "documents/entry/entryflow.h"
#include "documents/entry/vattable.h"
#include "documents/record/doccodes.h"
#include "documents/ui/docuitext.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/entry/entrydialogs.h"
#include "documents/ui/entry/entryservices.h"
#include "documents/ui/entry/stryczcombo.h"
#include "documents/ui/payments/paymentlist.h"
#include "firms/firmservices.h"
#include "vatrates/rates/vatrates.h"
#include "vatrates/ui/combos/vatcombos.h"

namespace docdlg_flow {

// Turns what stands in a date box into one of three results. An empty box gives the default field,
// text that is no date gives an invalid field without a date, and a real date gives its packed
// value. A packed value of zero is marked invalid too, so a filled box is not taken for an empty
// one.
DateField ReadDateField(const CDateCombo* combo) {
  DateField f;
  if (combo->IsEmpty()) return f;
  if (!combo->IsValid()) {
    f.invalid = true;
    return f;
  }
  f.date = combo->GetDate().ToPacked();
  f.invalid = f.date == 0;
  return f;
}

// Counterpart of ReadDateField. ToControls runs at the end of many handlers, often while the user
// is halfway through a date, so overwriting an invalid field would wipe out what is being typed.
void WriteDateField(CDateCombo* combo, const DateField& f) {
  if (f.invalid) return;  // a wrong text stays as typed
  combo->SetDate(CDate(f.date));
}

QString JoinedMarks(std::int32_t marks, bool sale) {
  return ToQ(JoinStringList(ProcedureMarkNames(marks, sale)));
}

QString JoinedGtu(std::int32_t gtu) {
  std::vector<std::string> list;
  GtuFlagsToList(gtu, list);
  return ToQ(JoinStringList(list));
}

void Show(QWidget* w, bool on) {
  if (w) w->setVisible(on);
}

}  // namespace docdlg_flow

using namespace docdlg_flow;

// Fills the model only; the controls get the values later, from ShowLoadedDocument. LoadEntry has
// to stay on the left of the ||: with the operands swapped, a read-only context would skip the
// call and the dialog would open without the document.
void DocDlg::LoadDocument(const DocRecord& record, const std::vector<RegisterLine>& lines,
                          const std::vector<DocPayment>& payments) {
  readOnly_ = LoadEntry(record, lines, payments, c_, d_) || c_.readOnly;
}

// Either cash method clears "settled on time", but cashPit follows its own flag alone. A firm with
// cashVatFirm set and cashPitFirm not set starts with settledOnTime false and cashPit false. The
// controls are not touched here, so a caller with a visible dialog still has to transfer the
// model.
void DocDlg::ApplyNewDocumentDefaults() {
  d_.p.settledOnTime = !(c_.cashVatFirm || c_.cashPitFirm);
  d_.p.cashPit = c_.cashPitFirm;
}

// Brings the controls that ToControls leaves out (currency, rate set, rate labels, payment list)
// in line with the loaded model, then calls ToControls for the rest. The gross amounts are worked
// out before that call, because it writes the rows into the table.
void DocDlg::ShowLoadedDocument() {
  FillCurrencyCombo(currency_, d_.currency);
  rateSet_->SelectScale(static_cast<std::uint8_t>(d_.p.rateSet));
  RefreshRateLabels();
  FillGrossFromNetAndVat(d_);
  editGross_ = ComputeEditGross(d_, c_);
  payments_->SetDocCurrency(d_.currency, d_.rate);
  payments_->SetEventDate(d_.currencyDate.date);
  payments_->SetPayments(d_.payments);
  // A document with a VAT part gets its amount due from the gross total, in RefreshTotals; the
  // others owe the book amount.
  if (!d_.p.toVat) payments_->SetAmountDue(d_.amount);
  ToControls();
}

// Runs in a fixed order: fill the lists, show the document, apply the posting kind, and only then
// raise notifications_ and connect the signals. While notifications_ is false, ApplyPostingKind
// does not read the controls back, so half-filled boxes cannot overwrite the loaded model.
bool DocDlg::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  // What applying the posting kind may change, put back afterwards.
  const PostingState remembered = d_.p;

  if (c_.IsLumpSum()) {
    lumpRate_->FitWidth(this, d_.p.lumpSumRate);
    if (c_.rateLocked && d_.p.lumpSumRate == 131) lumpRate_->setEnabled(false);
    grossToBook_->setText(QStringLiteral("&Brutto do ewidencji"));
  }
  if (mode_ != DocDlgMode::NewDocuments) cancel_->setText(QStringLiteral("Anuluj"));
  if (mode_ == DocDlgMode::NewDocuments && d_.vatDate.IsEmpty()) d_.followVat = true;
  // A loaded VAT date equal to the one the program would propose counts as proposed, so it goes on
  // following the event date. A date typed by hand clears followVat in the handler connected
  // below.
  if (d_.p.toVat && d_.vatDate.date == ProposeVatDate(d_, c_, d_.EventDate(c_)))
    d_.followVat = true;

  rateSet_->AddItems(c_.year, c_.month, 2, static_cast<std::uint8_t>(d_.p.rateSet));
  // The position in this list is the value kept in d_.p.vatDueTitle, since FromControls stores
  // currentIndex. Inserting or reordering entries would change the meaning of stored documents.
  vatDue_->clear();
  for (const char* text :
       {"nie dotyczy", "wewnątrzwspólnotowe", "wewnątrzwspólnotowe ", "import towarów - art.33a",
        "import usług bez art.28b", "import usług wg art.28b"})
    vatDue_->addItem(ToQ(text));
  // The threshold is June 2015 as a running month, 2015 * 12 + 6 = 24186. From then on the list
  // has eight entries, positions 0 to 7; before that it has seven, and ToControls shows a stored 7
  // as 6.
  if (c_.MonthNumber() >= 2015 * 12 + 6) {
    vatDue_->addItem(QStringLiteral("podatnikiem nabywca wg art.17 ust.1 pkt 5"));
    vatDue_->addItem(QStringLiteral("podatnikiem nabywca wg art.17 ust.1 pkt 7 lub 8"));
  } else {
    vatDue_->addItem(QStringLiteral("podatnikiem nabywca"));
  }
  // The list asks for the context when it needs it, and PaymentContext reads the controls first,
  // so a payment is worked out with the number, contractor and dates now on the screen.
  payments_->contextSource = [this] { return PaymentContext(); };
  // Comes after the lists are filled, because the choices are selected by position or scale and
  // need their items to exist.
  ShowLoadedDocument();

  // The posting kind: the remembered command, or the loaded document's own.
  if (mode_ == DocDlgMode::NewDocuments && currentCommand_)
    ApplyPostingKind(currentCommand_);
  else
    ApplyCurrentPostingKind();

  // ApplyPostingKind sets the defaults of the kind, which suit a new document but would replace
  // the choices stored in a copied, preset or edited one. The fields taken aside at the start are
  // put back, and the controls are written and arranged a second time because the first pass
  // showed the defaults.
  if (mode_ != DocDlgMode::NewDocuments) {
    d_.p.deductVat = remembered.deductVat;
    d_.p.grossToBook = remembered.grossToBook;
    d_.p.fuel = remembered.fuel;
    d_.p.vehicles = remembered.vehicles;
    d_.p.bookNetOfUndeducted = remembered.bookNetOfUndeducted;
    d_.p.deductionShare = remembered.deductionShare;
    d_.p.bookShare = remembered.bookShare;
    d_.p.vatDueTitle = remembered.vatDueTitle;
    d_.p.vehicle = remembered.vehicle;
    d_.rowsHeldAmounts = true;
    ToControls();
    Refresh();
  } else {
    d_.followCurrency = true;
    // The menu asked for by SetOpenMenuAtStart opens for new documents only; the other modes do
    // not reach this line. It is put off until the dialog is active, as it is placed relative to
    // the dialog.
    if (openMenuAtStart_) RunWhenActive(this, [this] { OnCommand(1010); });
  }
  d_.rateDate = d_.currencyDate.date;
  if (c_.ksefEnvironment) ksefLabel_->setText(QStringLiteral("Numer KS&eF-demo:"));
  ShowKsefButtons();
  ApplyEditModes();
  // From here a change of a control counts as the user's. The modified flag and the save button
  // are reset after all the filling above, so a document just opened counts as unchanged;
  // showEvent raises the flag again when modifiedOnShow_ asks for it.
  notifications_ = true;
  modified_ = false;
  save_->setEnabled(false);
  ApplyReadOnly();
  eventDay_->setFocus();

  // Every change of a control sets the modified flag.
  for (QLineEdit* e : Body()->findChildren<QLineEdit*>())
    connect(e, &QLineEdit::textEdited, this, [this] { SetModified(); });
  for (DropList* combo :
       {salesType_, purchaseType_, zeroRate_, vatDue_, art17_, notSubject_, ksefMark_})
    connect(combo, &QComboBox::activated, this, [this] { SetModified(); });
  connect(lumpRate_, &QComboBox::activated, this, [this] { SetModified(); });
  // Unlike textEdited, activated and clicked, which Qt emits for the user's actions,
  // currentTextChanged also fires when the program sets the text. Without the test, ToControls and
  // FillRdDescriptions would mark the document as modified.
  connect(rd_, &QComboBox::currentTextChanged, this, [this] {
    if (notifications_) SetModified();
  });
  for (CheckBox* check :
       {cashPit_, noHealth_, fuel_, vehicles_, activeVatBuyer_, bookNet_, grossToBook_})
    connect(check, &QCheckBox::clicked, this, [this] { SetModified(); });

  connect(eventDay_, &CDayCombo::editChange, this, [this] { OnEventDay(); });
  // A date typed by hand stops following the event date. The receipt date below works the same way
  // with its own flag.
  connect(vatDate_, &CDateCombo::editChange, this, [this] {
    d_.vatDate = ReadDateField(vatDate_);
    d_.followVat = false;
    SetModified();
  });
  connect(receiptDate_, &CDateCombo::editChange, this, [this] {
    d_.receiptDate = ReadDateField(receiptDate_);
    d_.followReceipt = false;
    SetModified();
  });
  // OnIssueDateEdited may move the payment term along, so the term box is rewritten while the term
  // still follows. The issue date box itself is not written back, which would disturb the typing.
  connect(issueDate_, &CDateCombo::editChange, this, [this] {
    OnIssueDateEdited(d_, c_, ReadDateField(issueDate_));
    if (d_.termFollowsIssue) WriteDateField(term_, d_.paymentTerm);
    Refresh();
    SetModified();
  });
  connect(term_, &CDateCombo::editChange, this, [this] {
    OnPaymentTermEdited(d_, c_, ReadDateField(term_));
    Refresh();
    SetModified();
  });
  connect(currencyDate_, &CDateCombo::editChange, this, [this] { OnCurrencyDate(); });
  connect(vatZd_, &CMonthCombo::editChange, this, [this] { SetModified(); });
  connect(number_, &QLineEdit::textEdited, this, [this] { OnNumberChanged(); });
  // textChanged and not textEdited, because the number can also be set by the program, as in
  // ToControls, and the buttons have to match it then too.
  connect(ksef_, &QLineEdit::textChanged, this, [this] { ShowKsefButtons(); });
  connect(nip_, &QLineEdit::editingFinished, this, [this] { OnNipLeft(); });
  connect(name_, &QLineEdit::editingFinished, this, [this] { OnNameLeft(); });
  connect(account_, &QLineEdit::editingFinished, this, [this] { OnAccountLeft(); });
  // The buyer's VAT status has a say in the proposed dates and the VAT month. The tick is read
  // into the model first, the dates are worked out from it, and then both go back to the screen.
  connect(activeVatBuyer_, &QCheckBox::clicked, this, [this] {
    FromControls();
    PropagateEventDate(d_, c_);
    ComputeVatZdMonth(d_, c_);
    ToControls();
    Refresh();
  });
  connect(purchaseType_, &QComboBox::activated, this, [this] {
    FromControls();
    PropagateEventDate(d_, c_);
    ToControls();
    Refresh();
  });
  // FromControls does not read this box, so the manner of sale is set here alone: 1 when ticked, 2
  // when not. A document whose box is never clicked keeps the value it came with, even one that is
  // neither 1 nor 2.
  connect(outsideStructure_, &QCheckBox::clicked, this, [this] {
    FromControls();
    d_.p.saleManner = outsideStructure_->isChecked() ? 1 : 2;
    SetModified();
  });
  connect(settledOnTime_, &QCheckBox::clicked, this, [this] { OnSettledOnTime(); });
  connect(payments_, &CPaymentListBoxEx::changed, this, [this] { OnPaymentsChanged(); });
  connect(linkDeductible_, &QCheckBox::clicked, this, [this] { OnActivityLink(); });
  connect(linkNotDeductible_, &QCheckBox::clicked, this, [this] { OnActivityLink(); });
  connect(deductVat_, &QCheckBox::clicked, this, [this] { OnDeductVat(); });
  connect(vehicle_, &QCheckBox::clicked, this, [this] { OnVehicleCheck(); });
  connect(bookNet_, &QCheckBox::clicked, this, [this] {
    FromControls();
    RefreshBookAmount();
  });
  connect(grossToBook_, &QCheckBox::clicked, this, [this] {
    FromControls();
    RefreshBookAmount();
  });
  connect(deductionShare_, &QComboBox::activated, this, [this] { OnDeductionShare(); });
  connect(bookShare_, &QComboBox::activated, this, [this] { OnBookShare(); });
  connect(rateSet_, &QComboBox::activated, this, [this] { OnRateSet(); });
  connect(currency_, &QComboBox::activated, this, [this] { OnCurrency(); });
  connect(amount_, &CNumEdit::changed, this, [this] { OnAmountEdited(); });
  for (int row = 0; row < vatrow::kCount; ++row) {
    // Leaving a cell re-runs ApplyEditModes, because a taxi or farmer row that was held open while
    // being typed in may have to close now. Some rows have no VAT box, hence the null test here
    // and below.
    for (CNumEdit* e : {netEdits_[row], vatEdits_[row], grossEdits_[row]})
      if (e) connect(e, &CNumEdit::lostFocus, this, [this] { ApplyEditModes(); });
    connect(netEdits_[row], &CNumEdit::changed, this,
            [this, row] { OnRowEdited(row, RowField::Net); });
    connect(grossEdits_[row], &CNumEdit::changed, this,
            [this, row] { OnRowEdited(row, RowField::Gross); });
    if (vatEdits_[row])
      connect(vatEdits_[row], &CNumEdit::changed, this,
              [this, row] { OnRowEdited(row, RowField::Vat); });
  }
  return false;
}

// OnOK does nothing for an unmodified preset or new document, so a prepared one needs the flag
// raised on showing before it can be confirmed unchanged.
void DocDlg::showEvent(QShowEvent* event) {
  Base0Dlg::showEvent(event);
  if (modifiedOnShow_) SetModified();
}

// A right click on the dialog opens the posting menu at the pointer; in a read-only document the
// click goes to the base class instead.
void DocDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && !readOnly_) {
    ShowPostingMenu(event->globalPosition().toPoint());
    return;
  }
  Base0Dlg::mousePressEvent(event);
}

// Calls made while the dialog is still being set up are ignored. Once the dialog is prepared they
// count even when notifications_ is lowered, so lowering it does not by itself keep modified_
// clear. A read-only document never gets its save button enabled.
void DocDlg::SetModified() {
  if (!notifications_ && !IsPrepared()) return;
  modified_ = true;
  if (save_ && !readOnly_) save_->setEnabled(true);
}

// Writes the model into the controls with notifications_ lowered, so that handlers testing it do
// not take the program's writing for typing. The old value is put back rather than true, because
// OnInitDialog calls this while notifications must stay off. The currency, the rate set, the
// totals and the payment list are not written here; their own code sets them.
void DocDlg::ToControls() {
  const bool was = notifications_;
  notifications_ = false;
  eventDay_->SetDay(d_.eventDay);
  activeVatBuyer_->setChecked(d_.p.activeVatBuyer);
  WriteDateField(vatDate_, d_.vatDate);
  number_->setText(ToQ(d_.number));
  // The number core is a whole number shown in an amount box. A core of 123 is written as the
  // amount 123 with no fraction, and FromControls gets 123 back by dividing the raw value by
  // kScale.
  core_->SetAmount(CAmount::FromParts(d_.numberCore, 0));
  salesType_->setCurrentIndex(std::clamp(d_.p.salesDocType, 0, 3));
  purchaseType_->setCurrentIndex(std::clamp(d_.p.purchaseDocType, 0, 3));
  salesProc_->setText(JoinedMarks(d_.p.salesProcedures, true));
  purchaseProc_->setText(JoinedMarks(d_.p.purchaseProcedures, false));
  gtu_->setText(JoinedGtu(d_.p.gtu));
  nip_->setText(ToQ(d_.nip));
  name_->setText(ToQ(d_.name));
  address_->setText(ToQ(d_.address));
  account_->setText(ToQ(d_.account));
  accountDescription_->setText(ToQ(d_.accountDescription));
  amount_->SetAmount(d_.amount);
  freeColumn_->SetAmount(d_.freeColumn);
  if (c_.IsLumpSum()) lumpRate_->SelectRate(d_.p.lumpSumRate);
  WriteDateField(entryDate_, d_.entryDate);
  rd_->setEditText(ToQ(d_.rdDescription));
  settledOnTime_->setChecked(d_.p.settledOnTime);
  WriteDateField(issueDate_, d_.issueDate);
  WriteDateField(term_, d_.paymentTerm);
  // Month index 0 means no month and empties the box; an invalid entry stays as typed, as in
  // WriteDateField.
  if (!d_.vatZdField.invalid)
    vatZd_->SetMonth(d_.vatZdField.month ? CMonth::FromMonthIndex(d_.vatZdField.month) : CMonth());
  WriteDateField(receiptDate_, d_.receiptDate);
  cashPit_->setChecked(d_.p.cashPit);
  outsideStructure_->setChecked(d_.p.saleManner == 1);
  noHealth_->setChecked(d_.p.noHealthContribution);
  // activityLink works as two bits: 1 ticks the first box, 2 the second, 3 both, and 0 neither.
  // SyncPostingControls repeats the same reading.
  linkDeductible_->setChecked(d_.p.activityLink == 1 || d_.p.activityLink == 3);
  linkNotDeductible_->setChecked(d_.p.activityLink == 2 || d_.p.activityLink == 3);
  deductVat_->setChecked(d_.p.deductVat);
  fuel_->setChecked(d_.p.fuel);
  vehicles_->setChecked(d_.p.vehicles);
  vehicle_->setChecked(d_.p.vehicle);
  deductionShare_->setCurrentIndex(d_.p.deductionShare);
  bookNet_->setChecked(d_.p.bookNetOfUndeducted);
  bookShare_->setCurrentIndex(d_.p.bookShare);
  grossToBook_->setChecked(d_.p.grossToBook);
  // The upper limit comes from the list itself, since its length depends on the month of the
  // document (see OnInitDialog).
  vatDue_->setCurrentIndex(std::clamp(d_.p.vatDueTitle, 0, vatDue_->count() - 1));
  art17_->setCurrentIndex(d_.p.art17Point);
  zeroRate_->setCurrentIndex(d_.p.zeroRateChoice);
  notSubject_->setCurrentIndex(d_.p.notSubjectKind);
  remarks_->setText(ToQ(d_.remarks));
  ksef_->setText(ToQ(d_.ksefNumber));
  ksefMark_->setCurrentIndex(std::clamp<int>(d_.ksefMark, 0, ksefmark::kLast));
  WriteDateField(currencyDate_, d_.currencyDate);
  rateButton_->setText(ToQ(FormatExchangeRate(d_.rate)));
  for (int row = 0; row < vatrow::kCount; ++row) {
    netEdits_[row]->SetAmount(d_.rows[row].net);
    if (vatEdits_[row]) vatEdits_[row]->SetAmount(d_.rows[row].vat);
    grossEdits_[row]->SetAmount(d_.rows[row].gross);
  }
  notifications_ = was;
}

// Reads the controls into the model, and has to run before rules are applied to d_, or they would
// work on old values. A combo with nothing selected reports -1, which is stored as 0. The
// procedure marks, GTU codes, manner of sale, activity link, currency and rate are not read: their
// handlers write them to the model directly.
void DocDlg::FromControls() {
  d_.eventDay = eventDay_->GetDay();
  d_.p.activeVatBuyer = activeVatBuyer_->isChecked();
  d_.vatDate = ReadDateField(vatDate_);
  d_.number = FromQ(number_->text());
  d_.numberCore = static_cast<std::int32_t>(core_->GetAmount().GetRaw() / CAmount::kScale);
  d_.p.salesDocType = std::max(0, salesType_->currentIndex());
  d_.p.purchaseDocType = std::max(0, purchaseType_->currentIndex());
  d_.nip = FromQ(nip_->text());
  d_.name = FromQ(name_->text());
  d_.address = FromQ(address_->text());
  d_.account = FromQ(account_->text());
  d_.accountDescription = FromQ(accountDescription_->text());
  d_.amount = amount_->GetAmount();
  d_.freeColumn = freeColumn_->GetAmount();
  if (c_.IsLumpSum()) d_.p.lumpSumRate = lumpRate_->SelectedRate();
  d_.entryDate = ReadDateField(entryDate_);
  d_.rdDescription = FromQ(rd_->currentText());
  d_.p.settledOnTime = settledOnTime_->isChecked();
  d_.issueDate = ReadDateField(issueDate_);
  d_.paymentTerm = ReadDateField(term_);
  // An empty box is month 0 and valid, a wrong text is month 0 and invalid, and a proper month
  // gives its index. The invalid flag must be set first, as the next statement tests it.
  d_.vatZdField.invalid = !vatZd_->IsEmpty() && !vatZd_->IsValid();
  d_.vatZdField.month =
      vatZd_->IsEmpty() || d_.vatZdField.invalid ? 0 : MonthIndexFromMonth(vatZd_->GetMonth());
  d_.receiptDate = ReadDateField(receiptDate_);
  d_.p.cashPit = cashPit_->isChecked();
  d_.p.noHealthContribution = noHealth_->isChecked();
  d_.p.deductVat = deductVat_->isChecked();
  d_.p.fuel = fuel_->isChecked();
  d_.p.vehicles = vehicles_->isChecked();
  d_.p.vehicle = vehicle_->isChecked();
  d_.p.deductionShare = std::max(0, deductionShare_->currentIndex());
  d_.p.bookNetOfUndeducted = bookNet_->isChecked();
  d_.p.bookShare = std::max(0, bookShare_->currentIndex());
  d_.p.grossToBook = grossToBook_->isChecked();
  // For a sale the model keeps its own title, whatever the combo holds.
  if (!d_.p.IsSale()) d_.p.vatDueTitle = std::max(0, vatDue_->currentIndex());
  d_.p.art17Point = std::max(0, art17_->currentIndex());
  d_.p.zeroRateChoice = std::max(0, zeroRate_->currentIndex());
  d_.p.notSubjectKind = std::max(0, notSubject_->currentIndex());
  d_.remarks = FromQ(remarks_->text());
  d_.ksefNumber = FromQ(ksef_->text());
  d_.ksefMark = static_cast<std::uint8_t>(std::max(0, ksefMark_->currentIndex()));
  d_.currencyDate = ReadDateField(currencyDate_);
  for (int row = 0; row < vatrow::kCount; ++row) {
    d_.rows[row].net = netEdits_[row]->GetAmount();
    d_.rows[row].vat = vatEdits_[row] ? vatEdits_[row]->GetAmount() : CAmount();
    d_.rows[row].gross = grossEdits_[row]->GetAmount();
  }
  // Between transfers the payment list holds the current payments, so this replaces the model's
  // copy. Code that changes d_.payments must hand them to the list with SetPayments, or the next
  // call here undoes the change.
  d_.payments = payments_->Payments();
}

// The part of ToControls that covers what the posting rules may change: ticks, shares, book amount
// and VAT month. Refresh can therefore show the outcome of a rule without rewriting the names,
// numbers and dates the user may be typing.
void DocDlg::SyncPostingControls() {
  const bool was = notifications_;
  notifications_ = false;
  deductVat_->setChecked(d_.p.deductVat);
  grossToBook_->setChecked(d_.p.grossToBook);
  fuel_->setChecked(d_.p.fuel);
  vehicles_->setChecked(d_.p.vehicles);
  vehicle_->setChecked(d_.p.vehicle);
  linkDeductible_->setChecked(d_.p.activityLink == 1 || d_.p.activityLink == 3);
  linkNotDeductible_->setChecked(d_.p.activityLink == 2 || d_.p.activityLink == 3);
  deductionShare_->setCurrentIndex(d_.p.deductionShare);
  bookShare_->setCurrentIndex(d_.p.bookShare);
  zeroRate_->setCurrentIndex(d_.p.zeroRateChoice);
  notSubject_->setCurrentIndex(d_.p.notSubjectKind);
  amount_->SetAmount(d_.amount);
  if (!d_.vatZdField.invalid)
    vatZd_->SetMonth(d_.vatZdField.month ? CMonth::FromMonthIndex(d_.vatZdField.month) : CMonth());
  notifications_ = was;
}

// Shows, hides and enables the controls to suit the model. It begins by writing the model over the
// posting controls, so a click has to be in d_ by then or it is lost. Visibility is computed in
// one place, ComputeVisibility, and merely applied here.
void DocDlg::Refresh() {
  SyncPostingControls();
  vis_ = ComputeVisibility(d_, c_, flags_);
  const EntryVisibility& v = vis_;
  Show(vatBox_, v.vatPart);
  Show(vatDateLabel_, v.vatPart);
  Show(vatDate_, v.vatPart);
  vatDateLabel_->setText(ToQ(v.vatDateLabel));
  Show(issueLabel_, v.issueDate);
  Show(issueDate_, v.issueDate);
  Show(amountLabel_, v.amount);
  Show(amount_, v.amount);
  Show(deductVat_, v.deductShown);
  deductVat_->setEnabled(v.deductEnabled);
  Show(margin_, v.marginButton);
  Show(activeVatBuyer_, v.activeVatBuyer);
  Show(salesType_, v.salesMarks);
  Show(salesProc_, v.salesMarks);
  Show(gtuLabel_, v.salesMarks);
  Show(gtu_, v.salesMarks);
  Show(purchaseType_, v.purchaseMarks);
  Show(purchaseProc_, v.purchaseMarks);
  Show(typeLabel_, v.salesMarks || v.purchaseMarks);
  Show(ksefMarkLabel_, v.salesMarks || v.purchaseMarks);
  Show(ksefMark_, v.salesMarks || v.purchaseMarks);
  Show(procLabel_, v.salesMarks || v.purchaseMarks);
  // One label for the sale's and the purchase's field: its key leads to the one shown.
  typeLabel_->setBuddy(v.purchaseMarks && !v.salesMarks ? purchaseType_ : salesType_);
  procLabel_->setBuddy(v.purchaseMarks && !v.salesMarks ? purchaseProc_ : salesProc_);
  Show(linkLabel_, v.activityLink);
  Show(linkDeductible_, v.activityLink);
  Show(linkNotDeductible_, v.activityLink);
  // On a purchase the last ticked box cannot be cleared. With both ticked (3) both are enabled;
  // clearing the second leaves 1, and the first box is then locked until the second is ticked
  // again.
  if (!d_.p.IsSale()) {
    linkDeductible_->setEnabled(d_.p.activityLink != 1);
    linkNotDeductible_->setEnabled(d_.p.activityLink != 2);
  }
  Show(vatDueLabel_, v.vatDueTitle);
  Show(vatDue_, v.vatDueTitle);
  Show(receiptLabel_, v.receiptDate);
  Show(receiptDate_, v.receiptDate);
  Show(vehicle_, v.vehicleCheck);
  Show(art17Label_, v.art17);
  Show(art17_, v.art17);
  Show(outsideStructure_, v.outsideStructure);
  Show(coreLabel_, v.numberCore);
  Show(core_, v.numberCore);
  Show(lumpRateLabel_, v.entryDateAndRate);
  Show(lumpRate_, v.entryDateAndRate);
  Show(entryDateLabel_, v.entryDateAndRate);
  Show(entryDate_, v.entryDateAndRate);
  Show(freeColumnLabel_, v.freeColumn);
  Show(freeColumn_, v.freeColumn);
  Show(rdLabel_, v.rdDescription);
  Show(rd_, v.rdDescription);
  Show(noHealth_, v.noHealth);
  Show(cashPit_, v.cashPit);
  Show(zeroRate_, v.zeroRateCombo);
  Show(notSubject_, v.notSubjectCombo);
  Show(grossToBook_, v.grossToBook);
  Show(fuel_, v.fuelVehicles);
  Show(vehicles_, v.fuelVehicles);
  Show(deductionLabel_, v.vehicleDeduction);
  Show(deductionShare_, v.vehicleDeduction);
  Show(deductedText_, v.vehicleDeduction);
  Show(bookNet_, v.bookNetCheck);
  Show(bookShareLabel_, v.vehicleBook);
  Show(bookShare_, v.vehicleBook);
  Show(bookPartText_, v.vehicleBook);
  bookShare_->setEnabled(v.bookShareEnabled);
  for (QWidget* w : {static_cast<QWidget*>(payments_), static_cast<QWidget*>(paymentsLabel_),
                     static_cast<QWidget*>(paymentsSumLabel_), static_cast<QWidget*>(paymentsSum_),
                     static_cast<QWidget*>(termLabel_), static_cast<QWidget*>(term_)})
    Show(w, v.payments);
  Show(vatZdLabel_, v.vatZd);
  Show(vatZd_, v.vatZd);
  const bool foreign = d_.IsForeign();
  Show(equalsLabel_, foreign);
  Show(rateButton_, foreign);
  Show(plnLabel_, foreign);
  showPln_->setEnabled(foreign);
  // One currency date serves the whole document, so it can be changed only while the payments are
  // all in the document's currency.
  currencyDate_->setEnabled(payments_->AllInDocCurrency() && !readOnly_);
  ApplyEditModes();
  RefreshVehicleTexts();
  // The size is settled again because hidden and shown parts change the room needed; calls made
  // before the dialog is prepared leave it alone.
  if (IsPrepared()) ApplyFinalSize();
}

// Decides which cells of the VAT table accept typing. Net and gross exclude each other: with
// editGross_ true the gross cells are open and the net ones closed, and the other way round with
// false. VAT cells depend on the firm's editVat setting alone, and a read-only document closes all
// three.
void DocDlg::ApplyEditModes() {
  const bool taxi = IsTaxiRowAllowed(d_);
  const bool rr = IsFarmerRowAllowed(d_);
  // The test for a null focus below matters: rows without a VAT box hold a null pointer, which
  // would otherwise equal a missing focus and open the row.
  QWidget* focus = focusWidget();
  for (int row = 0; row < vatrow::kCount; ++row) {
    // A row being typed in stays open until it is left, even while its
    // amount passes through zero.
    const bool typedIn =
        focus && (focus == netEdits_[row] || focus == vatEdits_[row] || focus == grossEdits_[row]);
    const bool allowed = typedIn || (row == vatrow::kTaxi     ? taxi
                                     : row == vatrow::kFarmer ? rr
                                                              : true);
    const bool on = allowed && !readOnly_;
    netEdits_[row]->setEnabled(on && !editGross_);
    grossEdits_[row]->setEnabled(on && editGross_);
    if (vatEdits_[row]) vatEdits_[row]->setEnabled(on && c_.settings.editVat);
  }
  // A field that lost its place to type moves the focus to "Opc&je...".
  if (QWidget* focus = focusWidget(); focus && !focus->isEnabled())
    if (QWidget* options = FindCtrl(this, 2090)) options->setFocus();
}

void DocDlg::RefreshRateLabels() {
  for (int row = 0; row < vatrow::kCount; ++row)
    if (rateLabels_[row]) rateLabels_[row]->setText(ToQ(VatRateLabel(row, d_.p.rateSet)));
}

// Brings the sums, the amount due and the dependent VAT fields up to date after a change of rows
// or amounts. The rules at the end change the model only; their results reach the screen with the
// next Refresh or ToControls.
void DocDlg::RefreshTotals() {
  if (d_.p.toVat) {
    const bool was = notifications_;
    notifications_ = false;
    totals_[0]->SetAmount(d_.NetTotal());
    totals_[1]->SetAmount(d_.VatTotal());
    totals_[2]->SetAmount(d_.GrossTotal());
    notifications_ = was;
    // The amount due is set before Recompute, which closes both branches, so the list works with
    // the new figure.
    payments_->SetAmountDue(d_.GrossTotal());
    RefreshVatChecks(d_);
    ApplyGrossToBookRule(d_, c_, flags_);
    ComputeVatZdMonth(d_, c_);
  } else {
    payments_->SetAmountDue(d_.amount);
  }
  payments_->Recompute();
}

// The book amount is derived from the VAT table only for a document that goes both to the book and
// to the VAT registers. In other cases the typed amount stays. Notifications are lowered so that
// writing the box does not run OnAmountEdited.
void DocDlg::RefreshBookAmount() {
  if (d_.p.toBook && d_.p.toVat) {
    d_.amount = BookAmountFromTable(d_, c_);
    const bool was = notifications_;
    notifications_ = false;
    amount_->SetAmount(d_.amount);
    notifications_ = was;
  }
  RefreshVehicleTexts();
}

void DocDlg::RefreshVehicleTexts() {
  deductedText_->setText(ToQ(d_.p.vehicle ? DeductedVatText(d_) : std::string()));
  bookPartText_->setText(ToQ(d_.p.vehicle ? VehicleBookPartText(d_, c_) : std::string()));
  // Remarks are touched only while the dialog is visible, so loading a document does not alter its
  // text. An empty result from VehicleRemarks means the text can stay as it is.
  if (d_.p.vehicle && isVisible()) {
    if (auto remarks = VehicleRemarks(d_.remarks, d_.p.bookShare)) {
      d_.remarks = *remarks;
      remarks_->setText(ToQ(d_.remarks));
    }
  }
}

// A command set beforehand wins; otherwise it is derived from the document. When none fits, the
// document is shown as it stands, without the defaults of any kind.
void DocDlg::ApplyCurrentPostingKind() {
  if (!currentCommand_) currentCommand_ = DerivePostingCommand(d_.p, c_.registerKind);
  if (currentCommand_)
    ApplyPostingKind(currentCommand_);
  else
    Refresh();
}

// Turns the document into another posting kind: takes in the controls, sets the fields of the
// kind, re-runs the rules that depend on them, and shows the result. A command that
// ApplyPostingKindFields rejects ends here, with the caption and the current command unchanged.
void DocDlg::ApplyPostingKind(int command) {
  // During initialisation the controls are not yet a source of data, so they are read only once
  // notifications are on.
  if (notifications_) FromControls();
  if (!ApplyPostingKindFields(d_.p, command, c_.registerKind, caption_, flags_)) return;
  setWindowTitle(ToQ(caption_));
  ComputeVatZdMonth(d_, c_);
  FillDatesForArrangement(d_, c_);
  if (d_.p.toVat && d_.vatDate.IsEmpty()) d_.followVat = true;
  // Normalises the link through the same rule the boxes use. The pair passed for each value is: 0
  // and 1 give (true, false), 2 gives (false, true), 3 gives (true, true); so a document without a
  // link comes in as if the first box were ticked.
  ApplyActivityLink(d_, d_.p.activityLink != 2, d_.p.activityLink >= 2);
  RefreshVatChecks(d_);
  ApplyGrossToBookRule(d_, c_, flags_);
  if (d_.p.toBook && d_.p.toVat) d_.amount = BookAmountFromTable(d_, c_);
  editGross_ = ComputeEditGross(d_, c_);
  // The descriptions are loaded on the first use of group 6 and kept for the life of the dialog.
  if (d_.p.group == 6 && !rdFilled_) FillRdDescriptions();
  PropagateEventDate(d_, c_);
  // Remembered for the check mark in the posting menu and for the caller, who can read it with
  // RememberedCommand and pass it to the next opening.
  currentCommand_ = command;
  ToControls();
  RefreshTotals();
  Refresh();
  eventDay_->setFocus();
  SetModified();
}

void DocDlg::FillRdDescriptions() {
  rdFilled_ = true;
  rdDescriptions_ = LoadRdDescriptions(c_.firmId, c_.year, c_.month);
  // Clearing the combo also loses the text in its edit field, so the text is set aside and put
  // back after the list is filled.
  const QString current = rd_->currentText();
  rd_->clear();
  for (const std::string& text : rdDescriptions_) rd_->addItem(ToQ(text));
  rd_->setEditText(current);
}

QMenu* DocDlg::BuildPostingMenu(bool withButtons) {
  auto* menu = new QMenu(this);
  // Calls itself for submenus, which is why it is a named std::function. Children are tested
  // before the id: an entry with children becomes a submenu whatever its id, and only then does id
  // 0 mean a separator.
  std::function<void(QMenu*, const std::vector<PostingMenuItem>&)> add =
      [&](QMenu* into, const std::vector<PostingMenuItem>& items) {
        for (const PostingMenuItem& item : items) {
          if (!item.children.empty()) {
            add(into->addMenu(ToQ(item.text)), item.children);
          } else if (item.id == 0) {
            into->addSeparator();
          } else {
            QAction* a = into->addAction(ToQ(item.text));
            a->setData(item.id);
            a->setCheckable(true);
            a->setChecked(item.id == currentCommand_);
          }
        }
      };
  add(menu, PostingMenuItems(c_.registerKind));
  // The commands for saving, leaving and help are added for a menu opened at the pointer. The
  // texts and the enabled state are copied from the buttons at this moment.
  if (withButtons) {
    menu->addSeparator();
    QAction* s = menu->addAction(save_->text());
    s->setData(1);
    s->setEnabled(save_->isEnabled());
    menu->addAction(cancel_->text())->setData(2);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Pomoc"))->setData(57670);
  }
  // One connection on the top menu also serves the submenus, as QMenu passes their triggered
  // signal upwards. The command is run from the event loop after the menu has finished, since it
  // may open other windows or close the dialog; id 0 stands for no command.
  connect(menu, &QMenu::triggered, this, [this](QAction* a) {
    const int id = a->data().toInt();
    if (id) QTimer::singleShot(0, this, [this, id] { OnCommand(id); });
  });
  return menu;
}

// A null point means the menu was asked for by a command and not by the mouse. It then appears a
// third of the way into the dialog and without the extra buttons. A new menu is built each time,
// so it deletes itself on closing instead of piling up as a child of the dialog.
void DocDlg::ShowPostingMenu(const QPoint& at) {
  QMenu* menu = BuildPostingMenu(!at.isNull());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(at.isNull() ? mapToGlobal(QPoint(width() / 3, height() / 3)) : at);
}

// Posting commands are sorted out first and ignored in a read-only document. Ids not listed below,
// among them 1, 2 and 57670 from the posting menu, go to the base class.
void DocDlg::OnCommand(int id) {
  if (IsPostingCommand(id)) {
    if (!readOnly_) ApplyPostingKind(id);
    return;
  }
  switch (id) {
    case 1010:
      if (!readOnly_) ShowPostingMenu(QPoint());
      return;
    case 2090:
      OnOptions();
      return;
    case 1222:
      OnShowInPln();
      return;
    case 4186:
      OnMargin();
      return;
    case 1139:
      OnContractorList();
      return;
    case 1138:
      OnAccountButton();
      return;
    case 1122:
      OnGus();
      return;
    case 1121:
      OnVies();
      return;
    case 1741:
      OnVatStatus();
      return;
    case 8539:
      OnKsefHtml();
      return;
    case 8540:
      OnKsefXml();
      return;
    case 8541:
      OnKsefImport();
      return;
    default:
      Base0Dlg::OnCommand(id);
  }
}

// Puts the user at the field a check complained about. For the payment list (4187) the row is
// selected first; a row of -1 means none in particular. In a line edit the text is selected so
// that typing replaces it, and an id without a control does nothing.
void DocDlg::SetFocusTo(int id, int paymentRow) {
  if (id == 4187 && paymentRow >= 0) payments_->SelectRow(paymentRow);
  if (QWidget* w = FindCtrl(this, id)) {
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  }
}

void DocDlg::ApplyReadOnly() {
  if (!readOnly_) return;
  save_->hide();
  cancel_->setDefault(true);
  cancel_->setFocus();
  // Line edits are made read-only and not disabled, so their text can still be selected and
  // copied. Buttons are disabled except leaving (2), the view in PLN (1222) and help (57670).
  // Widgets without an id are skipped in the last branch, because disabling a container would
  // disable everything inside it.
  for (QWidget* w : findChildren<QWidget*>()) {
    const int id = GetCtrlId(w);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setReadOnly(true);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (id != 2 && id != 1222 && id != 57670) b->setEnabled(false);
    } else if (qobject_cast<WhiteRect*>(w)) {
      w->hide();
    } else if (id && !qobject_cast<QLabel*>(w)) {
      w->setEnabled(false);
    }
  }
  showPln_->setEnabled(d_.IsForeign());
}

// The buttons appear for a number that passes the check, that is when ValidateKsefNumber returns
// no message. They also need the document service to be enabled, and the third one stays disabled
// in a read-only document.
void DocDlg::ShowKsefButtons() {
  const std::string text = FromQ(ksef_->text());
  const bool valid = !text.empty() && ValidateKsefNumber(text).empty();
  for (QPushButton* b : ksefButtons_) {
    b->setVisible(valid);
    b->setEnabled(valid && HasKsefDocumentService() && !(readOnly_ && b == ksefButtons_[2]));
  }
  // A number says it all: the marker counts only without one.
  ksefMark_->setEnabled(text.empty() && !readOnly_);
}

// --- The VAT table and amounts ------------------------------------------------

void DocDlg::OnRowEdited(int row, RowField field) {
  // The handler rewrites the same cells it listens to. With the flag lowered, the changes made by
  // SetAmount stop at this test instead of recomputing the row again and again.
  if (!notifications_) return;
  notifications_ = false;
  RowAmounts& a = d_.rows[row];
  a.net = netEdits_[row]->GetAmount();
  a.vat = vatEdits_[row] ? vatEdits_[row]->GetAmount() : CAmount();
  a.gross = grossEdits_[row]->GetAmount();
  // The edited field tells which amounts are to be derived from which. The row is worked out in
  // the model and then all its cells are written back, the edited one included.
  RecomputeRow(a, row, field, d_.p.rateSet, editGross_);
  netEdits_[row]->SetAmount(a.net);
  if (vatEdits_[row]) vatEdits_[row]->SetAmount(a.vat);
  grossEdits_[row]->SetAmount(a.gross);
  notifications_ = true;
  // Reads the finished table before the totals are summed; the book amount follows the totals, and
  // Refresh comes last because visibility and open rows can depend on the new amounts.
  FromControls();
  RefreshTotals();
  RefreshBookAmount();
  Refresh();
  SetModified();
}

// Only the amount is read, not the whole dialog. It is also the amount due when there is no VAT
// part; with one, the amount due stays the gross total.
void DocDlg::OnAmountEdited() {
  if (!notifications_) return;
  d_.amount = amount_->GetAmount();
  if (!d_.p.toVat) payments_->SetAmountDue(d_.amount);
  payments_->Recompute();
  RefreshVehicleTexts();
  SetModified();
}

// The new set and its labels are taken at once, and the amounts only with the user's consent.
// Answering no, or a change that touches no amounts, leaves the rows as they are under the new
// labels. Choosing the current set again does nothing.
void DocDlg::OnRateSet() {
  const int selected = rateSet_->GetSelectedScale();
  if (selected == d_.p.rateSet) return;
  FromControls();
  const int old = d_.p.rateSet;
  d_.p.rateSet = selected;
  SetModified();
  RefreshRateLabels();
  if (!RateSetChangeTouchesAmounts(d_, old, selected, editGross_)) return;
  if (MsgBox("Czy przeliczyć  kwoty VAT?", MB_YESNO) != IDYES) return;
  RecomputeVatRows(d_, editGross_);
  ToControls();
  RefreshTotals();
  RefreshBookAmount();
}

void DocDlg::OnMargin() {
  // The command can arrive by its id even when the button is hidden, so visibility decides whether
  // it applies to this kind of document.
  if (!margin_->isVisible()) return;
  FromControls();
  const int focus = RunMarginComputation(d_, d_.p.rateSet);
  ToControls();
  RefreshTotals();
  RefreshBookAmount();
  Refresh();
  SetModified();
  // The computation returns the control to go on from. The focus is set last, after Refresh has
  // settled which fields are enabled.
  SetFocusTo(focus);
}

void DocDlg::OnActivityLink() {
  FromControls();
  // The ticks are passed straight from the boxes because FromControls leaves the activity link
  // out.
  ApplyActivityLink(d_, linkDeductible_->isChecked(), linkNotDeductible_->isChecked());
  ApplyGrossToBookRule(d_, c_, flags_);
  d_.amount = d_.p.toBook && d_.p.toVat ? BookAmountFromTable(d_, c_) : d_.amount;
  ToControls();
  Refresh();
  SetModified();
}

void DocDlg::OnDeductVat() {
  FromControls();
  ApplyGrossToBookRule(d_, c_, flags_);
  ToControls();
  RefreshBookAmount();
  Refresh();
  SetModified();
}

void DocDlg::OnVehicleCheck() {
  FromControls();
  RefreshBookAmount();
  Refresh();
  SetModified();
}

// The two shares are tied together: no vehicle deduction (position 0) allows no book share either.
// With deduction 1 and book share 2, choosing deduction 0 sets the book share to 0.
// setCurrentIndex does not emit activated, so OnBookShare is not called in turn.
void DocDlg::OnDeductionShare() {
  FromControls();
  if (d_.p.deductionShare == 0 && d_.p.bookShare != 0) {
    d_.p.bookShare = 0;
    bookShare_->setCurrentIndex(0);
  }
  RefreshBookAmount();
  Refresh();
  SetModified();
}

void DocDlg::OnBookShare() {
  FromControls();
  // The other half of the tie in OnDeductionShare: in a document with a VAT part a book share goes
  // only with deduction position 1. Choosing book share 2 while the deduction is at 0 moves the
  // deduction to 1.
  if (d_.p.toVat && d_.p.bookShare != 0 && d_.p.deductionShare != 1) {
    d_.p.deductionShare = 1;
    deductionShare_->setCurrentIndex(1);
  }
  RefreshBookAmount();
  Refresh();
  SetModified();
}

void DocDlg::OnSettledOnTime() {
  FromControls();
  // A new document that is not settled on time needs a term, so the event date is proposed.
  // OnPaymentTermEdited handles it like a typed date, and the flag is raised after the call so
  // that the proposal goes on following the issue date.
  if (!d_.p.settledOnTime && mode_ == DocDlgMode::NewDocuments && d_.paymentTerm.IsEmpty()) {
    OnPaymentTermEdited(d_, c_, DateField{d_.EventDate(c_), false});
    d_.termFollowsIssue = true;
  }
  FillDatesForArrangement(d_, c_);
  ComputeVatZdMonth(d_, c_);
  ToControls();
  Refresh();
  SetModified();
}

void DocDlg::OnPaymentsChanged() {
  FromControls();
  currencyDate_->setEnabled(payments_->AllInDocCurrency());
  // A payment in another currency stops the currency date from following the event date. This
  // handler does not turn the following on again when such a payment is removed.
  if (!payments_->AllInDocCurrency()) d_.followCurrency = false;
  ComputeVatZdMonth(d_, c_);
  ToControls();
  Refresh();
  SetModified();
}

void DocDlg::OnEventDay() {
  d_.eventDay = eventDay_->GetDay();
  FromControls();
  PropagateEventDate(d_, c_);
  // The payment list takes the currency date, and only while that date follows the event; a date
  // the user fixed must not move in the list.
  if (d_.followCurrency) payments_->SetEventDate(d_.currencyDate.date);
  ToControls();
  Refresh();
  SetModified();
}

// Derives the numeric core again at each keystroke in the number. The core box is written with
// notifications lowered, since the change comes from the number and not from the user typing a
// core.
void DocDlg::OnNumberChanged() {
  d_.number = FromQ(number_->text());
  d_.numberCore = NumberCoreOf(d_, c_);
  const bool was = notifications_;
  notifications_ = false;
  core_->SetAmount(CAmount::FromParts(d_.numberCore, 0));
  notifications_ = was;
}

void DocDlg::OnMarks(int id) {
  FromControls();
  // The list of codes depends on the year of the VAT date, or the year of the context when there
  // is no date. A VAT date in 2022 opens ProcSprz22, one in 2021 opens ProcSprz.
  const int year = d_.vatDate.date ? PackedYear(d_.vatDate.date) : c_.year;
  const bool wasMargin = HasMarginMark(d_.p);
  std::vector<std::string> codes;
  if (id == 5013) {
    GtuFlagsToList(d_.p.gtu, codes);
    if (!ChooseEntryCodes("GTU2", 2, codes)) return;
    d_.p.gtu = GtuListToFlags(codes);
  } else if (id == 5016) {
    codes = ProcedureMarkNames(d_.p.salesProcedures, true);
    if (!ChooseEntryCodes(year > 2021 ? "ProcSprz22" : "ProcSprz", 14, codes)) return;
    // Cleared before the chosen codes are combined, so that a code the user removed does not stay
    // set.
    d_.p.salesProcedures = 0;
    for (const std::string& code : codes) d_.p.salesProcedures |= ParseProcedureMark(code);
  } else {
    codes = ProcedureMarkNames(d_.p.purchaseProcedures, false);
    if (!ChooseEntryCodes(year > 2021 ? "ProcZak22" : "ProcZak", 6, codes)) return;
    d_.p.purchaseProcedures = 0;
    for (const std::string& code : codes) d_.p.purchaseProcedures |= ParseProcedureMarkOld(code);
  }
  // Acts only when the margin mark appeared or vanished. Choosing other marks leaves the user's
  // net or gross typing and the "not subject" choice alone.
  if (wasMargin != HasMarginMark(d_.p)) {
    editGross_ = ComputeEditGross(d_, c_);
    d_.p.notSubjectKind = HasMarginMark(d_.p) ? 2 : 0;
  }
  ToControls();
  Refresh();
  SetModified();
}

// Works on a copy, so cancelling leaves the settings in use unchanged. A new batch size reaches
// the running series at once. A VAT document with a margin mark keeps its current way of typing,
// whatever the setting says.
void DocDlg::OnOptions() {
  EntrySettings s = c_.settings;
  if (!RunEntrySettings(s, this)) return;
  c_.settings = s;
  StoreEntrySettings(s);
  if (series_) series_->SetBatchSize(s.batch);
  if (!(d_.p.toVat && HasMarginMark(d_.p))) editGross_ = s.editGross;
  ApplyEditModes();
}

// --- Confirming and leaving ---------------------------------------------------

void DocDlg::StoreDocument(DocRecord& record, std::vector<RegisterLine>& lines,
                           std::vector<DocPayment>& payments, bool* paymentsChanged) {
  // Stores the model as it stands, without reading the controls. OnOK has read them before it
  // calls the edit saver.
  StoreEntry(d_, c_, record, lines, payments, paymentsChanged);
}

ExchangeDiffContext DocDlg::PaymentContext() {
  FromControls();
  ExchangeDiffContext x;
  x.taxBook = c_.IsBook();
  x.firmName = firm_.ShortName();
  x.firmAddress = firm_.FormatAddress();
  x.firmNip = firm_.Nip();
  x.revenue = d_.p.IsSale();
  x.documentDate = d_.EventDate(c_);
  x.number = d_.number;
  x.contractorName = d_.name;
  x.contractorAddress = d_.address;
  x.contractorNip = d_.nip;
  // Three states: -1 not read yet, 0 no, 1 yes. The firm's setting is read once, though the
  // payment list may ask for the context many times. The gross and net amounts are filled in only
  // when the setting is on.
  if (netBasis_ < 0) netBasis_ = ExchangeNetBasis(c_.firmId) ? 1 : 0;
  x.netBasis = netBasis_ == 1;
  if (x.netBasis) ExchangeDiffAmounts(d_, c_, x.gross, x.net);
  return x;
}

// Reads the controls, checks the document, and stores it in the way of the mode: an edit through
// its saver, a preset at once, a new one into the series. A failed check keeps the dialog open
// with the focus on the field concerned.
void DocDlg::OnOK() {
  if (readOnly_) {
    EndDialog(IDCANCEL);
    return;
  }
  FromControls();
  const EntryCheck check = ValidateEntry(d_, c_, confirmationGiven_);
  if (!check.ok) {
    SetFocusTo(check.focusId, check.paymentRow);
    return;
  }
  // Hands the payments as the check left them back to the list, because the next FromControls
  // takes them from there.
  payments_->SetPayments(d_.payments);
  if (mode_ == DocDlgMode::Edit) {
    if (editSaver_ && !editSaver_()) return;
    EndDialog(IDOK);
    return;
  }
  // Without this, confirming a blank or untouched form would add a document to the series. An edit
  // has left above, so an unchanged edit does close.
  if (!modified_) return;
  if (!AddToSeries()) return;
  if (mode_ == DocDlgMode::Preset) {
    if (series_ && !series_->Save()) return;
    EndDialog(IDOK);
    return;
  }
  // Set aside before ClearForNext works on the model, so that a description just used can be
  // offered for the next document.
  const std::string rd = d_.rdDescription;
  ClearForNext();
  if (c_.settings.postingFirst && !confirmationGiven_) {
    if (!rd.empty() &&
        std::find(rdDescriptions_.begin(), rdDescriptions_.end(), rd) == rdDescriptions_.end()) {
      rdDescriptions_.push_back(rd);
      rd_->addItem(ToQ(rd));
    }
    RunWhenActive(this, [this] { OnCommand(1010); });
  }
}

// True means the dialog may go on: the document is in the series, or there is no series to write
// to. The document is built in local records first, so a refusal leaves both the series and the
// screen as they were.
bool DocDlg::AddToSeries() {
  if (!series_) return true;
  DocRecord record;
  std::vector<RegisterLine> lines;
  std::vector<DocPayment> payments;
  StoreEntry(d_, c_, record, lines, payments);
  // Refused here, while it can be mended: the series would not save it.
  if (const std::string figure = record.FigurePastRange(); !figure.empty()) {
    MsgBox(FigurePastRangeText(record, figure) + "\nDokument nie został zapisany.",
           MB_OK | MB_ICONSTOP);
    return false;
  }
  if (const std::string refusal = record.SaveRefusal(c_.registerKind); !refusal.empty()) {
    MsgBox(refusal + "\nDokument nie został zapisany.", MB_OK | MB_ICONSTOP);
    return false;
  }
  series_->Add(record, lines, payments);  // a failed auto-save keeps the entries for later
  // Asked after the document has joined the series, so the answer has no effect on storing it.
  if (record.group == 5 && HasFixedAssetWizard() &&
      MsgBoxId(65231, MB_YESNO | MB_ICONQUESTION) == IDYES)
    RunFixedAssetWizard(c_.firmId, record, this);
  return true;
}

// Prepares the form for the next document. The payment list is emptied explicitly, because
// ToControls does not write it and FromControls would carry the old payments into the new
// document.
void DocDlg::ClearForNext() {
  ClearForNextDocument(d_, c_);
  editGross_ = ComputeEditGross(d_, c_);
  const bool was = notifications_;
  notifications_ = false;
  rateSet_->AddItems(c_.year, c_.month, 2, static_cast<std::uint8_t>(d_.p.rateSet));
  rateSet_->SelectScale(static_cast<std::uint8_t>(d_.p.rateSet));
  RefreshRateLabels();
  payments_->SetPayments({});
  payments_->SetEventDate(d_.currencyDate.date);
  payments_->SetDocCurrency(d_.currency, d_.rate);
  payments_->SetAmountDue(CAmount());
  notifications_ = was;
  ToControls();
  RefreshTotals();
  Refresh();
  eventDay_->setFocus();
  // Reset at the end, as the refreshing above may itself raise the flag or enable the button.
  modified_ = false;
  save_->setEnabled(false);
  confirmationGiven_ = false;
}

// True means the dialog may close: nothing is waiting, the save succeeded, or the user agreed to
// abandon the documents. The default button is No, so a hasty Enter does not discard them.
bool DocDlg::SaveSeriesOrAsk() {
  if (!series_ || series_->IsEmpty()) return true;
  if (series_->Save()) return true;
  const std::string text =
      "Nie zapisano " + std::to_string(series_->Count()) + " dokumentów. Porzucić je?";
  return MsgBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void DocDlg::OnCancel() {
  if (readOnly_) {
    EndDialog(IDCANCEL);
    return;
  }
  if (modified_) {
    const int answer =
        MsgBox("Czy zapamiętać edytowany dokument?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      confirmationGiven_ = true;
      // OnOK returns nothing, so its success is judged from outside. A larger count shows the
      // document was taken. Should a save inside the series bring the count back to the old value,
      // the cleared modified_ still shows success; both signs missing means a refusal, and the
      // dialog stays.
      const int before = series_ ? series_->Count() : 0;
      OnOK();
      confirmationGiven_ = false;
      if (mode_ == DocDlgMode::Edit || mode_ == DocDlgMode::Preset) return;  // closed or kept
      if (series_ && series_->Count() == before && modified_) return;        // refused: stay
    }
  }
  // Also reached after the answer No, which drops just the document on the screen; those confirmed
  // earlier are still saved here.
  if (!SaveSeriesOrAsk()) return;
  EndDialog(IDCANCEL);
}
