/*
 * Gives the editor's dialogs their shared parts: the closing buttons, labels tied to their
 * controls, and numeric edits with an id. Both buttons report through OnCommand, so a dialog can
 * trigger the same path itself, as the choice lists do on a double click.
 */
#include "formeditor/ui/dialogs/editordlg.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace dravel {

EditorDlg::EditorDlg(unsigned templateId, const QString& title, QWidget* parent) : Base0Dlg(templateId, parent) {
  setWindowTitle(title);
}

QPushButton* EditorDlg::AddOkCancel(QBoxLayout* layout, const QString& okText, const QString& cancelText) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* ok = new PushBtn(okText, Body());
  SetCtrlId(ok, IDOK);
  ok->setDefault(true);
  row->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, [this] { OnCommand(IDOK); });
  if (!cancelText.isEmpty()) {
    auto* cancel = new PushBtn(cancelText, Body());
    SetCtrlId(cancel, IDCANCEL);
    row->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCommand(IDCANCEL); });
  }
  layout->addLayout(row);
  // The cancel button is not handed back; it can be reached by its id.
  return ok;
}

// The control needs its parent before this call, because the label is created in that same parent.
// The caller still has to place both in a layout.
QLabel* LabelFor(const QString& text, QWidget* control, int id) {
  SetCtrlId(control, id);
  auto* label = new QLabel(text, control->parentWidget());
  label->setBuddy(control);
  return label;
}

CNumEdit* UnsignedNumEdit(int digits, int decimals, int id, QWidget* parent) {
  auto* edit = new CNumEdit(digits, decimals, true, false, parent);
  edit->SetNonNegative(true);
  SetCtrlId(edit, id);
  return edit;
}

}  // namespace dravel
