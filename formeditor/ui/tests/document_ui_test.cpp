#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>

#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/dialoginput.h"
#include "editortesting.h"
#include "formeditor/app/profile.h"
#include "formeditor/document/dravdoc.h"
#include "formeditor/document/formtext.h"
#include "formeditor/ui/app/commands.h"
#include "formeditor/ui/app/outview.h"

using editor_testing::EditorTest;
namespace cmd = dravel::cmd;

namespace {

std::vector<std::string> MessageLines() {
  dravel::COutView* out = dravel::COutView::Instance();
  return out ? out->Lines().Lines() : std::vector<std::string>{};
}

}  // namespace

TEST_F(EditorTest, ThreeBadLinesAreListedWithThePathAndTheFormOpens) {
  Start();
  const std::string path = Form("pit.frm",
                                "#1\t0\t0\r\n"
                                "P1\tJan\t10\t20\t30\r\n"
                                "@kwota\t10\tR\taab\r\n"
                                "P2\ttekst\r\n"
                                "\r\n"
                                "P3\t\t40\t20\t30\r\n");
  dravel::CFieldFrame* form = OpenForm(path);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(MessageLines(), (std::vector<std::string>{path + "(3) : błąd: Niepoprawny znak w makrze",
                                                      path + "(4) : błąd: Brakuje współrzędnej x pola",
                                                      path + "(5) : błąd: Brakuje nazwy formatu"}));
  EXPECT_EQ(form->GetDocument().Fields().size(), 2u);
  EXPECT_EQ(form->windowTitle(), QString::fromStdString(path));
  EXPECT_TRUE(dravel::COutView::Instance()->isVisible());
  // A second form clears the messages of the first.
  ASSERT_NE(OpenForm(Form("dobry.frm", "#1\r\nP1\t\t1\t1\t1\r\n")), nullptr);
  EXPECT_TRUE(MessageLines().empty());
}

TEST_F(EditorTest, MessagesStopAtMaxErrorsWithOneLineSayingSo) {
  std::string bad = "#1\r\n";
  for (int i = 0; i < 25; ++i) {
    bad += 'P';
    bad += std::to_string(i);
    bad += "\r\n";
  }
  for (int maximum : {20, 0}) {
    WriteEditorProfileInt("Output", "MaxErrors", maximum);
    Start();
    const std::string path = Form("bledy.frm", bad);
    ASSERT_NE(OpenForm(path), nullptr);
    const std::vector<std::string> lines = MessageLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(maximum + 1)) << maximum;
    EXPECT_EQ(lines.back(), path + " Zbyt wiele błędów");
  }
}

TEST_F(EditorTest, SaveIsEnabledOnlyAfterAChange) {
  Start();
  dravel::CFieldFrame* form = OpenForm(Form("a.frm", "#1\t0\t0\r\nP1\tx\t10\t20\t30\r\n"));
  ASSERT_NE(form, nullptr);
  dravel::CMainFrame& frame = *app->MainFrame();
  frame.UpdateCommands();
  EXPECT_FALSE(frame.Action(cmd::kFileSave)->isEnabled());
  frame.OnCommand(cmd::kProportional);
  EXPECT_TRUE(form->GetDocument().form.proportional);
  EXPECT_EQ(form->GetDocument().form.pointSize, 11);
  EXPECT_TRUE(frame.Action(cmd::kFileSave)->isEnabled());
  frame.OnCommand(cmd::kFileSave);
  EXPECT_FALSE(frame.Action(cmd::kFileSave)->isEnabled());
  EXPECT_EQ(kalder::testing::ReadFile(forms.file("a.frm")),
            "~\r\n@normalny\t12\tL\t\t\r\n#1\t0\t0\r\nP1\tx\t10\t20\t30\tnormalny\r\n");
  frame.OnCommand(cmd::kProportional);
  EXPECT_EQ(form->GetDocument().form.pointSize, 12);
}

TEST_F(EditorTest, NewFormSavedAtOnceIsTheFontAndTheDefaultFormat) {
  Start();
  app->MainFrame()->OnCommand(cmd::kFileNew);
  ASSERT_NE(app->GetActiveForm(), nullptr);
  EXPECT_TRUE(app->GetActiveForm()->windowTitle().startsWith(QStringLiteral("Form")));
  const std::string target = forms.file("nowy.frm");
  kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(target));
    kalder::testing::SendKey(name, Qt::Key_Return);
  }});
  app->MainFrame()->OnCommand(cmd::kFileSaveAs);
  ASSERT_EQ(driver.runs().size(), 1u);
  EXPECT_EQ(kalder::testing::ReadFile(target), "~12\r\n@normalny\t12\tL\t\t\r\n");
  EXPECT_EQ(app->GetActiveForm()->windowTitle(), QString::fromStdString(target));
}

TEST_F(EditorTest, DamagedFilesOpenWithTheirMessagesOrAreRefused) {
  Start();
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
    bool messages;
  } cases[] = {
      {"big.frm", std::string(CDravDoc::kMaxFileSize + 1, '#'), false, false},
      {"cut.frm", "#1\r\nP1\tJan\t10\t2", true, true},
      {"nul.frm", std::string("#1\r\nP\0\t\0\t1\t2\t3\r\n", 16), true, false},
      {"long.frm", "#1\r\n" + std::string(10000, 'A') + "\r\n", true, true},
  };
  for (const Case& c : cases) {
    kalder::testing::WriteFile(forms.file(c.name), c.bytes);
    ScopedMsgBoxAnswers answers;
    dravel::CFieldFrame* form = app->OpenDocumentFile(forms.file(c.name));
    EXPECT_EQ(form != nullptr, c.opens) << c.name;
    if (!c.opens) {
      EXPECT_EQ(answers.lastText(), "Nie można otworzyć formy") << c.name;
    } else {
      EXPECT_TRUE(answers.asked().empty()) << c.name;
      EXPECT_EQ(!MessageLines().empty(), c.messages) << c.name;
    }
  }
}
