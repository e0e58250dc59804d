#include "shell/ui/users/membershipdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <vector>

#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "shell/users/useradmin.h"

namespace {

// Control ids: left list, right list, add, remove.
struct MembershipIds {
  int in, out, add, remove;
  const char* inLabel;
  const char* outLabel;
};

constexpr MembershipIds kOfUser{
    7421, 7424, 7422, 7423, "Grupy do których &należy", "Poz&ostałe grupy"};
constexpr MembershipIds kOfGroup{
    7394, 7397, 7395, 7396, "&Członkowie grupy", "Poz&ostali użytkownicy"};

void FillList(QListWidget* list, const std::vector<UGItem>& items) {
  list->clear();
  for (const UGItem& item : items) {
    auto* row = new QListWidgetItem(QString::fromStdString(item.name), list);
    row->setData(Qt::UserRole, item.id);
  }
  if (list->count() > 0) list->setCurrentRow(0);
}

std::int32_t SelectedId(const QListWidget* list) {
  const QListWidgetItem* row = list->currentItem();
  return row && row->isSelected() ? row->data(Qt::UserRole).toInt() : 0;
}

}  // namespace

MembershipDlg::MembershipDlg(unsigned templateId, bool ofUser, std::int32_t id, const QString& name,
                             QWidget* parent)
    : BaseDlg(templateId, 0, parent), ofUser_(ofUser), id_(id) {
  setWindowTitle((ofUser ? QStringLiteral("Przynależność użytkownika ")
                         : QStringLiteral("Członkowie grupy ")) +
                 name);
}

void MembershipDlg::CreateControls() {
  const MembershipIds& ids = ofUser_ ? kOfUser : kOfGroup;
  auto* grid = new QGridLayout(Body());
  in_ = new QListWidget(Body());
  out_ = new QListWidget(Body());
  SetCtrlId(in_, ids.in);
  SetCtrlId(out_, ids.out);
  const DialogUnits du = DialogUnits::Of(font());
  for (QListWidget* list : {in_, out_}) list->setMinimumSize(du.X(90), du.Y(110));
  auto* inLabel = new QLabel(QString::fromUtf8(ids.inLabel), Body());
  auto* outLabel = new QLabel(QString::fromUtf8(ids.outLabel), Body());
  inLabel->setBuddy(in_);
  outLabel->setBuddy(out_);
  add_ = new PushBtn(QStringLiteral("&Dodaj <<"), Body());
  remove_ = new PushBtn(QStringLiteral("&Usuń >>"), Body());
  SetCtrlId(add_, ids.add);
  SetCtrlId(remove_, ids.remove);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(add_);
  buttons->addWidget(remove_);
  buttons->addStretch(1);
  grid->addWidget(inLabel, 0, 0);
  grid->addWidget(outLabel, 0, 2);
  grid->addWidget(in_, 1, 0);
  grid->addLayout(buttons, 1, 1);
  grid->addWidget(out_, 1, 2);
  connect(add_, &QPushButton::clicked, this, [this] { Move(true); });
  connect(remove_, &QPushButton::clicked, this, [this] { Move(false); });
  for (QListWidget* list : {in_, out_})
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

bool MembershipDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  Fill();
  return true;
}

void MembershipDlg::Fill() {
  std::vector<UGItem> in, out;
  ReadMembership(ofUser_, id_, in, out);
  FillList(in_, in);
  FillList(out_, out);
  UpdateButtons();
}

void MembershipDlg::UpdateButtons() {
  add_->setEnabled(SelectedId(out_) != 0);
  remove_->setEnabled(SelectedId(in_) != 0);
}

void MembershipDlg::Move(bool add) {
  const std::int32_t other = SelectedId(add ? out_ : in_);
  if (other == 0) return;
  const std::int32_t userId = ofUser_ ? id_ : other;
  const std::int32_t groupId = ofUser_ ? other : id_;
  if (add)
    AddMembership(userId, groupId);
  else
    RemoveMembership(userId, groupId);
  Fill();
}

CUGDlg::CUGDlg(std::int32_t userId, const QString& name, QWidget* parent)
    : MembershipDlg(kTemplateId, true, userId, name, parent) {}

CGUDlg::CGUDlg(std::int32_t groupId, const QString& name, QWidget* parent)
    : MembershipDlg(kTemplateId, false, groupId, name, parent) {}
