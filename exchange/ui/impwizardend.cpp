#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "baseui/ui/progress/monitor.h"
#include "database/pool/dbpool.h"
#include "exchange/ui/impwizard.h"
#include "vatrates/rates/vatrates.h"

using namespace impwizard;

namespace impwizard_end {

// The marks of a row, drawn by code: a no-entry sign (closed month), a
// warning triangle (a fault) and a doubled page (a similar document).
void DrawClosedMark(QPainter& p, const QRect& r) {
  p.setBrush(QColor(200, 30, 30));
  p.setPen(Qt::NoPen);
  p.drawEllipse(r);
  p.fillRect(QRect(r.left() + 2, r.center().y() - 1, r.width() - 4, 3), Qt::white);
}

void DrawFaultMark(QPainter& p, const QRect& r) {
  p.setBrush(QColor(240, 200, 0));
  p.setPen(QColor(120, 90, 0));
  p.drawPolygon(QPolygon({QPoint(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
  p.setPen(Qt::black);
  p.drawLine(r.center().x(), r.top() + 3, r.center().x(), r.bottom() - 3);
}

void DrawSimilarMark(QPainter& p, const QRect& r) {
  p.setPen(QColor(60, 60, 60));
  p.setBrush(Qt::white);
  p.drawRect(r.adjusted(3, 0, 0, -3));
  p.drawRect(r.adjusted(0, 3, -3, 0));
  QFont f = p.font();
  f.setPixelSize(std::max(6, r.height() - 4));
  p.setFont(f);
  p.drawText(r.adjusted(0, 3, -3, 0), Qt::AlignCenter, QStringLiteral("x2"));
}

// A mark as a picture for the page's legend controls.
QPixmap MarkPixmap(void (*draw)(QPainter&, const QRect&)) {
  QPixmap pixmap(12, 11);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p, QRect(0, 0, 11, 10));
  return pixmap;
}

class DocDelegate : public QStyledItemDelegate {
 public:
  DocDelegate(CImpDokListBox& box) : QStyledItemDelegate(&box), box_(box) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    if (row < 0 || row >= static_cast<int>(box_.Documents().size())) return;
    const ImportedDocument& d = box_.Document(row);
    const bool dark = GetColorScheme() == 2;
    const QPalette& pal = option.palette;
    QColor back = dark ? QColor(32, 32, 32) : pal.color(QPalette::Base);
    QColor text = dark ? QColor(Qt::white) : pal.color(QPalette::Text);
    if ((option.state & QStyle::State_Selected) || d.result.Blocked()) {
      back = pal.color(QPalette::Highlight);
      text = pal.color(QPalette::HighlightedText);
    }
    p->save();
    p->fillRect(option.rect, back);
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(text, 1, Qt::DotLine));
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    const QRect inner = option.rect.adjusted(1, 1, -1, -1);
    const QRect marks(inner.right() - 31, inner.top() + 1, 32, 11);
    p->setRenderHint(QPainter::Antialiasing);
    if (d.result.code != 0)
      (d.result.Blocked() ? DrawClosedMark : DrawFaultMark)(*p, QRect(marks.left() + 2, marks.top(), 11, 10));
    if (d.result.similar) DrawSimilarMark(*p, QRect(marks.left() + 18, marks.top(), 11, 10));
    p->setPen(text);
    p->drawText(QRect(inner.left() + 15, inner.top(), marks.left() - inner.left() - 15, inner.height()),
                Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, Q(d.document.GetNumber()));
    p->drawText(QRect(inner.left(), inner.top(), 12, inner.height()), Qt::AlignRight | Qt::AlignVCenter,
                QString::number(PackedDay(d.document.DocDate)));
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), std::max(option.fontMetrics.height() + 2, 15)};
  }

 private:
  CImpDokListBox& box_;
};

QLabel* Detail(QWidget* page, int id) {
  auto* label = new QLabel(page);
  SetCtrlId(label, id);
  return label;
}

QLabel* Mark(QWidget* page, int id, void (*draw)(QPainter&, const QRect&)) {
  auto* label = new QLabel(page);
  label->setPixmap(MarkPixmap(draw));
  label->setFixedSize(12, 11);
  SetCtrlId(label, id);
  return label;
}

QString Money(CAmount a) { return Q(a.FormatEx(true, 2, true, false, true)); }

}  // namespace impwizard_end

