#include "baseui/ui/controls/monthcalpopup.h"

#include <QKeyEvent>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"

QDate ToQDate(const CDate& date) {
  if (date.IsNull()) return {};
  return QDate(date.year(), date.month(), date.day());
}

CDate FromQDate(const QDate& date) {
  if (!date.isValid()) return {};
  return CDate(date.year(), date.month(), date.day());
}

MonthCal::MonthCal(QWidget* parent) : QCalendarWidget(parent) {
  setLocale(QLocale(QLocale::Polish, QLocale::Poland));
  setFirstDayOfWeek(Qt::Monday);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setGridVisible(false);
  QPalette p = SchemePalette(GetColorScheme());
  if (IsDarkScheme()) {
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::AlternateBase, QPalette::Button})
      p.setColor(role, scheme::kDarkEditBk);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
      p.setColor(role, Qt::white);
    QTextCharFormat weekday;
    weekday.setForeground(Qt::white);
    for (int d = Qt::Monday; d <= Qt::Friday; ++d)
      setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(d), weekday);
    QTextCharFormat header;
    header.setForeground(scheme::kDarkStaticText);
    header.setBackground(Qt::black);
    setHeaderTextFormat(header);
  }
  setPalette(p);
  for (QWidget* w : findChildren<QWidget*>()) w->setPalette(p);
}

void MonthCal::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (QWidget* popup = window()) popup->close();
    return;
  }
  QCalendarWidget::keyPressEvent(event);
}

MonthCalPopup::MonthCalPopup(QWidget* combo, const CDate& start)
    : QWidget(combo, Qt::Popup), start_(start) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(1, 1, 1, 1);
  calendar_ = new MonthCal(this);
  calendar_->setFont(combo->font());
  box->addWidget(calendar_);
  if (!start.IsNull()) calendar_->setSelectedDate(ToQDate(start));
  connect(calendar_, &QCalendarWidget::clicked, this, &MonthCalPopup::Pick);
  connect(calendar_, &QCalendarWidget::activated, this, &MonthCalPopup::Pick);
  resize(calendar_->minimumSizeHint().expandedTo(calendar_->sizeHint()) + QSize(2, 2));
  move(combo->mapToGlobal(QPoint(0, combo->height())));
  setFocusProxy(calendar_);
}

void MonthCalPopup::Pick(const QDate& day) {
  const CDate date = FromQDate(day);
  close();
  if (!date.IsNull()) emit datePicked(date);
}

void MonthCalPopup::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  calendar_->setFocus();
}
