/*
 * Lets the user keep several declarations of one employee for one year: a timeline of the books
 * above a list of the stored entries and, as its last row, a proposal for a new one. List rows
 * match the indexes of mgr_.entries, and the row after them stands for mgr_.proposal. Buttons,
 * list keys and double clicks meet in OnCommand. The handlers change mgr_ and then call Refill or
 * OnSelChange, and OnClose saves what was modified. Gather has to load mgr_ before the dialog
 * opens.
 */
#include "employertax/ui/pitmgrdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/daterangedlg.h"
#include "employertax/pit11/pit11entry.h"
#include "payroll/records/eeparms.h"
#include "employertax/ui/pit11olddlg.h"

namespace {

constexpr int kTimelineCtrl = 5201, kListCtrl = 5202, kDescriptionCtrl = 5203, kFiledCtrl = 5204;
constexpr int kChangePeriod = 5205, kDescribe = 5206, kDelete = 5208;
constexpr const char* kMgrFiledQuestion =
    "Tę deklarację już złożono, więc chyba powinna pozostać bez zmian.\nKontynuować?";
constexpr int kEntryRole = Qt::UserRole + 1;  // the entry's index; none for the proposal

// The x of a day of the year: one pixel a day.
int DayX(int year, int month, int day) {
  // 1 January is x 4 (0 + 1 + 3), 1 February 35 (31 + 1 + 3) and 31 December 368, or 369 in a leap
  // year. List and timeline both use this, so their bars and lines share one scale.
  return PackedDateDiffDays(MakePackedDate(year, month, 1), MakePackedDate(year, 1, 1)) + day + 3;
}

void DrawMonthLines(QPainter& p, int year, int top, int bottom) {
  QPen pen(Qt::black);
  pen.setStyle(Qt::DotLine);
  p.setPen(pen);
  for (int m = 1; m <= 12; ++m) {
    const int x = DayX(year, m, 1) + 0;
    p.drawLine(x, top, x, bottom);
  }
  const int end = DayX(year, 12, 31) + 1;
  p.drawLine(end, top, end, bottom);
}

// The list's rows: the period bar (a pattern for the proposal, green when the
// form matches the books, red when not), the month lines and the dates.
class PitRowDelegate : public QStyledItemDelegate {
 public:
  PitRowDelegate(const Pit11Manager& mgr, QObject* parent) : QStyledItemDelegate(parent), mgr_(mgr) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // A row without kEntryRole is the proposal. A stored row's index is used unchecked, so the
    // list has to be refilled whenever entries are added or removed.
    const QVariant entry = index.data(kEntryRole);
    const Pit11MgrEntry& e =
        entry.isValid() ? mgr_.entries[static_cast<std::size_t>(entry.toInt())] : mgr_.proposal;
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->fillRect(r, option.palette.base());
    const int year = mgr_.Year();
    const int x0 = r.left() + DayX(year, e.rec.fromMonth, e.rec.fromDay);
    // The extra 1 makes the last day count: a period from 5 to 5 March is one pixel wide, not
    // zero.
    const int x1 = r.left() + DayX(year, e.rec.toMonth, e.rec.toDay) + 1;
    const QRect bar(x0, r.top() + 2, x1 - x0, r.height() - 4);
    if (!entry.isValid())
      p->fillRect(bar, QBrush(QColor(0, 128, 0), Qt::BDiagPattern));
    else
      p->fillRect(bar, e.differs ? QColor(255, 0, 0) : QColor(0, 128, 0));
    DrawMonthLines(*p, year, r.top(), r.bottom());
    p->setPen(option.palette.text().color());
    // The dates meet halfway between the end of the year's scale (370 at most) and the strip kept
    // for the selection mark: with r.right() 559 the centre is (559 - 16 + 370) / 2 = 456.
    const int centre = (r.right() - 16 + 370) / 2;
    const QRect left(r.left(), r.top(), centre - r.left(), r.height());
    const QRect right(centre, r.top(), r.right() - centre, r.height());
    p->drawText(left, Qt::AlignRight | Qt::AlignVCenter, QString("%1/%2 .").arg(e.rec.fromDay).arg(e.rec.fromMonth));
    p->drawText(right, Qt::AlignLeft | Qt::AlignVCenter, QString(". %1/%2").arg(e.rec.toDay).arg(e.rec.toMonth));
    if (selected) {
      // The selection mark at the right edge.
      const QRect mark(r.right() - 12, r.center().y() - 4, 8, 8);
      p->setBrush(QColor(0, 120, 215));
      p->setPen(Qt::NoPen);
      p->drawEllipse(mark);
    }
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(option.palette.text().color(), 1, Qt::DotLine));
      p->setBrush(Qt::NoBrush);
      p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {560, option.fontMetrics.height() + 2};
  }

 private:
  const Pit11Manager& mgr_;
};

