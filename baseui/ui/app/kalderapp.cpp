#include "baseui/ui/app/kalderapp.h"

#include <new>
#include <stdexcept>
#include <string>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "docgen/pdf/pdferrors.h"
#include "platform/dao/dao.h"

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

KalderApplication::KalderApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
