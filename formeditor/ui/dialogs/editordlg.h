#pragma once

#include <QString>

#include "baseui/ui/dialogs/base0dlg.h"

class CNumEdit;
class QBoxLayout;
class QLabel;
class QPushButton;

namespace dravel {

// The base of the form editor's dialogs: the program's dialog base (fitting,
// schemes, the modal seam) with the plain OK and "Anuluj" buttons (ids 1 and
// 2) of the designed templates, centred over the main window.
class EditorDlg : public Base0Dlg {
  Q_OBJECT
 public:
  EditorDlg(unsigned templateId, const QString& title, QWidget* parent = nullptr);

 protected:
  // Adds the buttons in a row to the layout; OK is the default button. An
  // empty cancelText leaves "Anuluj" out.
  QPushButton* AddOkCancel(QBoxLayout* layout, const QString& okText = QStringLiteral("OK"),
                           const QString& cancelText = QStringLiteral("Anuluj"));
};

// Gives the control its designed id and makes its label, whose mnemonic
// moves the focus to it.
QLabel* LabelFor(const QString& text, QWidget* control, int id);

// A numeric edit without a minus sign, with its designed id.
CNumEdit* UnsignedNumEdit(int digits, int decimals, int id, QWidget* parent);

}  // namespace dravel
