#pragma once

#include <QStringList>
#include <string>

class QWidget;

namespace backup {

// A file dialog of the archiver, run through the modal seam, opened on the
// proposed path (a folder, or a file in its folder): the file chosen, empty
// on cancel. Saving proposes the extension zip, opening kbak.
std::string RunFileDialog(QWidget* parent, bool save, const QString& title, const std::string& proposed,
                          const QStringList& filters);

}  // namespace backup
