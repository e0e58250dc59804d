#include "documents/ui/window/lockdlg.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>

#include "base/app/workmonth.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "documents/closing/monthclosing.h"
#include "documents/ui/docuitext.h"

Padlock::Padlock(QWidget* parent) : QWidget(parent) { setMinimumSize(60, 48); }

void Padlock::SetMark(bool closed) {
  closed_ = closed;
  update();
}

void Padlock::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().button().color());
  p.setRenderHint(QPainter::Antialiasing);
  // 50 wide; 42 high open (the shackle raised), 29 closed.
  const int w = 50;
  const int h = closed_ ? 29 : 42;
  const int left = (width() - w) / 2;
  const int top = height() - h;
  const QRect body(left + 5, top + h - 20, 40, 20);
  QPen pen(QColor(90, 90, 90), 4);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (closed_) {
    p.drawArc(QRect(left + 13, top + 1, 24, 20), 0, 180 * 16);
    p.drawLine(left + 13, top + 11, left + 13, body.top());
    p.drawLine(left + 37, top + 11, left + 37, body.top());
  } else {
    p.drawArc(QRect(left + 21, top + 1, 24, 20), 0, 180 * 16);
    p.drawLine(left + 45, top + 11, left + 45, top + 22);
    p.drawLine(left + 21, top + 11, left + 21, body.top());
  }
  p.setPen(Qt::NoPen);
  p.setBrush(closed_ ? QColor(200, 150, 40) : QColor(170, 170, 170));
  p.drawRoundedRect(body, 3, 3);
  p.setBrush(QColor(60, 60, 60));
  p.drawEllipse(QPoint(body.center().x(), body.center().y() - 2), 3, 3);
}

LockDlg::LockDlg(std::int32_t firmId, const std::string& firmName, QWidget* parent)
    : Base0Dlg(kTemplateId, parent), firmId_(firmId), firmName_(firmName) {
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  first_ = year * 12 + month - 1 - 3;
}

LockDlg::~LockDlg() = default;

void LockDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  auto* back = new QPushButton(QStringLiteral("<"), Body());
  SetCtrlId(back, 5718);
  auto* forward = new QPushButton(QStringLiteral(">"), Body());
  SetCtrlId(forward, 5719);
  grid->addWidget(back, 1, 0);
  for (int i = 0; i < 5; ++i) {
    padlocks_[i] = new Padlock(Body());
    SetCtrlId(padlocks_[i], 5700 + i);
    buttons_[i] = new QPushButton(Body());
    SetCtrlId(buttons_[i], 5710 + i);
    buttons_[i]->setAutoDefault(false);
    grid->addWidget(padlocks_[i], 0, i + 1, Qt::AlignHCenter);
    grid->addWidget(buttons_[i], 1, i + 1);
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] { Toggle(i); });
  }
  grid->addWidget(forward, 1, 6);
  auto* close = new QPushButton(QStringLiteral("Zamknij"), Body());
  SetCtrlId(close, 2);
  grid->addWidget(close, 2, 5, 1, 2);
  connect(close, &QPushButton::clicked, this, [this] { EndDialog(IDCANCEL); });
  connect(back, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(forward, &QPushButton::clicked, this, [this] { Move(1); });
}

int LockDlg::ReadMark(int monthNumber) {
  const MonthState state = GetMonthStateForPayroll(firmId_, monthNumber / 12, monthNumber % 12 + 1);
  if (state == MonthState::Unknown) return -1;
  return state == MonthState::Closed ? 1 : 0;
}

bool LockDlg::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  setWindowTitle(ToQ("Zamykanie miesięcy - " + firmName_));
  for (int i = 0; i < 5; ++i) {
    const int mark = ReadMark(first_ + i);
    if (mark < 0) {
      EndDialog(IDCANCEL);
      return false;
    }
    marks_[i] = mark == 1;
  }
  ShowMonths();
  return true;
}

QString LockDlg::MonthText(int i) const {
  const int n = first_ + i;
  return ToQ(CMonth(n / 12, n % 12 + 1).Format());
}

void LockDlg::ShowMonths() {
  for (int i = 0; i < 5; ++i) {
    padlocks_[i]->SetMark(marks_[i]);
    buttons_[i]->setText(MonthText(i));
  }
}

void LockDlg::Toggle(int i) {
  const int n = first_ + i;
  if (!SetMonthClosedForPayroll(firmId_, n / 12, n % 12 + 1, !marks_[i])) return;
  marks_[i] = !marks_[i];
  ShowMonths();
}

void LockDlg::Move(int by) {
  const int edge = by < 0 ? first_ - 1 : first_ + 5;
  const int mark = ReadMark(edge);
  if (mark < 0) return;
  const bool closed = mark == 1;
  if (by < 0) {
    for (int i = 4; i > 0; --i) marks_[i] = marks_[i - 1];
    marks_[0] = closed;
  } else {
    for (int i = 0; i < 4; ++i) marks_[i] = marks_[i + 1];
    marks_[4] = closed;
  }
  first_ += by;
  ShowMonths();
}

void OpenPayrollMonthLock(std::int32_t firmId, const std::string& firmName, QWidget* parent) {
  LockDlg dlg(firmId, firmName, parent);
  dlg.DoModal();
}
