#include "shell/ui/users/usersdlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>
#include <memory>
#include <vector>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "shell/ui/users/membershipdlg.h"
#include "shell/ui/users/passworddlgs.h"
#include "shell/ui/users/ritdlg.h"
#include "shell/ui/users/uglistbox.h"
#include "shell/ui/users/useredits.h"

namespace {

constexpr int kUserListId = 7431;
constexpr int kGroupListId = 7338;

}  // namespace

struct UGListDlg::ListButton {
  int id;
  const char* text;
  void (UGListDlg::*action)();
  bool needsItem;
};

std::vector<UGListDlg::ListButton> UGListDlg::Buttons(bool users) {
  if (users)
    return {{7432, "&Dopisz", &UGListDlg::OnAdd, false},
            {7433, "&Zmień", &UGListDlg::OnChange, true},
            {7434, "&Usuń", &UGListDlg::OnDelete, true},
            {7435, "&Hasło", &UGListDlg::OnPassword, true},
            {7436, "&Prawa", &UGListDlg::OnRights, true},
            {7437, "Przy&należność", &UGListDlg::OnMembership, true}};
  return {{7339, "&Dopisz", &UGListDlg::OnAdd, false},
          {7340, "&Zmień", &UGListDlg::OnChange, true},
          {7391, "&Usuń", &UGListDlg::OnDelete, true},
          {7392, "&Członkowie", &UGListDlg::OnMembership, true},
          {7393, "&Prawa", &UGListDlg::OnRights, true}};
}

UGListDlg::UGListDlg(unsigned templateId, bool users, QWidget* parent)
    : BaseDlg(templateId, 0, parent), users_(users) {
  setWindowTitle(users ? QStringLiteral("Użytkownicy") : QStringLiteral("Grupy"));
}

QPushButton* UGListDlg::Button(int id) const { return FindCtrlAs<QPushButton>(this, id); }

void UGListDlg::CreateControls() {
  auto* row = new QHBoxLayout(Body());
  list_ = new CUGListBox(Body());
  SetCtrlId(list_, users_ ? kUserListId : kGroupListId);
  const DialogUnits du = DialogUnits::Of(font());
  list_->setMinimumSize(du.X(220), du.Y(140));
  row->addWidget(list_, 1);
  auto* column = new QVBoxLayout;
  for (const ListButton& b : Buttons(users_)) {
    auto* button = new PushBtn(QString::fromUtf8(b.text), Body());
    SetCtrlId(button, b.id);
    connect(button, &QPushButton::clicked, this, [this, action = b.action] { (this->*action)(); });
    column->addWidget(button);
  }
  column->addStretch(1);
  row->addLayout(column);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnChange(); });
}

bool UGListDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  list_->SetGeometry(this);
  Fill(0);
  list_->setFocus();
  return false;
}

void UGListDlg::Fill(int index, std::int32_t id) {
  std::vector<UGItem> items;
  if (users_)
    ReadUsers(items);
  else
    ReadGroups(items);
  list_->RemoveAll();
  for (const UGItem& item : items) list_->AddItem(item);
  list_->SetGeometry(this);
  const int count = list_->count();
  if (count > 0) {
    int wanted = std::min(std::max(index, 0), count - 1);
    for (int k = 0; id != 0 && k < count; ++k)
      if (list_->GetItem(k)->id == id) wanted = k;
    list_->setCurrentRow(wanted);
  }
  list_->setEnabled(count > 0);
  for (const ListButton& b : Buttons(users_))
    if (b.needsItem) Button(b.id)->setEnabled(count > 0);
}

bool UGListDlg::EditItem(UGItem& item) {
  if (users_) {
    UserDlg dlg(this);
    dlg.user = item;
    if (dlg.DoModal() != IDOK) return false;
    item = dlg.user;
    return SaveUser(item) == SaveResult::Saved;
  }
  GroupDlg dlg(this);
  dlg.group = item;
  if (dlg.DoModal() != IDOK) return false;
  item = dlg.group;
  return SaveGroup(item) == SaveResult::Saved;
}

void UGListDlg::OnAdd() {
  UGItem item;
  if (EditItem(item)) Fill(list_->count(), item.id);
}

void UGListDlg::OnChange() {
  const UGItem* selected = list_->GetSelectedItem();
  if (!selected) return;
  UGItem item = *selected;
  const int index = list_->currentRow();
  if (EditItem(item)) Fill(index, item.id);
}

void UGListDlg::OnDelete() {
  const UGItem* selected = list_->GetSelectedItem();
  if (!selected) return;
  const int index = list_->currentRow();
  const std::int32_t id = selected->id;
  const char* question =
      users_ ? "Wskazany użytkownik zostanie usunięty..." : "Wskazana grupa zostanie usunięta...";
  if (MsgBox(question, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) != IDOK) return;
  if (users_ ? DeleteUser(id) : DeleteGroup(id)) Fill(index);
}

void UGListDlg::OnPassword() {
  const UGItem* selected = list_->GetSelectedItem();
  if (!selected) return;
  SetPwdDlg dlg(selected->id, QString::fromStdString(selected->name), this);
  dlg.DoModal();
}

