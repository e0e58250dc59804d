// The document dialog: its controls, laid out as the designed template's
// sections (dates and number, contractor and account, amounts, the VAT
// table, posting marks, payments, currency and KSeF).
#include "documents/ui/entry/docdlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/edithelpers.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "documents/ui/docuitext.h"
#include "documents/ui/entry/stryczcombo.h"
#include "documents/ui/payments/paymentlist.h"
#include "firms/contractors.h"
#include "vatrates/ui/combos/vatcombos.h"

namespace docdlg_layout {

template <class W>
W* Id(W* widget, int id) {
  SetCtrlId(widget, id);
  return widget;
}

QLabel* Lbl(QWidget* parent, int id, const char* text) {
  auto* label = new QLabel(ToQ(text), parent);
  if (id) SetCtrlId(label, id);
  return label;
}

QLineEdit* Edit(QWidget* parent, int id, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(maxLength);
  TellWhenFull(edit);
  SetCtrlId(edit, id);
  return edit;
}

CheckBox* Check(QWidget* parent, int id, const char* text) {
  auto* check = new CheckBox(ToQ(text), true, parent);
  SetCtrlId(check, id);
  return check;
}

QPushButton* Button(QWidget* parent, int id, const char* text) {
  auto* button = new QPushButton(ToQ(text), parent);
  SetCtrlId(button, id);
  button->setAutoDefault(false);
  return button;
}

DropList* List(QWidget* parent, int id, std::initializer_list<const char*> items) {
  auto* combo = new DropList(parent);
  SetCtrlId(combo, id);
  for (const char* item : items) combo->addItem(ToQ(item));
  return combo;
}

// The items of the zero-rate and output-VAT combos: one item (a triangular
// transaction) carries a small triangle after its text; a text too wide for
// the item is shortened between " wg " and "pkt ".
class TriangleItemDelegate : public QStyledItemDelegate {
 public:
  TriangleItemDelegate(int triangleRow, QObject* parent)
      : QStyledItemDelegate(parent), row_(triangleRow) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    QString text = o.text.trimmed();
    const QFontMetrics fm(o.font);
    const int wg = text.indexOf(QStringLiteral(" wg "));
    const int pkt = text.indexOf(QStringLiteral("pkt "), wg + 1);
    if (fm.horizontalAdvance(text) > o.rect.width() - 16 && wg >= 0 && pkt > wg)
      text = text.left(wg) + QStringLiteral(" .. ") + text.mid(pkt);
    o.text = text;
    QStyledItemDelegate::paint(p, o, index);
    if (index.row() != row_) return;
    const int x = o.rect.left() + fm.averageCharWidth() / 4 + fm.horizontalAdvance(text) + 4;
    const int bottom = o.rect.bottom() - 2;
    const int top = o.rect.top() + 2;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(o.palette.text().color());
    const QPointF pts[3] = {QPointF(x, bottom), QPointF(x + 9, bottom),
                            QPointF(x + 4.5, top + (bottom - top) / 3.0)};
    p->drawPolygon(pts, 3);
    p->restore();
  }

 private:
  int row_;
};

}  // namespace docdlg_layout

using namespace docdlg_layout;

DocDlg::DocDlg(const EntryContext& context, DocTables* tables, PackedDate firstLimit,
               PackedDate secondLimit, QWidget* parent)
    : Base0Dlg(kTemplateId, parent), c_(context), tables_(tables) {
  if (tables_)
    series_ = std::make_unique<DocSeries>(*tables_, c_.registerKind, c_.firmId, c_.year, c_.month,
                                          true, firstLimit, secondLimit);
  if (series_) series_->SetBatchSize(c_.settings.batch);
  firm_.Load(c_.firmId);
  // The defaults before any document is loaded.
  d_.p.activeVatBuyer = true;
  d_.p.deductVat = true;
  d_.p.settledOnTime = !(c_.cashVatFirm || c_.cashPitFirm);
  d_.p.cashPit = c_.cashPitFirm;
  d_.p.bookNetOfUndeducted = c_.settings.bookNetOfUndeducted;
  d_.p.lumpSumRate = 1;
  fitToScreen_ = true;
}

DocDlg::~DocDlg() = default;

