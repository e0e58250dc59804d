#include "baseui/ui/report/repdlg.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/report/reportbrowser.h"
#include "baseui/ui/report/reportframe.h"

namespace report {

RepDlg::RepDlg(ReportContent content, QWidget* parent)
    : CAccelDialog(202, parent, IDR_REPORT_MENU) {
  RegisterReportMenus();
  fitToScreen_ = false;
  closingMessage_ = content.closingMessage;
  closingMessageType_ = content.closingMessageType;
  setWindowTitle(QString::fromStdString(content.title));
  browser_ = new Browser(std::move(content));
}

RepDlg::~RepDlg() = default;

void RepDlg::CreateControls() {
  const ReportContent& c = browser_->Content();
  auto* layout = new QVBoxLayout(Body());
  if (!c.subtitle.empty() || c.showCounter) {
    auto* band = new QHBoxLayout;
    subtitle_ = new QLabel(QString::fromStdString(c.subtitle));
    subtitle_->setObjectName(QStringLiteral("1361"));
    band->addWidget(subtitle_, 1);
    if (c.showCounter) {
      counter_ = new QLabel;
      counter_->setObjectName(QStringLiteral("1362"));
      counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      counter_->setMinimumWidth(8 * fontMetrics().averageCharWidth() * 2);
      band->addWidget(counter_);
      browser_->counterSink = [this](const QString& text) { counter_->setText(text); };
    }
    layout->addLayout(band);
  }
  browser_->Create(c.name, Body(), IDC_BROWSER, QRect());
  browser_->setMinimumHeight(GetListHeaderHeight() + 10 * (GetListRowHeight() + 1));
  layout->addWidget(browser_, 1);
  if (!c.footnote.empty()) {
    footnote_ = new QLabel(QString::fromStdString(c.footnote));
    footnote_->setObjectName(QStringLiteral("1363"));
    layout->addWidget(footnote_);
  }
  menuBar_ = new QMenuBar;
  if (QMenu* menu = LoadSubMenu(IDR_REPORT_MENU, 0, menuBar_)) {
    menuBar_->addMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenu(); });
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
      if (int id = MenuCommandOf(a)) OnCommand(id);
    });
  }
  SetTopStrip(menuBar_);
}

void RepDlg::UpdateMenu() {
  for (QMenu* menu : menuBar_->findChildren<QMenu*>()) {
    for (QAction* a : menu->actions()) {
      if (int id = MenuCommandOf(a)) a->setEnabled(browser_->IsReportCommandEnabled(id, true));
    }
  }
}

bool RepDlg::OnInitDialog() {
  CAccelDialog::OnInitDialog();
  // The grid takes its size (and loads its rows) before the menu states are
  // set, as the rows decide them.
  if (QLayout* l = Body()->layout()) l->activate();
  QResizeEvent sized(browser_->size(), browser_->size());
  QCoreApplication::sendEvent(browser_, &sized);
  UpdateMenu();
  // Widened to show the whole content where the screen allows.
  int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int extra = browser_->GetContentWidth() + bar - browser_->viewport()->width() + 2;
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) extra = std::min(extra, screen->availableGeometry().width() - width());
  if (extra > 0) resize(width() + extra, height());
  browser_->setFocus();
  if (!closingMessage_.empty()) {
    QTimer::singleShot(0, this, [this] {
      std::string text = std::exchange(closingMessage_, std::string());
      if (!text.empty()) MsgBox(text, closingMessageType_);
    });
  }
  return false;
}

void RepDlg::OnCommand(int id) {
  if (id == ID_REPORT_CLOSE) {
    EndDialog(IDCANCEL);
    return;
  }
  if (id == IDOK || id == IDCANCEL || id == 57670) {
    CAccelDialog::OnCommand(id);
    return;
  }
  if (browser_->IsReportCommandEnabled(id, true)) browser_->OnReportCommand(id);
  UpdateMenu();
}

QString RepDlg::GetCounterText() const { return counter_ ? counter_->text() : QString(); }

}  // namespace report
