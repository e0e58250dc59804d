#include "shell/ui/users/ritdlg.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/ownerdraw.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/smallctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "shell/ui/dialogs/findobjdlg.h"
#include "shell/users/rights.h"

namespace {

constexpr int kMarkSize = 14;
constexpr int kButtonLeft = 16;
constexpr int kButtonWidth = 30;
constexpr int kNameLeft = kButtonLeft + 32;

enum : int {
  kClassId = 7411,
  kObjectId = 7412,
  kRightsId = 7413,
  kSearchId = 7414,
  kSearchNextId = 7415,
  kToggleId = 7416,
  kGrantAllId = 7417,
  kRevokeAllId = 7418,
  kGroupsId = 7419,
};

class RitItemDelegate : public QStyledItemDelegate {
 public:
  explicit RitItemDelegate(CRitListBox* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(0, std::max(option.fontMetrics.height(), kMarkSize + 2));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const CRitOption* o = list_->OptionAt(index.row());
    if (!o) return;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text = BeginOwnerDrawnRow(painter, option, selected);
    const QRect r = option.rect;

    QStyleOptionButton mark;
    mark.rect = QRect(r.left() + 1, r.top() + 1, kMarkSize, kMarkSize);
    mark.state = QStyle::State_Enabled |
                 (o->granted || o->throughGroups ? QStyle::State_On : QStyle::State_Off);
    list_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &mark, painter, list_);

    if (o->throughGroups && !o->groupNames.empty()) {
      QStyleOptionButton button;
      button.rect = list_->GroupButtonRect(index.row());
      button.state = selected ? QStyle::State_Enabled | QStyle::State_Raised : QStyle::State_Raised;
      const std::size_t n = o->groupNames.size();
      button.text = n >= 100 ? QStringLiteral("..") : QStringLiteral("%1").arg(n, 2);
      button.palette = option.palette;
      painter->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      list_->style()->drawControl(QStyle::CE_PushButton, &button, painter, list_);
      painter->setFont(option.font);
    }

    painter->setPen(text);
    const QRect name(r.left() + kNameLeft, r.top(), r.width() - kNameLeft, r.height());
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QString::fromStdString(o->name));
    EndOwnerDrawnRow(painter, option, text);
  }

 private:
  CRitListBox* list_;
};

}  // namespace

CRitListBox::CRitListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new RitItemDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

void CRitListBox::SetOptions(std::vector<CRitOption>* options) {
  options_ = options;
  clear();
  if (!options_) return;
  for (const CRitOption& o : *options_) addItem(QString::fromStdString(o.name));
}

const CRitOption* CRitListBox::OptionAt(int row) const {
  if (!options_ || row < 0 || row >= static_cast<int>(options_->size())) return nullptr;
  return &(*options_)[static_cast<std::size_t>(row)];
}

QRect CRitListBox::GroupButtonRect(int row) const {
  const CRitOption* o = OptionAt(row);
  if (!o || !o->throughGroups || o->groupNames.empty()) return {};
  const QRect r = visualItemRect(item(row));
  return QRect(r.left() + kButtonLeft, r.top(), kButtonWidth, r.height());
}

void CRitListBox::mousePressEvent(QMouseEvent* event) {
  const int row = currentRow();
  if (event->button() == Qt::LeftButton && GroupButtonRect(row).contains(event->pos())) {
    emit groupButtonClicked();
    return;
  }
  QListWidget::mousePressEvent(event);
}

CRitDlg::CRitDlg(bool forUser, std::int32_t holderId, const QString& caption, QWidget* parent)
    : BaseDlg(kTemplateId, 0, parent), forUser_(forUser), caption_(caption) {
  lists_ = std::make_unique<C2RitLists>(forUser, holderId);
  firmsExist_ = !lists_->Names(1).Items().empty();
  ownersExist_ = !lists_->Names(2).Items().empty();
  setWindowTitle(caption);
}

CRitDlg::~CRitDlg() = default;

QPushButton* CRitDlg::Button(int id) const { return FindCtrlAs<QPushButton>(this, id); }

