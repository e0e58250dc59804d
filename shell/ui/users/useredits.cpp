#include "shell/ui/users/useredits.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "baseui/ui/dialogs/ctrlid.h"

QLineEdit* MakeCapitalsEdit(QWidget* parent, int id, int maxLength) {
  auto* edit = new QLineEdit(parent);
  SetCtrlId(edit, id);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int pos = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(pos);
  });
  return edit;
}

PasswordPair::PasswordPair(QWidget* parent, int hiddenId, int plainId, int maxLength)
    : hidden_(MakeCapitalsEdit(parent, hiddenId, maxLength)),
      plain_(MakeCapitalsEdit(parent, plainId, maxLength)) {
  hidden_->setEchoMode(QLineEdit::Password);
  plain_->hide();
}

void PasswordPair::AddTo(QGridLayout* grid, int row, int column, const QString& label) {
  label_ = new QLabel(label, hidden_->parentWidget());
  label_->setBuddy(Visible());
  grid->addWidget(label_, row, column - 1);
  grid->addWidget(hidden_, row, column);
  grid->addWidget(plain_, row, column);
}

void PasswordPair::Show(bool plain) {
  QLineEdit* from = Visible();
  QLineEdit* to = plain ? plain_ : hidden_;
  if (from == to) return;
  to->setText(from->text());
  from->clear();
  from->hide();
  to->show();
  if (label_) label_->setBuddy(to);
  if (from->hasFocus()) to->setFocus();
}

QLineEdit* PasswordPair::Visible() const { return plain_->isHidden() ? hidden_ : plain_; }

QString PasswordPair::Text() const { return Visible()->text(); }
