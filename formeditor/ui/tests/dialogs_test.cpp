#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <filesystem>

#include "base/files/formsets.h"
#include "baseui/ui/testing/dialoginput.h"
#include "docgen/forms/formsset.h"
#include "editortesting.h"
#include "formeditor/app/backlite.h"
#include "formeditor/document/dravdoc.h"
#include "formeditor/ui/app/commands.h"
#include "formeditor/ui/dialogs/bklitedlg.h"
#include "formeditor/ui/dialogs/choicedialogs.h"
#include "formeditor/ui/dialogs/formatsdlg.h"
#include "formeditor/ui/dialogs/namedialogs.h"
#include "formeditor/ui/dialogs/pagedialogs.h"
#include "formeditor/ui/dialogs/setsdlg.h"

using editor_testing::EditorTest;
using kalder::testing::ClickButton;
using kalder::testing::Ctl;
using kalder::testing::ScopedModalDriver;
using kalder::testing::TypeInto;
namespace cmd = dravel::cmd;
namespace fs = std::filesystem;

TEST_F(EditorTest, BrightnessSliderAndTheStoredByte) {
  Start();
  struct Case {
    int position;
    int stored;
  } cases[] = {{11, 0}, {0, 255}, {6, 5}};
  for (const Case& c : cases) {
    int shown = -1;
    ScopedModalDriver driver({[&](QDialog& d) {
      auto* slider = Ctl<QSlider>(d, 1011);
      shown = slider->value();
      slider->setFocus();
      // From the bottom, one key press per position, as the keyboard moves it.
      for (int i = shown; i < 11; ++i) kalder::testing::SendKey(slider, Qt::Key_Down);
      for (int i = 11; i > c.position; --i) kalder::testing::SendKey(slider, Qt::Key_Up);
      EXPECT_EQ(slider->value(), c.position);
      ClickButton(&d, QStringLiteral("OK"));
    }});
    app->MainFrame()->OnCommand(cmd::kBackgroundBrightness);
    EXPECT_EQ(ReadBacklite(), c.stored) << c.position;
  }
  // Opened again the slider stands where the stored byte puts it.
  int shown = -1;
  ScopedModalDriver driver({[&](QDialog& d) {
    shown = Ctl<QSlider>(d, 1011)->value();
    ClickButton(&d, QStringLiteral("Anuluj"));
  }});
  dravel::BkLiteDlg dlg;
  dlg.DoModal();
  EXPECT_EQ(shown, 6);
  EXPECT_EQ(ReadBacklite(), 5) << "Cancel stores nothing";
}

TEST_F(EditorTest, FormatNameDialogRefusesEmptyAndDigitFirst) {
  Start();
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {{"", "To pole nie może być puste"},
               {"7kwota", "Pierwszy znak w nazwie powinien być literą"},
               {"Łódź", ""}};
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers answers;
    bool open = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      if (*c.typed) TypeInto(d, 133, c.typed);
      ClickButton(&d, QStringLiteral("OK"));
      open = d.isVisible();
      if (open) ClickButton(&d, QStringLiteral("Anuluj"));
    }});
    dravel::CAddFrmDlg dlg;
    const int result = dlg.DoModal();
    EXPECT_EQ(answers.lastText(), c.message) << c.typed;
    EXPECT_EQ(result == IDOK, !*c.message) << c.typed;
    if (result == IDOK) {
      EXPECT_EQ(dlg.name, c.typed) << "kept as typed";
    }
  }
}

