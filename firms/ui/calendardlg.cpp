#include "firms/ui/calendardlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/dates/date.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/display/dialogfont.h"

namespace {

const char* const kWeekDays[] = {"Pn", "Wt", "Śr", "Cz", "Pt", "So", "Nd"};

int DaysInMonth(int year, int month) { return PackedDay(PackedLastDayOfMonth(year, month)); }

}  // namespace

CCalendarDlg::CCalendarDlg(QWidget* parent) : BaseDlg(kTemplateId, 3, parent) {
  setWindowTitle(QStringLiteral("Dni wolne w roku"));
}

void CCalendarDlg::CreateControls() {
  auto* outer = new QVBoxLayout(Body());
  year_ = new QLabel(Body());
  QFont bold = year_->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  year_->setFont(bold);
  year_->setAlignment(Qt::AlignCenter);
  outer->addWidget(year_);
  auto* note = new QLabel(
      QStringLiteral("Zaznaczone dni są wolne od pracy; kliknięcie dnia zmienia jego stan."),
      Body());
  note->setAlignment(Qt::AlignCenter);
  outer->addWidget(note);

  auto* months = new QGridLayout;
  months->setHorizontalSpacing(DialogUnits::Of(font()).X(8));
  const QLocale polish(QLocale::Polish, QLocale::Poland);
  const int cell = DialogUnits::Of(font()).Y(11);
  for (int m = 1; m <= 12; ++m) {
    auto* box = new QWidget(Body());
    auto* grid = new QGridLayout(box);
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    QString name = polish.standaloneMonthName(m);
    name[0] = name[0].toUpper();
    auto* title = new QLabel(name, box);
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    grid->addWidget(title, 0, 0, 1, 7);
    for (int d = 0; d < 7; ++d) {
      auto* head = new QLabel(QString::fromUtf8(kWeekDays[d]), box);
      head->setAlignment(Qt::AlignCenter);
      grid->addWidget(head, 1, d);
    }
    for (int d = 1; d <= 31; ++d) {
      auto* b = new QToolButton(box);
      b->setText(QString::number(d));
      b->setCheckable(true);
      b->setFixedSize(cell + 4, cell);
      b->setAutoRaise(false);
      b->setFocusPolicy(Qt::NoFocus);
      // Placed as in a month starting on Monday until the year is known.
      grid->addWidget(b, 2 + (d - 1) / 7, (d - 1) % 7);
      days_[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)] = b;
      connect(b, &QToolButton::toggled, this, [this, m, d](bool off) {
        std::uint32_t& mask = calendar_.masks[static_cast<std::size_t>(m - 1)];
        const std::uint32_t bit = 1u << (d - 1);
        mask = off ? (mask | bit) : (mask & ~bit);
      });
    }
    // A month may need six weeks.
    grid->setRowMinimumHeight(7, cell);
    months->addWidget(box, (m - 1) / 4, (m - 1) % 4, Qt::AlignTop);
  }
  outer->addLayout(months);
  setStyleSheet(QStringLiteral("QToolButton:checked { background: #d03030; color: white; }"));
}

bool CCalendarDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  ShowDays();
  ApplyFinalSize();
  return result;
}

void CCalendarDlg::SetDays(const Calendar& calendar) {
  calendar_ = calendar;
  if (year_) ShowDays();
}

void CCalendarDlg::GetDays(Calendar& calendar) const {
  calendar.year = calendar_.year;
  calendar.masks = calendar_.masks;
}

QToolButton* CCalendarDlg::DayButton(int month, int day) const {
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(calendar_.year, month))
    return nullptr;
  return days_[static_cast<std::size_t>(month - 1)][static_cast<std::size_t>(day - 1)];
}

void CCalendarDlg::ShowDays() {
  year_->setText(QString::number(calendar_.year));
  const Calendar kept = calendar_;
  for (int m = 1; m <= 12; ++m) {
    const int length = calendar_.year > 0 ? DaysInMonth(calendar_.year, m) : 31;
    const int first = calendar_.year > 0 ? (CDate(calendar_.year, m, 1).DayOfWeek() + 6) % 7 : 0;
    auto* grid = qobject_cast<QGridLayout*>(
        days_[static_cast<std::size_t>(m - 1)][0]->parentWidget()->layout());
    for (int d = 1; d <= 31; ++d) {
      QToolButton* b = days_[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)];
      if (d > length) {
        b->hide();
        continue;
      }
      const int pos = first + d - 1;
      grid->addWidget(b, 2 + pos / 7, pos % 7);
      b->show();
      b->setChecked(calendar_.IsDayOff(m, d));
    }
  }
  calendar_ = kept;
}

bool EditCalendar(Calendar& calendar, QWidget* parent) {
  CCalendarDlg dlg(parent);
  dlg.SetDays(calendar);
  if (dlg.DoModal() != IDOK) return false;
  Calendar edited = calendar;
  dlg.GetDays(edited);
  if (edited.masks == calendar.masks) return false;
  calendar = edited;
  return true;
}