void CRitDlg::CreateControls() {
  const DialogUnits du = DialogUnits::Of(font());
  auto* grid = new QGridLayout(Body());
  classBox_ = new DropList(Body());
  SetCtrlId(classBox_, kClassId);
  classBox_->addItems(
      {QStringLiteral("ogólne"), QStringLiteral("do firmy"), QStringLiteral("do właściciela")});
  auto* classLabel = new QLabel(QStringLiteral("&Prawo:"), Body());
  classLabel->setBuddy(classBox_);
  objectBox_ = new CObjCombo(Body());
  SetCtrlId(objectBox_, kObjectId);
  objectBox_->setMinimumWidth(du.X(200));
  rights_ = new CRitListBox(Body());
  SetCtrlId(rights_, kRightsId);
  rights_->setMinimumSize(du.X(200), du.Y(110));
  auto* left = new QVBoxLayout;
  auto* classRow = new QHBoxLayout;
  classRow->addWidget(classLabel);
  classRow->addWidget(classBox_, 1);
  left->addLayout(classRow);
  left->addWidget(objectBox_);
  left->addWidget(rights_, 1);
  grid->addLayout(left, 0, 0);
  auto* column = new QVBoxLayout;
  const struct {
    int id;
    const char* text;
    void (CRitDlg::*action)();
  } buttons[] = {{kSearchId, "&Szukaj...", &CRitDlg::OnSearch},
                 {kSearchNextId, "Szukaj &dalej", &CRitDlg::OnSearchNext},
                 {kToggleId, "&Nadaj prawo", &CRitDlg::ToggleSelectedRight},
                 {kGrantAllId, "Nadaj &wszędzie", &CRitDlg::GrantEverywhere},
                 {kRevokeAllId, "&Odbierz wszędzie", &CRitDlg::RevokeEverywhere},
                 {kGroupsId, "Pokaż &grupy", &CRitDlg::ShowGroups}};
  for (const auto& b : buttons) {
    auto* button = new PushBtn(QString::fromUtf8(b.text), Body());
    SetCtrlId(button, b.id);
    connect(button, &QPushButton::clicked, this, [this, action = b.action] { (this->*action)(); });
    column->addWidget(button);
  }
  column->addStretch(1);
  grid->addLayout(column, 0, 1);
  // Hidden controls keep their place, as the class changes.
  for (QWidget* w : Body()->findChildren<QWidget*>()) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  connect(classBox_, &QComboBox::activated, this, [this](int index) { OnClassChosen(index); });
  connect(objectBox_, &QComboBox::activated, this, [this] { OnObjectChosen(); });
  connect(rights_, &QListWidget::currentRowChanged, this, [this] { OnOptionSelected(); });
  connect(rights_, &QListWidget::itemDoubleClicked, this, [this] { ToggleSelectedRight(); });
  connect(rights_, &CRitListBox::groupButtonClicked, this, [this] { ShowGroups(); });
}

bool CRitDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  setWindowTitle(caption_);
  Button(kSearchNextId)->setEnabled(false);
  classBox_->setCurrentIndex(0);
  OnClassChosen(0);
  return true;
}

int CRitDlg::ObjectIndex() const { return classIndex_ == 0 ? 0 : objectBox_->currentIndex(); }

std::int32_t CRitDlg::ObjectId() const {
  if (classIndex_ == 0) return 0;
  const auto& items = lists_->Names(classIndex_).Items();
  const int k = ObjectIndex();
  return k >= 0 && k < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(k)].id : 0;
}

void CRitDlg::OnClassChosen(int index) {
  if ((index == 1 && !firmsExist_) || (index == 2 && !ownersExist_)) {
    MsgBox(index == 1 ? "Brak firm" : "Brak właścicieli");
    index = 0;
  }
  classBox_->setCurrentIndex(index);
  classIndex_ = index;
  const bool objects = index != 0;
  if (objects) {
    QStringList names;
    for (const CRitObjectName& n : lists_->Names(index).Items())
      names << QString::fromStdString(n.name);
    objectBox_->SetObjectList(names);
    objectBox_->setCurrentIndex(0);
  }
  objectBox_->setVisible(objects);
  for (int id : {kSearchId, kSearchNextId, kGrantAllId, kRevokeAllId})
    Button(id)->setVisible(objects);
  rights_->SetOptions(&lists_->View(index).Display());
  rights_->setCurrentRow(0);
  OnObjectChosen();
}

