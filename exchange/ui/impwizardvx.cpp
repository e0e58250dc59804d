/*
 * Lists the files found in a folder, lets the user choose some and reads them into the wizard's
 * document list. ScanFolder has to succeed before activation for new rows to appear: it leaves its
 * finds in files_, and activation turns them into rows and moves them to entries_, where Next
 * looks them up by row number. Load and Store carry check boxes to and from the settings, while
 * reading takes its options straight from the boxes.
 */
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "exchange/ui/impwizard.h"

using namespace impwizard;

namespace impwizard_vx {

constexpr int kFileRole = Qt::UserRole + 11;
constexpr int kNipRole = Qt::UserRole + 12;

// The two columns of the file list (title, firm's NIP) with the separator.
class FileDelegate : public QStyledItemDelegate {
 public:
  // The width is held by reference, so the int must outlive the delegate, and painting uses its
  // current value.
  FileDelegate(const int& split, QObject* parent) : QStyledItemDelegate(parent), split_(split) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool dark = GetColorScheme() == 2;
    const QPalette& pal = option.palette;
    QColor back = dark ? QColor(0x20, 0x20, 0x20) : pal.color(QPalette::Base);
    QColor text = dark ? QColor(Qt::white) : pal.color(QPalette::Text);
    if (option.state & QStyle::State_Selected) {
      back = pal.color(QPalette::Highlight);
      text = pal.color(QPalette::HighlightedText);
    }
    const QRect& r = option.rect;
    p->save();
    p->fillRect(r, back);
    const int separator = r.left() + split_;
    p->setPen(dark ? QColor(0x50, 0x50, 0x50) : pal.color(QPalette::Dark));
    p->drawLine(separator, r.top(), separator, r.bottom());
    p->setPen(text);
    // Three pixels stay free on both sides: with a split of 200 the title is drawn from 3 to 197
    // and clipped there.
    p->drawText(QRect(r.left() + 3, r.top(), split_ - 6, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                index.data(kFileRole).toString());
    p->drawText(QRect(separator + 4, r.top(), r.width() - split_ - 4, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                index.data(kNipRole).toString());
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(text, 1, Qt::DotLine));
      p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), option.fontMetrics.height() + 3};
  }

 private:
  const int& split_;
};

}  // namespace impwizard_vx

using namespace impwizard_vx;

ImpPgVX::ImpPgVX(CImpWizard& wizard) : BasePage(kTemplateId), wizard_(wizard) {
  SetTitle(QStringLiteral("Import dokumentów"));
}