TEST_F(EditorTest, FormatsDialogStoresKeepsRenamesAndDeletes) {
  Start();
  dravel::CFieldFrame* form = OpenForm(Form("f.frm",
                                            "@a\t10\tL\t\t\r\n@b\t12\tR\t\tB\r\n@c\t17\tL\t\t\r\n"
                                            "#1\t0\t0\r\nP1\t\t1\t1\t1\ta\r\nP2\t\t1\t2\t1\tc\r\n"));
  ASSERT_NE(form, nullptr);
  CDravDoc& doc = form->GetDocument();
  ScopedMsgBoxAnswers answers({IDYES});
  ScopedModalDriver driver({[&](QDialog& d) {
                              auto* names = Ctl<QListWidget>(d, 132);
                              names->setCurrentItem(names->findItems("c", Qt::MatchExactly).front());
                              EXPECT_EQ(Ctl<QListWidget>(d, 133)->count(), 1);
                              EXPECT_FALSE(FindCtrl(&d, 3)->isEnabled()) << "used by P2";
                              TypeInto(d, 1021, "250");
                              EXPECT_EQ(doc.form.formats.Lookup("c")->widthPercent, 200);
                              editor_testing::Retype(d, 1021, "12");
                              EXPECT_EQ(doc.form.formats.Lookup("c")->widthPercent, 30);
                              editor_testing::Retype(d, 1021, "83");
                              EXPECT_TRUE(Ctl<QRadioButton>(d, 1023)->isChecked());
                              editor_testing::Retype(d, 1021, "84");
                              for (int id : {1022, 1023, 1024}) EXPECT_FALSE(Ctl<QRadioButton>(d, id)->isChecked());
                              editor_testing::ClickBox(Ctl<QRadioButton>(d, 108));
                              EXPECT_FALSE(Ctl<QRadioButton>(d, 106)->isChecked());
                              EXPECT_EQ(doc.form.formats.Lookup("c")->alignment, 2);
                              names->setCurrentItem(names->findItems("normalny", Qt::MatchExactly).front());
                              EXPECT_FALSE(FindCtrl(&d, 3)->isEnabled());
                              EXPECT_FALSE(FindCtrl(&d, 5)->isEnabled());
                              names->setCurrentItem(names->findItems("a", Qt::MatchExactly).front());
                              ClickButton(&d, QStringLiteral("Zmień nazwę"));
                              ClickButton(&d, QStringLiteral("Zamknij"));
                            },
                            [](QDialog& rename) {
                              Ctl<QLineEdit>(rename, 133)->setText(QString());
                              TypeInto(rename, 133, "b");
                              ClickButton(&rename, QStringLiteral("OK"));
                            }});
  app->MainFrame()->OnCommand(cmd::kFormats);
  EXPECT_EQ(answers.lastText(), "Format 'b' już istnieje. Czy nadać wszystkim polom z formatem 'a' format 'b'?");
  EXPECT_EQ(doc.form.formats.Lookup("a"), nullptr);
  EXPECT_EQ(doc.FindField("P1")->formatName, "b");
  EXPECT_TRUE(doc.form.formats.Lookup("b")->bold) << "the existing format stays";
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(EditorTest, GoToPageAcceptsZeroToHundred) {
  Start();
  struct Case {
    const char* typed;
    bool accepted;
  } cases[] = {{"0", true}, {"100", true}, {"", false}, {"101", false}, {"-1", false}, {"1a", false}};
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver({[&](QDialog& d) {
      Ctl<QLineEdit>(d, 117)->setText(QString());
      if (*c.typed) TypeInto(d, 117, c.typed);
      ClickButton(&d, QStringLiteral("OK"));
      if (d.isVisible()) ClickButton(&d, QStringLiteral("Anuluj"));
    }});
    dravel::CGotoPageDlg dlg;
    EXPECT_EQ(dlg.DoModal() == IDOK, c.accepted) << c.typed;
    EXPECT_EQ(answers.lastText(), c.accepted ? "" : "Numer strony musi być cyfrą od 1 do 100.") << c.typed;
  }
}

TEST_F(EditorTest, MarginsAreStoredInTenths) {
  Start();
  CFieldPage page{1, 0, 0};
  ScopedModalDriver driver({[](QDialog& d) {
    TypeInto(d, 128, "12.5");
    TypeInto(d, 129, "7");
    ClickButton(&d, QStringLiteral("OK"));
  }});
  dravel::CPageMarginsDlg dlg(page);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(page.leftMargin, 125);
  EXPECT_EQ(page.topMargin, 70);
}