// Enter edits, Delete deletes.
class PitListBox : public QListWidget {
 public:
  explicit PitListBox(QWidget* parent) : QListWidget(parent) {}
  // Set by the owner after construction; while it is empty the keys fall through to QListWidget.
  std::function<void(int)> command;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Returning here keeps the key from QListWidget; the event stays accepted, so it does not go
    // on to the dialog either.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && command) return command(IDOK);
    if (e->key() == Qt::Key_Delete && command) return command(kDelete);
    QListWidget::keyPressEvent(e);
  }
};

}  // namespace

// The year one pixel a day: the bill dates with their marks, the payroll
// months as bands, the month lines and their labels.
class PitTimeline : public QWidget {
 public:
  PitTimeline(const Pit11Manager& mgr, QWidget* parent) : QWidget(parent), mgr_(mgr) {
    setMinimumSize(560, 40);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int year = mgr_.Year();
    const Pit11YearBooks& books = mgr_.Books();
    // The bands come first so that the month lines and bill marks are drawn over them.
    // Neighbouring months join: January covers x 4 to 34 and February starts at 35.
    for (int m = 1; m <= 12; ++m) {
      if (!books.months[static_cast<std::size_t>(m - 1)].onPayroll) continue;
      const int x0 = DayX(year, m, 1), x1 = DayX(year, m, PackedDay(PackedLastDayOfMonth(year, m))) + 1;
      p.fillRect(QRect(x0, 22, x1 - x0, 16), QColor(70, 130, 180));
    }
    DrawMonthLines(p, year, 20, height());
    p.setPen(palette().text().color());
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.7);
    p.setFont(small);
    for (int m = 1; m <= 12; ++m) p.drawText(DayX(year, m, 1), 13, QString("1/%1").arg(m));
    p.drawText(DayX(year, 12, 31) + 4, 13, QStringLiteral("31/12"));
    for (const BillDateSums& b : books.bills) {
      const int x = DayX(year, PackedMonth(b.date), PackedDay(b.date));
      p.drawText(x, 30, QString("%1/%2").arg(PackedDay(b.date)).arg(PackedMonth(b.date)));
      // A small triangle pointing down at the day: w = 5, 3, 1 draws x - 2 to x + 2, then x - 1 to
      // x + 1, then the single point x.
      for (int w = 5, y = 32; w >= 1; w -= 2, ++y) p.drawLine(x - w / 2, y, x + w / 2, y);
    }
  }

 private:
  const Pit11Manager& mgr_;
};

CPitMgr::CPitMgr(std::int32_t firmId, std::int32_t employeeId, std::string pesel, std::string firstName,
                 std::string surname, int year, QWidget* parent)
    : BaseDlg(986, 0, parent),
      firmId_(firmId),
      employeeId_(employeeId),
      firstName_(std::move(firstName)),
      surname_(std::move(surname)),
      year_(year),
      mgr_(firmId, employeeId, std::move(pesel), year) {
  // The title is made from the members, because the name parameters have been moved from by then.
  setWindowTitle(QString::fromStdString(firstName_ + " " + surname_ + ": menedżer deklaracji PIT-11 za rok " +
                                        std::to_string(year)));
}

CPitMgr::~CPitMgr() = default;

// Returns whether the manager could load; the wait cursor is taken off in both cases. OnInitDialog
// does not call this and only shows what mgr_ holds.
bool CPitMgr::Gather() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool loaded = mgr_.Load();
  QApplication::restoreOverrideCursor();
  return loaded;
}

void CPitMgr::CreateControls() {
  auto* layout = new QHBoxLayout(Body());
  auto* left = new QVBoxLayout;
  left->addWidget(new Label(QStringLiteral("Daty rachunków do umów:"), true, Body()));
  left->addWidget(new Label(QStringLiteral("Obecność na listach płac:"), true, Body()));
  timeline_ = new PitTimeline(mgr_, Body());
  SetCtrlId(timeline_, kTimelineCtrl);
  left->addWidget(timeline_);
  auto* listLabel = new Label(QStringLiteral("&Deklaracje:"), true, Body());
  left->addWidget(listLabel);
  auto* list = new PitListBox(Body());
  list->command = [this](int id) { OnCommand(id); };
  list_ = list;
  listLabel->setBuddy(list_);
  SetCtrlId(list_, kListCtrl);
  list_->setItemDelegate(new PitRowDelegate(mgr_, list_));
  list_->setMinimumSize(560, 160);  // the year (one pixel a day) and the dates right of it
  connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(IDOK); });
  left->addWidget(list_, 1);
  left->addWidget(new Label(QStringLiteral("Opis bieżącej deklaracji:"), true, Body()));
  auto* described = new QHBoxLayout;
  description_ = new QLabel(Body());
  SetCtrlId(description_, kDescriptionCtrl);
  filedMark_ = new QLabel(QStringLiteral("złożona"), Body());
  SetCtrlId(filedMark_, kFiledCtrl);
  described->addWidget(description_, 1);
  described->addWidget(filedMark_);
  left->addLayout(described);
  left->addWidget(new Label(QString::fromUtf8("to propozycja jak może wyglądać nowa deklaracja; aby ją utworzyć - "
                                              "\"Edytuj...\" albo \"Zmień okres...\""),
                            false, Body()));
  layout->addLayout(left, 1);
  auto* buttons = new QVBoxLayout;
  const struct {
    int id;
    const char* caption;
  } defs[] = {{IDOK, "&Edytuj..."}, {kChangePeriod, "&Zmień okres..."}, {kDescribe, "&Opisz..."},
              {kDelete, "&Usuń"},   {IDCANCEL, "Zamknij"},            {57670, "Pomoc"}};
  for (const auto& d : defs) {
    auto* b = new PushBtn(QString::fromUtf8(d.caption), Body());
    SetCtrlId(b, d.id);
    const int id = d.id;
    connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
}

