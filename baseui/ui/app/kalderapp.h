#pragma once

#include <QApplication>
#include <QIcon>
#include <exception>
#include <string>
#include <vector>

// The application object of every program. It delivers events as
// QApplication does; an exception that a command lets escape (which Qt's
// own code must never see) ends that command only: an open database
// transaction is rolled back, the user is told, and the program goes on.
class KalderApplication : public QApplication {
 public:
  KalderApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The program's icon (the desktop theme's "kalder", else kalder.png beside
// the program); every program's windows show it.
QIcon ProgramIcon();

// The MIME types of a file by Qt's MIME database (name and content): its
// own, then those it derives from; empty when unknown.
std::vector<std::string> DesktopFileTypes(const std::string& path);

// What an escaped exception tells the user: a database error with its own
// text (ShowDaoError), a file error with the file-error message, a PDF too
// large for one file, a lack of memory, else "Wystąpił nieoczekiwany błąd i
// polecenie zostało przerwane." with the error's own words. A transaction
// left open is rolled back first.
void ReportEscapedException(std::exception_ptr error);
