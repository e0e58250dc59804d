/*
 * Runs the editing dialog of an invoice, bill, proforma or order on its own copy of the document,
 * doc_, while the current lines live in the list control. The constructor builds and connects the
 * controls; OnInitDialog then fills them from doc_ and the database with filling_ set, the flag by
 * which handlers tell such changes from the user's. Later, handlers copy into doc_ what other
 * steps depend on and call Recalculate where amounts may change. Stock and reserved quantities
 * noted at load are set against the current lines in CollectStockChanges.
 */
#include "invoicing/ui/dialogs/fakdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <utility>

#include "bank/currency/conversions.h"
#include "bank/currency/ratetext.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/utf8.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/smallctrls.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "firms/contractors.h"
#include "firms/ui/guswizard.h"
#include "firms/ui/ktbro.h"
#include "firms/ui/lookupboxes.h"
#include "invoicing/goods/itemrecord.h"
#include "invoicing/goods/quickentry.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invnotes.h"
#include "invoicing/model/ratechoice.h"
#include "invoicing/model/recipients.h"
#include "invoicing/model/vatrates.h"
#include "vatrates/ui/combos/vatcombos.h"
#include "invoicing/ui/dialogs/docdlgparts.h"
#include "invoicing/ui/dialogs/lineitemdlg.h"
#include "invoicing/ui/dialogs/linelistbox.h"
#include "invoicing/ui/dialogs/notesdlg.h"
#include "invoicing/ui/goods/goodschooser.h"
#include "invoicing/ui/uikit.h"
#include "invoicing/ui/window/invbro.h"
#include "shell/web/dubiex.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;
using invui::Button;
using invui::Check;
using invui::Edit;
using invui::Static;

