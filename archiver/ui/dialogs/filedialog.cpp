/*
 * Sets up a Qt file dialog for opening or saving, runs it through RunModalDialog and hands back
 * the first path selected.
 */
#include "archiver/ui/dialogs/filedialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/helpers/qtext.h"

namespace backup {

std::string RunFileDialog(QWidget* parent, bool save, const QString& title, const std::string& proposed,
                          const QStringList& filters) {
  QFileDialog dialog(parent, title);
  // Keeps the dialog made of Qt widgets, so code handed the QDialog can reach its fields; a native
  // one has none.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  // Added only to a name typed without an extension: saving "kopia" gives "kopia.zip".
  dialog.setDefaultSuffix(save ? QStringLiteral("zip") : QStringLiteral("kbak"));
  const QFileInfo info(Q(proposed));
  dialog.setDirectory(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
  if (!info.isDir()) dialog.selectFile(info.fileName());
  if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace backup
