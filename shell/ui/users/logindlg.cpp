#include "shell/ui/users/logindlg.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "shell/ui/users/useredits.h"
#include "shell/users/currentuser.h"

CLoginDlg::CLoginDlg(QWidget* parent) : BaseDlg(kTemplateId, kBarConfirmMask, parent) {
  setWindowTitle(QStringLiteral("Logowanie do programu"));
}

void CLoginDlg::CreateControls() {
  auto* form = new QFormLayout(Body());
  QLineEdit* name = MakeCapitalsEdit(Body(), 1351);
  QLineEdit* pwd = MakeCapitalsEdit(Body(), 1352);
  pwd->setEchoMode(QLineEdit::Password);
  auto* nameLabel = new QLabel(QStringLiteral("&Użytkownik:"), Body());
  nameLabel->setBuddy(name);
  auto* pwdLabel = new QLabel(QStringLiteral("&Hasło:"), Body());
  pwdLabel->setBuddy(pwd);
  form->addRow(nameLabel, name);
  form->addRow(pwdLabel, pwd);
}

bool CLoginDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  UpdateData(false);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->geometry();
    move(r.left() + (r.width() - width()) / 2, r.top() + r.height() / 2);
  }
  return true;
}

bool CLoginDlg::DoDataExchange(bool save) {
  auto* name = FindCtrlAs<QLineEdit>(this, 1351);
  auto* pwd = FindCtrlAs<QLineEdit>(this, 1352);
  if (!save) {
    name->setText(userName);
    pwd->setText(password);
    return true;
  }
  if (name->text().isEmpty()) {
    MsgBox("Trzeba się przedstawić");
    name->setFocus();
    return false;
  }
  userName = name->text().toUpper();
  password = pwd->text().toUpper();
  return true;
}

CUserNameDlg::CUserNameDlg(QWidget* parent) : BaseDlg(kTemplateId, kBarConfirmMask, parent) {
  setWindowTitle(QStringLiteral("Użytkownik"));
}

void CUserNameDlg::CreateControls() {
  auto* form = new QFormLayout(Body());
  auto* edit = new QLineEdit(Body());
  SetCtrlId(edit, 1351);
  edit->setMaxLength(50);
  edit->setMinimumWidth(260);
  auto* label = new QLabel(QStringLiteral("&Imię i nazwisko:"), Body());
  label->setBuddy(edit);
  form->addRow(label, edit);
}

bool CUserNameDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  UpdateData(false);
  return true;
}

bool CUserNameDlg::DoDataExchange(bool save) {
  auto* edit = FindCtrlAs<QLineEdit>(this, 1351);
  if (save)
    name = edit->text();
  else
    edit->setText(name);
  return true;
}

void InstallUserDialogs() {
  SetLoginFailureSound([] { MessageBeep(); });
  SetLoginDialogHandler([](std::string& name, std::string& password) {
    CLoginDlg dlg(GetMainWindow());
    if (dlg.DoModal() != IDOK) return false;
    name = dlg.userName.toStdString();
    password = dlg.password.toStdString();
    return true;
  });
  SetUserNameDialogHandler([](std::string& name) {
    CUserNameDlg dlg(GetMainWindow());
    dlg.name = QString::fromStdString(name);
    if (dlg.DoModal() != IDOK) return false;
    name = dlg.name.toStdString();
    return true;
  });
}