namespace {

// The position here is marginKind minus 1, so the order is tied to the stored values 1 to 4. A new
// name in the middle would change what existing documents show.
const char* kMarginKinds[4] = {"dla biur podróży", "towary używane", "dzieła sztuki",
                               "przedmioty kolekcjonerskie i antyki"};

// CR LF pairs are first reduced to LF, so text that already has them does not get a second CR when
// LF is expanded again.
QString CrLf(const std::string& lf) {
  return Q(lf).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

}  // namespace

// The base class is initialised before the members, so setup.readOnly is still read from the
// parameter before setup is moved into setup_. The body must use setup_ and doc_, as both
// parameters have been moved from by then.
CFakDlg::CFakDlg(FakDlgSetup setup, ClipInvoice doc, QWidget* parent)
    : BaseDlg(kTemplateId, setup.readOnly ? 0 : 3, parent), setup_(std::move(setup)), doc_(std::move(doc)) {
  stockAtLoad_.SetDatabase(setup_.db);
  stockChange_.SetDatabase(setup_.db);
  reservedAtLoad_.SetDatabase(setup_.db);
  reservedChange_.SetDatabase(setup_.db);
  // The first pair of accumulators keeps its default mode and counts stock; this pair counts
  // reservations. Both pairs are filled in LoadLines and CollectStockChanges.
  reservedAtLoad_.SetMode(GoodsQtyAccumulator::kReservation);
  reservedChange_.SetMode(GoodsQtyAccumulator::kReservation);
  if (doc_.type != -1) GetCmdBar().SetPrintMenu(kPrintMenuInvoice, 0);
  monthly_ = setup_.context && setup_.context->monthly ? 1 : 0;
  // Without a window context the year comes from the document itself, and paymentTermDays_ keeps
  // the value it has from the class.
  checkedYear_ = setup_.context ? setup_.context->year : doc_.issueDate.year();
  if (setup_.context) paymentTermDays_ = setup_.context->firm.DaysDue();
  BuildControls();
  Connect();
}

CFakDlg::~CFakDlg() = default;

// Creates the controls and their layout without reading the document. What is hidden or disabled
// for a kind of document is decided later in ShowDocument, so a new control that depends on the
// kind has to be handled there too. Several combos are filled in the order of the stored numbers,
// because their index is saved as the value.
void CFakDlg::BuildControls() {
  QWidget* body = Body();
  auto* outer = new QVBoxLayout(body);

  // Number, kind and dates.
  auto* top = new QGridLayout;
  top->addLayout(invui::NumberRow(body, number_, suffix_, seriesLabel_), 0, 0, 1, 2);
  issueDate_ = invui::DateCombo(body);
  SetCtrlId(issueDate_, 1007);
  top->addWidget(Static(body, 0, QStringLiteral("Data &wystawienia:")), 0, 2, Qt::AlignRight);
  top->addWidget(issueDate_, 0, 3);
  orderAccepted_ = Check(body, 4851, QStringLiteral("Przyjęto zamówienie"));
  reserve_ = Check(body, 1308, QStringLiteral("Rezerwuj towary"));
  top->addWidget(orderAccepted_, 0, 4);
  top->addWidget(reserve_, 1, 4);
  marginLabel_ = Static(body, 4849, QStringLiteral("Procedura &marży:"));
  marginKind_ = new QComboBox(body);
  SetCtrlId(marginKind_, 4850);
  for (const char* k : kMarginKinds) marginKind_->addItem(QString::fromUtf8(k));
  purchaseDocLabel_ = Static(body, 4813, QStringLiteral("Dok. nabycia:"));
  purchaseDoc_ = Edit(body, 4812, 15);
  auto* marginRow = new QHBoxLayout;
  marginRow->addWidget(marginLabel_);
  marginRow->addWidget(marginKind_);
  marginRow->addWidget(purchaseDocLabel_);
  marginRow->addWidget(purchaseDoc_);
  marginRow->addStretch();
  top->addLayout(marginRow, 1, 0, 1, 2);
  shipLabel_ = Static(body, 4815, QStringLiteral("Data dostawy:"));
  shipKind_ = new QComboBox(body);
  SetCtrlId(shipKind_, 4816);
  // The index is the document's shipDateKind, 0 to 6. DeliveryKindMakesPaid tests it by number, so
  // the order must stay.
  for (int k = 0; k < 7; ++k) shipKind_->addItem(QString::fromUtf8(ShipDateKindLabel(k)));
  shipMonth_ = new CMonthCombo(body);
  SetCtrlId(shipMonth_, 4817);
  shipDate_ = invui::DateCombo(body);
  SetCtrlId(shipDate_, 4818);
  // Its caption names the kind of date beside it.
  shipDate_->setAccessibleName(QStringLiteral("Data dostawy"));
  auto* shipRow = new QHBoxLayout;
  shipRow->addWidget(shipLabel_);
  shipRow->addWidget(shipKind_);
  top->addLayout(shipRow, 1, 2, Qt::AlignRight);
  auto* shipDates = new QHBoxLayout;
  shipDates->addWidget(shipMonth_);
  shipDates->addWidget(shipDate_);
  top->addLayout(shipDates, 1, 3);
  docType_ = new QComboBox(body);
  SetCtrlId(docType_, 4852);
  // The positions 0, 1 and 2 are the docType values of an invoice. A proforma uses docType
  // differently, through the reservation box.
  docType_->addItems({QStringLiteral("zwykła faktura"), QStringLiteral("FP - f-ra do paragonu"),
                      QStringLiteral("WEW - dowód wewn.")});
  top->addWidget(docType_, 2, 4);
  outer->addLayout(top);

  // Buyer.
  auto* buyer = new QGridLayout;
  buyerButton_ = Button(body, 4838, QStringLiteral("&Nabywca..."));
  gusButton_ = Button(body, 1122, QStringLiteral("&GUS"));
  mfButton_ = Button(body, 1741, QStringLiteral("M&F"));
  viesButton_ = Button(body, 1121, QStringLiteral("V&IES"));
  debtButton_ = Button(body, 1149, QStringLiteral("Dubiex"));
  auto* buyerButtons = new QHBoxLayout;
  for (QPushButton* b : {buyerButton_, gusButton_, mfButton_, viesButton_, debtButton_}) buyerButtons->addWidget(b);
  buyerButtons->addStretch();
  buyer->addLayout(buyerButtons, 0, 0, 1, 6);
  nip_ = Edit(body, 4803, 14);
  country_ = Edit(body, 2713, 2);
  country_->setMaximumWidth(40);
  auto* countryButton = Button(body, 2712, QStringLiteral("&..."));
  countryButton->setMaximumWidth(30);
  regon_ = Edit(body, 4806, 11);
  buyer->addWidget(Static(body, 0, QStringLiteral("NIP:")), 1, 0, Qt::AlignRight);
  buyer->addWidget(nip_, 1, 1);
  buyer->addWidget(Static(body, 0, QStringLiteral("Kraj:")), 1, 2, Qt::AlignRight);
  auto* countryRow = new QHBoxLayout;
  countryRow->addWidget(country_);
  countryRow->addWidget(countryButton);
  buyer->addLayout(countryRow, 1, 3);
  buyer->addWidget(Static(body, 0, QStringLiteral("REGON:")), 1, 4, Qt::AlignRight);
  buyer->addWidget(regon_, 1, 5);
  name_ = Edit(body, 4804, 255);
  address_ = Edit(body, 4805, 255);
  buyer->addWidget(Static(body, 0, QStringLiteral("Nazwa:")), 2, 0, Qt::AlignRight);
  buyer->addWidget(name_, 2, 1, 1, 5);
  buyer->addWidget(Static(body, 0, QStringLiteral("Adres:")), 3, 0, Qt::AlignRight);
  buyer->addWidget(address_, 3, 1, 1, 5);
  related_ = Check(body, 3875, QStringLiteral("nabywca powiązany wg art.32 ust.2 pkt 1"));
  buyer->addWidget(related_, 4, 1, 1, 5);
  outer->addLayout(buyer);
  // The button is a local variable that no member keeps, so it is connected here and not in
  // Connect. The notes button below is treated the same way.
  connect(countryButton, &QPushButton::clicked, this, [this] { CountryChoice(); });

  // The recipient's controls share one parent widget, so that ShowDocument can hide them together
  // for a bill.
  recipientBox_ = new QWidget(body);
  auto* recipient = new QGridLayout(recipientBox_);
  recipient->setContentsMargins(0, 0, 0, 0);
  recipientName_ = new QComboBox(recipientBox_);
  recipientName_->setEditable(true);
  recipientName_->lineEdit()->setMaxLength(255);
  SetCtrlId(recipientName_, 4854);
  recipientAddress_ = Edit(recipientBox_, 4856, 255);
  recipientRole_ = new QComboBox(recipientBox_);
  recipientRole_->addItems({QStringLiteral("oddział"), QStringLiteral("JST")});
  SetCtrlId(recipientRole_, 4858);
  recipient->addWidget(Static(recipientBox_, 4853, QStringLiteral("Odbiorca:")), 0, 0, Qt::AlignRight);
  recipient->addWidget(recipientName_, 0, 1);
  recipient->addWidget(Static(recipientBox_, 4857, QStringLiteral("Rola:")), 0, 2, Qt::AlignRight);
  recipient->addWidget(recipientRole_, 0, 3);
  recipient->addWidget(Static(recipientBox_, 4855, QStringLiteral("Adres:")), 1, 0, Qt::AlignRight);
  recipient->addWidget(recipientAddress_, 1, 1, 1, 3);
  recipient->setColumnStretch(1, 1);
  outer->addWidget(recipientBox_);

  // Signatures and notes.
  auto* signs = new QHBoxLayout;
  receiver_ = Check(body, 4841, QStringLiteral("otrzymujący:"));
  signatory_ = Edit(body, 4809, 30);
  issuer_ = Check(body, 4842, QStringLiteral("wystawiający"));
  auto* notesButton = Button(body, 4492, QStringLiteral("&Uwagi..."));
  signs->addWidget(receiver_);
  signs->addWidget(signatory_);
  signs->addWidget(issuer_);
  signs->addStretch();
  signs->addWidget(notesButton);
  outer->addLayout(signs);
  notes_ = new QPlainTextEdit(body);
  SetCtrlId(notes_, 4811);
  notes_->setMaximumHeight(60);
  outer->addWidget(notes_);
  connect(notesButton, &QPushButton::clicked, this, [this] { NotesChoice(); });

  // Prices.
  auto* prices = new QHBoxLayout;
  rateSetLabel_ = Static(body, 4799, QStringLiteral("Skala VAT:"));
  rateSet_ = new VatSetCombo(body);
  SetCtrlId(rateSet_, 4800);
  rateSet_->AddAll();
  currency_ = new QComboBox(body);
  SetCtrlId(currency_, 4843);
  rateEq_ = Static(body, 1218, QStringLiteral("&="));
  rateButton_ = Button(body, 1216, QString());
  ratePln_ = Static(body, 1219, QStringLiteral("PLN"));
  gross_ = Check(body, 4840, QStringLiteral("Ceny zawierają VAT"));
  levelLabel_ = Static(body, 0, QStringLiteral("Poziom:"));
  level_ = new CLevelCombo(body);
  SetCtrlId(level_, 4801);
  level_->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  discountLabel_ = Static(body, 0, QStringLiteral("Rabat:"));
  discount_ = new CNumEdit(2, 1, false, false, body);
  discount_->SetNonNegative(true);
  SetCtrlId(discount_, 4802);
  discountPercent_ = Static(body, 0, QStringLiteral("%"));
  // The list type is spelled out because the pointers belong to different widget classes and the
  // loop needs them all as QWidget*.
  for (QWidget* w : std::initializer_list<QWidget*>{rateSetLabel_, rateSet_, Static(body, 0, QStringLiteral("Waluta:")),
                                                    currency_, rateEq_, rateButton_, ratePln_, gross_, levelLabel_,
                                                    level_, discountLabel_, discount_, discountPercent_})
    prices->addWidget(w);
  prices->addStretch();
  outer->addLayout(prices);

  // Lines.
  list_ = new CLineListBox(body);
  SetCtrlId(list_, 4810);
  outer->addWidget(list_->Header());
  outer->addWidget(list_, 1);
  auto* lineButtons = new QHBoxLayout;
  editLine_ = Button(body, 4820, QStringLiteral("&Edytuj poz."));
  deleteLine_ = Button(body, 4821, QStringLiteral("Usuń poz."));
  taxByItem_ = Check(body, 4832, QStringLiteral("Nalicz VAT dla każdej pozycji z osobna"));
  lineButtons->addWidget(editLine_);
  lineButtons->addWidget(deleteLine_);
  lineButtons->addWidget(taxByItem_);
  lineButtons->addStretch();
  outer->addLayout(lineButtons);

  // Totals and payment.
  auto* bottom = new QHBoxLayout;
  summary_ = new CGrid(body);
  summary_->CreateInDialog(body, 1071, QRect());
  summary_->setMinimumHeight(70);
  summary_->setMinimumWidth(180);
  bottom->addWidget(summary_);
  auto* amounts = new QGridLayout;
  totalLabel_ = Static(body, 4862, QStringLiteral("Do zapłaty:"));
  total_ = Static(body, 4836, QString());
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = total_->font();
  bold.setBold(true);
  total_->setFont(bold);
  advanceLabel_ = Static(body, 4864, QStringLiteral("Zaliczka:"));
  advance_ = new UNumEdit8d2(body);
  SetCtrlId(advance_, 4863);
  amounts->addWidget(totalLabel_, 0, 0, Qt::AlignRight);
  amounts->addWidget(total_, 0, 1);
  amounts->addWidget(advanceLabel_, 1, 0, Qt::AlignRight);
  amounts->addWidget(advance_, 1, 1);
  bottom->addLayout(amounts);
  // A widget of its own lets ShowPaymentControls hide the payment controls in one step when
  // nothing is to be paid.
  paymentBox_ = new QWidget(body);
  auto* pay = new QGridLayout(paymentBox_);
  pay->setContentsMargins(0, 0, 0, 0);
  split_ = Check(paymentBox_, 4861, QStringLiteral("Split payment"));
  payment_ = new QComboBox(paymentBox_);
  SetCtrlId(payment_, 4837);
  // The index is stored as doc_.payment. Index 1 is the method with a payment term, and the one
  // split payment requires.
  for (int i = 0; i < PaymentMethodCount(); ++i) payment_->addItem(Q(PaymentMethodName(i)));
  dueDate_ = invui::DateCombo(paymentBox_);
  SetCtrlId(dueDate_, 4819);
  paid_ = Check(paymentBox_, 4839, QStringLiteral("Zapłacono"));
  bank_ = new BankAcctCombo(paymentBox_);
  SetCtrlId(bank_, 4845);
  pay->addWidget(split_, 0, 1);
  pay->addWidget(Static(paymentBox_, 0, QStringLiteral("Sposób &zapłaty:")), 1, 0, Qt::AlignRight);
  pay->addWidget(payment_, 1, 1);
  pay->addWidget(Static(paymentBox_, 0, QStringLiteral("&Termin zapłaty:")), 2, 0, Qt::AlignRight);
  pay->addWidget(dueDate_, 2, 1);
  pay->addWidget(paid_, 2, 2);
  pay->addWidget(Static(paymentBox_, 0, QStringLiteral("&R-k bankowy:")), 3, 0, Qt::AlignRight);
  pay->addWidget(bank_, 3, 1, 1, 2);
  bottom->addWidget(paymentBox_, 1);
  outer->addLayout(bottom);
}

// Connections are made before OnInitDialog fills the controls, so handlers of signals that also
// fire on a change made by code test filling_ first. MarkChanged tests it itself, which is why the
// connections that call nothing else need no guard.
void CFakDlg::Connect() {
  // The dates move what follows them (dates, rates, the rate question) once
  // a whole date is typed, not at every key.
  for (CDateCombo* date : {issueDate_, shipDate_})
    connect(date, &CDateCombo::editChange, this, [this] {
      if (!filling_) MarkChanged();
    });
  connect(issueDate_, &CDateCombo::dateEntered, this, [this] {
    if (!filling_) IssueDateChanged();
  });
  connect(shipDate_, &CDateCombo::dateEntered, this, [this] {
    if (!filling_) ShipDateChanged();
  });
  connect(shipMonth_, &CMonthCombo::editChange, this, [this] { MarkChanged(); });
  connect(shipKind_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
    if (!filling_) ShipDateChanged();
  });
  connect(payment_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
    if (!filling_) PaymentChanged();
  });
  connect(rateSet_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
    if (!filling_) RateSetChanged();
  });
  // The activated signal reports a choice by the user, not a change made by code, so refilling the
  // combo does not bring up the rate question.
  connect(currency_, QOverload<int>::of(&QComboBox::activated), this, [this] {
    if (!filling_) CurrencyChanged();
  });
  connect(rateButton_, &QPushButton::clicked, this, [this] { RateButton(); });
  // The box can be switched only while the list has no lines, so there are no amounts to
  // recalculate here.
  connect(gross_, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_) return;
    doc_.grossPricing = on ? 1 : 0;
    MarkChanged();
  });
  connect(taxByItem_, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_) return;
    doc_.taxByItem = on ? 1 : 0;
    MarkChanged();
    Recalculate();
  });
  connect(advance_, &CNumEdit::changed, this, [this] {
    if (filling_) return;
    doc_.advanceAmount = advance_->GetAmount();
    MarkChanged();
    Recalculate();
  });
  connect(split_, &QCheckBox::toggled, this, [this] {
    if (!filling_) SplitPaymentToggled();
  });
  connect(orderAccepted_, &QCheckBox::toggled, this, [this] {
    if (!filling_) OrderAcceptedToggled();
  });
  connect(receiver_, &QCheckBox::toggled, this, [this] {
    if (!filling_) ReceiverToggled();
  });
  connect(buyerButton_, &QPushButton::clicked, this, [this] { BuyerLookup(); });
  connect(gusButton_, &QPushButton::clicked, this, [this] { GusLookup(); });
  connect(mfButton_, &QPushButton::clicked, this, [this] { VatStatusLookup(); });
  connect(viesButton_, &QPushButton::clicked, this, [this] { ViesLookup(); });
  connect(debtButton_, &QPushButton::clicked, this, [this] { DebtLookup(); });
  connect(nip_, &QLineEdit::editingFinished, this, [this] { NipLeft(); });
  // textEdited reports typing but not setText, so a number filled in by a lookup does not go
  // through NipEdited and leaves the country alone.
  connect(nip_, &QLineEdit::textEdited, this, [this] { NipEdited(); });
  connect(name_, &QLineEdit::textEdited, this, [this] { NameEdited(); });
  connect(recipientName_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { RecipientChosen(i); });
  connect(editLine_, &QPushButton::clicked, this, [this] { EditLine(); });
  connect(deleteLine_, &QPushButton::clicked, this, [this] { DeleteLine(); });
  list_->onDoubleClick = [this] { EditLine(); };
  // Enter, the period and digits are handed to TypeIntoList, which gathers a goods code and acts
  // on it. True reports the key as taken, false leaves it untouched by this handler.
  list_->onKey = [this](int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TypeIntoList(key, QString());
      return true;
    }
    if (key == Qt::Key_Period) {
      TypeIntoList(key, QStringLiteral("."));
      return true;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
      TypeIntoList(key, QString(QChar('0' + (key - Qt::Key_0))));
      return true;
    }
    return false;
  };
  connect(list_, &QListWidget::currentRowChanged, this, [this] {
    // A move in the list is no typed code any more.
    typedCode_.clear();
  });
  // nip_ and name_ have handlers of their own above as well. This connection is what marks a typed
  // name as a change, since NameEdited does not call MarkChanged itself.
  for (QLineEdit* e : {suffix_, nip_, name_, address_, country_, regon_, signatory_, purchaseDoc_, recipientAddress_})
    connect(e, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  connect(notes_, &QPlainTextEdit::textChanged, this, [this] { MarkChanged(); });
  connect(number_, &CNumEdit::changed, this, [this] { MarkChanged(); });
  connect(discount_, &CNumEdit::changed, this, [this] { MarkChanged(); });
  for (QComboBox* c : {docType_, recipientRole_, marginKind_, static_cast<QComboBox*>(level_)})
    connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { MarkChanged(); });
  for (CheckBox* c : {related_, issuer_, paid_, reserve_}) connect(c, &QCheckBox::toggled, this, [this] { MarkChanged(); });
}

