#include "formeditor/ui/dialogs/editordlg.h"

#include <QBoxLayout>
#include <QPushButton>

#include "base/msgbox/msgbox.h"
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
  return ok;
}

}  // namespace dravel
