#include "invoicing/ui/dialogs/korektadlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "bank/banks/bankrecord.h"
#include "bank/currency/ratetext.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/bankaccount.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "invoicing/model/invnotes.h"
#include "invoicing/model/numbering.h"
#include "invoicing/print/correctionprint.h"
#include "invoicing/print/printsettings.h"
#include "invoicing/ui/dialogs/docdlgparts.h"
#include "invoicing/ui/dialogs/linelistbox.h"
#include "invoicing/ui/dialogs/lncordlg.h"
#include "invoicing/ui/dialogs/notesdlg.h"
#include "invoicing/ui/uikit.h"
#include "invoicing/ui/window/invbro.h"
#include "vatrates/rates/vatrates.h"

using invui::Edit;
using invui::Money;
using invui::Static;

namespace {

// The "unchanged" mark: two strokes with short ticks at the column's centre.
void DrawDitto(QPainter& p, const QRect& cell) {
  const int y = cell.center().y();
  const int m = cell.center().x();
  p.drawLine(m - 6, y, m - 2, y);
  p.drawLine(m + 2, y, m + 6, y);
  p.drawLine(m - 1, y - 2, m - 1, y + 2);
  p.drawLine(m + 1, y - 2, m + 1, y + 2);
}

}  // namespace

// --- CCorrLBox ---

CCorrLBox::CCorrLBox(QWidget* parent) : ColumnListBox(parent) {
  SetColumns({{QStringLiteral("&Lp"), 14, 1},
              {QStringLiteral("Nazwa towaru"), 110, 0},
              {QStringLiteral("PKWiU"), 40, 0},
              {QStringLiteral("J.m."), 18, 0},
              {QStringLiteral("Cena"), 40, 1},
              {QStringLiteral("VAT"), 22, 1},
              {QStringLiteral("Ilość"), 40, 1},
              {QStringLiteral("Wartość"), 44, 1}});
}

void CCorrLBox::SetQuantityDecimals(int decimals) {
  if (decimals == decimals_) return;
  decimals_ = decimals;
  viewport()->update();
}

void CCorrLBox::Rebuild() {
  const int keep = currentRow();
  clear();
  if (!doc_) return;
  for (std::size_t i = 0; i < doc_->items.size(); ++i) {
    auto* item = new QListWidgetItem(this);
    item->setSizeHint(QSize(ColumnsWidth(), RowHeight() * ItemRows(static_cast<int>(i))));
  }
  if (keep >= 0 && keep < count()) setCurrentRow(keep);
}

void CCorrLBox::RefreshItem(int index) {
  if (index < 0 || index >= count()) return;
  item(index)->setSizeHint(QSize(ColumnsWidth(), RowHeight() * ItemRows(index)));
  doItemsLayout();
  setCurrentRow(index);
  viewport()->update();
}

int CCorrLBox::ItemRows(int row) const {
  if (!doc_ || row < 0 || row >= static_cast<int>(doc_->items.size())) return 1;
  return doc_->items[static_cast<std::size_t>(row)].Corrected() ? 2 : 1;
}

QString CCorrLBox::CellText(const InvLine& line, int column) const {
  switch (column) {
    case 1:
      return Q(line.DescriptionLine(0));
    case 2:
      return doc_->marginKind != 0 ? invui::Price(line.PurchasePrice()) : Q(line.Classification());
    case 3:
      return Q(line.Unit());
    case 4:
      return invui::Price(line.price);
    case 5:
      return doc_->reverseCharge ? QStringLiteral("n/d") : Q(VatRateText(line.rateCode, doc_->rateSet));
    case 6:
      return Money(line.QuantityAsAmount(), decimals_);
    case 7:
      return Money(line.Value());
    default:
      return {};
  }
}

