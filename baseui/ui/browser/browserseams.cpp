/*
 * Holds one process-wide record of installable dialog callbacks and a marking switch, and runs the
 * program's two file dialogs. Whoever provides a dialog installs it through a Set function, which
 * hands back the previous callback so that it can be put back later. The file dialogs share one
 * path: turn the filter text into Qt filters, choose a start folder, run modally, then remember
 * the accepted file.
 */
#include "baseui/ui/browser/browserseams.h"

#include <QFileDialog>

#include "baseui/ui/dialogs/folderchooser.h"
#include <QStringList>
#include <utility>

#include "base/palette/markingpalette.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/helpers/mainwindow.h"

namespace {

struct BrowserSeams {
  FindDialogRunner find;
  MarkingChooser chooser;
  MarkingSetEditor editor;
  bool markingsShown = true;
};

BrowserSeams& Seams() {
  static BrowserSeams seams;
  return seams;
}

// "Opis (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*||" as Qt name filters.
QStringList QtNameFilters(const std::string& filter) {
  // The sample above splits into six parts, the last two empty because of the closing "||". The
  // loop takes parts 0 and 2 and stops at the empty part 4, giving two filters.
  QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    // Only the description is kept: Qt reads the patterns from its parentheses, so they must be
    // written there as well.
    out << parts[i];
  }
  return out;
}

}  // namespace

FindDialogRunner SetFindDialogRunner(FindDialogRunner runner) {
  return std::exchange(Seams().find, std::move(runner));
}

// Refers to the stored callback itself, so a later SetFindDialogRunner shows through it. It may be
// empty; test it before calling.
const FindDialogRunner& GetFindDialogRunner() { return Seams().find; }

MarkingChooser SetMarkingChooser(MarkingChooser chooser) {
  return std::exchange(Seams().chooser, std::move(chooser));
}

MarkingSetEditor SetMarkingSetEditor(MarkingSetEditor editor) {
  return std::exchange(Seams().editor, std::move(editor));
}

bool ChooseMarking(MarkingPalette& palette, int& marking) {
  // The first test matters: calling an empty std::function throws.
  return Seams().chooser && Seams().chooser(palette, marking);
}

bool EditMarkings(MarkingPalette& palette) { return Seams().editor && Seams().editor(palette); }

void SetColourMarkingsShown(bool shown) { Seams().markingsShown = shown; }
bool AreColourMarkingsShown() { return Seams().markingsShown; }

std::optional<std::string> AskSaveFileName(QWidget* parent, const std::string& proposedName,
                                           const std::string& defaultExtension,
                                           const std::string& filter) {
  QFileDialog dialog(parent ? parent : GetMainWindow());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(QtNameFilters(filter));
  // Qt appends this suffix only to a name typed without one.
  dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
  const QString proposed = QString::fromStdString(proposedName);
  // The folder comes before the name, because a bare file name is selected within the dialog's
  // current folder.
  dialog.setDirectory(FileDialogStartFolder(proposed));
  dialog.selectFile(proposed);
  if (RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  // Reached only after a confirmed choice, so a cancelled dialog leaves the remembered one alone.
  RememberFileDialogChoice(files.front());
  return files.front().toStdString();
}

std::optional<std::string> AskOpenFileName(QWidget* parent, const std::string& current,
                                           const std::string& filter) {
  QFileDialog dialog(parent ? parent : GetMainWindow());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(QtNameFilters(filter));
  dialog.setDirectory(FileDialogStartFolder(QString::fromStdString(current)));
  if (!current.empty()) dialog.selectFile(QString::fromStdString(current));
  if (RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  RememberFileDialogChoice(files.front());
  return files.front().toStdString();
}