void UGListDlg::OnRights() {
  const UGItem* selected = list_->GetSelectedItem();
  if (!selected) return;
  const QString caption =
      (users_ ? QStringLiteral("Prawa użytkownika ") : QStringLiteral("Prawa grupy ")) +
      QString::fromStdString(selected->name);
  std::unique_ptr<CRitDlg> dlg;
  {
    WaitCursorScope wait;  // while the rights are read
    dlg = std::make_unique<CRitDlg>(users_, selected->id, caption, GetMainWindow());
  }
  dlg->DoModal();
  list_->setFocus();
}

void UGListDlg::OnMembership() {
  const UGItem* selected = list_->GetSelectedItem();
  if (!selected) return;
  const QString name = QString::fromStdString(selected->name);
  if (users_) {
    CUGDlg dlg(selected->id, name, this);
    dlg.DoModal();
  } else {
    CGUDlg dlg(selected->id, name, this);
    dlg.DoModal();
  }
}

UsersDlg::UsersDlg(QWidget* parent) : UGListDlg(kTemplateId, true, parent) {}

GroupsDlg::GroupsDlg(QWidget* parent) : UGListDlg(kTemplateId, false, parent) {}

UserDlg::UserDlg(QWidget* parent) : BaseDlg(kTemplateId, kBarConfirmMask, parent) {
  setWindowTitle(QStringLiteral("Użytkownik"));
}

void UserDlg::CreateControls() {
  auto* form = new QFormLayout(Body());
  name_ = MakeCapitalsEdit(Body(), 7331, static_cast<int>(kMaxUserNameLength));
  descr_ = new QLineEdit(Body());
  SetCtrlId(descr_, 7332);
  descr_->setMaxLength(static_cast<int>(kMaxUserDescrLength));
  descr_->setMinimumWidth(DialogUnits::Of(font()).X(160));
  operator_ = new QLineEdit(Body());
  SetCtrlId(operator_, 7334);
  operator_->setMaxLength(10);
  operator_->setValidator(
      new QIntValidator(0, std::numeric_limits<std::int32_t>::max(), operator_));
  auto* nameLabel = new QLabel(QStringLiteral("&Nazwa:"), Body());
  nameLabel->setBuddy(name_);
  auto* descrLabel = new QLabel(QStringLiteral("&Imię i nazwisko:"), Body());
  descrLabel->setBuddy(descr_);
  auto* operatorLabel = new QLabel(QStringLiteral("ID operatora Sarnet:"), Body());
  SetCtrlId(operatorLabel, 7333);
  form->addRow(nameLabel, name_);
  form->addRow(descrLabel, descr_);
  form->addRow(operatorLabel, operator_);
  folder_ = new QLabel(Body());
  SetCtrlId(folder_, 7335);
  QFont small = folder_->font();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  folder_->setFont(small);
  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(folder_);
}

bool UserDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  name_->setText(QString::fromStdString(user.name));
  descr_->setText(QString::fromStdString(user.descr));
  operator_->setText(user.flag != 0 ? QString::number(user.flag) : QString());
  folder_->setVisible(user.id != 0);
  if (user.id != 0) folder_->setText(QString::fromStdString(GetUserFolder(user.id)));
  name_->setFocus();
  return false;
}

void UserDlg::OnOK() {
  const std::string refusal = CheckUserName(name_->text().toStdString());
  if (!refusal.empty()) {
    MsgBox(refusal);
    name_->setFocus();
    return;
  }
  // The edit keeps to numbers that fit the field.
  if (!operator_->text().isEmpty() && !operator_->hasAcceptableInput()) {
    MsgBox("Niepoprawne ID operatora Sarnet");
    operator_->setFocus();
    return;
  }
  user.name = name_->text().toUpper().toStdString();
  user.descr = descr_->text().toStdString();
  user.flag = operator_->text().isEmpty() ? 0 : operator_->text().toInt();
  EndDialog(IDOK);
}

GroupDlg::GroupDlg(QWidget* parent) : BaseDlg(kTemplateId, kBarConfirmMask, parent) {
  setWindowTitle(QStringLiteral("Grupa"));
}

void GroupDlg::CreateControls() {
  auto* form = new QFormLayout(Body());
  name_ = MakeCapitalsEdit(Body(), 7336, static_cast<int>(kMaxUserNameLength));
  descr_ = new QLineEdit(Body());
  SetCtrlId(descr_, 7337);
  descr_->setMaxLength(static_cast<int>(kMaxUserDescrLength));
  descr_->setMinimumWidth(DialogUnits::Of(font()).X(160));
  auto* nameLabel = new QLabel(QStringLiteral("&Nazwa:"), Body());
  nameLabel->setBuddy(name_);
  auto* descrLabel = new QLabel(QStringLiteral("&Opis:"), Body());
  descrLabel->setBuddy(descr_);
  form->addRow(nameLabel, name_);
  form->addRow(descrLabel, descr_);
}

bool GroupDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  name_->setText(QString::fromStdString(group.name));
  descr_->setText(QString::fromStdString(group.descr));
  name_->setFocus();
  return false;
}

void GroupDlg::OnOK() {
  const std::string refusal = CheckGroupName(name_->text().toStdString());
  if (!refusal.empty()) {
    MsgBox(refusal);
    name_->setFocus();
    return;
  }
  group.name = name_->text().toUpper().toStdString();
  group.descr = descr_->text().toStdString();
  EndDialog(IDOK);
}

void ShowUsersDialog() {
  UsersDlg dlg;
  dlg.DoModal();
}

void ShowGroupsDialog() {
  GroupsDlg dlg;
  dlg.DoModal();
}
