#include "shell/ui/web/dubiexbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "base/app/browser.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "shell/web/dubiex.h"

DubiexMsgBox::DubiexMsgBox(const QString& message, const QString& url, bool forInvoice,
                           QWidget* parent)
    : Base0Dlg(kTemplateId, parent), message_(message), url_(url), forInvoice_(forInvoice) {
  setWindowTitle(QStringLiteral("Informacja z Dubiex"));
}

QPushButton* DubiexMsgBox::Button(int id) const { return FindCtrlAs<QPushButton>(this, id); }

void DubiexMsgBox::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  box->setContentsMargins(0, 0, 0, 0);
  // The icon and the message on white across the top.
  auto* top = new QWidget(Body());
  top->setAutoFillBackground(true);
  QPalette white = top->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  top->setPalette(white);
  auto* topRow = new QHBoxLayout(top);
  auto* icon = new QLabel(top);
  SetCtrlId(icon, 6411);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(top);
  SetCtrlId(text, 6412);
  text->setWordWrap(true);
  text->setMinimumWidth(DialogUnits::Of(font()).X(200));
  topRow->addWidget(icon);
  topRow->addWidget(text, 1);
  box->addWidget(top);
  auto* lower = new QVBoxLayout;
  lower->setContentsMargins(11, 6, 11, 11);
  auto* question = new QLabel(QStringLiteral("Czy chcesz zmienić formę płatności?"), Body());
  SetCtrlId(question, 6413);
  lower->addWidget(question);
  auto* buttons = new QHBoxLayout;
  auto* details = new PushBtn(QStringLiteral("&Pokaż szczegóły"), Body());
  SetCtrlId(details, 6414);
  auto* yes = new PushBtn(QStringLiteral("&Tak"), Body());
  SetCtrlId(yes, IDOK);
  auto* no = new PushBtn(QStringLiteral("&Nie"), Body());
  SetCtrlId(no, IDCANCEL);
  buttons->addWidget(details);
  buttons->addStretch(1);
  buttons->addWidget(yes);
  buttons->addWidget(no);
  lower->addLayout(buttons);
  box->addLayout(lower);
  connect(yes, &QPushButton::clicked, this, [this] { EndDialog(IDOK); });
  connect(no, &QPushButton::clicked, this, [this] { EndDialog(IDCANCEL); });
  connect(details, &QPushButton::clicked, this, [this] { OpenInBrowser(url_.toStdString()); });
}

bool DubiexMsgBox::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  FindCtrlAs<QLabel>(this, 6412)->setText(message_);
  QPushButton* yes = Button(IDOK);
  QPushButton* no = Button(IDCANCEL);
  if (forInvoice_) {
    yes->setDefault(true);
    yes->setFocus();
  } else {
    no->setText(QStringLiteral("OK"));
    no->setDefault(true);
    no->setFocus();
    yes->hide();
    FindCtrl(this, 6413)->hide();
  }
  return false;
}

void InstallDubiexMsgBox() {
  SetDubiexMsgBoxHandler([](const std::string& message, const std::string& url, bool forInvoice) {
    DubiexMsgBox box(QString::fromStdString(message), QString::fromStdString(url), forInvoice,
                     GetMainWindow());
    return box.DoModal() == IDOK ? IDOK : IDCANCEL;
  });
}
