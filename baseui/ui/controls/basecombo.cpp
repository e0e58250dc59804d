#include "baseui/ui/controls/basecombo.h"

#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "baseui/ui/dialogs/ctrlid.h"

QSize ComboSizeForText(const QComboBox* combo, const QString& text) {
  QStyleOptionComboBox opt;
  opt.initFrom(combo);
  opt.editable = combo->isEditable();
  opt.frame = combo->hasFrame();
  const QFontMetrics fm(combo->font());
  // A line edit keeps 2 pixels on each side of its text and 1 for the caret.
  const QSize contents(fm.horizontalAdvance(text) + 2 * 2 + 1, fm.height());
  return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, combo);
}

BaseCombo::BaseCombo(QWidget* parent) : QComboBox(parent) { setAttribute(Qt::WA_Hover, true); }

bool BaseCombo::Attach(QComboBox* existing) {
  if (!existing || existing == this) return false;
  QWidget* parent = existing->parentWidget();
  setParent(parent);
  for (int i = 0; i < existing->count(); ++i)
    addItem(existing->itemIcon(i), existing->itemText(i), existing->itemData(i));
  setCurrentIndex(existing->currentIndex());
  if (isEditable()) setEditText(existing->currentText());
  SetCtrlId(this, GetCtrlId(existing));
  setObjectName(existing->objectName());
  setToolTip(existing->toolTip());
  setEnabled(existing->isEnabled());
  setSizePolicy(existing->sizePolicy());
  setMinimumWidth(existing->minimumWidth());
  bool placed = false;
  if (parent && parent->layout()) {
    QLayoutItem* old = parent->layout()->replaceWidget(existing, this, Qt::FindChildrenRecursively);
    placed = old != nullptr;
    delete old;
  }
  if (!placed) setGeometry(existing->geometry());
  QWidget::setTabOrder(existing, this);
  setVisible(!existing->isHidden());
  delete existing;
  Init();
  return true;
}

ComboBox::ComboBox(QWidget* parent) : BaseCombo(parent) { setEditable(true); }

void ComboBox::Init() {
  if (QLineEdit* edit = lineEdit()) {
    edit->setFrame(false);
    edit->deselect();
  }
}

DropList::DropList(QWidget* parent) : BaseCombo(parent) { setEditable(false); }

void DropList::Init() {}
