#include "baseui/ui/app/kalderapp.h"

#include <QFile>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <new>
#include <stdexcept>
#include <string>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "docgen/pdf/pdferrors.h"
#include "platform/dao/dao.h"
#include "platform/win/folders.h"
#include "platform/win/shell.h"

namespace {

constexpr const char* kUnexpectedText = "Wystąpił nieoczekiwany błąd i polecenie zostało przerwane.";

// What the interrupted command wrote is undone before anything else can run
// (the message box runs an event loop of its own).
void RollBackOpenTransaction() {
  try {
    platform::dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
    while (workspace.GetTransactionLevel() > 0) workspace.Rollback();
  } catch (const platform::dao::CdbException& e) {
    ShowDaoError(e);
  }
}

}  // namespace

QIcon ProgramIcon() {
  // The installed icon of the desktop's theme; beside the program in a build.
  QIcon icon = QIcon::fromTheme(QStringLiteral("kalder"));
  if (!icon.isNull()) return icon;
  const QString beside =
      QString::fromStdString(platform::win::JoinPath(platform::win::ProgramDir(), "kalder.png"));
  return QFile::exists(beside) ? QIcon(beside) : QIcon();
}

std::vector<std::string> DesktopFileTypes(const std::string& path) {
  static const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForFile(QString::fromStdString(path));
  if (!type.isValid() || type.isDefault()) return {};
  std::vector<std::string> types = {type.name().toStdString()};
  for (const QString& ancestor : type.allAncestors()) types.push_back(ancestor.toStdString());
  return types;
}

KalderApplication::KalderApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The desktop's own MIME database tells what a document is before it is
  // handed to the desktop's opener.
  platform::win::SetFileTypeLookup(DesktopFileTypes);
  setWindowIcon(ProgramIcon());
}

bool KalderApplication::notify(QObject* receiver, QEvent* event) {
  std::exception_ptr escaped;
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    escaped = std::current_exception();
  }
  // Told outside the handler: the message box delivers events of its own.
  ReportEscapedException(escaped);
  return true;
}

void ReportEscapedException(std::exception_ptr error) {
  if (!error) return;
  RollBackOpenTransaction();
  try {
    std::rethrow_exception(error);
  } catch (const platform::dao::CdbException& e) {
    ShowDaoError(e);
  } catch (const pdf::overflow&) {
    MsgBox(pdf::kTooLargeText, MB_OK | MB_ICONEXCLAMATION);
  } catch (const pdf::file_error& e) {
    ShowFileException(FileError::FromErrno(e.error(), e.path()));
  } catch (const FileError& e) {
    ShowFileException(e);
  } catch (const std::bad_alloc&) {
    MsgBoxId(65306, MB_OK | MB_ICONEXCLAMATION);
  } catch (const std::exception& e) {
    MsgBox(std::string(kUnexpectedText) + "\n(" + e.what() + ")", MB_OK | MB_ICONSTOP);
  } catch (...) {
    MsgBox(kUnexpectedText, MB_OK | MB_ICONSTOP);
  }
}