void CCorrLBox::PaintItem(QPainter& p, const QRect& rect, int row, bool selected) {
  if (!doc_ || row < 0 || row >= static_cast<int>(doc_->items.size())) return;
  const CorrItem& item = doc_->items[static_cast<std::size_t>(row)];
  if (!selected) {
    const bool dark = GetColorScheme() == 2;
    if (!item.Corrected()) p.fillRect(rect, dark ? QColor(0, 32, 0) : QColor(192, 255, 192));
    p.setPen(dark ? Qt::white : Qt::black);
  }
  const QRect top(rect.left(), rect.top(), rect.width(), RowHeight());
  DrawCell(p, top, 0, QString::number(row + 1));
  if (item.before.fromStock) DrawWarehouseMark(p, QRect(top.left(), top.top(), RowHeight(), RowHeight()));
  for (int c = 1; c < 8; ++c) DrawCell(p, top, c, CellText(item.before, c), c == 1);
  if (!item.Corrected()) return;
  const QRect bottom(rect.left(), rect.top() + RowHeight(), rect.width(), RowHeight());
  const QPen pen = p.pen();
  p.setPen(ListSeparatorColor());
  p.drawLine(rect.left(), top.bottom(), rect.right(), top.bottom());
  p.setPen(pen);
  for (int c = 1; c < 8; ++c) {
    const QString after = CellText(item.after, c);
    if (after == CellText(item.before, c)) {
      const ListColumn& col = Columns()[static_cast<std::size_t>(c)];
      DrawDitto(p, QRect(bottom.left() + col.left, bottom.top(), col.right - col.left, RowHeight()));
    } else {
      DrawCell(p, bottom, c, after, c == 1);
    }
  }
}

// --- KorektaDlg ---

KorektaDlg::KorektaDlg(KorektaSetup setup, CorrectionDoc doc, QWidget* parent)
    : BaseDlg(kTemplateId, 13, parent), setup_(std::move(setup)), doc_(std::move(doc)) {
  stored_.SetDatabase(setup_.db);
  current_.SetDatabase(setup_.db);
  monthly_ = setup_.context && setup_.context->monthly ? 1 : 0;
  modeYear_ = setup_.context ? setup_.context->year : doc_.issueDate.year();
  if (doc_.type != -1) GetCmdBar().SetPrintMenu(kPrintMenuInvoice, 0);
  BuildControls();
}

KorektaDlg::~KorektaDlg() = default;

