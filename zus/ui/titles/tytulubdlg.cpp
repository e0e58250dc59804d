#include "zus/ui/titles/tytulubdlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "zus/titles/titletree.h"

namespace {

// Adds the node's children under the parent item; the item of the code's
// first four characters is remembered (the last such).
void AddChildren(const TitleNode& node, QTreeWidgetItem* parent, const std::string& wanted,
                 QTreeWidgetItem*& found) {
  for (const auto& child : node.children) {
    auto* item = new QTreeWidgetItem(parent, {Q(child->Label())});
    if (child->IsTitle()) item->setData(0, Qt::UserRole, Q(child->code));
    if (!wanted.empty() && child->code == wanted) found = item;
    AddChildren(*child, item, wanted, found);
  }
}

}  // namespace

bool CPodmiotTree::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    QTreeWidgetItem* item = itemAt(help->pos());
    if (item) {
      const QString text = item->text(0);
      const QRect shown = visualItemRect(item);
      if (fontMetrics().horizontalAdvance(text) + indentation() > shown.width() - 4)
        QToolTip::showText(help->globalPos(), QStringLiteral("<p style='white-space:pre-wrap; max-width:500px'>") +
                                                  text.toHtmlEscaped() + QStringLiteral("</p>"),
                           this);
      else
        QToolTip::hideText();
    }
    return true;
  }
  return QTreeWidget::viewportEvent(event);
}

CTytulUbDlg::CTytulUbDlg(int year, QWidget* parent) : BaseDlg(kTemplateId, 3, parent), year_(year) {
  setWindowTitle(QStringLiteral("Tytuł ubezpieczenia"));
}

void CTytulUbDlg::CreateControls() {
  auto* v = new QVBoxLayout(Body());
  auto* label = new QLabel(QStringLiteral("&Podmiot podstawowy wraz z rozszerzeniem:"), Body());
  tree_ = new CPodmiotTree(Body());
  SetCtrlId(tree_, kTree);
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->setMinimumSize(560, 260);
  tree_->setMouseTracking(true);
  label->setBuddy(tree_);
  v->addWidget(label);
  v->addWidget(tree_, 1);
  const char* pensions[3] = {"0 - osoba, która nie ma ustalonego prawa do emerytury lub renty",
                             "1 - osoba, która ma ustalone prawo do emerytury",
                             "2 - osoba, która ma ustalone prawo do renty"};
  const char* degrees[5] = {"0 - osoba, nie posiadająca orzeczenia o niepełnosprawności",
                            "1 - osoba, która ma orzeczenie o lekkim stopniu niepełnosprawności",
                            "2 - osoba, która ma orzeczenie o umiarkowanym stopniu niepełnosprawności",
                            "3 - osoba, która ma orzeczenie o znacznym stopniu niepełnosprawności",
                            "4 - osoba, która ma orzeczenie o niepełnosprawności wydane osobom do 16 roku życia"};
  auto group = [&](const char* title, const char* const* texts, int count, QRadioButton** out, int firstId) {
    auto* box = new QGroupBox(QString::fromUtf8(title), Body());
    auto* layout = new QVBoxLayout(box);
    auto* buttons = new QButtonGroup(box);
    for (int i = 0; i < count; ++i) {
      out[i] = new QRadioButton(QString::fromUtf8(texts[i]), box);
      SetCtrlId(out[i], firstId + i);
      buttons->addButton(out[i], i);
      layout->addWidget(out[i]);
    }
    out[0]->setChecked(true);
    v->addWidget(box);
  };
  group("Ustalone prawo do &emerytury lub renty", pensions, 3, pension_, kPensionFirst);
  group("Stopień &niepełnosprawności", degrees, 5, disability_, kDisabilityFirst);
}

bool CTytulUbDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  if (IsDarkScheme()) {
    QPalette p = tree_->palette();
    p.setColor(QPalette::Base, QColor(32, 32, 32));
    p.setColor(QPalette::Text, Qt::white);
    tree_->setPalette(p);
  }
  std::string path;
  const std::unique_ptr<TitleNode> root = ReadTitleList(year_, path);
  if (!root) {
    MsgBox("Nie można odczytać pliku\n" + path, MB_OK | MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
    return false;
  }
  QTreeWidgetItem* found = nullptr;
  AddChildren(*root, tree_->invisibleRootItem(), code.substr(0, std::min<std::size_t>(code.size(), 4)), found);
  if (found) {
    tree_->setCurrentItem(found);
    tree_->scrollToItem(found);
  }
  if (IsFullTitleCode(code)) {
    pension_[code[4] - '0']->setChecked(true);
    disability_[code[5] - '0']->setChecked(true);
  }
  tree_->setFocus();
  return false;
}

void CTytulUbDlg::OnOK() {
  QTreeWidgetItem* item = tree_->currentItem();
  const QString title = item ? item->data(0, Qt::UserRole).toString() : QString();
  if (title.size() != 4) {
    MsgBox("Trzeba wybrać 4-znakowy podmiot", MB_OK | MB_ICONEXCLAMATION);
    tree_->setFocus();
    return;
  }
  int p = 0, d = 0;
  while (p < 2 && !pension_[p]->isChecked()) ++p;
  while (d < 4 && !disability_[d]->isChecked()) ++d;
  code = S(title) + static_cast<char>('0' + p) + static_cast<char>('0' + d);
  EndDialog(IDOK);
}

bool ChooseInsuranceTitle(QWidget* parent, int year, std::string& code) {
  CTytulUbDlg dlg(year, parent);
  dlg.code = code;
  if (dlg.DoModal() != IDOK) return false;
  code = dlg.code;
  return true;
}
