#include "fixedassets/ui/assets/podsumdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "base/app/apphelpers.h"
#include "base/app/desktop.h"
#include "base/dates/clock.h"
#include "base/dates/date.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/monthinput.h"
#include "baseui/ui/dialogs/monthinputdlg.h"
#include "baseui/ui/helpers/qtext.h"
#include "documents/record/docrecord.h"
#include "documents/ui/posting/docposting.h"
#include "firms/periods.h"
#include "firms/suspensions.h"
#include "firms/ui/uikit.h"
#include "fixedassets/assets/amountmath.h"

namespace {

// Columns of the entries from their headings; a check mark in the last one
// while the entry is ticked.
class OdpisDelegate : public QStyledItemDelegate {
 public:
  explicit OdpisDelegate(COdpisListBox* list) : QStyledItemDelegate(list), list_(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto& entries = list_->Entries();
    if (index.row() < 0 || index.row() >= static_cast<int>(entries.size())) return;
    const OdpisEntry& e = *entries[static_cast<std::size_t>(index.row())];
    const bool dark = IsDarkScheme();
    const QRect r = option.rect;
    p->fillRect(r, dark ? QColor(0x20, 0x20, 0x20) : option.palette.color(QPalette::Base));
    const QColor text = dark ? QColor(Qt::white) : option.palette.color(QPalette::Text);
    const auto cols = list_->Columns();
    auto box = [&](int c) { return QRect(r.left() + cols[c].first, r.top(), cols[c].second - cols[c].first, r.height()); };
    p->setPen(dark ? QColor(0x50, 0x50, 0x50) : option.palette.color(QPalette::Dark));
    for (int c : {0, 1}) {
      const int x = r.left() + (cols[c].second + cols[c + 1].first) / 2;
      p->drawLine(x, r.top(), x, r.bottom());
    }
    p->setPen(text);
    p->drawText(box(0), Qt::AlignRight | Qt::AlignVCenter, QString::number(e.lp));
    p->drawText(box(2), Qt::AlignRight | Qt::AlignVCenter, Q(MoneyText(e.amount)));
    p->drawText(box(1), Qt::AlignLeft | Qt::AlignVCenter, Q(e.description));
    if (option.state & QStyle::State_Selected) {
      p->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
      const QRect c = box(3);
      const int h = std::min(c.height(), c.width()) - 4;
      const QPoint o(c.center().x() - h / 2, c.center().y() - h / 2);
      p->drawLine(o + QPoint(0, h / 2), o + QPoint(h / 3, h));
      p->drawLine(o + QPoint(h / 3, h), o + QPoint(h, 0));
    }
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(text, 1, Qt::DotLine));
      p->drawRect(r.adjusted(0, 0, -1, -1));
    }
  }

 private:
  COdpisListBox* list_;
};

}  // namespace

CRangeInput::CRangeInput(const CMonth& month, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), fixedEnd_(!month.IsNull()) {
  setWindowTitle(QStringLiteral("Podsumowanie odpisów za okres"));
  start = end = month.IsNull() ? GetCurrentMonth().MinusMonths(1) : month;
  auto* grid = new QGridLayout(Body());
  from_ = new CMonthCombo(Body());
  SetCtrlId(from_, 1107);
  to_ = new CMonthCombo(Body());
  SetCtrlId(to_, 1108);
  auto* fromLabel = new QLabel(QStringLiteral("Od:"), Body());
  fromLabel->setBuddy(from_);
  auto* toLabel = new QLabel(QStringLiteral("Do:"), Body());
  toLabel->setBuddy(to_);
  grid->addWidget(fromLabel, 0, 0);
  grid->addWidget(from_, 0, 1);
  grid->addWidget(toLabel, 0, 2);
  grid->addWidget(to_, 0, 3);
}

bool CRangeInput::OnInitDialog() {
  BaseDlg::OnInitDialog();
  from_->SetMonth(start);
  to_->SetMonth(end);
  to_->setEnabled(!fixedEnd_);
  return true;
}

void CRangeInput::OnOK() {
  CMonth first, last;
  if (!TakeMonthFromCombo(from_, first) || !TakeMonthFromCombo(to_, last)) return;
  if (first.year() != last.year()) {
    RefuseField(from_, "Miesiące muszą być z jednego roku");
    return;
  }
  if (last < first) {
    RefuseField(from_, "Miesiąc początkowy nie może być późniejszy od końcowego");
    return;
  }
  start = first;
  end = last;
  EndDialog(IDOK);
}