void KorektaDlg::BuildControls() {
  setWindowTitle(QStringLiteral("Korekta"));
  QWidget* b = Body();
  auto* outer = new QVBoxLayout(b);
  auto* top = new QGridLayout;
  top->addLayout(invui::NumberRow(b, number_, suffix_, seriesLabel_), 0, 0, 1, 2);
  issueDate_ = invui::DateCombo(b);
  SetCtrlId(issueDate_, 1007);
  top->addWidget(Static(b, 0, QStringLiteral("Data &wystawienia:")), 0, 2, Qt::AlignRight);
  top->addWidget(issueDate_, 0, 3);
  applyLabel_ = Static(b, 1307, QStringLiteral("Do faktury:"));
  applyNumber_ = Static(b, 1308);
  applyDate_ = Static(b, 1309);
  auto* applyRow = new QHBoxLayout;
  applyRow->addWidget(applyLabel_);
  applyRow->addWidget(applyNumber_);
  applyRow->addWidget(Static(b, 0, QStringLiteral("z dnia:")));
  applyRow->addWidget(applyDate_);
  applyRow->addStretch();
  top->addLayout(applyRow, 1, 0, 1, 2);
  shipLabel_ = Static(b, 1310);
  shipValue_ = Static(b, 1311);
  top->addWidget(shipLabel_, 1, 2, Qt::AlignRight);
  top->addWidget(shipValue_, 1, 3);
  docType_ = new QComboBox(b);
  docType_->addItems({QStringLiteral("zwykła faktura"), QStringLiteral("FP - faktura do paragonu"),
                      QStringLiteral("WEW - dowód wewnętrzny")});
  SetCtrlId(docType_, 4852);
  currencyLabel_ = Static(b, 1298);
  top->addWidget(docType_, 2, 0);
  top->addWidget(currencyLabel_, 2, 2, 1, 2);
  outer->addLayout(top);

  auto* buyer = new QGridLayout;
  nip_ = Edit(b, 4803, 14);
  regon_ = Edit(b, 4806, 11);
  name_ = Edit(b, 4804, 255);
  address_ = Edit(b, 4805, 255);
  buyer->addWidget(Static(b, 0, QStringLiteral("NIP:")), 0, 0, Qt::AlignRight);
  buyer->addWidget(nip_, 0, 1);
  buyer->addWidget(Static(b, 0, QStringLiteral("REGON:")), 0, 2, Qt::AlignRight);
  buyer->addWidget(regon_, 0, 3);
  buyer->addWidget(Static(b, 0, QStringLiteral("Nazwa:")), 1, 0, Qt::AlignRight);
  buyer->addWidget(name_, 1, 1, 1, 3);
  buyer->addWidget(Static(b, 0, QStringLiteral("Adres:")), 2, 0, Qt::AlignRight);
  buyer->addWidget(address_, 2, 1, 1, 3);
  outer->addLayout(buyer);
  recipientBox_ = new QWidget(b);
  auto* recipient = new QGridLayout(recipientBox_);
  recipient->setContentsMargins(0, 0, 0, 0);
  recipientName_ = Edit(recipientBox_, 4854, 255);
  recipientAddress_ = Edit(recipientBox_, 4856, 255);
  recipientRole_ = Static(recipientBox_, 4858);
  recipient->addWidget(Static(recipientBox_, 0, QStringLiteral("Odbiorca:")), 0, 0, Qt::AlignRight);
  recipient->addWidget(recipientName_, 0, 1);
  recipient->addWidget(Static(recipientBox_, 0, QStringLiteral("Rola:")), 0, 2, Qt::AlignRight);
  recipient->addWidget(recipientRole_, 0, 3);
  recipient->addWidget(Static(recipientBox_, 0, QStringLiteral("Adres:")), 1, 0, Qt::AlignRight);
  recipient->addWidget(recipientAddress_, 1, 1, 1, 3);
  recipient->setColumnStretch(1, 1);
  outer->addWidget(recipientBox_);

  auto* texts = new QGridLayout;
  signatory_ = Edit(b, 4809, 30);
  reason_ = Edit(b, 1296, 70);
  auto* notesButton = new QPushButton(QStringLiteral("&Uwagi..."), b);
  notesButton->setAutoDefault(false);
  SetCtrlId(notesButton, 4492);
  texts->addWidget(Static(b, 0, QStringLiteral("otrzymujący:")), 0, 0, Qt::AlignRight);
  texts->addWidget(signatory_, 0, 1);
  texts->addWidget(Static(b, 0, QStringLiteral("P&rzyczyna korekty:")), 1, 0, Qt::AlignRight);
  texts->addWidget(reason_, 1, 1, 1, 2);
  texts->addWidget(notesButton, 0, 2, Qt::AlignRight);
  // Asked of a raising correction: its period is its cause's (art. 29a ust.
  // 17 of the VAT act), the corrected invoice's when the cause existed at the
  // sale, else its own.
  causeAtSale_ = new CheckBox(
      QStringLiteral("Przyczyna zwiększenia istniała w dniu &sprzedaży (korekta w okresie "
                     "faktury korygowanej)"),
      true, b);
  SetCtrlId(causeAtSale_, kCauseAtSaleId);
  texts->addWidget(causeAtSale_, 2, 1, 1, 2);
  outer->addLayout(texts);
  notes_ = new QPlainTextEdit(b);
  notes_->setMaximumHeight(56);
  SetCtrlId(notes_, 4811);
  outer->addWidget(notes_);

  list_ = new CCorrLBox(b);
  SetCtrlId(list_, 1283);
  list_->SetDocument(&doc_);
  outer->addWidget(list_->Header());
  outer->addWidget(list_, 1);
  auto* lineButtons = new QHBoxLayout;
  correctButton_ = new QPushButton(QStringLiteral("S&koryguj poz."), b);
  SetCtrlId(correctButton_, 1282);
  undoButton_ = new QPushButton(QStringLiteral("&Odkoryguj poz."), b);
  SetCtrlId(undoButton_, 1299);
  taxByItem_ = new CheckBox(QStringLiteral("Nalicz VAT dla każdej pozycji z osobna"), true, b);
  SetCtrlId(taxByItem_, 1281);
  for (QPushButton* p : {correctButton_, undoButton_}) p->setAutoDefault(false);
  lineButtons->addWidget(correctButton_);
  lineButtons->addWidget(undoButton_);
  lineButtons->addWidget(taxByItem_);
  lineButtons->addStretch();
  outer->addLayout(lineButtons);

  auto* bottom = new QHBoxLayout;
  summary_ = new CGrid(b);
  summary_->CreateInDialog(b, 1071, QRect());
  summary_->setMinimumSize(180, 70);
  bottom->addWidget(summary_);
  auto* amounts = new QGridLayout;
  amountLabel_ = Static(b, 4862, QStringLiteral("Korekta należności:"));
  amount_ = Static(b, 1303);
  amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  advanceLabel_ = Static(b, 4864, QStringLiteral("Zaliczka po korekcie:"));
  advance_ = new UNumEdit8d2(b);
  SetCtrlId(advance_, 4863);
  amounts->addWidget(amountLabel_, 0, 0, Qt::AlignRight);
  amounts->addWidget(amount_, 0, 1);
  amounts->addWidget(advanceLabel_, 1, 0, Qt::AlignRight);
  amounts->addWidget(advance_, 1, 1);
  bottom->addLayout(amounts);
  bankRow_ = new QWidget(b);
  auto* bankLayout = new QHBoxLayout(bankRow_);
  bankLayout->setContentsMargins(0, 0, 0, 0);
  bank_ = new BankAcctCombo(bankRow_);
  SetCtrlId(bank_, 4845);
  bankLayout->addWidget(Static(bankRow_, 0, QStringLiteral("R-k &bankowy:")));
  bankLayout->addWidget(bank_, 1);
  bottom->addWidget(bankRow_, 1);
  outer->addLayout(bottom);

  connect(correctButton_, &QPushButton::clicked, this, [this] { CorrectLine(); });
  connect(undoButton_, &QPushButton::clicked, this, [this] { UndoLine(); });
  list_->onDoubleClick = [this] { CorrectLine(); };
  list_->onKey = [this](int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CorrectLine();
      return true;
    }
    if (key == Qt::Key_Delete) {
      UndoLine();
      return true;
    }
    return false;
  };
  connect(causeAtSale_, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_) return;
    doc_.causeAtSale = on ? 1 : 0;
    MarkModified();
  });
  connect(taxByItem_, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_) return;
    doc_.taxByItem = on ? 1 : 0;
    MarkModified();
    Recalc();
  });
  connect(advance_, &CNumEdit::changed, this, [this] {
    if (filling_) return;
    doc_.afterAmount = advance_->GetAmount();
    MarkModified();
    Recalc();
  });
  connect(notesButton, &QPushButton::clicked, this, [this] {
    if (!setup_.db) return;
    const std::string chosen = ChooseInvoiceNote(*setup_.db, "c", {}, this);
    if (chosen.empty()) return;
    notes_->setPlainText(Q(AppendNoteText(S(notes_->toPlainText()), chosen)));
    notes_->verticalScrollBar()->setValue(notes_->verticalScrollBar()->maximum());
    MarkModified();
  });
  for (QLineEdit* e : {suffix_, nip_, regon_, name_, address_, recipientName_, recipientAddress_, signatory_, reason_})
    connect(e, &QLineEdit::textEdited, this, [this] { MarkModified(); });
  connect(notes_, &QPlainTextEdit::textChanged, this, [this] { MarkModified(); });
  connect(number_, &CNumEdit::changed, this, [this] { MarkModified(); });
  connect(issueDate_, &CDateCombo::editChange, this, [this] { MarkModified(); });
  connect(docType_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { MarkModified(); });
}