using namespace impwizard_end;

CImpDokListBox::CImpDokListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::MultiSelection);
  setUniformItemSizes(true);
  setItemDelegate(new DocDelegate(*this));
}

void CImpDokListBox::DeleteAll() {
  clear();
  docs_.clear();
}

void CImpDokListBox::Add(ImportedDocument document) {
  auto* item = new QListWidgetItem(this);
  item->setData(Qt::AccessibleTextRole, QString::number(PackedDay(document.document.DocDate)) +
                                            QLatin1Char(' ') + Q(document.document.GetNumber()));
  docs_.push_back(std::move(document));
}

ImpPgEnd::ImpPgEnd(CImpWizard& wizard) : BasePage(kTemplateId), wizard_(wizard) {
  SetTitle(QStringLiteral("Import dokumentów"));
}

void ImpPgEnd::CreateControls() {
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Zaznacz &których NIE importować"), this));
  list_ = new CImpDokListBox(this);
  SetCtrlId(list_, kList);
  list_->setMinimumWidth(fontMetrics().averageCharWidth() * 34);
  left->addWidget(list_, 1);
  count_ = Detail(this, kCount);
  left->addWidget(count_);
  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton(QStringLiteral("Z&azn. wszystkie"), this);
  auto* none = new QPushButton(QStringLiteral("&Odzn. wszystkie"), this);
  SetCtrlId(all, kSelectAll);
  SetCtrlId(none, kClearAll);
  buttons->addWidget(all);
  buttons->addWidget(none);
  left->addLayout(buttons);
  top->addLayout(left, 0);

  auto* right = new QGridLayout;
  int r = 0;
  auto line = [&](const char* caption, QLabel* value) {
    right->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
    right->addWidget(value, r++, 1, 1, 2);
  };
  name_ = Detail(this, kName);
  address_ = Detail(this, kAddress);
  nip_ = Detail(this, kNip);
  account_ = Detail(this, kAccount);
  for (QLabel* l : {name_, address_, account_}) l->setWordWrap(true);
  line("Kontrahent:", name_);
  line("Adres:", address_);
  line("NIP:", nip_);
  line("Konto, opis:", account_);
  amountLabel_ = new QLabel(QStringLiteral("Kwota:"), this);
  SetCtrlId(amountLabel_, kAmountLabel);
  amount_ = Detail(this, kAmount);
  right->addWidget(amountLabel_, r, 0);
  right->addWidget(amount_, r++, 1, 1, 2);
  grid_ = new CGrid(this);
  grid_->SetSize(11, 4, 1);
  const int widths[] = {52, 33, 70, 66};
  for (int c = 0; c < 4; ++c) {
    grid_->SetColumnWidth(c, widths[c]);
    grid_->SetColumnStyle(c, c == 0 ? CGrid::kLeft : CGrid::kRight);
  }
  grid_->SetRowFlag(9, false);
  const char* names[] = {"Skala VAT", "nie podlega", "zwolnione", "kraj", "TAXI", "superobniżona",
                         "RR", "obniżona", "podstawowa", "", "RAZEM:"};
  for (int row = 0; row < 11; ++row) grid_->SetCellText(row, 0, QString::fromUtf8(names[row]));
  grid_->SetCellText(3, 1, QStringLiteral("0%"));
  grid_->CreateInDialog(this, kGrid, QRect());
  grid_->setMinimumHeight(fontMetrics().height() * 12);
  grid_->ShowColumnsWhole(true);
  right->addWidget(grid_, r++, 0, 1, 3);
  auto markRow = [&](QLabel* mark, QLabel* text) {
    auto* row = new QHBoxLayout;
    row->addWidget(mark);
    row->addWidget(text, 1);
    right->addLayout(row, r++, 0, 1, 3);
  };
  faultMark_ = Mark(this, kFaultMark, DrawFaultMark);
  closedMark_ = Mark(this, kClosedMark, DrawClosedMark);
  result_ = Detail(this, kResult);
  result_->setWordWrap(true);
  auto* resultRow = new QHBoxLayout;
  resultRow->addWidget(faultMark_);
  resultRow->addWidget(closedMark_);
  resultRow->addWidget(result_, 1);
  right->addLayout(resultRow, r++, 0, 1, 3);
  similarMark_ = Mark(this, kSimilarMark, DrawSimilarMark);
  similarText_ = new QLabel(QStringLiteral(" - istnieje już podobny dokument w bazie"), this);
  SetCtrlId(similarText_, kSimilarText);
  markRow(similarMark_, similarText_);
  auto* regLabel = new QLabel(QStringLiteral("Dokumenty dostaw tylko do rejestru &VAT?"), this);
  salesRegCombo_ = new DropList(this);
  for (const char* item : {"nie", "wszystkie", "faktury do paragonów"}) salesRegCombo_->addItem(QString::fromUtf8(item));
  SetCtrlId(salesRegCombo_, kSalesReg);
  regLabel->setBuddy(salesRegCombo_);
  right->addWidget(regLabel, r, 0, 1, 2);
  right->addWidget(salesRegCombo_, r++, 2);
  right->setRowStretch(r, 1);
  top->addLayout(right, 1);

  connect(list_, &QListWidget::currentRowChanged, this, [this] { ShowCurrentDocument(); });
  connect(all, &QPushButton::clicked, this, [this] {
    list_->selectAll();
    if (list_->count()) list_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    list_->setFocus();
  });
  connect(none, &QPushButton::clicked, this, [this] {
    list_->clearSelection();
    list_->setFocus();
  });
}