void DocDlg::CreateControls() {
  QWidget* body = Body();
  auto* outer = new QVBoxLayout(body);
  outer->setSpacing(4);

  // Event, number, marks.
  auto* head = new QGridLayout;
  outer->addLayout(head);
  eventDay_ = Id(new CDayCombo(c_.year, c_.month, body), 1057);
  vatDateLabel_ = Lbl(body, 4181, "Data &VAT:");
  vatDate_ = Id(new CDateCombo(body), 4182);
  activeVatBuyer_ = Check(body, 4184, "Czynny podatnik VAT");
  number_ = Edit(body, 1033, 36);
  coreLabel_ = Lbl(body, 1127, "Rdzeń:");
  core_ = Id(new CNumEdit(5, 0, false, false, body), 1133);
  typeLabel_ = Lbl(body, 1213, "T&yp dokumentu:");
  salesType_ = List(body, 1214,
                    {"bez oznaczenia w JPK_V7", "FP - faktura do paragonu",
                     "WEW - dokument wewnętrzny", "RO - raport okresowy z kasy"});
  purchaseType_ = List(body, 1215,
                       {"bez oznaczenia w JPK_V7", "MK - metoda kasowa",
                        "WEW - dokument wewnętrzny", "VAT_RR - faktura RR"});
  procLabel_ = Lbl(body, 5015, "&Procedury:");
  salesProc_ = Id(new EditBtn(body), 5016);
  purchaseProc_ = Id(new EditBtn(body), 5017);
  gtuLabel_ = Lbl(body, 5011, "GTU:");
  gtu_ = Id(new EditBtn(body), 5013);
  head->addWidget(Lbl(body, 0, "&Dzień zdarzenia:"), 0, 0);
  head->addWidget(eventDay_, 0, 1);
  head->addWidget(vatDateLabel_, 0, 2);
  head->addWidget(vatDate_, 0, 3);
  head->addWidget(activeVatBuyer_, 0, 4, 1, 2);
  head->addWidget(Lbl(body, 0, "&Numer:"), 1, 0);
  head->addWidget(number_, 1, 1, 1, 3);
  head->addWidget(coreLabel_, 1, 4);
  head->addWidget(core_, 1, 5);
  head->addWidget(typeLabel_, 2, 0);
  head->addWidget(salesType_, 2, 1, 1, 3);
  head->addWidget(purchaseType_, 2, 1, 1, 3);
  head->addWidget(procLabel_, 3, 0);
  head->addWidget(salesProc_, 3, 1, 1, 3);
  head->addWidget(purchaseProc_, 3, 1, 1, 3);
  head->addWidget(gtuLabel_, 3, 4);
  head->addWidget(gtu_, 3, 5);

  // Contractor and account.
  auto* party = new QGridLayout;
  outer->addLayout(party);
  auto* ktButton = Button(body, 1139, "&1.\nKontrahent");
  party->addWidget(ktButton, 0, 0, 3, 1);
  party->addWidget(Lbl(body, 1067, "NIP:"), 0, 1);
  nip_ = Edit(body, 1134, 14);
  party->addWidget(nip_, 0, 2);
  auto* lookups = new QHBoxLayout;
  auto* gus = Button(body, 1122, "&GUS");
  auto* mf = Button(body, 1741, "M&F");
  auto* vies = Button(body, 1121, "V&IES");
  lookups->addWidget(gus);
  lookups->addWidget(mf);
  lookups->addWidget(vies);
  party->addLayout(lookups, 0, 3);
  party->addWidget(Lbl(body, 0, "nazwa:"), 1, 1);
  name_ = Edit(body, 1709, 255);
  party->addWidget(name_, 1, 2, 1, 2);
  party->addWidget(Lbl(body, 0, "adres:"), 2, 1);
  address_ = Edit(body, 1135, 255);
  party->addWidget(address_, 2, 2, 1, 2);
  auto* acctButton = Button(body, 1138, "&2.\nKonto");
  party->addWidget(acctButton, 3, 0, 2, 1);
  party->addWidget(Lbl(body, 0, "nr:"), 3, 1);
  account_ = Edit(body, 1136, 10);
  party->addWidget(account_, 3, 2);
  party->addWidget(Lbl(body, 0, "opis:"), 4, 1);
  accountDescription_ = Edit(body, 1137, 35);
  party->addWidget(accountDescription_, 4, 2, 1, 2);
  party->setColumnStretch(2, 1);

  // Amounts outside the VAT table.
  auto* amounts = new QGridLayout;
  outer->addLayout(amounts);
  amountLabel_ = Lbl(body, 1123, "&Kwota:");
  amount_ = Id(new CNumEdit8d2(body), 1066);
  freeColumnLabel_ = Lbl(body, 1110, "Kolumna wolna:");
  freeColumn_ = Id(new CNumEdit(6, 2, false, true, body), 1111);
  lumpRateLabel_ = Lbl(body, 1041, "Stawka ry&czałtu:");
  lumpRate_ = Id(new StRyczCombo(c_.year, body), 1042);
  entryDateLabel_ = Lbl(body, 1129, "Data wpisu:");
  entryDate_ = Id(new CDateCombo(body), 1040);
  rdLabel_ = Lbl(body, 4201, "Opis kosztu B&+R:");
  rd_ = Id(new ComboBox(body), 4202);
  rd_->setEditable(true);
  amounts->addWidget(amountLabel_, 0, 0);
  amounts->addWidget(amount_, 0, 1);
  amounts->addWidget(freeColumnLabel_, 0, 2);
  amounts->addWidget(freeColumn_, 0, 3);
  amounts->addWidget(lumpRateLabel_, 0, 2);
  amounts->addWidget(lumpRate_, 0, 3);
  lumpRateLabel_->setBuddy(lumpRate_);  // the free column shares its place
  amounts->addWidget(entryDateLabel_, 0, 4);
  amounts->addWidget(entryDate_, 0, 5);
  amounts->addWidget(rdLabel_, 1, 0);
  amounts->addWidget(rd_, 1, 1, 1, 5);

  // The VAT table.
  vatBox_ = new QWidget(body);
  auto* vat = new QGridLayout(vatBox_);
  vat->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(vatBox_);
  vat->addWidget(Lbl(vatBox_, 1141, "Skala VAT"), 0, 0);
  rateSet_ = Id(new VatSetCombo(vatBox_), 4878);
  vat->addWidget(rateSet_, 0, 1);
  vat->addWidget(Lbl(vatBox_, 1142, "Kwot&a netto"), 0, 2);
  vat->addWidget(Lbl(vatBox_, 1145, "VAT"), 0, 3);
  vat->addWidget(Lbl(vatBox_, 1146, "Brutto"), 0, 4);
  zeroRate_ = List(vatBox_, 4879, {"kraj", "art.129", "export", "WDT", "WDT "});
  zeroRate_->setItemDelegate(new TriangleItemDelegate(4, zeroRate_));
  notSubject_ = List(vatBox_, 2093, {"z odliczeniem", "art.100 ust.1 pkt 4", "bez odliczenia"});
  for (int row = 0; row < vatrow::kCount; ++row) {
    const VatRowDef& def = VatRowOf(row);
    const int r = row + 1;
    vat->addWidget(Lbl(vatBox_, 0, row == vatrow::kZero ? "&0%" : def.label), r, 0);
    rateLabels_[row] = def.rateLabelId ? Lbl(vatBox_, def.rateLabelId, "") : nullptr;
    if (rateLabels_[row]) vat->addWidget(rateLabels_[row], r, 1);
    netEdits_[row] = Id(new CNumEdit8d2(vatBox_), def.netId);
    vat->addWidget(netEdits_[row], r, 2);
    if (def.hasVat) {
      vatEdits_[row] = Id(new CNumEdit8d2(vatBox_), def.vatId);
      vat->addWidget(vatEdits_[row], r, 3);
    }
    grossEdits_[row] = Id(new CNumEdit8d2(vatBox_), def.grossId);
    vat->addWidget(grossEdits_[row], r, 4);
    if (row == vatrow::kZero) vat->addWidget(zeroRate_, r, 5);
    if (row == vatrow::kNotSubject) vat->addWidget(notSubject_, r, 5);
  }
  for (int i = 0; i < 3; ++i) {
    totals_[i] = Id(new CNumEdit8d2(vatBox_), 6271 + i);
    totals_[i]->setEnabled(false);
    vat->addWidget(totals_[i], vatrow::kCount + 1, 2 + i);
  }
  vat->addWidget(Lbl(vatBox_, 0, "Razem:"), vatrow::kCount + 1, 0);
  margin_ = Button(vatBox_, 4186, "&Marżuj");
  vat->addWidget(margin_, vatrow::kCount + 1, 5);

  // Posting marks of the VAT part.
  auto* marks = new QGridLayout;
  outer->addLayout(marks);
  linkLabel_ = Lbl(body, 1197, "&Związek z czynnością");
  linkDeductible_ = Check(body, 1207, "dającą odliczenie");
  linkNotDeductible_ = Check(body, 1208, "niedającą odliczenia");
  deductVat_ = Check(body, 1209, "&Odliczenie VAT");
  fuel_ = Check(body, 4886, "paliwa");
  vehicles_ = Check(body, 4885, "pojazdy");
  vehicle_ = Check(body, 1212, "dot. pojazdu");
  deductionLabel_ = Lbl(body, 4887, "odliczenie:");
  deductionShare_ = List(body, 4888, {"100%", "50%"});
  deductedText_ = Lbl(body, 4889, "");
  bookNet_ = Check(body, 4890, "Nieodliczony VAT księguj z netto");
  bookShareLabel_ = Lbl(body, 5021, "do księgi:");
  bookShare_ = List(body, 5022, {"100%", "75%", "20%"});
  bookPartText_ = Lbl(body, 1204, "");
  grossToBook_ = Check(body, 1205, "&Brutto do księgi");
  vatDueLabel_ = Lbl(body, 4881, "Podatek należny:");
  vatDue_ = Id(new DropList(body), 4882);
  vatDue_->setItemDelegate(new TriangleItemDelegate(2, vatDue_));
  art17Label_ = Lbl(body, 4883, "Dostawa wg art.17 ust.1 pkt");
  art17_ = List(body, 4884, {"7", "8"});
  outsideStructure_ = Check(body, 1108, "Poza strukturą zakupów");
  marks->addWidget(linkLabel_, 0, 0);
  marks->addWidget(linkDeductible_, 0, 1);
  marks->addWidget(linkNotDeductible_, 0, 2);
  marks->addWidget(deductVat_, 1, 0);
  marks->addWidget(grossToBook_, 1, 1);
  marks->addWidget(fuel_, 1, 2);
  marks->addWidget(vehicles_, 1, 3);
  marks->addWidget(vehicle_, 2, 0);
  marks->addWidget(deductionLabel_, 2, 1);
  marks->addWidget(deductionShare_, 2, 2);
  marks->addWidget(deductedText_, 2, 3);
  marks->addWidget(bookNet_, 3, 0, 1, 2);
  marks->addWidget(bookShareLabel_, 3, 2);
  marks->addWidget(bookShare_, 3, 3);
  marks->addWidget(bookPartText_, 3, 4);
  marks->addWidget(vatDueLabel_, 4, 0);
  marks->addWidget(vatDue_, 4, 1, 1, 3);
  marks->addWidget(art17Label_, 5, 0, 1, 2);
  marks->addWidget(art17_, 5, 2);
  marks->addWidget(outsideStructure_, 5, 3, 1, 2);

  // Dates, payments and the income-tax marks.
  auto* pay = new QGridLayout;
  outer->addLayout(pay);
  settledOnTime_ = Check(body, 4192, "uregu&lowano na czas");
  issueLabel_ = Lbl(body, 4193, "Data wystawienia:");
  issueDate_ = Id(new CDateCombo(body), 4194);
  termLabel_ = Lbl(body, 4195, "Termin płatności:");
  term_ = Id(new CDateCombo(body), 4196);
  vatZdLabel_ = Lbl(body, 4197, "Miesiąc VAT-ZD:");
  vatZd_ = Id(new CMonthCombo(body), 4198);
  receiptLabel_ = Lbl(body, 4199, "Data wpływu:");
  receiptDate_ = Id(new CDateCombo(body), 4200);
  paymentsLabel_ = Lbl(body, 4188, "Płatności:");
  payments_ = Id(new CPaymentListBoxEx(0, body), 4187);
  payments_->setMinimumHeight(60);
  paymentsSumLabel_ = Lbl(body, 4189, "Razem:");
  paymentsSum_ = Lbl(body, 4190, "");
  paymentsSum_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  payments_->AttachSumLabel(paymentsSum_);
  cashPit_ = Check(body, 8731, "Kasowy PIT");
  noHealth_ = Check(body, 8550, "Nie podlega zdrowotnemu");
  pay->addWidget(issueLabel_, 0, 0);
  pay->addWidget(issueDate_, 0, 1);
  pay->addWidget(receiptLabel_, 1, 0);
  pay->addWidget(receiptDate_, 1, 1);
  pay->addWidget(settledOnTime_, 2, 0, 1, 2);
  pay->addWidget(termLabel_, 3, 0);
  pay->addWidget(term_, 3, 1);
  pay->addWidget(vatZdLabel_, 4, 0);
  pay->addWidget(vatZd_, 4, 1);
  pay->addWidget(paymentsLabel_, 0, 2);
  pay->addWidget(payments_, 1, 2, 3, 2);
  pay->addWidget(paymentsSumLabel_, 4, 2);
  pay->addWidget(paymentsSum_, 4, 3);
  pay->addWidget(cashPit_, 5, 0);
  pay->addWidget(noHealth_, 5, 1, 1, 2);
  pay->setColumnStretch(3, 1);

  // Currency, remarks and KSeF.
  auto* rest = new QGridLayout;
  outer->addLayout(rest);
  rest->addWidget(Lbl(body, 0, "Dzień zdarzenia dla obliczeń walutowych: "), 0, 0, 1, 2);
  currencyDate_ = Id(new CDateCombo(body), 1221);
  rest->addWidget(currencyDate_, 0, 2);
  rest->addWidget(Lbl(body, 0, "&Waluta:"), 1, 0);
  currency_ = Id(new DropList(body), 8292);
  rest->addWidget(currency_, 1, 1);
  equalsLabel_ = Lbl(body, 1218, "&=");
  rateButton_ = Id(new EditBtn(body), 1216);
  equalsLabel_->setBuddy(rateButton_);
  plnLabel_ = Lbl(body, 1219, "PLN");
  rest->addWidget(equalsLabel_, 1, 2, Qt::AlignRight);
  rest->addWidget(rateButton_, 1, 3);
  rest->addWidget(plnLabel_, 1, 4);
  showPln_ = Button(body, 1222, "Pokaż w PLN");
  rest->addWidget(showPln_, 1, 5);
  rest->addWidget(Lbl(body, 0, "&Uwagi:"), 2, 0);
  remarks_ = Edit(body, 1008, 15);
  rest->addWidget(remarks_, 2, 1, 1, 2);
  ksefLabel_ = Lbl(body, 8537, "Numer KS&eF:");
  ksef_ = Edit(body, 8538, 36);
  ksefLabel_->setBuddy(ksef_);
  rest->addWidget(ksefLabel_, 3, 0);
  rest->addWidget(ksef_, 3, 1, 1, 2);
  const char* ksefTexts[3] = {"zob. HTML", "zob. XML", "Import"};
  for (int i = 0; i < 3; ++i) {
    ksefButtons_[i] = Button(body, 8539 + i, ksefTexts[i]);
    rest->addWidget(ksefButtons_[i], 3, 3 + i);
  }
  // What the JPK_V7 registers say of a document without a KSeF number (the
  // order of ksefmark::).
  ksefMarkLabel_ = Lbl(body, 8543, "Oznaczenie bez nu&meru KSeF:");
  ksefMark_ = List(body, 8542,
                   {"wg rodzaju dowodu", "OFF - faktura offline bez numeru KSeF",
                    "BFK - faktura poza KSeF", "DI - dowód inny niż faktura"});
  ksefMarkLabel_->setBuddy(ksefMark_);
  rest->addWidget(ksefMarkLabel_, 4, 0);
  rest->addWidget(ksefMark_, 4, 1, 1, 2);

  // The buttons, below the page: in sight while a page taller than the
  // screen scrolls.
  auto* strip = new QWidget(this);
  auto* buttons = new QHBoxLayout(strip);
  const QMargins margins = outer->contentsMargins();
  buttons->setContentsMargins(margins.left(), outer->spacing(), margins.right(), margins.bottom());
  save_ = Button(strip, 1, "Zapi&sz");
  save_->setDefault(true);
  cancel_ = Button(strip, 2, "Wyjdź");
  auto* posting = Button(strip, 1010, "Zmień dekre&t");
  auto* options = Button(strip, 2090, "Opc&je...");
  auto* help = Button(strip, 57670, "Pomoc");
  buttons->addWidget(posting);
  buttons->addWidget(options);
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(cancel_);
  buttons->addWidget(help);
  SetBottomStrip(strip);

  // Buttons send their ids as commands.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    const int id = GetCtrlId(b);
    if (id && !qobject_cast<EditBtn*>(b))
      connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
  }
  for (EditBtn* b : {salesProc_, purchaseProc_, gtu_})
    connect(b, &QPushButton::clicked, this, [this, b] { OnMarks(GetCtrlId(b)); });
  connect(rateButton_, &QPushButton::clicked, this, [this] { OnRateButton(); });
  // A day and month typed alone are of the register month's year.
  for (CDateCombo* date : findChildren<CDateCombo*>()) date->SetDefaultYear(c_.year);
}