void CFakDlg::MarkChanged() {
  if (!filling_) changed_ = true;
}

// The order matters. ShowDocument sets the list up for the kind of document before LoadLines puts
// lines into it. Recalculate runs while shown_ is still false, so a settlement invoice opens with
// its stored amount to pay. The change flags are cleared last, so that nothing done while opening
// counts as an edit.
bool CFakDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  filling_ = true;
  ShowDocument();
  LoadLines();
  filling_ = false;
  if (result && setup_.readOnly == false) number_->setFocus();
  Recalculate();
  shown_ = true;
  changed_ = false;
  linesChanged_ = false;
  return false;
}

// Fills the controls from doc_ and shows, hides or disables them by the kind of document. It must
// run with filling_ set. Its steps depend on each other, because the helpers it calls read dates,
// country and NIP from the controls and not from doc_: those controls have to be filled before the
// helper that uses them.
void CFakDlg::ShowDocument() {
  const FirmRecord* firm = setup_.context ? &setup_.context->firm : nullptr;
  // 1. Caption.
  QString caption;
  // The kind is a pair of numbers: type -1 is a proforma, or an order with typex 1; type 1 is a
  // bill; otherwise typex 1 is an advance invoice, typex 2 a settlement invoice and the rest are
  // ordinary invoices.
  if (doc_.type == -1)
    caption = doc_.typex == 1 ? QStringLiteral("Zamówienie") : QStringLiteral("Proforma");
  else if (doc_.type == 1)
    caption = firm ? Q(firm->BillTitle()) : QStringLiteral("Rachunek");
  else if (doc_.typex == 1)
    caption = QStringLiteral("Faktura zaliczkowa");
  else if (doc_.typex == 2)
    caption = QStringLiteral("Faktura rozliczeniowa");
  else
    caption = firm ? Q(firm->GetInvoiceTitle(0, doc_.issueDate.year() < 2013, doc_.marginKind != 0 || setup_.marginDocument,
                                             doc_.reverseCharge != 0))
                   : QStringLiteral("Faktura");
  setWindowTitle(caption);

  // 2-4. Controls by kind.
  recipientBox_->setVisible(doc_.type <= 0);
  const bool proForma = doc_.type == -1;
  const bool order = proForma && doc_.typex == 1;
  // A new margin document may not have a kind yet, so the flag it was opened with counts as much
  // as a stored marginKind.
  const bool margin = setup_.marginDocument || doc_.marginKind != 0;
  const bool advanceType = doc_.IsAdvanceOrSettlement();
  docType_->setVisible(!proForma);
  paid_->setVisible(!proForma);
  reserve_->setVisible(proForma);
  orderAccepted_->setVisible(proForma && !margin && !doc_.reverseCharge);
  orderAccepted_->SetCheck(order ? 1 : 0);
  reserve_->SetCheck(proForma && doc_.docType == 1 ? 1 : 0);
  marginLabel_->setVisible(margin);
  marginKind_->setVisible(margin);
  purchaseDocLabel_->setVisible(margin);
  purchaseDoc_->setVisible(margin);
  // A marginKind outside 1 to 4 selects nothing, so a missing kind is visible as an empty combo.
  // Kind 2 selects index 1.
  if (margin) marginKind_->setCurrentIndex(doc_.marginKind >= 1 && doc_.marginKind <= 4 ? doc_.marginKind - 1 : -1);
  // A bill, a reverse charge document and a margin document show no table of rates. The chain
  // tests them in that order, so a bill hides its VAT controls whatever else is set.
  bool summary = true;
  if (doc_.type == 1) {
    for (QWidget* w : {static_cast<QWidget*>(rateSetLabel_), static_cast<QWidget*>(rateSet_),
                       static_cast<QWidget*>(docType_), static_cast<QWidget*>(gross_), static_cast<QWidget*>(taxByItem_)})
      w->hide();
    summary = false;
  } else if (doc_.reverseCharge) {
    rateSetLabel_->hide();
    rateSet_->hide();
    taxByItem_->hide();
    gross_->setEnabled(false);
    summary = false;
  } else if (margin) {
    gross_->setEnabled(false);
    summary = false;
  }
  summary_->setVisible(summary);
  // An advance or settlement invoice has fixed lines, so the controls that would change how they
  // are priced or taxed are disabled or hidden. The same amount field serves both: it is typed for
  // an advance, but for a settlement it shows the computed sum to pay and is locked.
  if (advanceType) {
    docType_->setEnabled(false);
    currency_->setEnabled(false);
    taxByItem_->setEnabled(false);
    rateSet_->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(levelLabel_), static_cast<QWidget*>(level_),
                       static_cast<QWidget*>(discountLabel_), static_cast<QWidget*>(discount_),
                       static_cast<QWidget*>(discountPercent_)})
      w->hide();
    totalLabel_->setText(QStringLiteral("Brutto:"));
    advance_->SetAmount(doc_.advanceAmount);
    if (doc_.typex == 2) {
      advanceLabel_->setText(QStringLiteral("Do zapłaty:"));
      advance_->setEnabled(false);
    }
  }
  advanceLabel_->setVisible(advanceType);
  advance_->setVisible(advanceType);

  // 5. Number and dates.
  number_->SetDouble(doc_.number);
  suffix_->setText(Q(doc_.suffix));
  // The window's series has precedence over the one stored in the document.
  const std::string series = setup_.context ? setup_.context->series : doc_.series;
  seriesLabel_->setText(series.empty() ? QString() : QStringLiteral("/") + Q(series));
  issueDate_->SetDate(doc_.issueDate);
  dueDate_->SetDate(doc_.dueDate);
  shipDate_->SetDate(doc_.shipDate);
  shipMonth_->SetMonth(CMonth(doc_.shipDate.year(), doc_.shipDate.month()));
  shipKind_->setCurrentIndex(std::min<int>(doc_.shipDateKind, 6));
  // ShowDeliveryControls reads the issue date from its control, so it can only run once that date
  // is set.
  ShowDeliveryControls();

  // 6. Rate set, currency, prices, buyer.
  rateSet_->SelectScale(doc_.rateSet);
  FillCurrencyCombo(currency_, doc_.currency.Code());
  // This comes before taxByItem_ is set from doc_, because for a foreign currency ShowRate clears
  // doc_.taxByItem.
  ShowRate();
  gross_->SetCheck(doc_.grossPricing ? 1 : 0);
  taxByItem_->SetCheck(doc_.taxByItem ? 1 : 0);
  level_->setCurrentIndex(std::clamp<int>(doc_.priceLevel, 0, 2));
  // The discount is stored as a fraction and shown in percent: 0.05 appears as 5. AddByCode and
  // EditLine divide by 100 on the way back.
  discount_->SetDouble(doc_.discount * 100);
  nip_->setText(Q(doc_.nip));
  name_->setText(Q(doc_.name));
  address_->setText(Q(doc_.address));
  country_->setText(Q(doc_.country.empty() ? std::string("PL") : doc_.country));
  regon_->setText(Q(doc_.regon));
  related_->SetCheck((doc_.proc & 16) ? 1 : 0);
  // The recipients are looked up by the country and NIP just put into the controls. With false the
  // call only fills the choices; the document's own recipient is written after it, so the refilled
  // combo cannot replace it.
  if (doc_.type <= 0) LoadRecipients(false);
  recipientName_->setEditText(Q(doc_.recipientName));
  recipientAddress_->setText(Q(doc_.recipientAddress));
  recipientRole_->setCurrentIndex(doc_.recipientRole == 1 ? 1 : 0);
  notes_->setPlainText(CrLf(doc_.notes));
  purchaseDoc_->setText(Q(doc_.purchaseDoc));
  receiver_->SetCheck(doc_.receiverSigns ? 1 : 0);
  issuer_->SetCheck(doc_.issuerSigns ? 1 : 0);
  // The signatory is remembered even when the receiver does not sign and the edit is empty, so
  // that ReceiverToggled can bring it back.
  storedSignatory_ = doc_.signatory;
  signatory_->setText(doc_.receiverSigns ? Q(doc_.signatory) : QString());
  signatory_->setEnabled(doc_.receiverSigns != 0);
  // A proforma uses docType 1 for a reservation, which reserve_ shows, so here it gets index 0, as
  // does a value above 2.
  docType_->setCurrentIndex(doc_.docType <= 2 && !proForma ? doc_.docType : 0);
  gusButton_->setEnabled(true);
  debtButton_->setEnabled(IsDubiexConfigured());

  // 7. The list.
  list_->SetDocument(doc_.type, margin, doc_.reverseCharge != 0, doc_.rateSet);
  UpdateCodeTitle();

  // 10-11. Payment.
  payment_->setCurrentIndex(std::clamp<int>(doc_.payment, 0, PaymentMethodCount() - 1));
  paid_->SetCheck(doc_.paid ? 1 : 0);
  split_->SetCheck((doc_.proc & 1) ? 1 : 0);
  FillBankAccounts();
  ShowSplitPayment();
  // Split payment holds the payment method at 1, as in SplitPaymentToggled. The handler does not
  // run while filling_ is set, so the lock is repeated here.
  if (split_->IsChecked() && doc_.payment == 1) payment_->setEnabled(false);
  if (DeliveryKindMakesPaid()) {
    dueDate_->setEnabled(false);
    paid_->setEnabled(false);
  }
  // This step is last because the ones above enable controls. The list and its edit button stay
  // usable, so the lines can still be opened for viewing.
  if (setup_.readOnly) {
    for (QWidget* w : Body()->findChildren<QWidget*>())
      if (w != list_ && w != editLine_ && !qobject_cast<QLabel*>(w) && w != list_->Header()) w->setEnabled(false);
    editLine_->setEnabled(true);
    list_->setEnabled(true);
  }
}