bool ImpPgEnd::OnInitDialog() {
  const int kind = wizard_.Target().registerKind;
  salesRegCombo_->setEnabled(kind == 2 || kind == 4);
  return true;
}

void ImpPgEnd::Load(const ImportSettings& s) {
  salesReg_ = s.salesReg;
  salesRegCombo_->setCurrentIndex(salesReg_);
}

void ImpPgEnd::Store(ImportSettings& s) const { s.salesReg = salesReg_; }

bool ImpPgEnd::OnSetActive() {
  for (QLabel* l : {name_, address_, nip_, account_, amount_}) l->clear();
  GetSheet()->SetWizardButtons(0);
  FillList();
  MarkFaultyDocuments();
  count_->setText(QStringLiteral("(wszystkich jest %1, wadliwych: %2)").arg(list_->count()).arg(faulty_));
  ShowCurrentDocument();
  GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  list_->setFocus();
  return true;
}

void ImpPgEnd::FillList() {
  list_->DeleteAll();
  std::vector<ImportedDocument>& docs = wizard_.Documents();
  CMonitor monitor(false, this);
  const bool many = docs.size() > 200;
  if (many) {
    monitor.SetText(QStringLiteral("Inicjacja listy dokumentów..."));
    monitor.SetRange(static_cast<int>(docs.size()));
    monitor.Show(this);
  }
  int n = 0;
  for (ImportedDocument& d : docs) {
    list_->Add(std::move(d));
    if (many && ++n % 100 == 0) monitor.SetPos(n);
  }
  docs.clear();
  if (many) monitor.Close();
}