COdpisListBox::COdpisListBox(QWidget* parent) : QListWidget(parent) {
  SetCtrlId(this, 1133);
  setSelectionMode(QAbstractItemView::MultiSelection);
  setItemDelegate(new OdpisDelegate(this));
}

void COdpisListBox::SetEntries(const COdpisList& entries) {
  entries_.clear();
  for (const OdpisEntry& e : entries) entries_.push_back(&e);
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const OdpisEntry* a, const OdpisEntry* b) { return a->lp < b->lp; });
  clear();
  for (const OdpisEntry* e : entries_)
    addItem(QString::number(e->lp) + QLatin1Char('\t') + Q(e->description) + QLatin1Char('\t') +
            Q(MoneyText(e->amount)));
  selectAll();
}

std::vector<const OdpisEntry*> COdpisListBox::Ticked() const {
  std::vector<const OdpisEntry*> out;
  for (int i = 0; i < count() && i < static_cast<int>(entries_.size()); ++i)
    if (item(i)->isSelected()) out.push_back(entries_[static_cast<std::size_t>(i)]);
  return out;
}

std::vector<std::pair<int, int>> COdpisListBox::Columns() const {
  std::vector<std::pair<int, int>> out;
  if (headings_.size() == 4) {
    for (QWidget* h : headings_) {
      const int left = h->mapTo(window(), QPoint(0, 0)).x() - viewport()->mapTo(window(), QPoint(0, 0)).x();
      out.emplace_back(left, left + h->width());
    }
    return out;
  }
  const int w = viewport()->width();
  return {{0, w / 10}, {w / 10 + 4, w * 7 / 10}, {w * 7 / 10 + 4, w * 9 / 10}, {w * 9 / 10 + 2, w}};
}

CDlgPodsum::CDlgPodsum(std::int32_t firmId, const CMonth& voucherMonth, const COdpisList& entries,
                       const std::string& firmName, const std::string& caption, QWidget* parent)
    : Base0Dlg(kTemplateId, parent),
      firmId_(firmId),
      month_(voucherMonth),
      entries_(entries),
      firmName_(firmName),
      caption_(caption) {
  setWindowTitle(Q(caption));
  auto* column = new QVBoxLayout(Body());
  auto* top = new QHBoxLayout;
  number_ = new QLineEdit(Body());
  number_->setMaxLength(12);
  SetCtrlId(number_, 1111);
  auto* numberLabel = new QLabel(QStringLiteral("Dowód wewnętrzny &nr:"), Body());
  numberLabel->setBuddy(number_);
  day_ = new CDayCombo(month_.year(), month_.month(), Body());
  SetCtrlId(day_, 1113);
  auto* monthText = new QLabel(Q(FormatMonthYear(month_.year(), month_.month())), Body());
  SetCtrlId(monthText, 1114);
  top->addWidget(numberLabel);
  top->addWidget(number_);
  top->addWidget(new QLabel(QStringLiteral("z dnia:"), Body()));
  top->addWidget(day_);
  top->addWidget(monthText);
  top->addStretch(1);
  column->addLayout(top);
  auto* heads = new QHBoxLayout;
  std::vector<QWidget*> headings;
  const struct {
    const char* text;
    int id;
    int stretch;
    Qt::Alignment align;
  } titles[] = {{"Lp.", 1105, 1, Qt::AlignRight},
                {"Określenie środka", 1102, 6, Qt::AlignLeft},
                {"Odpis", 1103, 2, Qt::AlignRight},
                {"?", 1104, 1, Qt::AlignCenter}};
  for (const auto& t : titles) {
    auto* l = new QLabel(QString::fromUtf8(t.text), Body());
    l->setAlignment(t.align);
    SetCtrlId(l, t.id);
    heads->addWidget(l, t.stretch);
    headings.push_back(l);
  }
  column->addLayout(heads);
  list_ = new COdpisListBox(Body());
  list_->setMinimumSize(520, 240);
  list_->SetHeadings(headings);
  column->addWidget(list_, 1);
  auto* sum = new QHBoxLayout;
  sum->addStretch(1);
  sum->addWidget(new QLabel(QStringLiteral("Razem (zaznaczone):"), Body()));
  totalText_ = new QLabel(Body());
  SetCtrlId(totalText_, 1100);
  sum->addWidget(totalText_);
  column->addLayout(sum);
  auto* buttons = new QHBoxLayout;
  print_ = new QPushButton(QStringLiteral("&Drukuj"), Body());
  SetCtrlId(print_, kPrint);
  book_ = new QPushButton(QStringLiteral("&Księguj..."), Body());
  SetCtrlId(book_, kBook);
  auto* help = new QPushButton(QStringLiteral("&Pomoc"), Body());
  SetCtrlId(help, 57670);
  auto* close = new QPushButton(QStringLiteral("&Zamknij"), Body());
  SetCtrlId(close, IDCANCEL);
  for (QPushButton* b : {print_, book_, help, close}) buttons->addWidget(b);
  column->addLayout(buttons);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateTotal(); });
  connect(print_, &QPushButton::clicked, this, [this] { OnCommand(kPrint); });
  connect(book_, &QPushButton::clicked, this, [this] { OnCommand(kBook); });
  connect(help, &QPushButton::clicked, this, [this] { OnCommand(57670); });
  connect(close, &QPushButton::clicked, this, [this] { EndDialog(IDCANCEL); });
}

