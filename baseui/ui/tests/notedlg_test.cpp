// The notes dialog: editing a notes file through it and printing a note.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <cstdio>
#include <string>

#include "base/msgbox/msgbox.h"
#include "base/notes/notesfile.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/dialogs/noteprint.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiapp.h"
#include "docgen/callbacks.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ScopedModalDriver;

namespace {

using kalder::testing::RunCommand;

// Drives the notes dialog from outside and checks what reaches the notes file and the printed
// page. A modal dialog blocks its caller, so each test hands its steps to a ScopedModalDriver
// before the call that opens the dialog. The fixture swaps in an open-file handler that collects
// paths in opened_, which is how the tests find the file a print produced and read it back as
// text.
class NoteDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    previousOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened_.push_back(path);
      return true;
    });
    // The earlier editor is saved before InstallNoteEditorDialog runs; read afterwards, it could
    // be the one just installed, and TearDown would put back the wrong one.
    previousEditor_ = SetNoteEditor({});
    InstallNoteEditorDialog();
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is destroyed.
    quorin::SetOpenFileHandler(previousOpen_);
    SetNoteEditor(previousEditor_);
  }
  // The text of one page of the printed file.
  static std::string PageText(const std::string& path, int page) {
    // Equal -f and -l values limit the output to one page, and the lone dash sends it to standard
    // output. The exit status is dropped, so a failed run shows up as missing text in the caller's
    // checks.
    return RunCommand("pdftotext -layout -f " + std::to_string(page) + " -l " +
                          std::to_string(page) + " '" + path + "' - 2>/dev/null",
                      nullptr);
  }

  kalder::testing::ScopedSandbox sandbox_;
  std::vector<std::string> opened_;
  quorin::OpenFileHandler previousOpen_;
  NoteEditor previousEditor_;
};

TEST_F(NoteDlgTest, NotesFilesAreEditedInTheDialog) {
  kalder::testing::TempDir folder;
  // One step per dialog, in order: the first confirms new text, the second sees that text again
  // and cancels.
  ScopedModalDriver driver(
      {[&](QDialog& d) {
         auto& dlg = dynamic_cast<CNoteDlg&>(d);
         EXPECT_EQ(dlg.windowTitle(), "Adnotacje (Firma Żuraw)");
         EXPECT_TRUE(dlg.Edit()->toPlainText().isEmpty());
         dlg.Edit()->setPlainText(QString::fromUtf8("Zadzwonić w środę.\nPłaci w terminie."));
         dlg.OnCommand(IDOK);
       },
       [&](QDialog& d) {
         auto& dlg = dynamic_cast<CNoteDlg&>(d);
         EXPECT_EQ(dlg.Edit()->toPlainText(),
                   QString::fromUtf8("Zadzwonić w środę.\nPłaci w terminie."));
         EXPECT_EQ(dlg.Edit()->textCursor().position(), dlg.Edit()->toPlainText().size())
             << "the caret after the text";
         dlg.OnCommand(IDCANCEL);
       }});
  // Confirming gives a positive result and cancelling gives -1; the checks after it show that the
  // cancelled round left the saved text alone.
  EXPECT_GT(EditNotesFile(folder.path(), "Firma Żuraw"), 0);
  EXPECT_EQ(EditNotesFile(folder.path(), "Firma Żuraw"), -1);
  EXPECT_TRUE(HasNotes(folder.path()));
  EXPECT_EQ(ReadNotesFile(folder.path()).text, "Zadzwonić w środę.\nPłaci w terminie.");
}

TEST_F(NoteDlgTest, SeventyLinesPrintOnTwoPages) {
  std::vector<std::string> lines;
  // The word after the number puts a blank behind it and carries Polish letters through the
  // printing.
  for (int i = 1; i <= 70; ++i) lines.push_back("Wiersz numer " + std::to_string(i) + " żółć");
  EXPECT_EQ(PrintNoteLines("Jan Kowalski", lines), 2);
  ASSERT_EQ(opened_.size(), 1u);
  int status = -1;
  RunCommand("qpdf --check '" + opened_[0] + "' >/dev/null 2>&1", &status);
  EXPECT_EQ(status, 0);
  const std::string first = PageText(opened_[0], 1);
  const std::string second = PageText(opened_[0], 2);
  EXPECT_NE(first.find("Jan Kowalski - adnotacje"), std::string::npos) << first;
  EXPECT_EQ(first.find("str."), std::string::npos);
  EXPECT_NE(first.find("Wiersz numer 65 żółć"), std::string::npos);
  EXPECT_EQ(first.find("Wiersz numer 66"), std::string::npos);
  EXPECT_NE(second.find("Jan Kowalski - adnotacje str.2"), std::string::npos) << second;
  EXPECT_NE(second.find("Wiersz numer 70"), std::string::npos);
  EXPECT_EQ(second.find("Wiersz numer 65 "), std::string::npos);
}

TEST_F(NoteDlgTest, PrintCommandTakesTheLinesAsWrappedAndAnEmptyNotePrintsNothing) {
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = dynamic_cast<CNoteDlg&>(d);
    dlg.OnCommand(ID_CMD_PRINT);
    EXPECT_TRUE(opened_.empty()) << "an empty note prints nothing";
    QString paragraph;
    // 40 times six characters makes 240 without a line break, so more than two lines in all can
    // only come from wrapping.
    for (int i = 0; i < 40; ++i) paragraph += QStringLiteral("słowo ");
    dlg.Edit()->setPlainText(QStringLiteral("Pierwszy\n") + paragraph);
    const std::vector<std::string> lines = dlg.WrappedLines();
    EXPECT_GT(lines.size(), 2u) << "the long paragraph wraps";
    EXPECT_EQ(lines[0], "Pierwszy");
    dlg.OnCommand(ID_CMD_PRINT);
    EXPECT_EQ(opened_.size(), 1u);
    dlg.OnCommand(IDCANCEL);
  }});
  CNoteDlg dlg(QStringLiteral("Środek trwały 12"));
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Still one file: the print of the empty note added none. ASSERT, because opened_[0] is read
  // next.
  ASSERT_EQ(opened_.size(), 1u);
  const std::string text = PageText(opened_[0], 1);
  EXPECT_NE(text.find("Środek trwały 12 - adnotacje"), std::string::npos) << text;
  EXPECT_NE(text.find("Pierwszy"), std::string::npos);
}

}  // namespace