void ImpPgEnd::MarkFaultyDocuments() {
  faulty_ = 0;
  searchFailed_ = false;
  searchError_.clear();
  if (list_->count() == 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<ImportedDocument*> docs;
  for (ImportedDocument& d : list_->Documents()) docs.push_back(&d);
  try {
    DbRef ref;
    OpenFirmDatabase(ref, wizard_.Target().firmId);
    if (!MarkSimilarDocuments(*ref.GetDatabase(), docs, searchError_)) searchFailed_ = true;
    MarkClosedMonths(*ref.GetDatabase(), docs);
  } catch (const platform::dao::CdbException& e) {
    searchFailed_ = true;
    searchError_ = e.what();
    // The month states cannot be read either: such documents stay out.
    for (ImportedDocument* d : docs)
      if (d->result.code == 6) d->result.code = 7;
  }
  QApplication::restoreOverrideCursor();
  int first = -1;
  list_->clearSelection();
  for (int i = 0; i < list_->count(); ++i) {
    const ImportResult& r = list_->Document(i).result;
    if (r.code == 0 && !r.similar) continue;
    list_->item(i)->setSelected(true);
    ++faulty_;
    if (first < 0) first = i;
  }
  if (first >= 0) {
    list_->setCurrentRow(first, QItemSelectionModel::NoUpdate);
    list_->scrollToItem(list_->item(first), QAbstractItemView::PositionAtTop);
  } else if (list_->count()) {
    list_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  }
}

void ImpPgEnd::ShowCurrentDocument() {
  const int row = list_->currentRow();
  const bool valid = row >= 0 && row < list_->count();
  if (!valid) {
    grid_->hide();
    amountLabel_->hide();
    amount_->hide();
    for (QLabel* l : {faultMark_, closedMark_, result_, similarMark_, similarText_}) l->hide();
    return;
  }
  const ImportedDocument& d = list_->Document(row);
  const DocRecord& r = d.document;
  name_->setText(Q(r.GetContractorName()));
  address_->setText(Q(r.GetContractorAddress()));
  nip_->setText(Q(r.GetContractorVatId()));
  account_->setText(Q(r.account.empty() ? r.description : r.account + ": " + r.description));
  const QString currency = Q(r.cy_code.empty() ? std::string("PLN") : r.cy_code);
  if (r.inVat) {
    amountLabel_->hide();
    amount_->hide();
    const auto era = static_cast<std::uint8_t>(r.GetVatRateEra());
    grid_->SetCellText(0, 1, Q(CMonth::FromMonthIndex(VatScaleStartMonth(era)).Format()));
    grid_->SetCellText(0, 2, QStringLiteral("Netto ") + currency);
    grid_->SetCellText(0, 3, QStringLiteral("VAT ") + currency);
    grid_->SetCellText(3, 0, r.zeroRateKind == 0   ? QStringLiteral("kraj")
                             : r.zeroRateKind == 1 ? QStringLiteral("export")
                                                   : QStringLiteral("WDT"));
    grid_->SetCellText(1, 2, Money(r.netNotSubject));
    grid_->SetCellText(2, 2, Money(r.netExempt));
    grid_->SetCellText(3, 2, Money(r.netZero));
    const struct {
      int row;
      std::uint8_t code;
      CAmount net, vat;
    } rates[] = {{4, vatcode::kTaxi, r.netTaxi, r.vatTaxi},
                 {5, 7, r.netSuperReduced, r.vatSuperReduced},
                 {6, vatcode::kFarmer, r.netFarmer, r.vatFarmer},
                 {7, 1, r.netReduced, r.vatReduced},
                 {8, 0, r.netBasic, r.vatBasic}};
    CAmount nets = r.netNotSubject + r.netExempt + r.netZero, vats;
    for (const auto& line : rates) {
      grid_->SetCellText(line.row, 1, Q(VatRateForCode(line.code, era).Format(true, true, true, true, true)));
      grid_->SetCellText(line.row, 2, Money(line.net));
      grid_->SetCellText(line.row, 3, Money(line.vat));
      nets += line.net;
      vats += line.vat;
    }
    grid_->SetCellText(10, 2, Money(nets));
    grid_->SetCellText(10, 3, Money(vats));
    grid_->show();
    grid_->viewport()->update();
  } else {
    grid_->hide();
    amountLabel_->show();
    amount_->show();
    amount_->setText(Money(r.bookAmount) + QLatin1Char(' ') + currency);
  }
  closedMark_->setVisible(d.result.Blocked());
  faultMark_->setVisible(d.result.code != 0 && !d.result.Blocked());
  result_->setVisible(d.result.code != 0);
  result_->setText(QStringLiteral(" - ") + Q(d.result.Describe()));
  similarMark_->setVisible(d.result.similar);
  similarText_->setVisible(d.result.similar);
  list_->setFocus();
}

int ImpPgEnd::OnWizardBack() {
  list_->DeleteAll();
  wizard_.FilesToDelete().clear();
  return static_cast<int>(BackPage(kTemplateId, wizard_.Format(), wizard_.FullWizard()));
}

bool ImpPgEnd::OnWizardFinish() {
  if (searchFailed_) {
    MsgBox(std::string(kSimilarSearchFailed) + "\n" + searchError_, MB_ICONSTOP);
    return false;
  }
  salesReg_ = std::max(salesRegCombo_->currentIndex(), 0);
  std::vector<bool> leftOut(static_cast<std::size_t>(list_->count()));
  for (int i = 0; i < list_->count(); ++i) leftOut[static_cast<std::size_t>(i)] = list_->item(i)->isSelected();
  list_->setUpdatesEnabled(false);
  wizard_.Documents() = KeptDocuments(list_->Documents(), leftOut);
  list_->DeleteAll();
  list_->setUpdatesEnabled(true);
  return true;
}
