/*
 * Exercises the field properties dialog as a user would, by typing, clicking and pressing OK, on a
 * small form whose fields share a format. The fixture opens that form, and most tests hand EditP1
 * a function that fills the dialog while its modal loop runs. Controls are found by numeric id,
 * and message boxes are recorded by ScopedMsgBoxAnswers, which also supplies the queued replies.
 * The tests then compare the texts asked, the dialog's result and the state of the document.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "baseui/ui/testing/dialoginput.h"
#include "editortesting.h"
#include "formeditor/document/dravdoc.h"
#include "formeditor/document/formtext.h"

using editor_testing::EditorTest;
using kalder::testing::ClickButton;
using kalder::testing::Ctl;
using kalder::testing::TypeInto;

namespace {

// P1 and P2 name the same format, which the shared-format and deletion tests depend on; P3 names
// none. Positions are in millimetres here.
constexpr const char* kForm =
    "@kwota\t10\tR\t\t\r\n"
    "#1\t0\t0\r\n"
    "P1\tJan\t10\t10\t20\tkwota\r\n"
    "P2\tAnna\t10\t30\t20\tkwota\r\n"
    "P3\t\t50\t10\t10\r\n";

class FieldEditTest : public EditorTest {
 protected:
  // Also called directly by the table test, so it has to work repeatedly and leave form and doc
  // pointing at the newly opened window.
  void SetUp() override {
    Start();
    path = Form("pola.frm", kForm);
    form = OpenForm(path);
    ASSERT_NE(form, nullptr);
    doc = &form->GetDocument();
  }

  // Double-clicks P1, lets act fill the dialog, presses OK and, when the
  // dialog is still open, "Anuluj". The dialog's result comes back; stillOpen
  // tells whether OK left it open.
  int EditP1(const std::function<void(QDialog&)>& act, bool* stillOpen = nullptr) {
    // Stays 0 when the double click opens no dialog, so a comparison with IDOK then fails.
    int result = 0;
    // The driver has to exist before the double click: the dialog runs its own event loop inside
    // that call, and the actions given here are what end it.
    kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
      act(d);
      ClickButton(&d, QStringLiteral("OK"));
      if (stillOpen) *stillOpen = d.isVisible();
      // A refused OK leaves the dialog open, and without this second click the modal loop would
      // not return. When act has already closed the dialog, this is skipped.
      if (d.isVisible()) ClickButton(&d, QStringLiteral("Anuluj"));
    }});
    editor_testing::DoubleClick(form->View()->FieldView(), {150, 120});
    if (!driver.runs().empty()) result = driver.runs().front().result;
    return result;
  }

  // Looks the field up anew on each call, so it shows the state after the dialog. There is no null
  // check: the id must exist in the form.
  const CField& P(const char* id) { return *doc->FindField(id); }

  std::string path;
  dravel::CFieldFrame* form = nullptr;
  CDravDoc* doc = nullptr;
};

}  // namespace

TEST_F(FieldEditTest, WidthPresetsFollowTheTypedPercent) {
  EditP1([](QDialog& d) {
    // 17 matches none of the three presets, while 59 below ticks 1024.
    TypeInto(d, 1021, "17");
    for (int id : {1022, 1023, 1024}) EXPECT_FALSE(Ctl<QRadioButton>(d, id)->isChecked()) << id;
    editor_testing::Retype(d, 1021, "59");
    EXPECT_TRUE(Ctl<QRadioButton>(d, 1024)->isChecked());
    // The link also works the other way: choosing a preset writes its percent into the edit, here
    // 100.
    editor_testing::ClickBox(Ctl<QRadioButton>(d, 1022));
    EXPECT_EQ(Ctl<QWidget>(d, 1021)->property("text").toString(), QStringLiteral("100"));
    ClickButton(&d, QStringLiteral("Anuluj"));
  });
}

TEST_F(FieldEditTest, OkChecksInTheDesignedOrder) {
  // Several cases come in pairs around a limit: y 995.7 mm closes the dialog and 995.8 is refused.
  struct Case {
    const char* what;
    std::function<void(QDialog&)> act;
    std::deque<int> answers;
    std::vector<std::string> asked;
    bool closes;
  } cases[] = {
      {"macro with b", [](QDialog& d) { TypeInto(d, 113, "ab"); }, {}, {"Niepoprawny znak w makrze"}, false},
      {"only the text", [](QDialog& d) { TypeInto(d, 112, "Ewa"); }, {}, {}, true},
      {"y 995.8", [](QDialog& d) { TypeInto(d, 115, "995.8"); }, {}, {"Za duża wartość \"y\""}, false},
      {"y 995.7", [](QDialog& d) { TypeInto(d, 115, "995.7"); }, {}, {}, true},
      {"width 100.1 at 900",
       [](QDialog& d) {
         // 900 + 100.1 = 1000.1 passes the 1000 mm page edge; the next case ends at exactly 1000
         // and is accepted.
         TypeInto(d, 114, "900");
         TypeInto(d, 116, "100.1");
       },
       {},
       {"Za duża szerokość pola"},
       false},
      {"width 100 at 900",
       [](QDialog& d) {
         TypeInto(d, 114, "900");
         TypeInto(d, 116, "100");
       },
       {},
       {},
       true},
      {"percent 29 on a new format",
       [](QDialog& d) {
         // The name is not in the form yet, and the expected list holds the range message alone,
         // without the questions that a change to a shared format brings. 29 and 201 lie just
         // outside 30 to 200.
         Ctl<QComboBox>(d, 124)->setEditText(QStringLiteral("waska"));
         TypeInto(d, 1021, "29");
       },
       {},
       {"Szerokość czcionki nie może być mniejsza niż 30% ani większa niż 200%"},
       false},
      {"percent 201 on a new format",
       [](QDialog& d) {
         Ctl<QComboBox>(d, 124)->setEditText(QStringLiteral("szeroka"));
         TypeInto(d, 1021, "201");
       },
       {},
       {"Szerokość czcionki nie może być mniejsza niż 30% ani większa niż 200%"},
       false},
      {"empty format name", [](QDialog& d) { Ctl<QComboBox>(d, 124)->setEditText(QString()); }, {},
       {"To pole nie może być puste"}, false},
      {"name of a digit", [](QDialog& d) { Ctl<QComboBox>(d, 124)->setEditText(QStringLiteral("1x")); }, {},
       {"Pierwszy znak w nazwie powinien być literą"}, false},
      {"tab in the text", [](QDialog& d) { Ctl<QLineEdit>(d, 112)->setText(QStringLiteral("a\tb")); }, {},
       {kBadCharacterMessage}, false},
      {"text over a line",
       [](QDialog& d) { Ctl<QLineEdit>(d, 112)->setText(QString(240, QLatin1Char('x'))); },
       {},
       {kLineTooLongMessage},
       false},
  };
  for (Case& c : cases) {
    // Runs on top of the fixture's own call, so that an accepted case does not leave its changes
    // for the next one.
    SetUp();
    std::string error;
    // The baseline is written by Save itself, so the later comparison is between two saved files
    // and not with the literal text of kForm.
    ASSERT_TRUE(doc->Save(path, error)) << error;
    const std::string before = kalder::testing::ReadFile(path);
    ScopedMsgBoxAnswers answers(c.answers);
    bool open = false;
    const int result = EditP1(c.act, &open);
    std::vector<std::string> asked;
    for (const MsgBoxRequest& r : answers.asked()) asked.push_back(r.text);
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(!open, c.closes) << c.what;
    EXPECT_EQ(result == IDOK, c.closes) << c.what;
    if (!c.closes) {
      // A refused OK then "Anuluj" leaves the form's bytes as they were.
      ASSERT_TRUE(doc->Save(path, error)) << error;
      EXPECT_EQ(kalder::testing::ReadFile(path), before) << c.what;
    }
  }
}

TEST_F(FieldEditTest, BoldOnASharedFormatAsksAndChangesEveryFieldOfIt) {
  // The replies are used in order: No to adding a new format, then Yes to changing the shared one.
  ScopedMsgBoxAnswers answers({IDNO, IDYES});
  EXPECT_EQ(EditP1([](QDialog& d) { editor_testing::ClickBox(Ctl<QCheckBox>(d, 109)); }), IDOK);
  ASSERT_EQ(answers.asked().size(), 2u);
  EXPECT_EQ(answers.asked()[0].text, "Czy dodać nowy format?");
  EXPECT_EQ(answers.asked()[1].text, "Zmiana formatu zmieni wszystkie pola posiadające ten format\nCzy kontynuować?");
  // Looked up through P2, which was not edited, to show that the change reached the format itself.
  EXPECT_TRUE(doc->form.formats.Lookup(P("P2").formatName)->bold);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(FieldEditTest, YesToANewFormatThenItsNameGivesItToThisFieldOnly) {
  ScopedMsgBoxAnswers answers({IDYES});
  bool firstOkOpen = false;
  // EditP1 does not fit here, since OK is pressed twice with the name typed in between.
  kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
    editor_testing::ClickBox(Ctl<QCheckBox>(d, 109));
    ClickButton(&d, QStringLiteral("OK"));
    firstOkOpen = d.isVisible();
    EXPECT_EQ(Ctl<QComboBox>(d, 124)->currentText(), QString()) << "the name is asked for";
    Ctl<QComboBox>(d, 124)->setFocus();
    kalder::testing::TypeText(Ctl<QComboBox>(d, 124), QStringLiteral("Gruba"));
    ClickButton(&d, QStringLiteral("OK"));
  }});
  editor_testing::DoubleClick(form->View()->FieldView(), {150, 120});
  EXPECT_TRUE(firstOkOpen);
  EXPECT_EQ(P("P1").formatName, "gruba") << "typed letters become lower case";
  EXPECT_TRUE(doc->form.formats.Lookup("gruba")->bold);
  EXPECT_EQ(doc->form.formats.Lookup("gruba")->widthPercent, 100);
  EXPECT_EQ(P("P2").formatName, "kwota");
  EXPECT_FALSE(doc->form.formats.Lookup("kwota")->bold);
}

TEST_F(FieldEditTest, FormatsCannotBeDeletedWhileInUseAndNormalnyNever) {
  ScopedMsgBoxAnswers answers;
  bool open = false;
  EditP1(
      [](QDialog& d) {
        Ctl<QComboBox>(d, 124)->setEditText(QStringLiteral("normalny"));
        ClickButton(&d, QStringLiteral("Usuń format"));
        Ctl<QComboBox>(d, 124)->setEditText(QStringLiteral("kwota"));
        ClickButton(&d, QStringLiteral("Usuń format"));
        ClickButton(&d, QStringLiteral("Anuluj"));
      },
      &open);
  // Exactly two boxes also shows that the OK which EditP1 presses after "Anuluj" asks nothing
  // more.
  ASSERT_EQ(answers.asked().size(), 2u);
  EXPECT_EQ(answers.asked()[0].text, "Nie można usunąć formatu 'normalny'");
  EXPECT_EQ(answers.asked()[1].text, "Nie można usunąć bieżącego formatu gdyż istnieją pola z nim związane");
  EXPECT_NE(doc->form.formats.Lookup("kwota"), nullptr);
}

TEST_F(FieldEditTest, IdentifierAndPreviewShowTheField) {
  EditP1([](QDialog& d) {
    EXPECT_EQ(Ctl<QLabel>(d, 102)->text(), QStringLiteral("P1"));
    EXPECT_EQ(Ctl<QLabel>(d, 135)->text(), QStringLiteral("Jan"));
    // Counted from the right, the macro takes "n", puts a space for "v", takes "a" and leaves "J"
    // in front: "Ja n". Counted from the left it takes "J", a space, "a" and then the rest: "J
    // an".
    TypeInto(d, 113, "ava");
    EXPECT_EQ(Ctl<QLabel>(d, 135)->text(), QStringLiteral("Ja n")) << "the macro counted from the right";
    EXPECT_TRUE(Ctl<QLabel>(d, 135)->alignment() & Qt::AlignRight);
    editor_testing::ClickBox(Ctl<QRadioButton>(d, 107));
    EXPECT_FALSE(Ctl<QRadioButton>(d, 108)->isChecked()) << "one alignment at a time";
    EXPECT_TRUE(Ctl<QLabel>(d, 135)->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(Ctl<QLabel>(d, 135)->text(), QStringLiteral("J an")) << "the macro counted from the left";
    ClickButton(&d, QStringLiteral("Anuluj"));
  });
}