bool CPitMgr::OnInitDialog() {
  if (!BaseDlg::OnInitDialog()) return false;
  // The size is the proposal's row: two stored entries are rows 0 and 1, and the proposal is row
  // 2.
  Refill(static_cast<int>(mgr_.entries.size()));
  list_->setFocus();
  return true;
}

void CPitMgr::Refill(int select) {
  // clear and the inserts can move the current row, so signals are off until the list matches
  // mgr_.entries again.
  list_->blockSignals(true);
  list_->clear();
  for (std::size_t i = 0; i < mgr_.entries.size(); ++i) {
    auto* item = new QListWidgetItem(list_);
    item->setData(kEntryRole, static_cast<int>(i));
  }
  new QListWidgetItem(list_);  // the proposal
  list_->blockSignals(false);
  list_->setCurrentRow(std::min(select, list_->count() - 1));
  // Called directly too, so that buttons and description are right even if setCurrentRow raised no
  // signal.
  OnSelChange();
  timeline_->update();
}

int CPitMgr::SelectedRow() const { return list_->currentRow(); }

// Null means the proposal or no selection; callers that treat these differently test SelectedRow()
// first. The pointer goes into mgr_.entries, so fetch it again after an entry is added or removed.
Pit11MgrEntry* CPitMgr::Selected() {
  const int row = SelectedRow();
  return row >= 0 && row < static_cast<int>(mgr_.entries.size()) ? &mgr_.entries[static_cast<std::size_t>(row)]
                                                                 : nullptr;
}

void CPitMgr::OnSelChange() {
  const Pit11MgrEntry* e = Selected();
  description_->setVisible(e != nullptr);
  description_->setText(e ? QString::fromStdString(e->rec.description) : QString());
  filedMark_->setVisible(e && e->rec.filed);
  const bool any = SelectedRow() >= 0;
  // The proposal can be edited or given another period, which turns it into an entry; describing
  // and deleting need a stored one.
  for (int id : {IDOK, kChangePeriod}) FindCtrl(this, id)->setEnabled(any);
  for (int id : {kDescribe, kDelete}) FindCtrl(this, id)->setEnabled(e != nullptr);
}

void CPitMgr::OnCommand(int id) {
  switch (id) {
    case IDOK:
      OnOK();
      return;
    case kChangePeriod:
      OnChangePeriod();
      return;
    case kDescribe:
      OnDescribe();
      return;
    case kDelete:
      OnDelete();
      return;
    case IDCANCEL:
      OnClose();
      return;
    default:
      BaseDlg::OnCommand(id);
  }
}

void CPitMgr::OnOK() {
  const int row = SelectedRow();
  if (row < 0) return;
  // The identity is read once per dialog; after a failed load the flag stays false and the next
  // try reads again.
  if (!identityLoaded_) {
    if (!LoadPit11OldIdentity(firmId_, employeeId_, identity_)) return;
    identityLoaded_ = true;
  }
  Pit11MgrEntry* stored = Selected();
  Pit11MgrEntry& e = stored ? *stored : mgr_.proposal;
  Pit11OldData d = identity_;
  d.firmId = firmId_;
  d.employeeId = employeeId_;
  d.edition = 0;
  d.from = e.From(year_);
  d.to = e.To(year_);
  // Taken before RecordToForm, which may replace the signer. For the proposal the identity's
  // signer is put back below, while a stored entry keeps what RecordToForm left.
  const std::string signerFirst = d.fillerFirstName, signerSurname = d.fillerSurname;
  RecordToForm(e, d);
  if (!stored) {
    d.raisedCosts = EeHadRaisedCostsInPeriod(firmId_, employeeId_, &d.from, &d.to);
    d.fillerFirstName = signerFirst;
    d.fillerSurname = signerSurname;
  }
  Pit11OldDlg form(d, e.sums, Pit11OldDlg::Mode::kManager, stored && e.rec.filed, this);
  // On cancel the proposal is not adopted and a stored record stays as it was.
  if (form.DoModal() != IDOK) return;
  if (stored) {
    FormToRecord(form.Data(), *stored);
    mgr_.modified = true;
    Refill(row);
    return;
  }
  Pit11MgrEntry& adopted = mgr_.AdoptProposal();
  FormToRecord(form.Data(), adopted);
  // With two stored entries the proposal was row 2; the adopted entry makes three, so row + 1 = 3
  // selects the new proposal.
  Refill(row + 1);
}

