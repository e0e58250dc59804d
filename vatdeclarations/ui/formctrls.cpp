#include "vatdeclarations/ui/formctrls.h"

#include <QLineEdit>
#include <cstdint>

#include "base/app/workmonth.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "edeclarations/kit/edekkit.h"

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

bool IsPrintCommand(int command) {
  return command == edekcmd::kPrintPositions || command == edekcmd::kPrintOnBlankForm ||
         command == edekcmd::kPrintFormsProgram || command == edekcmd::kPrintFilledPdf;
}

int PrintModeOfCommand(int command) {
  return command == edekcmd::kPrintPositions ? 1 : command == edekcmd::kPrintFormsProgram ? 2 : 0;
}

bool AskMonthWhenNone(int& year, int& month) {
  if (year != 0) return true;
  short y = 0;
  std::uint8_t m = 0;
  GetWorkMonth(&y, &m);
  if (!AskMonth(&y, &m, false, false)) return false;
  year = y;
  month = m;
  return true;
}

void FillerEdits::Create(QWidget* parent, int dateId) {
  firstName = MakeLimitedEdit(parent, 4312, 15);
  surname = MakeLimitedEdit(parent, 4314, 30);
  phone = MakeLimitedEdit(parent, 4319, 12);
  date = MakeCtrl<CDateCombo>(parent, dateId);
}
