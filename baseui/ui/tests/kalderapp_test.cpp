// An exception that a command lets escape ends the command, not the program:
// the user is told, what it half did is undone, and the next command runs.
#include "baseui/ui/app/kalderapp.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "docgen/pdf/pdfdocument.h"
#include "docgen/pdf/pdfoptions.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"

namespace {

namespace dao = platform::dao;

int Rows(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("SELECT COUNT(*) AS n FROM T", dao::dbOpenSnapshot);
  return rs.FieldValue("n").lVal();
}

TEST(KalderApplication, AnExceptionEscapingACommandIsToldAndTheProgramGoesOn) {
  ASSERT_NE(dynamic_cast<KalderApplication*>(kalder::testing::EnsureApplication()), nullptr);
  kalder::testing::TempDir dir;
  dao::CdbDatabase db = GetDbEngine().CreateDatabase(dir.file("test.mdb"));
  db.Execute("CREATE TABLE T (A LONG)", dao::dbFailOnError);
  std::string pdfPath;
  const bool tempMode = GetPdfTempMode();
  SetPdfTempMode(true);

  struct Case {
    const char* what;
    std::function<void()> command;
    std::function<std::string()> told;
  };
  const std::vector<Case> cases = {
      {"an error of the program's own code",
       [] { throw std::runtime_error("indeks poza zakresem"); },
       [] {
         return std::string("Wystąpił nieoczekiwany błąd i polecenie zostało przerwane.\n(indeks poza zakresem)");
       }},
      // The database's own text; the row written in the transaction is gone.
      {"a database error inside a transaction",
       [&] {
         GetDbEngine().BeginTrans();
         db.Execute("INSERT INTO T (A) VALUES (1)", dao::dbFailOnError);
         db.OpenRecordset("SELECT * FROM Brak", dao::dbOpenSnapshot);
       },
       [&] {
         try {
           db.OpenRecordset("SELECT * FROM Brak", dao::dbOpenSnapshot);
         } catch (const dao::CdbException& e) {
           return FormatDbErrorText(e);
         }
         return std::string();
       }},
      // A document begun and not finished leaves no file.
      {"a PDF too large for one file",
       [&] {
         PdfDocument doc("", "", "", false);
         ASSERT_TRUE(doc.Open("przerwany"));
         pdfPath = doc.GetPath();
         throw pdf::overflow();
       },
       [] { return std::string("Wydruk jest zbyt duży, by utworzyć z niego dokument PDF."); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
#if defined(__SANITIZE_ADDRESS__)
    // Qt is not exception-safe: the frames of its key handling that the
    // exception passes on its way to the application's notify leave what
    // they allocated (a theme hint's text, the button's accessible
    // interface), no leak of the program's.
    const __lsan::ScopedDisabler unwoundQt;
#endif
    ScopedMsgBoxAnswers answers;
    QPushButton failing(QStringLiteral("Polecenie"));
    QObject::connect(&failing, &QPushButton::clicked, c.command);
    int later = 0;
    QPushButton next(QStringLiteral("Następne"));
    QObject::connect(&next, &QPushButton::clicked, [&] { ++later; });
    kalder::testing::SendKey(&failing, Qt::Key_Space);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.lastText(), c.told());
    kalder::testing::SendKey(&next, Qt::Key_Space);
    EXPECT_EQ(later, 1);
  }
  EXPECT_EQ(GetDbEngine().DefaultWorkspace().GetTransactionLevel(), 0);
  EXPECT_EQ(Rows(db), 0);
  EXPECT_FALSE(pdfPath.empty());
  EXPECT_FALSE(std::filesystem::exists(pdfPath));
  SetPdfTempMode(tempMode);
  db.Close();
}

}  // namespace

namespace {

// Every window of the program shows its icon, and the desktop's MIME
// database tells what a document is before it goes to the opener: by its
// content and name, with the types a program for it may take too.
TEST(KalderApplication, WindowsShowTheIconAndDocumentsAreKnownByTheDesktopsTypes) {
  kalder::testing::EnsureApplication();
  QWidget window;
  EXPECT_FALSE(window.windowIcon().isNull());
  EXPECT_FALSE(window.windowIcon().pixmap(64, 64).isNull());

  kalder::testing::TempDir dir;
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("wydruk.pdf"), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("JPK_V7M.xml"), "<?xml version=\"1.0\"?>\n<JPK/>\n"));
  const std::vector<std::string> pdf = DesktopFileTypes(dir.file("wydruk.pdf"));
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(pdf.front(), "application/pdf");
  const std::vector<std::string> xml = DesktopFileTypes(dir.file("JPK_V7M.xml"));
  ASSERT_FALSE(xml.empty());
  EXPECT_EQ(xml.front(), "application/xml");
  EXPECT_NE(std::find(xml.begin(), xml.end(), "text/plain"), xml.end());
}

}  // namespace
