/*
 * Edits the settings used to reach the web portal. CreateControls builds the form, OnInitDialog
 * fills it from ReadPortalSettings, and OnOK collects the fields, has them checked by
 * CheckPortalSettings and stores them with WritePortalSettings. The dialog closes only after a
 * successful write.
 */
#include "shell/ui/web/witrynadlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/hexedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "shell/web/upload.h"

WitrynaDlg::WitrynaDlg(QWidget* parent) : BaseDlg(kTemplateId, kBarConfirmMask | kBarHelp, parent) {
  setWindowTitle(QStringLiteral("Witryna"));
}

void WitrynaDlg::CreateControls() {
  auto* form = new QFormLayout(Body());
  key_ = new CHexEdit(Body());
  SetCtrlId(key_, 7441);
  key_->SetGroupSize(0);
  key_->setMaxLength(8);
  // The key is kept in small letters.
  connect(key_, &QLineEdit::textEdited, key_, [this](const QString& text) {
    const QString lower = text.toLower();
    if (lower == text) return;
    // setText moves the cursor to the end, so its position is kept and put back; otherwise a
    // capital typed in the middle would throw the user to the end. setText does not emit
    // textEdited, so this handler does not call itself.
    const int pos = key_->cursorPosition();
    key_->setText(lower);
    key_->setCursorPosition(pos);
  });
  server_ = new QLineEdit(Body());
  SetCtrlId(server_, 7442);
  server_->setMinimumWidth(DialogUnits::Of(font()).X(150));
  folder_ = new QLineEdit(Body());
  SetCtrlId(folder_, 7443);
  chunked_ = new CheckBox(QStringLiteral("Transfer po kawałku"), true, Body());
  SetCtrlId(chunked_, 7444);
  secure_ = new CheckBox(QStringLiteral("Tryb &bezpieczny"), true, Body());
  SetCtrlId(secure_, 7445);
  const struct {
    const char* label;
    QWidget* field;
  } rows[] = {{"Klucz ładowania:", key_},
              {"Nazwa &serwera lub adres IP:", server_},
              {"&Katalog Witryny:", folder_}};
  // The order of the array is the order of the rows. The buddy lets the letter marked with & in a
  // label move the focus to its field.
  for (const auto& r : rows) {
    auto* label = new QLabel(QString::fromUtf8(r.label), Body());
    label->setBuddy(r.field);
    form->addRow(label, r.field);
  }
  form->addRow(chunked_);
  form->addRow(secure_);
}

bool WitrynaDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  const PortalSettings s = ReadPortalSettings();
  key_->setText(QString::fromStdString(s.key));
  server_->setText(QString::fromStdString(s.server));
  folder_->setText(QString::fromStdString(s.dir));
  chunked_->setChecked(s.chunked);
  // Ticked whatever the settings hold, and disabled so that it cannot be changed; OnOK therefore
  // does not read it.
  secure_->setChecked(true);
  secure_->setEnabled(false);
  return true;
}

void WitrynaDlg::OnOK() {
  PortalSettings s;
  s.key = key_->text().toStdString();
  s.server = server_->text().trimmed().toStdString();
  s.dir = folder_->text().trimmed().toStdString();
  s.chunked = chunked_->isChecked();
  // A rejected field gets the focus and the method returns before anything is written.
  switch (CheckPortalSettings(s)) {
    case PortalField::Server:
      server_->setFocus();
      return;
    case PortalField::Key:
      key_->setFocus();
      return;
    case PortalField::None:
      break;
  }
  if (WritePortalSettings(s)) EndDialog(IDOK);
}
