#include "database/ui/copydbdlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/folderchooser.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "database/pool/copydbfolder.h"

CopyDbDlg::CopyDbDlg(QWidget* parent) : Base0Dlg(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("Kopiowanie folderu bazy danych"));
}

void CopyDbDlg::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  info_ = new QLabel(Body());
  info_->setWordWrap(true);
  info_->setMinimumHeight(info_->fontMetrics().lineSpacing() * 4);
  SetCtrlId(info_, kInfoId);
  layout->addWidget(info_);
  auto* prompt = new QLabel(
      QStringLiteral("Pusty &folder, do którego mają być przekopiowane pliki bazy danych:"), Body());
  layout->addWidget(prompt);
  auto* row = new QHBoxLayout;
  folder_ = new QLabel(Body());
  folder_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  folder_->setMinimumWidth(folder_->fontMetrics().averageCharWidth() * 50);
  SetCtrlId(folder_, kFolderId);
  row->addWidget(folder_, 1);
  choose_ = new QPushButton(QStringLiteral("&Wybierz..."), Body());
  SetCtrlId(choose_, kChooseId);
  row->addWidget(choose_);
  prompt->setBuddy(choose_);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* copy = new QPushButton(QStringLiteral("&Kopiuj pliki"), Body());
  copy->setDefault(true);
  SetCtrlId(copy, IDOK);
  auto* skip = new QPushButton(QStringLiteral("Pomiń kopiowanie"), Body());
  SetCtrlId(skip, kSkipCopy);
  auto* cancel = new QPushButton(QStringLiteral("Przerwij restrukturyzację"), Body());
  SetCtrlId(cancel, IDCANCEL);
  for (QPushButton* b : {copy, skip, cancel}) {
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, b] { OnCommand(GetCtrlId(b)); });
  }
  connect(choose_, &QPushButton::clicked, this, [this] { OnCommand(kChooseId); });
  layout->addLayout(buttons);
}

bool CopyDbDlg::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  info_->setText(QString::fromStdString(info));
  DoDataExchange(false);
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  return true;
}

bool CopyDbDlg::DoDataExchange(bool save) {
  if (save)
    folder = folder_->text().toStdString();
  else
    folder_->setText(QString::fromStdString(folder));
  return true;
}

void CopyDbDlg::OnCommand(int id) {
  if (id == kChooseId) {
    ChooseFolder();
  } else if (id == kSkipCopy) {
    EndDialog(kSkipCopy);
  } else {
    Base0Dlg::OnCommand(id);
  }
}

void CopyDbDlg::OnOK() {
  if (!UpdateData(true)) return;
  const std::string message = CheckCopyDbFolder(folder);
  if (message.empty()) {
    EndDialog(IDOK);
    return;
  }
  MsgBox(message, MB_OK, 0);
  choose_->setFocus();
}

void CopyDbDlg::ChooseFolder() {
  const QString chosen = ::ChooseFolder(
      this, QStringLiteral("Wybierz folder, do którego przekopiować pliki bazy danych"),
      QString::fromStdString(folder));
  if (chosen.isEmpty()) return;
  folder = chosen.toStdString();
  folder_->setText(chosen);
}

int RunCopyDbDialog(const std::string& text, std::string& folder) {
  CopyDbDlg dlg;
  dlg.info = text;
  dlg.folder = folder;
  const int result = dlg.DoModal();
  folder = dlg.folder;
  return result;
}