bool CDlgPodsum::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  {
    WaitCursorScope wait;
    // Booking needs the firm's tax book in the voucher's year; periods that
    // cannot be read (told by the loading) leave it off.
    PitPeriods periods;
    mayBook_ = periods.Load(firmId_) && (periods.FormForYear(month_.year()) & 1) != 0;
  }
  day_->SetDay(PackedDay(PackedLastDayOfMonth(month_.year(), month_.month())));
  list_->SetEntries(entries_);
  UpdateTotal();
  number_->setFocus();
  return false;
}

void CDlgPodsum::UpdateTotal() {
  total_ = SumEntries(list_->Ticked());
  totalText_->setText(Q(MoneyText(total_)));
  const bool positive = CAmount().Less(total_);
  print_->setEnabled(positive);
  book_->setEnabled(positive && mayBook_);
}

PackedDate CDlgPodsum::VoucherDate() const {
  return MakePackedDate(month_.year(), month_.month(), day_->GetDay());
}

void CDlgPodsum::OnCommand(int id) {
  switch (id) {
    case kPrint:
      if (print_->isEnabled()) Print();
      return;
    case kBook:
      if (book_->isEnabled()) Book();
      return;
    default:
      Base0Dlg::OnCommand(id);
  }
}

void CDlgPodsum::Print() {
  PrintWriteOffVoucher(firmId_, firmName_, caption_, S(number_->text()), VoucherDate(),
                       list_->Ticked());
}

void CDlgPodsum::Book() {
  if (CheckYearSupported(2005, month_.year())) return;
  DocRecord doc;
  MakeWriteOffDocument(S(number_->text()), VoucherDate(), total_, doc);
  PostDocument(firmId_, regkind::kBook, doc, this);
}

void RunOneOffSummary(std::int32_t firmId, platform::dao::CdbDatabase& db,
                      const std::string& firmName, const CMonth& month, QWidget* parent) {
  CMonthInput input(month, parent);
  if (input.DoModal() != IDOK) return;
  const CMonth accepted = input.GetMonth();
  COdpisList entries;
  {
    WaitCursorScope wait;
    if (!CollectOneOffWriteOffs(db, accepted.year(), accepted.month(), entries)) return;
  }
  if (entries.empty()) {
    MsgBoxId(59422, MB_OK | MB_ICONINFORMATION);
    return;
  }
  CMonth voucher = accepted;
  if (input.GetRule() == 1) voucher.AddMonths(1);
  CDlgPodsum dlg(firmId, voucher, entries, firmName, OneOffCaption(accepted.year(), accepted.month()),
                 parent);
  dlg.DoModal();
}

void RunMultiPeriodSummary(std::int32_t firmId, platform::dao::CdbDatabase& db,
                           const std::string& firmName, const CMonth& month, QWidget* parent) {
  CRangeInput input(month, parent);
  if (input.DoModal() != IDOK) return;
  SuspensionList suspensions;
  if (!suspensions.LoadFromDatabase(db)) return;
  COdpisList entries;
  {
    WaitCursorScope wait;
    if (!CollectMultiPeriodWriteOffs(db, suspensions, input.start.year(), input.start.month(),
                                     input.end.month(), entries))
      return;
  }
  if (entries.empty()) {
    MsgBoxId(59422, MB_OK | MB_ICONINFORMATION);
    return;
  }
  CDlgPodsum dlg(firmId, input.end, entries, firmName,
                 MultiPeriodCaption(input.start.year(), input.start.month(), input.end.month()),
                 parent);
  dlg.DoModal();
}
