#include "shell/ui/users/passworddlgs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "platform/win/utf8.h"
#include "shell/ui/users/useredits.h"
#include "shell/users/useradmin.h"

namespace {

constexpr int kMaxLength = static_cast<int>(kMaxPasswordLength);

}  // namespace

SetPwdDlg::SetPwdDlg(std::int32_t userId, const QString& userName, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask, parent), userId_(userId), userName_(userName) {
  setWindowTitle(QStringLiteral("Zmiana hasła"));
}

SetPwdDlg::~SetPwdDlg() = default;

void SetPwdDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  auto* name = new QLineEdit(Body());
  SetCtrlId(name, 7401);
  name->setReadOnly(true);
  name->setFocusPolicy(Qt::NoFocus);
  password_ = std::make_unique<PasswordPair>(Body(), 7405, 7409, kMaxLength);
  show_ = new CheckBox(QStringLiteral("Pokazuj &hasło"), true, Body());
  SetCtrlId(show_, 7407);
  grid->addWidget(new QLabel(QStringLiteral("Nazwa użytkownika:"), Body()), 0, 0);
  grid->addWidget(name, 0, 1);
  password_->AddTo(grid, 1, 1, QStringLiteral("&Nowe hasło:"));
  grid->addWidget(show_, 2, 1);
  connect(show_, &QCheckBox::toggled, this, [this](bool on) { password_->Show(on); });
}

bool SetPwdDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  FindCtrlAs<QLineEdit>(this, 7401)->setText(userName_);
  password_->Visible()->setFocus();
  return false;
}

void SetPwdDlg::OnOK() {
  const PasswordResult result = SetUserPassword(userId_, password_->Text().toStdString());
  if (result == PasswordResult::Changed) {
    EndDialog(IDOK);
    return;
  }
  if (result == PasswordResult::TooShort) password_->Visible()->setFocus();
}

ChngPwdDlg::ChngPwdDlg(QWidget* parent) : BaseDlg(kTemplateId, kBarConfirmMask, parent) {
  setWindowTitle(QStringLiteral("Zmiana hasła"));
}

ChngPwdDlg::~ChngPwdDlg() = default;

void ChngPwdDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  old_ = std::make_unique<PasswordPair>(Body(), 1251, 1254, kMaxLength);
  new_ = std::make_unique<PasswordPair>(Body(), 1252, 1255, kMaxLength);
  repeated_ = std::make_unique<PasswordPair>(Body(), 1253, 1256, kMaxLength);
  const struct {
    const char* label;
    PasswordPair* pair;
  } rows[] = {{"&Stare hasło:", old_.get()},
              {"&Nowe hasło:", new_.get()},
              {"&Powtórz nowe:", repeated_.get()}};
  int row = 0;
  for (const auto& r : rows) r.pair->AddTo(grid, row++, 1, QString::fromUtf8(r.label));
  show_ = new CheckBox(QStringLiteral("Pokazuj &hasła"), true, Body());
  SetCtrlId(show_, 1250);
  grid->addWidget(show_, row, 1);
  connect(show_, &QCheckBox::toggled, this, [this](bool on) {
    for (PasswordPair* pair : {old_.get(), new_.get(), repeated_.get()}) pair->Show(on);
  });
}

bool ChngPwdDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  old_->Visible()->setFocus();
  return false;
}

void ChngPwdDlg::OnOK() {
  const std::string fresh = new_->Text().toStdString();
  if (platform::win::Utf8Length(fresh) >= kMinPasswordLength && new_->Text() != repeated_->Text()) {
    MsgBox("Nowe hasło powtórzono błędnie");
    repeated_->Visible()->setFocus();
    return;
  }
  switch (ChangeOwnPassword(old_->Text().toStdString(), fresh)) {
    case PasswordResult::Changed:
      EndDialog(IDOK);
      break;
    case PasswordResult::NoSuchUser:
      EndDialog(IDCANCEL);
      break;
    case PasswordResult::TooShort:
      new_->Visible()->setFocus();
      break;
    case PasswordResult::WrongOldPassword:
      old_->Visible()->setFocus();
      break;
    case PasswordResult::Failed:
      break;
  }
}

void ShowChangePasswordDialog() {
  ChngPwdDlg dlg;
  dlg.DoModal();
}
