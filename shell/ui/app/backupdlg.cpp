#include "shell/ui/app/backupdlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "shell/app/exportservice.h"

BackupDlg::BackupDlg(QWidget* parent) : BaseDlg(kTemplateId, kBarConfirmMask, parent) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Przypomnienie o archiwizacji"));
}

void BackupDlg::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  auto* text = new QLabel(Body());
  SetCtrlId(text, 8200);
  text->setWordWrap(true);
  box->addWidget(text);
  box->addWidget(new QLabel(QStringLiteral("Utwórz kopię zapasową teraz"), Body()));
  auto* archiver = new RadioBtn(QStringLiteral("przy użyciu &Archiwizatora"), Body());
  SetCtrlId(archiver, 1027);
  auto* exportKdx = new RadioBtn(QStringLiteral("eksportując dane do pliku KD&X"), Body());
  SetCtrlId(exportKdx, 1066);
  // Without the data exchange there is no export to choose.
  exportKdx->setEnabled(HasExportAll());
  box->addWidget(archiver);
  box->addWidget(exportKdx);
}

bool BackupDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  UpdateData(false);
  return true;
}

bool BackupDlg::DoDataExchange(bool save) {
  auto* text = FindCtrlAs<QLabel>(this, 8200);
  auto* archiver = FindCtrlAs<RadioBtn>(this, 1027);
  auto* exportKdx = FindCtrlAs<RadioBtn>(this, 1066);
  if (save) {
    choice = exportKdx->isChecked() ? 1 : 0;
  } else {
    text->setText(QString::fromStdString(message));
    const bool useExport = choice == 1 && exportKdx->isEnabled();
    exportKdx->setChecked(useExport);
    archiver->setChecked(!useExport);
  }
  return true;
}