void ImpPgVX::CreateControls() {
  auto* column = new QVBoxLayout(this);
  // The split is 36 average characters: at 7 pixels each it is 252, and the list's minimum width
  // is 252 + 16 * 7 = 364.
  split_ = fontMetrics().averageCharWidth() * 36;
  const int split = split_;
  auto* heads = new QHBoxLayout;
  auto* nameHead = new QLabel(QStringLiteral("Nazwa pliku"), this);
  auto* nipHead = new QLabel(QStringLiteral("NIP firmy"), this);
  SetCtrlId(nameHead, 4468);
  SetCtrlId(nipHead, 4469);
  nameHead->setFixedWidth(split);
  heads->addWidget(nameHead);
  heads->addWidget(nipHead, 1);
  column->addLayout(heads);
  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  // The delegate must get the member, not the local copy, because it keeps the reference after
  // this method returns.
  list_->setItemDelegate(new FileDelegate(split_, list_));
  list_->setMinimumWidth(split + fontMetrics().averageCharWidth() * 16);
  SetCtrlId(list_, kList);
  column->addWidget(list_, 1);
  auto check = [&](int id, const char* text) {
    auto* box = new CheckBox(QString::fromUtf8(text), true, this);
    SetCtrlId(box, id);
    column->addWidget(box);
    return box;
  };
  sales_ = check(kSales, "&Importuj dokumenty sprzedaży");
  skipPersons_ = check(kSkipPersons, "Pomiń faktury do paragonów wystawione dla &osób fizycznych");
  paid_ = check(kPaid, "Zobowiązania (nabycia) oznacz jako &uregulowane na czas");
  moveDates_ = check(kMoveDates, "Daty zdarzeń z innych miesięcy zmień na pierwszy dzień tego miesiąca");
  delete_ = check(kDelete, "&Skasuj wybrane pliki po zaimportowaniu");
  connect(sales_, &QCheckBox::toggled, this, [this] { ApplySalesRule(); });
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

void ImpPgVX::Load(const ImportSettings& s) {
  sales_->SetCheck(s.sales);
  skipPersons_->SetCheck(s.skipPersons);
  paid_->SetCheck(s.paid);
  delete_->SetCheck(s.deleteFiles);
  // Called explicitly because the toggled signal is silent when the sales box already has the
  // loaded state; it comes last so that a stored tick cannot survive where it is not allowed.
  ApplySalesRule();
}

void ImpPgVX::Store(ImportSettings& s) const {
  s.sales = sales_->IsChecked();
  s.skipPersons = skipPersons_->IsChecked();
  s.paid = paid_->IsChecked();
  s.deleteFiles = delete_->IsChecked();
  // The folder is stored only after a successful scan and for this page's format, so another
  // format's folder is not overwritten.
  if (!folder_.empty() && s.format == kMarlo) s.dir = folder_;
}

void ImpPgVX::ApplySalesRule() {
  MarloOptions o;
  o.importSales = sales_->IsChecked();
  const ImportTarget& t = wizard_.Target();
  const bool allowed = MarloSkipOptionAllowed(o, t.year, t.month);
  // The tick removed here does not return when the option is allowed again; the user has to set
  // it.
  if (!allowed) skipPersons_->SetCheck(BST_UNCHECKED);
  skipPersons_->setEnabled(allowed);
}

bool ImpPgVX::ScanFolder(const std::string& folder) {
  std::vector<MarloFile> found;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = ScanMarloFolder(folder, found);
  QApplication::restoreOverrideCursor();
  // A failed scan leaves the earlier files and folder as they were.
  if (!ok) return false;
  files_ = std::move(found);
  folder_ = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  return true;
}

bool ImpPgVX::OnSetActive() {
  // An empty files_ means there is nothing new to show, so returning to the page keeps the rows
  // and their selection.
  if (!files_.empty()) {
    list_->clear();
    const std::string own = DigitsOnly(wizard_.Target().nip);
    for (const MarloFile& f : files_) {
      auto* item = new QListWidgetItem(list_);
      item->setData(kFileRole, Q(f.title));
      item->setData(kNipRole, Q(f.nip));
      item->setData(Qt::AccessibleTextRole, Q(f.title + " " + f.nip));
      // Without digits in the firm's own number nothing is preselected; otherwise files with an
      // empty number would match it.
      if (!own.empty() && f.nip == own) item->setSelected(true);
    }
    entries_ = std::move(files_);
    // A moved-from vector has no guaranteed content, and emptiness is the mark tested above.
    files_.clear();
  }
  UpdateButtons();
  list_->setFocus();
  return true;
}

void ImpPgVX::UpdateButtons() {
  if (!GetSheet() || GetSheet()->GetActivePage() != this) return;
  unsigned flags = wizard_.FullWizard() ? PSWIZB_BACK : 0;
  if (!list_->selectedItems().isEmpty()) flags |= PSWIZB_NEXT;
  GetSheet()->SetWizardButtons(flags);
}

int ImpPgVX::OnWizardNext() {
  std::vector<MarloFile> chosen;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected() && i < static_cast<int>(entries_.size()))
      chosen.push_back(entries_[static_cast<std::size_t>(i)]);
  if (chosen.empty()) return -1;
  MarloOptions o;
  o.importSales = sales_->IsChecked();
  o.skipPersonReceiptInvoices = skipPersons_->IsChecked();
  o.purchasesSettled = paid_->IsChecked();
  o.deleteFiles = delete_->IsChecked();
  ReadOptions read;
  read.moveDates = moveDates_->IsChecked();
  std::vector<ImportedDocument>& list = wizard_.Documents();
  // Both lists are emptied first, so pressing Next again after going back does not start from the
  // previous reading's results.
  list.clear();
  wizard_.FilesToDelete().clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok =
      ReadMarloFiles(folder_, chosen, o, MakeDocContext(wizard_.Target(), read), list, wizard_.FilesToDelete());
  QApplication::restoreOverrideCursor();
  if (!ok) {
    // After a failed reading no file may stay marked for deletion, even if some were read before
    // the failure.
    wizard_.FilesToDelete().clear();
    return -1;
  }
  return static_cast<int>(kPageEnd);
}

int ImpPgVX::OnWizardBack() {
  const unsigned back = BackPage(kTemplateId, kMarlo, wizard_.FullWizard());
  return back ? static_cast<int>(back) : -1;
}