void KorektaDlg::MarkModified() {
  if (!filling_) modified_ = true;
}

bool KorektaDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  filling_ = true;
  const FirmRecord* firm = setup_.context ? &setup_.context->firm : nullptr;
  if (setup_.db && !ReadCorrectedDocument(*setup_.db, doc_, setup_.isNew)) {
    QMetaObject::invokeMethod(this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
    filling_ = false;
    return false;
  }
  // A new advance-type correction takes the new state of the advance or
  // settlement as its lines after.
  if (setup_.isNew && doc_.IsAdvanceType()) {
    for (std::size_t i = 0; i < doc_.items.size() && i < setup_.modelLines.size(); ++i) {
      doc_.items[i].after = setup_.modelLines[i];
      doc_.items[i].changed = CorrectionChangedFlags(doc_.items[i].before, doc_.items[i].after, doc_.marginKind != 0);
    }
  }
  QString caption;
  if (doc_.type == -1)
    caption = QStringLiteral("Zamówienie korygujące");
  else if (doc_.type == 3)
    caption = firm ? Q(firm->docNameRK.empty() ? std::string("RACHUNEK KORYGUJĄCY") : firm->docNameRK)
                   : QStringLiteral("Rachunek korygujący");
  else if (doc_.typex == 1)
    caption = QStringLiteral("Faktura zaliczkowa korygująca");
  else if (doc_.typex == 2)
    caption = QStringLiteral("Faktura rozliczeniowa korygująca");
  else
    caption = firm ? Q(firm->GetCorrectionTitle(doc_.issueDate.year() < 2013, doc_.marginKind != 0, doc_.reverseCharge != 0))
                   : QStringLiteral("Korekta");
  setWindowTitle(caption);
  number_->SetDouble(doc_.number);
  suffix_->setText(Q(doc_.suffix));
  seriesLabel_->setText(doc_.series.empty() ? QString() : QStringLiteral("/") + Q(doc_.series));
  issueDate_->SetDate(doc_.issueDate);
  applyNumber_->setText(Q(doc_.ApplyFullNumber()));
  applyDate_->setText(Q(doc_.applyDate.Format(true)));
  nip_->setText(Q(doc_.nip));
  regon_->setText(Q(doc_.regon));
  name_->setText(Q(doc_.name));
  address_->setText(Q(doc_.address));
  recipientBox_->setVisible(doc_.type == 2);
  recipientName_->setText(Q(doc_.recipientName));
  recipientAddress_->setText(Q(doc_.recipientAddress));
  recipientRole_->setText(doc_.recipientRole == 1 ? QStringLiteral("JST") : QStringLiteral("oddział"));
  signatory_->setText(Q(doc_.signatory));
  reason_->setText(Q(doc_.reason));
  notes_->setPlainText(Q(doc_.notes).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
  notes_->moveCursor(QTextCursor::End);
  list_->Header()->SetTitle(2, doc_.applyDate < CDate(2020, 7, 1) ? QStringLiteral("PKWiU") : QStringLiteral("CN lub PKWiU"));
  docType_->setCurrentIndex(doc_.docType <= 2 ? doc_.docType : 0);
  taxByItem_->SetCheck(doc_.taxByItem ? 1 : 0);
  causeAtSale_->SetCheck(doc_.causeAtSale ? 1 : 0);
  causeAtSale_->setVisible(doc_.type == 2);
  bool summary = true;
  if (doc_.type == -1) {
    docType_->hide();
    applyLabel_->setText(QStringLiteral("Do zamówienia:"));
  } else if (doc_.type == 3) {
    docType_->hide();
    taxByItem_->hide();
    summary = false;
    applyLabel_->setText(QStringLiteral("Do rachunku:"));
  }
  if (doc_.reverseCharge) {
    taxByItem_->hide();
    summary = false;
  }
  if (doc_.marginKind != 0) {
    list_->Header()->SetTitle(2, QStringLiteral("Cena nabycia"));
    summary = false;
  }
  summary_->setVisible(summary);
  const bool advanceCorr = doc_.type == 2 && doc_.typex == 1;
  if (doc_.IsAdvanceType()) {
    docType_->setEnabled(false);
    currencyLabel_->setEnabled(false);
    taxByItem_->setEnabled(false);
  }
  advanceLabel_->setVisible(advanceCorr);
  advance_->setVisible(advanceCorr);
  if (advanceCorr) {
    amountLabel_->setText(QStringLiteral("Korekta zaliczki:"));
    advance_->SetAmount(doc_.afterAmount);
  }
  if (!doc_.currency.IsHome()) {
    currencyLabel_->setText(QStringLiteral("Waluta: ") + Q(doc_.currency.Code()) + QStringLiteral("\n") +
                            Q(FormatRateInPln(doc_.currency)));
    taxByItem_->hide();
  }
  if (doc_.type == -1)
    shipLabel_->setText(QStringLiteral("Termin realizacji:"));
  else if (doc_.shipMonthly)
    shipLabel_->setText(QStringLiteral("Miesiąc dostawy:"));
  else if (doc_.applyDate.year() > 2013)
    shipLabel_->setText(QString::fromUtf8(ShipDateKindLabel(doc_.shipDateKind)));
  else
    shipLabel_->setText(QStringLiteral("Data dostawy:"));
  shipValue_->setText(doc_.shipMonthly ? Q(static_cast<const CMonth&>(doc_.shipDate).Format(true))
                                       : Q(doc_.shipDate.Format(true)));
  if (setup_.db) bank_->Load(*setup_.db, doc_.currency.Code(), doc_.bankAccount);
  list_->Rebuild();
  StoredCorrectionStock(doc_, stored_);
  filling_ = false;
  Recalc();
  list_->setCurrentRow(0);
  if (doc_.laterExist) {
    readOnly_ = true;
    MsgBox("Nie można zmienić korekty, bo są następne", MB_OK | MB_ICONINFORMATION);
  } else if (setup_.sentToKsef) {
    readOnly_ = true;
    MsgBox("Nie można zmienić korekty, bo została już wysłana do KSeF", MB_OK | MB_ICONINFORMATION);
  }
  if (readOnly_) {
    EnableCommand(kCmdSave, false);
    causeAtSale_->setEnabled(false);
  }
  if (readOnly_ || doc_.IsAdvanceType()) {
    undoButton_->hide();
    correctButton_->setText(QStringLiteral("Pokaż poz."));
  }
  modified_ = false;
  return true;
}

void KorektaDlg::CorrectLine() {
  const int index = list_->currentRow();
  if (index < 0 || index >= static_cast<int>(doc_.items.size())) return;
  CorrItem& item = doc_.items[static_cast<std::size_t>(index)];
  if (IsFixedVatRateCode(item.before.rateCode) || IsFixedVatRateCode(item.after.rateCode)) {
    MsgBox("Nie można edytować pozycji z przestarzałą stawką VAT.\nProszę do tego użyć Kalderów 2009+ lub starszych.",
           MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const bool editable = !readOnly_ && !doc_.IsAdvanceType();
  CLnCorDlg dlg(doc_.type == 3, doc_.marginKind != 0, doc_.reverseCharge != 0, doc_.rateSet,
                !(doc_.applyDate < CDate(2020, 7, 1)), setup_.db, editable, this);
  dlg.before = item.before;
  dlg.after = item.Corrected() ? item.after : item.before;
  if (dlg.DoModal() != IDOK || !editable) return;
  item.after = dlg.after;
  item.changed = CorrectionChangedFlags(item.before, item.after, doc_.marginKind != 0);
  list_->RefreshItem(index);
  modified_ = true;
  Recalc();
}

void KorektaDlg::UndoLine() {
  if (readOnly_ || doc_.IsAdvanceType()) return;
  const int index = list_->currentRow();
  if (index < 0 || index >= static_cast<int>(doc_.items.size())) return;
  CorrItem& item = doc_.items[static_cast<std::size_t>(index)];
  item.after = item.before;
  item.changed = 0;
  list_->RefreshItem(index);
  modified_ = true;
  Recalc();
}

void KorektaDlg::Recalc() {
  totals_ = doc_.ComputeTotals();
  doc_.amount = totals_.receivable;
  amount_->setText(Money(doc_.amount));
  if (summary_->isVisibleTo(Body()))
    invui::ShowRateSummary(*summary_, totals_.rows, doc_.grossPricing, doc_.rateSet, doc_.currency.IsHome());
  if (!(doc_.type == 2 && doc_.typex == 1)) bankRow_->setVisible(!doc_.amount.IsZero());
  else bankRow_->hide();
  // Only a raising correction has a period of its cause.
  causeAtSale_->setEnabled(!readOnly_ && CorrectionRaises(totals_));
  list_->SetQuantityDecimals(totals_.quantityDecimals);
}

void KorektaDlg::TakeControls() {
  doc_.number = static_cast<std::int32_t>(number_->GetDouble());
  doc_.suffix = S(suffix_->text());
  doc_.issueDate = issueDate_->GetDate();
  doc_.nip = S(nip_->text());
  doc_.regon = S(regon_->text());
  doc_.name = S(name_->text());
  doc_.address = S(address_->text());
  doc_.recipientName = S(recipientName_->text());
  doc_.recipientAddress = S(recipientAddress_->text());
  doc_.signatory = S(signatory_->text());
  doc_.reason = S(reason_->text().trimmed());
  doc_.notes = S(notes_->toPlainText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  if (doc_.type != -1 && doc_.type != 3) doc_.docType = static_cast<std::uint8_t>(std::max(0, docType_->currentIndex()));
  doc_.bankAccount = doc_.amount.IsZero() ? std::string() : bank_->SelectedAccount();
}

void KorektaDlg::CollectStock() { CurrentCorrectionStock(doc_, stored_, current_); }

void KorektaDlg::FocusField(CheckField field, int line, int excess) {
  switch (field) {
    case CheckField::kIssueDate:
      issueDate_->setFocus();
      break;
    case CheckField::kLines:
      list_->setFocus();
      if (line >= 0) list_->setCurrentRow(line);
      break;
    case CheckField::kReason:
      reason_->setFocus();
      break;
    case CheckField::kNotes: {
      notes_->setFocus();
      QTextCursor c = notes_->textCursor();
      c.movePosition(QTextCursor::End);
      c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excess);
      notes_->setTextCursor(c);
      break;
    }
    case CheckField::kBankAccount:
      bank_->setFocus();
      break;
    default:
      number_->setFocus();
  }
}

bool KorektaDlg::Validate() {
  TakeControls();
  Recalc();
  CorrectionCheckInput in;
  in.doc = &doc_;
  in.issueDateState = issueDate_->IsEmpty() ? EntryState::kEmpty
                      : issueDate_->IsValid() ? EntryState::kValid
                                              : EntryState::kInvalid;
  in.readOnly = readOnly_;
  in.sentToKsef = setup_.sentToKsef;
  auto show = [&](const std::vector<InvoiceFinding>& findings) {
    for (const InvoiceFinding& f : findings) {
      const int answer = MsgBox(f.text, f.type);
      if (f.goOn == 0 || answer != f.goOn) {
        // The ordering guard raises the date and the number it refused.
        issueDate_->SetDate(doc_.issueDate);
        number_->SetDouble(doc_.number);
        FocusField(f.focus, f.line, f.excess);
        return false;
      }
    }
    return true;
  };
  if (!show(CorrectionFindingsBefore(in))) return false;
  if (doc_.issueDate.year() != modeYear_ && setup_.db) {
    std::uint8_t monthly = monthly_;
    if (!AskSeriesNumberingMode(*setup_.db, doc_.series, doc_.issueDate.year(), monthly, false)) return false;
    monthly_ = monthly;
    modeYear_ = doc_.issueDate.year();
  }
  if (setup_.db && !invui::ConfirmNumberFree(*setup_.db, setup_.context, doc_.series, doc_.issueDate, doc_.number,
                                             doc_.suffix, doc_.type, setup_.isNew ? 0 : doc_.id, monthly_ != 0,
                                             *number_))
    return false;
  if (!current_.Check()) {
    list_->setFocus();
    return false;
  }
  const invui::BankAccountFacts account = invui::ReadBankAccount(*bank_, doc_.bankAccount, doc_.currency.Code());
  bankName_ = account.bankName;
  bankBic_ = account.bic;
  in.accountCurrency = account.currency;
  in.accountCountry = account.country;
  in.bic = account.bic;
  return show(CorrectionFindingsAfter(in));
}

bool KorektaDlg::Save() {
  if (!setup_.db) return false;
  TakeControls();
  CollectStock();
  if (!Validate()) return false;
  if (doc_.issueDate.year() <= 2009) {
    MsgBox("Nie można wystawić korekty z datą sprzed roku 2010, bo taka korekta nie byłaby widoczna",
           MB_OK | MB_ICONEXCLAMATION);
    issueDate_->setFocus();
    return false;
  }
  if (!invui::ConfirmInsideRange(setup_.context, doc_.issueDate)) return false;
  CorrectionSaveRequest req;
  req.doc = &doc_;
  req.isNew = setup_.isNew;
  req.monthly = monthly_ != 0;
  req.jointNumbering = invui::JointNumbering(setup_.context, doc_.type);
  req.stock = doc_.TracksStock() ? &current_ : nullptr;
  const InvoiceSaveOutcome out = SaveCorrection(*setup_.db, req);
  if (out.result == InvoiceSaveResult::kNumberTaken) {
    number_->SetDouble(out.proposedNumber);
    doc_.number = out.proposedNumber;
  }
  if (out.result != InvoiceSaveResult::kSaved) {
    number_->setFocus();
    return false;
  }
  return true;
}

void KorektaDlg::OnOK() {
  if (readOnly_) return;
  if (Save()) EndDialog(IDOK);
}

void KorektaDlg::OnCancel() {
  if (!readOnly_ && (setup_.isNew || modified_)) {
    const int answer = MsgBoxId(61218, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      OnOK();
      return;
    }
  }
  EndDialog(IDCANCEL);
}

void KorektaDlg::Print(bool duplicate) {
  TakeControls();
  CollectStock();
  if (!readOnly_ && !Validate()) return;
  if (!setup_.context) return;
  PackedDate duplicateDate = 0;
  if (duplicate) {
    duplicateDate = AskDuplicateDate();
    if (duplicateDate == 0) return;
  }
  const InvoicePrintJob job =
      invui::DialogPrintJob(*setup_.context, doc_.series, duplicate, duplicateDate, &bankName_, &bankBic_);
  CorrectionDoc printed = doc_;
  printed.advances = doc_.AdvancesBefore(0);
  if (PrintInvoiceCorrection(printed, job)) printed_ = true;
}

void KorektaDlg::OnCommand(int id) {
  switch (id) {
    case 21:
    case 41991:
      Print(false);
      return;
    case 41992:
      Print(true);
      return;
    default:
      BaseDlg::OnCommand(id);
  }
}