void CRitDlg::OnObjectChosen() {
  lists_->View(classIndex_).ShowObject(ObjectIndex());
  rights_->viewport()->update();
  OnOptionSelected();
}

void CRitDlg::OnOptionSelected() {
  const CRitOption* o = rights_->SelectedOption();
  Button(kGroupsId)->setVisible(o && o->throughGroups);
  Button(kToggleId)->setText(o && (o->granted || o->throughGroups)
                                 ? QStringLiteral("Odbierz p&rawo")
                                 : QStringLiteral("Nadaj p&rawo"));
}

void CRitDlg::Reload() {
  const int row = rights_->currentRow();
  lists_->Reload();
  lists_->View(classIndex_).ShowObject(ObjectIndex());
  rights_->setCurrentRow(row);
  rights_->viewport()->update();
  objectBox_->update();
  OnOptionSelected();
}

void CRitDlg::ToggleSelectedRight() {
  const CRitOption* o = rights_->SelectedOption();
  if (!o) return;
  const int rightClass = o->rightClass;
  const int option = o->option;
  const std::int32_t object = ObjectId();
  if (o->throughGroups && MsgBoxId(61264, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  WaitCursorScope wait;
  if (o->throughGroups) {
    RemoveUserFromGroupsGranting(lists_->Holder(), rightClass, option, object);
  } else if (forUser_) {
    FlipUserRight(o->granted, rightClass, option, object, lists_->Holder());
  } else {
    FlipGroupRight(o->granted, rightClass, option, object, lists_->Holder());
  }
  Reload();
}

void CRitDlg::GrantEverywhere() {
  const CRitOption* o = rights_->SelectedOption();
  if (!o || classIndex_ == 0) return;
  if (MsgBox("Wskazaną opcję można będzie wykonać dla wszystkich obiektów",
             MB_OKCANCEL | MB_ICONSTOP) != IDOK)
    return;
  GrantRightForAllObjects(forUser_, lists_->Holder(), o->rightClass, o->option);
  Reload();
}

void CRitDlg::RevokeEverywhere() {
  const CRitOption* o = rights_->SelectedOption();
  if (!o || classIndex_ == 0) return;
  const char* question =
      forUser_
          ? "Użytkownik nie będzie mógł wykonać wskazanej opcji dla żadnego z obiektów,jeśli nie "
            "należy do grupy mającej takie prawo"
          : "Przynależność do grupy nie będzie upoważniać do wykonania wskazanej opcji dla "
            "żadnego z obiektów";
  if (MsgBox(question, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) != IDOK) return;
  DeleteRightForAllObjects(forUser_, lists_->Holder(), o->rightClass, o->option);
  Reload();
}

void CRitDlg::ShowGroups() {
  const CRitOption* o = rights_->SelectedOption();
  if (!o || !o->throughGroups) return;
  std::string text = "Prawo wynika z przynależności do grup:";
  for (const std::string& name : o->groupNames) text += "\n" + name;
  MsgBox(text, MB_ICONINFORMATION);
}

void CRitDlg::SelectObject(int index) {
  objectBox_->setCurrentIndex(index);
  OnObjectChosen();
  QPushButton* next = Button(kSearchNextId);
  next->setEnabled(true);
  next->setFocus();
}

void CRitDlg::OnSearch() {
  if (classIndex_ == 0) return;
  FindObjDlg dlg(classIndex_ == 1 ? FindObjDlg::kFirmKind : FindObjDlg::kOwnerKind, this);
  dlg.text = lastSearch_;
  if (dlg.DoModal() != IDOK) return;
  lastSearch_ = dlg.text;
  const int found = lists_->FindObject(classIndex_, lastSearch_, -1);
  if (found >= 0) {
    SelectObject(found);
    return;
  }
  MsgBoxTimed("Nie znaleziono zadanego tekstu", 1200);
  Button(kSearchNextId)->setEnabled(false);
}

void CRitDlg::OnSearchNext() {
  if (classIndex_ == 0 || objectBox_->currentIndex() < 0) return;
  const int found = lists_->FindObject(classIndex_, lastSearch_, objectBox_->currentIndex());
  if (found >= 0) {
    SelectObject(found);
    return;
  }
  Button(kSearchId)->setFocus();
  Button(kSearchNextId)->setEnabled(false);
}