TEST_F(EditorTest, FieldChoiceOverOneFieldReturnsItUnshown) {
  Start();
  std::vector<CField> fields(3);
  fields[0].identifier = "A";
  fields[0].page = 1;
  fields[1].identifier = "B";
  fields[1].page = 2;
  fields[2].identifier = "C";
  fields[2].page = 2;
  ScopedModalDriver none;
  dravel::CSelField one(fields, 1, "");
  EXPECT_EQ(one.DoModal(), IDOK);
  EXPECT_EQ(one.identifier, "A");
  dravel::CSelField empty(fields, 5, "");
  EXPECT_EQ(empty.DoModal(), IDCANCEL);
  EXPECT_TRUE(none.runs().empty());
  ScopedModalDriver driver({[](QDialog& d) {
    EXPECT_EQ(Ctl<QListWidget>(d, 123)->currentItem()->text(), QStringLiteral("C"));
    ClickButton(&d, QStringLiteral("OK"));
  }});
  dravel::CSelField two(fields, 2, "C");
  EXPECT_EQ(two.DoModal(), IDOK);
  EXPECT_EQ(two.identifier, "C");
}

namespace {

QStringList Entries(QDialog& d) {
  QStringList out;
  auto* list = Ctl<QListWidget>(d, 1000);
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

void Select(QDialog& d, const QString& text) {
  auto* list = Ctl<QListWidget>(d, 1000);
  list->setCurrentItem(list->findItems(text, Qt::MatchExactly).front());
}

}  // namespace

TEST_F(EditorTest, SetsDialogListsMakesDescribesAndRemovesSets) {
  for (const char* folder : {"1", "2", "5", "07"}) fs::create_directories(forms.file(folder));
  kalder::testing::WriteFile(forms.file("2/forms.inf"), "Urząd 2024");
  Form("pit.frm", "#1\r\n");
  Start();
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({[&](QDialog& d) {
                              EXPECT_EQ(Entries(d), (QStringList{"Urząd 2024", "Zestaw nr 1", "Zestaw nr 5",
                                                                 "Zestaw podstawowy"}));
                              EXPECT_FALSE(FindCtrl(&d, 1003)->isEnabled()) << "the base set is selected";
                              ClickButton(&d, QStringLiteral("Nowy..."));
                              ClickButton(&d, QStringLiteral("Nowy..."));
                              ClickButton(&d, QStringLiteral("Nowy..."));
                              Select(d, QStringLiteral("Zestaw nr 1"));
                              ClickButton(&d, QStringLiteral("Zmień opis..."));
                              EXPECT_EQ(Ctl<QListWidget>(d, 1000)->currentItem()->text(), QStringLiteral("Urząd 2024"))
                                  << "the entry it equals is selected";
                              ClickButton(&d, QStringLiteral("Zmień opis..."));
                              EXPECT_EQ(Ctl<QListWidget>(d, 1000)->currentItem()->text(), QStringLiteral("Zestaw nr 2"));
                              ClickButton(&d, QStringLiteral("Anuluj"));
                            },
                            [](QDialog& inf) { ClickButton(&inf, QStringLiteral("OK")); },  // empty: set 6
                            [](QDialog& inf) {
                              TypeInto(inf, 1005, "zestaw NR 9");
                              ClickButton(&inf, QStringLiteral("OK"));
                            },
                            [](QDialog& inf) {
                              TypeInto(inf, 1005, "Formularze 2025");
                              ClickButton(&inf, QStringLiteral("OK"));
                            },
                            [](QDialog& inf) {
                              Ctl<QLineEdit>(inf, 1005)->setText(QString());
                              TypeInto(inf, 1005, "URZĄD 2024");
                              ClickButton(&inf, QStringLiteral("OK"));
                            },
                            [](QDialog& inf) {
                              Ctl<QLineEdit>(inf, 1005)->setText(QString());
                              ClickButton(&inf, QStringLiteral("OK"));
                            }});
  app->MainFrame()->OnCommand(cmd::kChangeSet);
  EXPECT_TRUE(fs::is_directory(forms.file("6")));
  EXPECT_FALSE(fs::exists(forms.file("6/forms.inf"))) << "an empty description writes no file";
  EXPECT_EQ(kalder::testing::ReadFile(forms.file("7/forms.inf")), "Formularze 2025");
  EXPECT_FALSE(fs::exists(forms.file("8")));
  EXPECT_FALSE(fs::exists(forms.file("2/forms.inf"))) << "a cleared description deletes the file";
  std::vector<std::string> texts;
  for (const MsgBoxRequest& r : answers.asked()) texts.push_back(r.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Nazwy \"Zestaw nr ...\" nadawane są zestawom tylko automatycznie",
                                             "Jest już taki zestaw"}));
}