void CPitMgr::OnChangePeriod() {
  const int row = SelectedRow();
  if (row < 0) return;
  Pit11MgrEntry* stored = Selected();
  Pit11MgrEntry& e = stored ? *stored : mgr_.proposal;
  if (stored && e.rec.filed && MsgBox(kMgrFiledQuestion, MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) != IDYES) return;
  CDateRangeDlg range(CDateRangeDlg::kTemplateId, 3, this);
  range.from = e.From(year_);
  range.to = e.To(year_);
  if (range.DoModal() != IDOK) return;
  // A record holds its dates as day and month and gets the year from year_, so a date of another
  // year could not be kept. The choice is dropped, not asked again.
  if (PackedYear(range.from) != year_ || PackedYear(range.to) != year_) {
    MsgBox("Obie daty muszą być z roku " + std::to_string(year_));
    return;
  }
  if (stored) {
    mgr_.ChangePeriod(*stored, range.from, range.to);
  } else {
    Pit11MgrEntry& adopted = mgr_.AdoptProposal();
    // Only an adopted entry calls TakeSums, and after ChangePeriod, so that it works with the new
    // period.
    mgr_.ChangePeriod(adopted, range.from, range.to);
    adopted.TakeSums();
  }
  Refill(row);
}

void CPitMgr::OnDescribe() {
  Pit11MgrEntry* e = Selected();
  if (!e) return;
  PIT11Descr dlg(this);
  dlg.description = e->rec.description;
  dlg.filed = e->rec.filed;
  if (dlg.DoModal() != IDOK) return;
  e->rec.description = dlg.description;
  e->rec.filed = dlg.filed;
  mgr_.modified = true;
  // The list draws neither the description nor the filed flag, so refreshing the fields below it
  // is enough.
  OnSelChange();
}

void CPitMgr::OnDelete() {
  Pit11MgrEntry* e = Selected();
  if (!e) return;
  if (e->rec.filed) {
    if (MsgBox(kMgrFiledQuestion, MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) == IDNO) return;
  } else if (MsgBox("Czy usunąć zaznaczoną pozycję?", MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) != IDYES) {
    return;
  }
  mgr_.Remove(static_cast<std::size_t>(SelectedRow()));
  // The size is read after Remove, so this selects the proposal; e must not be used once the entry
  // is gone.
  Refill(static_cast<int>(mgr_.entries.size()));
}

void CPitMgr::OnClose() {
  // The dialog calls Save nowhere else. When it fails the dialog stays open with the changes, and
  // the result is IDCANCEL even after a successful save.
  if (mgr_.modified && !mgr_.Save()) return;  // told; the list stays
  EndDialog(IDCANCEL);
}

// The caller sets description and filed before DoModal and reads them back after IDOK.
PIT11Descr::PIT11Descr(QWidget* parent) : BaseDlg(992, 3, parent) {
  setWindowTitle(QStringLiteral("Adnotacje do deklaracji"));
}

PIT11Descr::~PIT11Descr() = default;

void PIT11Descr::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  auto* label = new Label(QStringLiteral("&Opis:"), true, Body());
  text_ = new QLineEdit(Body());
  // QLineEdit cuts longer text, so a stored description over 80 characters is shown, and stored
  // again, cut to 80.
  text_->setMaxLength(80);
  text_->setMinimumWidth(360);
  SetCtrlId(text_, 5298);
  label->setBuddy(text_);
  filedBox_ = new QCheckBox(QStringLiteral("&Złożona w urzędzie skarbowym"), Body());
  SetCtrlId(filedBox_, 5299);
  layout->addWidget(label);
  layout->addWidget(text_);
  layout->addWidget(filedBox_);
}

bool PIT11Descr::OnInitDialog() {
  if (!BaseDlg::OnInitDialog()) return false;
  DoDataExchange(false);
  text_->setFocus();
  return true;
}

bool PIT11Descr::DoDataExchange(bool save) {
  if (save) {
    description = text_->text().toStdString();
    filed = filedBox_->isChecked();
  } else {
    text_->setText(QString::fromStdString(description));
    filedBox_->setChecked(filed);
  }
  return true;
}
