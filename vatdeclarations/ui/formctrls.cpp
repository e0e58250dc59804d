#include "vatdeclarations/ui/formctrls.h"

#include <QLineEdit>

QString PositionLabel(int number) { return number > 0 ? QString::number(number) + "." : QString(); }

void AddCaptionRow(QGridLayout* grid, int row, const QString& caption, QWidget* first,
                   QWidget* second) {
  auto* label = new QLabel(caption, grid->parentWidget());
  label->setWordWrap(true);
  if (first || second) label->setBuddy(first ? first : second);
  grid->addWidget(label, row, 0);
  if (first) grid->addWidget(first, row, 1);
  if (second) grid->addWidget(second, row, 2);
}

QLineEdit* MakeLimitedEdit(QWidget* parent, int id, int maxChars) {
  auto* edit = MakeCtrl<QLineEdit>(parent, id);
  edit->setMaxLength(maxChars);
  return edit;
}

QLabel* SectionCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("^t") + text, parent);
  return label;
}
