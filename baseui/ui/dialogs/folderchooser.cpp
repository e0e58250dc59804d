#include "baseui/ui/dialogs/folderchooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "baseui/ui/dialogs/modalrun.h"

QString NearestExistingFolder(const QString& path) {
  if (path.isEmpty()) return {};
  QString current = QDir::cleanPath(QDir(path).absolutePath());
  while (true) {
    const QFileInfo info(current);
    if (info.isDir()) return current;
    const QString parent = info.absolutePath();
    if (parent == current) return {};
    current = parent;
  }
}

namespace {
QString& LastChosenFolder() {
  static QString folder;
  return folder;
}
}  // namespace

QString FileDialogStartFolder(const QString& proposed) {
  if (!proposed.isEmpty() && QDir::isAbsolutePath(proposed)) {
    const QString near = NearestExistingFolder(proposed);
    if (!near.isEmpty()) return near;
  }
  if (!LastChosenFolder().isEmpty() && QFileInfo(LastChosenFolder()).isDir()) return LastChosenFolder();
  return QDir::homePath();
}

void RememberFileDialogChoice(const QString& chosenFile) {
  if (!chosenFile.isEmpty()) LastChosenFolder() = QFileInfo(chosenFile).absolutePath();
}

void PrepareFolderChooser(QFileDialog& dialog, const QString& proposed) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Qt opens the working folder for a path that does not exist.
  const QString start = NearestExistingFolder(proposed);
  if (!start.isEmpty()) dialog.setDirectory(start);
}

QString ChooseFolder(QWidget* parent, const QString& title, const QString& proposed) {
  QFileDialog dialog(parent, title);
  PrepareFolderChooser(dialog, proposed);
  if (RunModalDialog(dialog) != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.front();
}
