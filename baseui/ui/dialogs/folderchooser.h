#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The folder itself when it exists, else its nearest existing parent; empty
// when no part of the path exists (or the path is empty).
QString NearestExistingFolder(const QString& path);

// Makes the dialog the program's folder chooser (Qt's own, folders only) and
// opens it in the proposed folder; a folder that does not exist yet opens its
// nearest existing parent, where the user can make it.
void PrepareFolderChooser(QFileDialog& dialog, const QString& proposed);

// Runs the folder chooser through the modal seam: the chosen folder, or empty
// when cancelled.
QString ChooseFolder(QWidget* parent, const QString& title, const QString& proposed);

// Where a file dialog opens: the folder of a proposed absolute path (or its
// nearest existing parent), else the folder of the file last chosen in a file
// dialog of this run, else the user's home folder; never the process's
// working folder.
QString FileDialogStartFolder(const QString& proposed = {});
// Remembers the folder of a file chosen, where the next file dialog opens.
void RememberFileDialogChoice(const QString& chosenFile);