TEST_F(EditorTest, DeletingTheCurrentSetStoresZeroAndSwitchesToTheBaseSet) {
  fs::create_directories(forms.file("3"));
  kalder::testing::WriteFile(forms.file("3/pit.frm"), "#1\r\n");
  Form("pit.frm", "#1\r\n");
  ASSERT_TRUE(SetFormsSet(3));
  Start();
  ASSERT_EQ(app->CurrentSet(), 3);
  ScopedMsgBoxAnswers answers({IDOK});
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(Ctl<QListWidget>(d, 1000)->currentItem()->text(), QStringLiteral("Zestaw nr 3"));
    ClickButton(&d, QStringLiteral("Usuń"));
    EXPECT_EQ(Ctl<QListWidget>(d, 1000)->currentItem()->text(), QStringLiteral("Zestaw podstawowy"));
    ClickButton(&d, QStringLiteral("Anuluj"));
  }});
  app->MainFrame()->OnCommand(cmd::kChangeSet);
  EXPECT_EQ(answers.lastText(), "Usunięty zostanie podkatalog zestawu i wszystkie znajdujące się w nim formularze");
  EXPECT_EQ(answers.asked().back().type & MB_DEFMASK, MB_DEFBUTTON2);
  EXPECT_FALSE(fs::exists(forms.file("3")));
  EXPECT_EQ(GetFormsSet(), 0) << "a later set 3 is not printed from unasked";
  EXPECT_EQ(app->CurrentSet(), 0);
  EXPECT_EQ(app->MainFrame()->PaneText(2), QStringLiteral("Zestaw podstawowy"));
}

TEST_F(EditorTest, ChoosingASetStoresItForTheLibrary) {
  fs::create_directories(forms.file("4"));
  Form("pit.frm", "#1\r\n");
  Start();
  ScopedModalDriver driver({[&](QDialog& d) {
    Select(d, QStringLiteral("Zestaw nr 4"));
    ClickButton(&d, QStringLiteral("Wybierz"));
  }});
  app->MainFrame()->OnCommand(cmd::kChangeSet);
  EXPECT_EQ(GetFormsSet(), 4);
  EXPECT_EQ(app->CurrentSet(), 4);
  EXPECT_EQ(app->MainFrame()->PaneText(2), QStringLiteral("Zestaw nr 4"));
}

TEST_F(EditorTest, FormsFolderMustHoldFormsAndIsStoredOnChange) {
  Start();
  kalder::testing::TempDir empty;
  kalder::testing::TempDir other;
  kalder::testing::WriteFile(other.file("VAT7.FRM"), "#1\r\n");
  ASSERT_TRUE(SetFormsSet(2));
  struct Case {
    std::string folder;
    const char* message;
    std::string stored;
  } cases[] = {{empty.path(), "Katalog formularzy musi zawierać pliki .FRM", forms.path()},
               {other.path(), "", other.path()}};
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver({[&](QDialog& d) {
      auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(c.folder));
      kalder::testing::SendKey(name, Qt::Key_Return);
    }});
    app->MainFrame()->OnCommand(cmd::kChangeFormsFolder);
    EXPECT_EQ(answers.lastText(), c.message) << c.folder;
    EXPECT_EQ(GetFormsFolder(), c.stored) << c.folder;
  }
  EXPECT_EQ(GetFormsSet(), 0);
  EXPECT_EQ(app->MainFrame()->PaneText(1), QString::fromStdString(other.path()));
}