// The title changes on 1 July 2020: a document issued on 30 June still shows the older one.
// EditLine uses the same date for cnAllowed, so the two must move together.
void CFakDlg::UpdateCodeTitle() {
  list_->SetCodeTitle(doc_.issueDate < CDate(2020, 7, 1) ? QStringLiteral("PKWiU") : QStringLiteral("CN lub PKWiU"));
}

// Shows the exchange rate controls for a foreign currency. In that case VAT by item is switched
// off in the document too, not just hidden, so that Recalculate does not go on using it.
void CFakDlg::ShowRate() {
  const bool foreign = !doc_.currency.IsHome();
  rateEq_->setVisible(foreign);
  rateButton_->setVisible(foreign);
  ratePln_->setVisible(foreign);
  if (foreign) {
    rateButton_->setText(Q(FormatExchangeRate(doc_.currency.Encode())));
    doc_.taxByItem = 0;
    taxByItem_->SetCheck(0);
    taxByItem_->hide();
  } else if (doc_.type != 1 && !doc_.reverseCharge) {
    taxByItem_->show();
  }
}

// The lines come from one of three places: the model for a new document that brings its own, the
// base document's record for a new one made from applyToId, or the stored document's record. A new
// document with none of these starts empty. The lines then go through a check of their VAT rates,
// are counted for stock and are put into the list.
void CFakDlg::LoadLines() {
  std::vector<InvLine> lines;
  const bool fromBase = setup_.isNew && !setup_.linesFromModel && setup_.applyToId != 0;
  if (setup_.isNew && setup_.linesFromModel) {
    lines = doc_.lines;
  } else if (!setup_.isNew || fromBase) {
    const std::int32_t rowId = setup_.isNew ? setup_.applyToId : setup_.id;
    try {
      dao::CdbRecordset rs = setup_.db->OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
      rs.SetIndex("PrimaryKey");
      rs.Seek("=", {dao::Variant(rowId)});
      if (!rs.GetNoMatch()) {
        InvLineBlock block;
        block.ReadFromRecord(rs);
        LinePtrArray parsed;
        block.GetLines(parsed);
        for (int i = 0; i < parsed.Size(); ++i)
          if (const InvLine* l = parsed.At(i)) lines.push_back(*l);
      }
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      // Lines read before the error are dropped, so the dialog does not show part of a document as
      // if it were whole.
      lines.clear();
    }
  }
  for (const InvLine& l : lines)
    if (WarnUnknownVatRate(l.rateCode)) {
      // The dialog is still being initialised, so closing is queued and runs from the event loop
      // afterwards. The return leaves the list without lines.
      QMetaObject::invokeMethod(this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
      return;
    }
  // Notes what the stored document already took from stock or reserved, so that
  // CollectStockChanges can give it back before it takes the current quantities. Stock counts for
  // bills and for invoices other than an advance, reservations for a proforma with docType 1. A
  // new document made from a reserved order notes the order's quantities, whose reservation it is
  // to release.
  for (const InvLine& l : lines) {
    if (!l.fromStock) continue;
    const std::string code = DecodeBase36Digits(l);
    if (!setup_.isNew) {
      if ((doc_.type == 0 && doc_.typex != 1) || doc_.type == 1)
        stockAtLoad_.Add(code, l.QuantityAsAmount());
      else if (doc_.type == -1 && doc_.docType == 1)
        reservedAtLoad_.Add(code, l.QuantityAsAmount());
    } else if (setup_.orderReserved) {
      reservedAtLoad_.Add(code, l.QuantityAsAmount());
    }
  }
  // The document keeps this copy, and then the lines move into the list. Edits are made there, and
  // FillClipInvoice reads them from there.
  doc_.lines = lines;
  const bool fixedLines = doc_.IsAdvanceOrSettlement() || setup_.readOnly;
  list_->SetPlaceholder(!fixedLines);
  list_->SetLines(std::move(lines));
  if (fixedLines) {
    deleteLine_->hide();
    editLine_->setText(QStringLiteral("Pokaż poz."));
  }
  list_->Select(0);
  // Existing prices are net or gross according to this box, so it is locked as long as there is a
  // line. DeleteLine unlocks it when the last one goes.
  if (!list_->Lines().empty() && doc_.type != 1 && !doc_.reverseCharge && doc_.marginKind == 0 &&
      !setup_.marginDocument)
    gross_->setEnabled(false);
}

// Tells whether the kind of delivery date fixes the payment: the document is issued in 2014 or
// later, is no proforma, has kind 4 or 6 and a date is given. Callers then use the delivery date
// as the due date and lock the due date and the paid box. It reads the controls, so it reflects
// what the user has just chosen.
bool CFakDlg::DeliveryKindMakesPaid() const {
  const CDate issue = issueDate_->GetDate();
  const int kind = shipKind_->currentIndex();
  return issue.year() >= 2014 && (kind == 4 || kind == 6) && !shipDate_->IsEmpty() && doc_.type != -1;
}

// The date exchange rates are taken for: from 2014 on, the earlier of delivery and issue. Issued
// on 10 May 2024 and delivered on 28 April, it gives 28 April; delivered on 12 May or without a
// date, it gives 10 May. For issue dates before 2014 it is the issue date.
CDate CFakDlg::ObligationDate() const {
  const CDate issue = issueDate_->GetDate();
  const CDate ship = shipDate_->GetDate();
  if (issue.year() >= 2014 && !ship.IsNull() && ship < issue) return ship;
  return issue;
}

void CFakDlg::ShowDeliveryControls() {
  const CDate issue = issueDate_->GetDate();
  // A proforma shows no delivery date. An order reuses the same label and date control for its
  // deadline, without the kind or the month.
  if (doc_.type == -1) {
    const bool order = doc_.typex == 1;
    shipLabel_->setVisible(order);
    shipLabel_->setText(QStringLiteral("Termin realizacji:"));
    shipKind_->hide();
    shipMonth_->hide();
    shipDate_->setVisible(order);
    return;
  }
  // Before 2014, or for a monthly delivery, a plain label stands where the combo of date kinds is
  // otherwise shown. The label and the combo are never visible together.
  const bool labelOnly = issue.year() < 2014 || doc_.shipMonthly;
  shipLabel_->setVisible(labelOnly);
  shipKind_->setVisible(!labelOnly);
  shipLabel_->setText(doc_.shipMonthly ? QStringLiteral("Miesiąc dostawy:") : QStringLiteral("Data dostawy:"));
  shipMonth_->setVisible(doc_.shipMonthly != 0);
  shipDate_->setVisible(doc_.shipMonthly == 0);
  shipKind_->setEnabled(!doc_.IsAdvanceOrSettlement() && !setup_.readOnly);
}

// An advance invoice has no payment controls, nor has a document with nothing to pay. A settlement
// invoice is judged by what remains due: a total of 1000.00 with 0.00 left hides the box.
// doc_.total must be current, so Recalculate calls this after storing it.
void CFakDlg::ShowPaymentControls() {
  const bool advance = doc_.type == 0 && doc_.typex == 1;
  const CAmount due = doc_.typex == 2 && doc_.type == 0 ? doc_.advanceAmount : doc_.total;
  paymentBox_->setVisible(!advance && !due.IsZero());
}

// The rule takes a whole document, so a probe gets the kind from doc_ and the date now in the
// control. Other fields keep their defaults; if the rule comes to depend on one more, it has to be
// copied here.
bool CFakDlg::SplitPaymentNow() const {
  ClipInvoice probe;
  probe.type = doc_.type;
  probe.typex = doc_.typex;
  probe.marginKind = doc_.marginKind;
  probe.reverseCharge = doc_.reverseCharge;
  probe.issueDate = issueDate_->GetDate();
  return SplitPaymentApplies(probe) && !setup_.marginDocument;
}

void CFakDlg::ShowSplitPayment() {
  const bool applies = SplitPaymentNow() && !(doc_.type == -1 && doc_.typex == 1);
  split_->setVisible(applies);
  // A tick that is no longer allowed is removed along with the box, and the payment method it had
  // locked is released; otherwise a hidden box would go on applying.
  if (!applies && split_->IsChecked()) {
    split_->SetCheck(0);
    payment_->setEnabled(!setup_.readOnly);
  }
}

void CFakDlg::FillBankAccounts() {
  if (!setup_.db) return;
  bank_->Load(*setup_.db, doc_.currency.Code(), doc_.bankAccount);
}

// Fills the recipient choices for the buyer whose country and NIP are in the controls. With
// preselect, used after a new buyer is chosen, the first recipient is also taken, or the fields
// are emptied if there is none. A buyer without a VAT key leaves everything as it is.
void CFakDlg::LoadRecipients(bool preselect) {
  const std::string vatn = PartyVatKey(S(country_->text()), S(nip_->text()));
  if (vatn.empty() || !setup_.db) return;
  // The key of the last buyer read saves a query when the buyer has not changed. It is stored
  // before the read, so a failed read is not repeated for the same buyer.
  if (vatn != recipientsOf_) {
    recipientsOf_ = vatn;
    recipients_.clear();
    try {
      for (const InvoiceRecipient& r : ReadInvoiceRecipients(*setup_.db, vatn, GetToday()))
        recipients_.push_back({r.name, r.address, r.signatory, r.role});
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
    // Clearing and refilling the combo changes its edit text, so the text is saved and put back.
    const QString typed = recipientName_->currentText();
    recipientName_->clear();
    for (const Recipient& r : recipients_) recipientName_->addItem(Q(r.name));
    recipientName_->setEditText(typed);
  }
  if (!preselect) return;
  if (recipients_.empty()) {
    recipientName_->setEditText(QString());
    recipientAddress_->clear();
    recipientRole_->setCurrentIndex(0);
    return;
  }
  // setCurrentIndex does not send activated, so the address, role and signatory are filled by a
  // direct call.
  recipientName_->setCurrentIndex(0);
  RecipientChosen(0);
}

void CFakDlg::RecipientChosen(int index) {
  // An editable QComboBox can add typed text as an item of its own, so the index may lie beyond
  // the recipients that were read.
  if (index < 0 || index >= static_cast<int>(recipients_.size())) return;
  const Recipient& r = recipients_[static_cast<std::size_t>(index)];
  recipientAddress_->setText(Q(r.address));
  recipientRole_->setCurrentIndex(r.role == 1 ? 1 : 0);
  if (receiver_->IsChecked()) signatory_->setText(Q(r.signatory));
  MarkChanged();
}

// --- Handlers ---

void CFakDlg::IssueDateChanged() {
  // An empty or invalid date changes nothing, so the document keeps its last good issue date.
  if (!issueDate_->IsValid() || issueDate_->IsEmpty()) return;
  const CDate issue = issueDate_->GetDate();
  const CDate oldIssue = doc_.issueDate;
  doc_.issueDate = issue;
  MarkChanged();
  // Monthly delivery ends with 2013. The flag is cleared before ShowDeliveryControls, which
  // chooses the controls by it.
  if (issue.year() > 2013) doc_.shipMonthly = 0;
  // The delivery date follows the issue date. With filling_ set ShipDateChanged stays quiet, so
  // the due date and the rate are dealt with once, below.
  filling_ = true;
  shipDate_->SetDate(issue);
  filling_ = false;
  ShowDeliveryControls();
  CDate due = DeliveryKindMakesPaid() ? shipDate_->GetDate() : issue;
  // Issued on 10 May with payment method 1 and a term of 14 days, the document is due on 24 May.
  // With another method it is due on the issue date.
  if (payment_->currentIndex() == 1 && !DeliveryKindMakesPaid()) due.AddDays(paymentTermDays_);
  dueDate_->SetDate(due);
  UpdateCodeTitle();
  const std::uint8_t set = VatSetForDate(issue);
  if (set != doc_.rateSet && doc_.type != 1) {
    // The document is updated first and the combo is set under filling_, so the list and the
    // totals are refreshed once, by the calls here. A bill is left out because it has no VAT.
    doc_.rateSet = set;
    filling_ = true;
    rateSet_->SelectScale(set);
    filling_ = false;
    list_->SetRateSet(set);
    Recalculate();
  }
  // A foreign currency needs a rate for the new date, but the question is put only when the date
  // really changed. The text passed along names the current rate as what the user keeps by
  // declining.
  if (!doc_.currency.IsHome() && issue != oldIssue) {
    OfferRate(ObligationDate(), "pozostawienie kursu\n" + doc_.currency.Code() + " " +
                                    FormatExchangeRate(doc_.currency.Encode()));
  }
  ShowSplitPayment();
}

void CFakDlg::ShipDateChanged() {
  MarkChanged();
  // The former state is read from the lock on the paid box, since no field records it. A read-only
  // dialog locks the box as well and must not be taken for a paid document.
  const bool wasPaid = !paid_->isEnabled() && !setup_.readOnly;
  const CDate before = ObligationDate();
  doc_.shipDate = shipDate_->GetDate();
  // A combo without a selection gives -1, which would become 255 in an unsigned byte.
  doc_.shipDateKind = static_cast<std::uint8_t>(std::max(0, shipKind_->currentIndex()));
  const bool paidNow = DeliveryKindMakesPaid();
  // The due date is replaced only when the state changes, so a due date set by hand survives a
  // change between two ordinary kinds.
  if (paidNow != wasPaid) {
    CDate due = paidNow ? shipDate_->GetDate() : issueDate_->GetDate();
    if (!paidNow && payment_->currentIndex() == 1) due.AddDays(paymentTermDays_);
    dueDate_->SetDate(due);
    if (paidNow) paid_->SetCheck(1);
    paid_->setEnabled(!paidNow);
    dueDate_->setEnabled(!paidNow);
  }
  if (!doc_.currency.IsHome() && issueDate_->GetDate().year() >= 2014 && ObligationDate() != before)
    OfferRate(ObligationDate(), "pozostawienie kursu\n" + doc_.currency.Code() + " " +
                                    FormatExchangeRate(doc_.currency.Encode()));
}

// The method suggests the due date and the paid mark: method 1 gives the issue date plus the term
// and unpaid, another method the issue date and paid. A proforma is not marked as paid. When the
// kind of delivery already fixes the payment, the due date and the mark are left alone.
void CFakDlg::PaymentChanged() {
  MarkChanged();
  doc_.payment = static_cast<std::int16_t>(payment_->currentIndex());
  if (issueDate_->IsEmpty() || DeliveryKindMakesPaid()) return;
  CDate due = issueDate_->GetDate();
  if (doc_.payment == 1) {
    due.AddDays(paymentTermDays_);
    paid_->SetCheck(0);
  } else if (doc_.type != -1) {
    paid_->SetCheck(1);
  }
  dueDate_->SetDate(due);
}

void CFakDlg::RateSetChanged() {
  const std::uint8_t set = rateSet_->GetSelectedScale();
  MarkChanged();
  if (set == doc_.rateSet) return;
  doc_.rateSet = set;
  list_->SetRateSet(set);
  Recalculate();
}

// Lets the user choose a rate for the date; a refusal or the same rate changes nothing. The old
// rate is kept aside because doc_.currency is overwritten before the prices are converted from it.
void CFakDlg::OfferRate(const CDate& date, const std::string& cancelText) {
  std::int32_t rate = doc_.currency.Encode();
  const std::int32_t old = rate;
  if (!ChooseDocumentRate(date, doc_.currency.Code(), rate, cancelText) || rate == old) return;
  rateDate_ = date;
  doc_.currency.Set(doc_.currency.Code(), rate);
  ShowRate();
  AskRecalculateAmounts(old);
  Recalculate();
}

// Converts the line prices from the old rate to the one now in doc_.currency, if the user agrees.
// It changes the lines in the list directly and leaves the totals alone, so the caller has to run
// Recalculate afterwards.
void CFakDlg::AskRecalculateAmounts(std::int32_t oldRate) {
  if (list_->Lines().empty()) return;
  if (MsgBox("Czy przeliczyć kwoty według kursów walut?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CurrencyRate from;
  from.Set(doc_.currency.Code(), oldRate);
  for (InvLine& line : list_->MutableLines()) {
    line.price = ConvertPriceByRates(line.price, from, doc_.currency);
    // A margin is the difference between two prices, so the purchase price must be converted along
    // with the selling price.
    if (doc_.marginKind != 0 || setup_.marginDocument)
      line.SetPurchasePrice(ConvertPriceByRates(line.PurchasePrice(), from, doc_.currency));
  }
  linesChanged_ = true;
  list_->Redraw();
}

void CFakDlg::CurrencyChanged() {
  const std::string code = SelectedCurrency(currency_).substr(0, 3);
  // The combo already shows the new currency when the handler runs. A refused change is undone by
  // refilling it from doc_, which is still unchanged at that point.
  auto restore = [this] {
    filling_ = true;
    FillCurrencyCombo(currency_, doc_.currency.Code());
    filling_ = false;
  };
  if (code == doc_.currency.Code()) return;
  const std::string previous = doc_.currency.Code();
  const std::int32_t oldRate = doc_.currency.Encode();
  if (code == "PLN") {
    doc_.currency.Set("PLN", 10);
  } else {
    // The rate is looked up for a date, so without an issue date a foreign currency cannot be
    // accepted.
    if (issueDate_->IsEmpty()) {
      MsgBox("Przed zmianą waluty trzeba podać datę wystawienia", MB_OK | MB_ICONEXCLAMATION);
      restore();
      return;
    }
    std::int32_t rate = 0;
    if (!ChooseDocumentRate(ObligationDate(), code, rate, "rezygnację ze zmiany waluty")) {
      restore();
      return;
    }
    rateDate_ = ObligationDate();
    doc_.currency.Set(code, rate);
  }
  MarkChanged();
  ShowRate();
  if (code != previous) {
    // The accounts are loaded again for the new currency with the present account passed on, and
    // then one that suits the currency is selected.
    bank_->Load(*setup_.db, code, bank_->SelectedAccount());
    bank_->SelectForCurrency(code);
  }
  if (previous == code) AskRecalculateAmounts(oldRate);
  Recalculate();
}

void CFakDlg::RateButton() {
  if (issueDate_->IsEmpty() || !issueDate_->IsValid()) {
    MsgBox("Trzeba najpierw podać datę wystawienia", MB_OK | MB_ICONEXCLAMATION);
    issueDate_->setFocus();
    return;
  }
  OfferRate(ObligationDate(), {});
}

// Turns a proforma into an order and back. The way back is refused for a stored order that other
// documents refer to, since they need it to remain an order.
void CFakDlg::OrderAcceptedToggled() {
  const bool order = orderAccepted_->IsChecked();
  if (!order && doc_.typex == 1 && !setup_.isNew && setup_.db) {
    int based = 0;
    try {
      dao::CdbRecordset rs = setup_.db->OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
      rs.SetIndex("apply");
      rs.Seek("=", {dao::Variant(setup_.id)});
      // Seek finds the first document made from this one. Records with the same ApplyToID lie next
      // to each other in the index, so the first different id ends the count.
      for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
        std::int32_t applyTo = 0;
        ReadFieldAsLong(rs, "ApplyToID", &applyTo);
        if (applyTo != setup_.id) break;
        ++based;
      }
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
    if (based > 0) {
      MsgBox(std::string("Nie można przekształcić tego zamówienia w proformę, bo są do niego ") +
                 (based == 1 ? "korekty" : "faktury"),
             MB_OK | MB_ICONEXCLAMATION);
      // The tick is put back under filling_, so that the toggled signal does not start this method
      // again.
      filling_ = true;
      orderAccepted_->SetCheck(1);
      filling_ = false;
      return;
    }
  }
  doc_.typex = order ? 1 : 0;
  setWindowTitle(order ? QStringLiteral("Zamówienie") : QStringLiteral("Proforma"));
  // An order takes no split payment and shows a deadline, so both groups of controls are chosen
  // anew after typex has changed.
  ShowSplitPayment();
  ShowDeliveryControls();
  MarkChanged();
}

void CFakDlg::SplitPaymentToggled() {
  MarkChanged();
  if (split_->IsChecked()) {
    // This sets off PaymentChanged, which moves the due date by the payment term and clears the
    // paid mark. The method is then locked for as long as the box is ticked.
    if (payment_->currentIndex() != 1) payment_->setCurrentIndex(1);
    payment_->setEnabled(false);
  } else {
    payment_->setEnabled(!setup_.readOnly);
  }
}

// Unticking keeps the typed name in storedSignatory_ and empties the edit; ticking again brings it
// back, so a mistaken click loses nothing.
void CFakDlg::ReceiverToggled() {
  MarkChanged();
  if (!receiver_->IsChecked()) {
    storedSignatory_ = S(signatory_->text());
    signatory_->clear();
    signatory_->setEnabled(false);
  } else {
    signatory_->setEnabled(true);
    signatory_->setText(Q(storedSignatory_));
  }
}

// Puts a chosen contractor into the buyer's fields, cut to the lengths the edits were given in
// BuildControls. filling_ is set meanwhile, so the fields are not taken for typing one by one; the
// change is recorded once at the end.
void CFakDlg::ApplyContractor(const ContractorData& c) {
  auto cut = [](const std::string& s) { return Q(s).left(255); };
  filling_ = true;
  nip_->setText(Q(c.nip).left(14));
  regon_->setText(Q(c.regon).left(11));
  name_->setText(cut(c.name));
  address_->setText(cut(c.address));
  // A contractor without a country gets the one its tax number points to.
  country_->setText(Q(c.country.empty() ? CountryFromTaxNumber(c.nip) : c.country));
  discount_->SetDouble(c.discount * 100);
  // The mark for a related buyer is bit 16 of proc. The other bits, such as 1 for split payment,
  // must stay as they are.
  if (c.IsRelated())
    doc_.proc |= 16;
  else
    doc_.proc &= ~16;
  related_->SetCheck(c.IsRelated() ? 1 : 0);
  // The name is remembered even if the receiver does not sign, so it appears when the box is
  // ticked later. A contractor without a signatory leaves the present one.
  if (!c.signatory.empty()) storedSignatory_ = c.signatory;
  if (receiver_->IsChecked() && !c.signatory.empty()) signatory_->setText(Q(c.signatory));
  if (!c.invoiceNote.empty()) {
    notes_->setPlainText(Q(AppendNoteText(S(notes_->toPlainText()), c.invoiceNote)));
    notes_->verticalScrollBar()->setValue(notes_->verticalScrollBar()->maximum());
  }
  filling_ = false;
  // The recipients depend on the NIP and country just filled in, so this comes after them. True
  // replaces the recipient of the former buyer.
  if (doc_.type <= 0) LoadRecipients(true);
  // The flag is set directly because MarkChanged did nothing while filling_ was on.
  changed_ = true;
}

void CFakDlg::BuyerLookup() {
  if (!setup_.context) return;
  CKtBroDlg dlg(setup_.context->firmId, this);
  dlg.SetSearch(S(nip_->text()), S(name_->text()), S(address_->text()), S(country_->text()));
  if (dlg.DoModal() != IDOK) return;
  ContractorData data;
  dlg.GetSelected(data);
  ApplyContractor(data);
}

// Looks the buyer up by NIP when the field is left, but only while the name is empty, so a buyer
// already entered is not overwritten.
void CFakDlg::NipLeft() {
  if (filling_ || nip_->text().isEmpty() || !name_->text().isEmpty() || !setup_.context) return;
  KtLookup lookup;
  if (!lookup.OpenTables(setup_.context->firmId)) return;
  ContractorData data;
  if (lookup.Find(KtLookup::kByVatId, S(nip_->text()), data, S(country_->text()))) ApplyContractor(data);
}

void CFakDlg::NipEdited() {
  if (filling_) return;
  // The country follows the number only where the number names one (a
  // prefixed EU VAT number, a Polish NIP) that is not also a number of the
  // country typed: a number half typed, retyped or of digits beside another
  // state (811907980 of a DE buyer) keeps the country as it is.
  const std::string nip = S(nip_->text());
  const std::string typed = S(country_->text());
  const std::string named = CountryFromTaxNumber(nip);
  if (typed.empty())
    country_->setText(Q(named.empty() ? std::string("PL") : named));
  else if (!named.empty() && named != typed && CountryFromTaxNumber(BuyerVatNumber(typed, nip)) != typed)
    country_->setText(Q(named));
  MarkChanged();
}

// Guesses the recipient's role from the buyer's name at each keystroke. The words are stems, so
// that inflected forms match as well: both "Gmina" and "Gminy" contain GMIN and select JST. A name
// with none of them sets the role back to the first one.
void CFakDlg::NameEdited() {
  if (filling_) return;
  const QString upper = name_->text().toUpper();
  bool jst = false;
  for (const char* word : {"GMIN", "POWIAT", "MIASTA", "MIEJSKI", "DZIELNIC", "MARSZAŁKOWSKI"})
    jst |= upper.contains(QString::fromUtf8(word));
  recipientRole_->setCurrentIndex(jst ? 1 : 0);
}

// Searches by NIP, or by REGON when the NIP is empty, and replaces both numbers, the name and the
// address with what was found. The country is not touched, and a failed search changes nothing.
void CFakDlg::GusLookup() {
  GusData data;
  const std::string number = !nip_->text().isEmpty() ? S(nip_->text()) : S(regon_->text());
  if (!GusLookupByNumber(number, issueDate_->GetDate(), data, this)) return;
  filling_ = true;
  nip_->setText(Q(data.nip));
  regon_->setText(Q(data.regon));
  name_->setText(Q(data.name).left(255));
  address_->setText(Q(data.FormatAddress()).left(255));
  filling_ = false;
  changed_ = true;
}

void CFakDlg::VatStatusLookup() {
  if (ShowVatStatusOfNip(this, S(nip_->text())) == -1) nip_->setFocus();
}

void CFakDlg::ViesLookup() {
  std::string name, address;
  // Only empty fields are asked for and filled in, so a name or address typed by the user stays.
  const bool wantName = name_->text().isEmpty(), wantAddress = address_->text().isEmpty();
  if (!ViesCheckVat(this, S(nip_->text()), wantName, wantAddress, name, address)) return;
  if (wantName && !name.empty()) name_->setText(Q(name).left(255));
  if (wantAddress && !address.empty()) address_->setText(Q(address).left(255));
  changed_ = true;
}

void CFakDlg::DebtLookup() { CheckDebtorNip(S(nip_->text()), false); }

void CFakDlg::CountryChoice() {
  std::string code = S(country_->text());
  if (ChooseCode("country", 2, code, nullptr, false)) {
    country_->setText(Q(code));
    // setText does not send textEdited, so the change has to be marked by hand.
    MarkChanged();
  }
}

void CFakDlg::NotesChoice() {
  if (!setup_.db) return;
  const std::string chosen = ChooseInvoiceNote(*setup_.db, "a", {}, this);
  if (chosen.empty()) return;
  notes_->setPlainText(Q(AppendNoteText(S(notes_->toPlainText()), chosen)));
  notes_->verticalScrollBar()->setValue(notes_->verticalScrollBar()->maximum());
  MarkChanged();
}

// --- Lines ---

void CFakDlg::TypeIntoList(int key, const QString& text) {
  // A code of 6 to 14 digits followed by Enter adds goods: 590123 is looked up, while 123 is
  // dropped and the selected line opens instead. Fixed lines open as well, since nothing can be
  // added to them. The code is cleared before anything is done, so it cannot run into the next
  // one.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    const std::string code = typedCode_;
    typedCode_.clear();
    if (code.size() >= 6 && code.size() <= 14 && !doc_.IsAdvanceOrSettlement() && !setup_.readOnly)
      AddByCode(code);
    else
      EditLine();
    return;
  }
  // The period deletes the selected line and drops the digits typed so far.
  if (text == QStringLiteral(".")) {
    typedCode_.clear();
    DeleteLine();
    return;
  }
  typedCode_ += S(text);
}

// Adds a line for a goods code without opening the line dialog. An unknown code may be added to
// the goods table first. The line takes its price from the chosen level, discount, rate set and
// currency, and nothing is inserted if QuickEntryLine refuses.
void CFakDlg::AddByCode(const std::string& code) {
  if (list_->EntryCount() >= CLineListBox::kMaxEntries) {
    MsgBox("Nie można wprowadzić więcej pozycji", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ItemRecord item;
  bool found = false;
  try {
    dao::CdbRecordset rs = setup_.db->OpenRecordset("Item", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(code)});
    if (!rs.GetNoMatch()) {
      item.Load(rs);
      found = true;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  if (!found) {
    if (MsgBox("Nie ma w słowniku towaru o kodzie " + code + ".\nCzy chcesz go dopisać do słownika?",
               MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    if (!AddGoodsItem(setup_.context ? setup_.context->firmId : 0, *setup_.db, doc_.rateSet, code, this)) return;
    // The goods are read again from the table to get what was actually stored. If the code is
    // still not there, no line is added.
    try {
      dao::CdbRecordset rs = setup_.db->OpenRecordset("Item", dao::dbOpenTable, dao::dbReadOnly);
      rs.SetIndex("PrimaryKey");
      rs.Seek("=", {dao::Variant(code)});
      if (rs.GetNoMatch()) return;
      item.Load(rs);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return;
    }
  }
  InvLine line;
  const bool margin = doc_.marginKind != 0 || setup_.marginDocument;
  if (!QuickEntryLine(item, level_->currentIndex(), discount_->GetDouble() / 100.0, doc_.rateSet, gross_->IsChecked(),
                      margin, doc_.currency, line))
    return;
  // The line goes in before the selected entry, and the selection moves on with that entry. With
  // two lines and the placeholder selected at 2, the new line takes 2 and the placeholder is
  // selected again at 3, ready for the next code. Without a selection the line goes to the end.
  int at = list_->Selected();
  if (at < 0) at = static_cast<int>(list_->Lines().size());
  list_->InsertLine(at, line);
  list_->Select(at + 1);
  linesChanged_ = true;
  if (doc_.type != 1 && !doc_.reverseCharge && !margin) gross_->setEnabled(false);
  Recalculate();
}

// Opens the selected line, or a blank one when the placeholder is selected. The dialog is given a
// local copy, and the list changes only after OK. Fixed lines can be opened too, but linesEditable
// tells the dialog that they are not to be edited.
void CFakDlg::EditLine() {
  int index = list_->Selected();
  if (index < 0) return;
  const bool fixedLines = doc_.IsAdvanceOrSettlement() || setup_.readOnly;
  const bool placeholder = list_->IsPlaceholder(index);
  // The limit matters only for the placeholder, as replacing a line adds no entry.
  if (placeholder && list_->EntryCount() >= CLineListBox::kMaxEntries) {
    MsgBox("Nie można wprowadzić więcej pozycji", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  InvLine line;
  if (!placeholder) {
    line = list_->Lines()[static_cast<std::size_t>(index)];
    if (IsFixedVatRateCode(line.rateCode)) {
      MsgBox("Nie można edytować pozycji z przestarzałą stawką VAT.\nProszę do tego użyć Kalderów 2009+ lub starszych.",
             MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  LineDialogInputs in;
  in.firmId = setup_.context ? setup_.context->firmId : 0;
  in.db = setup_.db;
  in.isBill = doc_.type == 1;
  in.grossPricing = gross_->IsChecked();
  in.margin = doc_.marginKind != 0 || setup_.marginDocument;
  in.reverseCharge = doc_.reverseCharge != 0;
  in.rateSet = doc_.rateSet;
  in.obligationDate = ObligationDate().ToPacked();
  in.currency = doc_.currency;
  in.cnAllowed = !(issueDate_->GetDate() < CDate(2020, 7, 1));
  in.linesEditable = !fixedLines;
  in.priceLevel = level_->currentIndex();
  in.discount = discount_->GetDouble() / 100.0;
  CLineItemDlg dlg(in, line, this);
  if (dlg.DoModal() != IDOK) return;
  if (placeholder) {
    list_->InsertLine(index, dlg.Line());
    // The selection stays on the placeholder, which has moved down by one, so another line can be
    // entered straight away.
    list_->Select(index + 1);
    if (doc_.type != 1 && !doc_.reverseCharge && !in.margin) gross_->setEnabled(false);
  } else {
    list_->ReplaceLine(index, dlg.Line());
  }
  linesChanged_ = true;
  Recalculate();
}

void CFakDlg::DeleteLine() {
  const int index = list_->Selected();
  if (index < 0 || list_->IsPlaceholder(index) || doc_.IsAdvanceOrSettlement() || setup_.readOnly) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  list_->RemoveLine(index);
  // After the removal the same index holds the line that followed, so several lines can be deleted
  // in a row.
  list_->Select(index);
  linesChanged_ = true;
  // Without lines no price depends on the box any more, so net or gross can be chosen again.
  // Documents whose kind locks the box are left out.
  if (list_->Lines().empty() && doc_.type != 1 && !doc_.reverseCharge && doc_.marginKind == 0 &&
      !setup_.marginDocument && !setup_.readOnly)
    gross_->setEnabled(true);
  Recalculate();
}

// Gathers what the totals depend on, not the whole document: number, dates, buyer and payment are
// not copied. Prices and lines come from the controls, the rest from doc_.
void CFakDlg::FillClipInvoice(ClipInvoice& out) const {
  out.type = doc_.type;
  out.typex = doc_.typex;
  out.grossPricing = gross_->IsChecked() ? 1 : 0;
  out.taxByItem = doc_.taxByItem;
  // A margin document without a kind yet counts as kind 1, so its totals are already computed as
  // for a margin.
  out.marginKind = doc_.marginKind != 0 ? doc_.marginKind : (setup_.marginDocument ? 1 : 0);
  out.reverseCharge = doc_.reverseCharge;
  out.rateSet = doc_.rateSet;
  out.currency = doc_.currency;
  out.advanceAmount = doc_.advanceAmount;
  out.advanceRows = doc_.advanceRows;
  out.advanceRowsKnown = doc_.advanceRowsKnown;
  out.lines = list_->Lines();
}

// Computes the totals from the present lines and passes them on to the labels, the rate table and
// the payment controls. It has to follow each change of lines, rate set, currency or advance, and
// doc_.total is current only after it has run.
void CFakDlg::Recalculate() {
  ClipInvoice model;
  FillClipInvoice(model);
  CAmount gross, net, art100;
  int decimals = 0;
  model.ComputeTotals(VatRatesOfSet(model.rateSet), gross, net, rows_, art100, &decimals);
  doc_.total = gross;
  total_->setText(Q(gross.FormatEx(true, 2, true, false, true)));
  // A settlement invoice's lines converted or taxed at another rate set in
  // the dialog: the amount to pay follows them (it opens with its own).
  if (doc_.type == 0 && doc_.typex == 2 && model.advanceRowsKnown && shown_) {
    doc_.advanceAmount = model.SettlementDue(gross);
    // The amount is set under filling_, so the advance field does not call Recalculate again. The
    // former value is restored rather than false, which keeps a call made during filling intact.
    const bool filling = std::exchange(filling_, true);
    advance_->SetAmount(doc_.advanceAmount);
    filling_ = filling;
  }
  // isVisibleTo holds even before the dialog itself is on the screen, so the table is also filled
  // while the dialog is opening.
  if (summary_->isVisible() || summary_->isVisibleTo(Body()))
    invui::ShowRateSummary(*summary_, rows_, model.grossPricing, model.rateSet, doc_.currency.IsHome());
  ShowPaymentControls();
  if (decimals != decimals_) {
    decimals_ = decimals;
    list_->SetQuantityDecimals(decimals);
  }
}

// Works out the net change for stock and reservations as the quantity at load minus the present
// one. An invoice stored with 5 pieces and now having 3 gives +2, one raised to 8 gives -3, and a
// new one with 4 gives -4. The sums are reset first, so the method can be called more than once.
void CFakDlg::CollectStockChanges() {
  stockChange_.Reset();
  reservedChange_.Reset();
  doc_.docType = doc_.type == -1 ? (reserve_->IsChecked() ? 1 : 0) : doc_.docType;
  // An advance invoice moves no goods, so both changes stay empty.
  if (doc_.type == 0 && doc_.typex == 1) return;
  stockChange_.AddAll(stockAtLoad_);
  // For an invoice made from a reserved order this releases the reservation, as none of its lines
  // are counted against it below. A proforma whose reservation box was unticked gives its whole
  // quantity back in the same way.
  reservedChange_.AddAll(reservedAtLoad_);
  for (const InvLine& line : list_->Lines()) {
    if (!line.fromStock) continue;
    const std::string code = DecodeBase36Digits(line);
    if (doc_.type == 0 || doc_.type == 1)
      stockChange_.Add(code, -line.QuantityAsAmount());
    else if (doc_.type == -1 && reserve_->IsChecked())
      reservedChange_.Add(code, -line.QuantityAsAmount());
  }
}
