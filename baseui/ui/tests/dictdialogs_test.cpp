// Choosing codes from dictionaries, the code combo, the address page and the
// form-set choice, driven headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "base/app/appcontext.h"
#include "base/dict/dict.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/profiles.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/codecombo.h"
#include "baseui/ui/controls/codelistbox.h"
#include "baseui/ui/controls/maskedit.h"
#include "baseui/ui/dialogs/addrpg.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/formssel.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "docgen/forms/formsset.h"
#include "platform/testing/tempdir.h"
#include "platform/win/registry.h"

using kalder::testing::ScopedModalDriver;
using kalder::testing::TypeText;

namespace {

// Binary mode keeps the bytes as given: the dictionary text is Windows-1250 and forms.inf ends its
// line with \r\n, which a text-mode stream on Windows would turn into \r\r\n.
void WriteTextFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Gives each test its own program folder holding one dictionary. The tests pass just the name
// "TEST"; the library finds TEST.TSV in that folder through KALDER_PROGRAM_DIR.
class DictDialogsTest : public ::testing::Test {
 protected:
  // Of the seven lines five become entries, and the tests rely on their rows: 0 AB, 1 ABC, 2 EF, 3
  // the second AB, 4 LD. The line without a code and CD without a text are dropped, and EF's third
  // column is not part of its text. The last literal is split after \xF3 because a hex escape
  // would otherwise take in the following d as a digit.
  void SetUp() override {
    kalder::testing::EnsureApplication();
    // Windows-1250 like the shipped files: "Łódź" is \xA3\xF3d\x9F.
    WriteTextFile(program_.file("TEST.TSV"),
                  "AB\tPierwszy\nABC\tTrzy znaki\n\tbez kodu\nCD\nEF\tSz\xF3sty\tdalej\n"
                  "AB\tPowt\xF3rzony\nLD\t\xA3\xF3"
                  "d\x9F\n");
  }

  // Runs the OK command directly, with no button to find. The cast to a reference throws
  // std::bad_cast if the dialog is not a BaseDlg.
  static void Ok(QDialog& d) { dynamic_cast<BaseDlg&>(d).OnCommand(IDOK); }
  // Reads the code from the item's data, uncut: for row 1 it gives "ABC" although ChooseCode with
  // width 2 returns "AB". Without a current item the result is an empty string.
  static QString Selected(CCodeListBox* list) {
    return list->currentItem() ? list->currentItem()->data(CCodeListBox::kFullCodeRole).toString()
                               : QString();
  }

  kalder::testing::ScopedSandbox sandbox_;
  // Must stay above programDir_: members are initialised in order of declaration, and programDir_
  // takes its path from here. Destruction runs the other way, so the folder outlives the guard of
  // the variable.
  kalder::testing::TempDir program_;
  kalder::testing::ScopedEnv programDir_{"KALDER_PROGRAM_DIR", program_.path()};
};

// Width 2 cuts just the returned code, not the comparison. With "ABC" as the current code row 1 is
// preselected, and the result is "AB" with the text "Trzy znaki"; had the cut code been compared,
// row 0 with "Pierwszy" would come back.
TEST_F(DictDialogsTest, OneCodeIsChosenCutToItsWidth) {
  struct Case {
    const char* name;
    std::string current;
    bool withNone;
    int rowToPick;  // -1 keeps the preselected row
    QString preselected;
    std::string code;
    std::string text;
  } cases[] = {
      {"no code preselects the none row", "", true, -1, "", "", "brak oznaczenia"},
      {"full code is compared", "ABC", false, -1, "ABC", "AB", "Trzy znaki"},
      {"unknown code selects the first row", "ZZ", false, -1, "AB", "AB", "Pierwszy"},
      {"first of two equal codes", "AB", false, -1, "AB", "AB", "Pierwszy"},
      {"Polish text of the file", "", false, 4, "AB", "LD", "Łódź"},
  };
  for (const Case& c : cases) {
    // The handler has to be in place before ChooseCode, which does not return until its dialog is
    // closed. Each case gets a new driver for its single dialog.
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<CodeLookup&>(d);
      EXPECT_EQ(dlg.windowTitle(), "Wybierz kod");
      // Lines without a text are no entries.
      EXPECT_EQ(dlg.List()->count(), c.withNone ? 6 : 5) << c.name;
      EXPECT_EQ(Selected(dlg.List()), c.preselected) << c.name;
      if (c.rowToPick >= 0) dlg.List()->setCurrentRow(c.rowToPick);
      Ok(d);
    }});
    std::string code = c.current;
    // A value no entry has, so that a text left unset by ChooseCode would show.
    std::string text = "?";
    ASSERT_TRUE(ChooseCode("TEST", 2, code, &text, c.withNone)) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
}

TEST_F(DictDialogsTest, DoubleClickChoosesAndAMissingFileIsReported) {
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = dynamic_cast<CodeLookup&>(d);
    QListWidgetItem* row = dlg.List()->item(2);
    dlg.List()->setCurrentItem(row);
    // Emitting the signal stands for the mouse action. The row is made current first, as a real
    // click would do, and no OK follows: the double click alone must close the dialog with EF. The
    // null text pointer shows that a caller may ask for the code alone.
    emit dlg.List()->itemDoubleClicked(row);
  }});
  std::string code;
  ASSERT_TRUE(ChooseCode("TEST", 2, code, nullptr, false));
  EXPECT_EQ(code, "EF");

  ScopedMsgBoxAnswers answers;
  // A failed load must leave the caller's code as it was, so it starts with a value that can be
  // compared afterwards.
  std::string kept = "AB";
  EXPECT_FALSE(ChooseCode("BRAK", 2, kept, nullptr, false));
  EXPECT_EQ(kept, "AB");
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(), "Nie można odczytać pliku\n" + program_.file("BRAK.TSV"));
  // The one handler was used up by the first call, so a dialog opened for BRAK would be counted
  // here.
  EXPECT_EQ(driver.unexpected(), 0) << "the dialog does not show";
}

TEST_F(DictDialogsTest, SeveralCodesArePreselectedAndReturnedInListOrder) {
  // One handler for each of the three ChooseCodes calls below, used in that order: change the
  // selection, clear it, cancel.
  ScopedModalDriver driver({[&](QDialog& d) {
                              auto& dlg = dynamic_cast<CodesSel&>(d);
                              EXPECT_EQ(dlg.windowTitle(),
                                        QString::fromUtf8("Zaznacz dowolną ilość kodów"));
                              EXPECT_TRUE(dlg.List()->item(2)->isSelected());   // EF
                              EXPECT_TRUE(dlg.List()->item(0)->isSelected());   // AB
                              EXPECT_TRUE(dlg.List()->item(3)->isSelected());   // the second AB
                              EXPECT_FALSE(dlg.List()->item(1)->isSelected());  // ABC
                              // Rows 0, 2 and 4 remain selected, which gives AB, EF, LD. The input
                              // order EF, AB has no influence on the result.
                              dlg.List()->item(3)->setSelected(false);
                              dlg.List()->item(4)->setSelected(true);
                              Ok(d);
                            },
                            [&](QDialog& d) {
                              auto& dlg = dynamic_cast<CodesSel&>(d);
                              dlg.List()->clearSelection();
                              Ok(d);
                            },
                            [&](QDialog& d) { d.done(IDCANCEL); }});
  std::vector<std::string> codes = {"EF", "AB"};
  ASSERT_TRUE(ChooseCodes("TEST", 2, codes));
  EXPECT_EQ(codes, (std::vector<std::string>{"AB", "EF", "LD"}));
  // An empty selection confirmed with OK is a valid answer: the call returns true and empties the
  // vector. Cancel, in the third call, returns false and leaves the vector untouched.
  ASSERT_TRUE(ChooseCodes("TEST", 2, codes));
  EXPECT_TRUE(codes.empty());
  codes = {"AB"};
  EXPECT_FALSE(ChooseCodes("TEST", 2, codes));
  EXPECT_EQ(codes, std::vector<std::string>{"AB"});
}

TEST_F(DictDialogsTest, CodeComboShowsCodesWithTextsAndKeepsAnUnknownCode) {
  // Declared before the dialog so that it is destroyed after it; the combo is handed just its
  // address.
  Dict dict;
  ASSERT_TRUE(dict.Load("TEST"));
  QWidget dialog;
  auto* box = new QVBoxLayout(&dialog);
  auto* plain = new QComboBox(&dialog);
  // The plain combo box takes the place of one made by the form. Attach finds it by this id, so
  // the id must be set before that call.
  SetCtrlId(plain, 1422);
  box->addWidget(plain);
  auto* combo = new CodeCombo;
  combo->SetDictionary(&dict);
  combo->SetCode("EF");
  // The dictionary and the code are set beforehand because Attach fills the list itself: five
  // entries and the selected EF are there without a call to Fill.
  ASSERT_TRUE(combo->Attach(1422, &dialog));
  EXPECT_EQ(combo->count(), 5);
  EXPECT_EQ(combo->currentText(), "EF");
  std::string code, text = "?";
  GetComboSelection(combo, code, text);
  EXPECT_EQ(code, "EF");
  EXPECT_EQ(text, "Szósty");

  // A code the dictionary lacks must not be lost. Fill adds it as a sixth entry, at index 5 after
  // the five known ones, and selects it with an empty text.
  combo->SetCode("XY");
  combo->Fill();
  EXPECT_EQ(combo->count(), 6);
  EXPECT_EQ(combo->currentIndex(), 5);
  GetComboSelection(combo, code, text);
  EXPECT_EQ(code, "XY");
  EXPECT_EQ(text, "");
  combo->setCurrentIndex(-1);
  // With no item selected GetComboSelection empties the code but does not write the text, hence a
  // marker that has to survive.
  text = "kept";
  GetComboSelection(combo, code, text);
  EXPECT_EQ(code, "");
  EXPECT_EQ(text, "kept");
}

// The address page uses the shipped country dictionary.
class AddressPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    // Puts the user settings in the sandbox, so that the province stored by these tests stays out
    // of the real ones. The path outlives the fixture, so TearDown must reset it before the next
    // test.
    SetUserSettingsPath(sandbox_.dataDir() + "/settings.ini");
  }
  void TearDown() override { SetUserSettingsPath({}); }
  kalder::testing::ScopedSandbox sandbox_;
  kalder::testing::ScopedEnv programDir_{"KALDER_PROGRAM_DIR", KALDER_BINARY_DIR "/bin"};
};

TEST_F(AddressPageTest, CountryNameFollowsTheCodeAndThePostOfficeTheTown) {
  // Written before the page is created, since the page proposes the last province used from this
  // setting.
  SetUserIniString("settings", "woj", "MAZOWIECKIE");
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = dynamic_cast<BaseSheet&>(d);
    auto* page = dynamic_cast<CAddrPg*>(sheet.GetPage(0));
    EXPECT_EQ(page->ProvinceCombo()->currentText(), "MAZOWIECKIE");
    EXPECT_EQ(page->Field(2715)->text(), "Polska");
    QLineEdit* code = page->Field(2713);
    // The field holds at most two characters, so the code already there has to go before another
    // can be typed.
    code->clear();
    kalder::testing::FocusWidget(code);
    TypeText(code, "D");
    // The name is looked up at each change: "D" alone matches no country and clears it, "DE" gives
    // NIEMCY.
    EXPECT_EQ(page->Field(2715)->text(), "");
    TypeText(code, "E");
    EXPECT_EQ(page->Field(2715)->text(), "NIEMCY");

    QLineEdit* town = page->Field(2719);
    kalder::testing::FocusWidget(town);
    TypeText(town, QString::fromUtf8("Łódź"));
    EXPECT_EQ(page->Field(2724)->text(), QString::fromUtf8("Łódź"));
    // The post office copies the town until it is given a value of its own. After "Zgierz" is set,
    // the town becomes "ŁódźX" and the post office stays.
    page->Field(2724)->setText("Zgierz");
    TypeText(town, "X");
    EXPECT_EQ(page->Field(2724)->text(), "Zgierz");

    page->Field(2721)->setText("  12  a\t ");
    page->Field(2722)->setText("3 ");
    page->PostalCodeEdit()->SetText("91000");
    EXPECT_TRUE(sheet.IsModified());
    sheet.OnCommand(IDOK);
  }});
  // Sheet and page are locals and AddPage takes a pointer, so the page's members can still be read
  // once DoModal has returned.
  BaseSheet sheet(QStringLiteral("Właściciel"), 3);
  CAddrPg page(1);
  sheet.AddPage(&page);
  ASSERT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(page.countryCode, "DE");
  EXPECT_EQ(page.countryName, "NIEMCY");
  EXPECT_EQ(page.town, "ŁódźX");
  // Blanks are tidied when the page is saved: "  12  a\t " is stored as "12 a" and "3 " as "3".
  EXPECT_EQ(page.houseNo, "12 a");
  EXPECT_EQ(page.flatNo, "3");
  EXPECT_EQ(page.postalCode, "91000");
  EXPECT_EQ(GetUserIniString("settings", "woj", ""), "MAZOWIECKIE");
  EXPECT_EQ(page.GetTitle(), "Miejsce zamieszkania");
}

// The last province used is proposed selected, so that what is typed over it
// replaces it (a click placing the cursor at its end included); it is stored
// as the list spells it, and a province outside the list is refused.
TEST_F(AddressPageTest, TheProposedProvinceIsTypedOverAndOneOutsideTheListRefused) {
  SetUserIniString("settings", "woj", "MAZOWIECKIE");
  ScopedMsgBoxAnswers answers({IDOK});
  std::string refusal;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = dynamic_cast<BaseSheet&>(d);
    auto* page = dynamic_cast<CAddrPg*>(sheet.GetPage(0));
    QLineEdit* edit = page->ProvinceCombo()->lineEdit();
    // Passed over by Tab first: leaving it, Qt takes the list's item for it.
    kalder::testing::FocusWidget(page->Field(2713));
    page->ProvinceCombo()->setFocus(Qt::TabFocusReason);
    kalder::testing::PressTab(&d);
    QApplication::processEvents();
    ASSERT_FALSE(page->ProvinceCombo()->hasFocus());
    page->ProvinceCombo()->setFocus(Qt::MouseFocusReason);
    edit->end(false);  // where the click put the cursor
    // Lets events queued by the focus change run before the cursor is moved again.
    QApplication::processEvents();
    // On X the click's cursor comes after the focus, inside the text.
    edit->setCursorPosition(5);
    TypeText(edit, QString::fromUtf8("łódzkie"));
    EXPECT_EQ(edit->text(), QString::fromUtf8("łódzkie"));
    // Typed over again: Ctrl+A, and a word that is no province.
    kalder::testing::SendKey(edit, Qt::Key_A, Qt::ControlModifier);
    TypeText(edit, QString::fromUtf8("mazowszee"));
    kalder::testing::SendKey(edit, Qt::Key_Backspace);
    EXPECT_FALSE(page->Validate(&sheet));
    // Copied at once, before the sheet's OK checks the page again.
    refusal = answers.lastText();
    EXPECT_TRUE(edit->hasFocus());
    kalder::testing::SendKey(edit, Qt::Key_A, Qt::ControlModifier);
    TypeText(edit, QString::fromUtf8("łódzkie"));
    sheet.OnCommand(IDOK);
  }});
  BaseSheet sheet(QStringLiteral("Firma"), 3);
  CAddrPg page(2);
  sheet.AddPage(&page);
  ASSERT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(refusal, "W polu \"Województwo\" trzeba podać jedno z 16 województw (można je wybrać z listy).");
  // The match ignores case, and both the page and the setting get the list's spelling.
  EXPECT_EQ(page.province, "ŁÓDZKIE");
  EXPECT_EQ(GetUserIniString("settings", "woj", ""), "ŁÓDZKIE");
}

TEST_F(AddressPageTest, UnknownCountryAndWrongEmailKeepTheSheetOnThePage) {
  // Answers are used up in order: Cancel for the first question about the country, OK for the
  // second.
  ScopedMsgBoxAnswers answers({IDCANCEL, IDOK});
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = dynamic_cast<BaseSheet&>(d);
    auto* page = dynamic_cast<CAddrPg*>(sheet.GetPage(1));
    sheet.SetActivePage(page);
    page->Field(2713)->setText("QQ");
    page->Field(2728)->setText("jan@@firma.pl");
    // Moves away without a check, so that Validate has to bring the sheet back to the faulty page
    // itself.
    sheet.SetActivePage(0);
    EXPECT_FALSE(page->Validate(&sheet));
    EXPECT_EQ(answers.lastText(), "Nieznany kod kraju");
    // The second button, Cancel, is the default, so Enter does not accept an unknown code.
    EXPECT_EQ(answers.asked().back().type, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
    EXPECT_EQ(sheet.GetActivePage(), page);
    EXPECT_EQ(d.focusWidget(), page->Field(2713));
    // OK keeps the code; then the e-mail address is refused.
    EXPECT_FALSE(page->Validate(&sheet));
    // A search limited to position 0 tests just the beginning of the message, as more text follows
    // the line break.
    EXPECT_EQ(answers.lastText().rfind("Niepoprawny adres e-mail.\n", 0), 0u) << answers.lastText();
    EXPECT_EQ(d.focusWidget(), page->Field(2728));
    EXPECT_TRUE(page->Field(2728)->hasSelectedText());
    page->Field(2728)->setText("jan@firma.pl");
    answers.Push(IDOK);  // the code is asked about each time
    EXPECT_TRUE(page->Validate(&sheet));
    d.done(IDCANCEL);
  }});
  BaseSheet sheet(QStringLiteral("Firma"), 3);
  CAddrPg other(1);
  CAddrPg page(2);
  sheet.AddPage(&other);
  sheet.AddPage(&page);
  sheet.DoModal();
  EXPECT_EQ(page.GetTitle(), QString::fromUtf8("Miejsce działalności"));
}

TEST_F(AddressPageTest, LimitsOfPhoneFaxAndEmailByKind) {
  for (int kind : {1, 2, 3}) {
    CAddrPg page(kind);
    BaseSheet sheet(QStringLiteral("Adres"), 3);
    sheet.AddPage(&page);
    // Builds the page's controls without showing the sheet, so that their limits can be read with
    // no modal loop or driver.
    sheet.PrepareSheet();
    EXPECT_EQ(page.Field(2728)->maxLength(), kind == 3 ? 238 : 254);
    EXPECT_EQ(page.Field(2726)->maxLength(), kind == 3 ? 12 : 20);
    EXPECT_EQ(page.Field(2727)->maxLength(), kind == 3 ? 12 : 9);
    EXPECT_EQ(page.Field(2713)->maxLength(), 2);
  }
}

TEST(AddressNumbers, BlanksAreNormalised) {
  EXPECT_EQ(NormalizeAddressNumber("  12  a "), "12 a");
  // Tabs and line ends are removed, not turned into spaces, so "1\t2" joins into "12". Runs of
  // spaces shrink to one, and those at the ends go.
  EXPECT_EQ(NormalizeAddressNumber("1\t2\r\n"), "12");
  EXPECT_EQ(NormalizeAddressNumber("   "), "");
}

TEST(FormSetChoice, ListsTheNumberedSetsAndStoresTheChoice) {
  kalder::testing::EnsureApplication();
  kalder::testing::ScopedSandbox sandbox;
  {
    // A fresh configuration names no forms folder: the program's own is
    // offered, with its sets.
    kalder::testing::TempDir program;
    kalder::testing::ScopedEnv here("KALDER_PROGRAM_DIR", program.path());
    // One numbered folder gives two entries, because the basic set is always listed too.
    std::filesystem::create_directories(program.file("forms/1"));
    ScopedMsgBoxAnswers answers;
    QString shown;
    int sets = 0;
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<FormsSel&>(d);
      shown = dlg.FolderLabel()->text();
      sets = dlg.List()->count();
      dynamic_cast<BaseDlg&>(d).OnCommand(IDCANCEL);
    }});
    // This part must run before the registry value is written below, since that value takes
    // precedence over the program's own folder.
    ShowFormsSelection();
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(shown, QString::fromStdString(program.file("forms")));
    EXPECT_EQ(sets, 2);
  }
  kalder::testing::TempDir forms;
  // Just "1" and "3" count as sets: "abc" is no number, and "02" is passed over for its leading
  // zero.
  for (const char* name : {"1", "02", "abc", "3"})
    std::filesystem::create_directories(forms.file(name));
  // The first line of forms.inf names the set, without its line end. Set 3 has no such file and is
  // listed as "Zestaw nr 3".
  WriteTextFile(forms.file("1/forms.inf"), "Formularze 2024\r\n");
  platform::win::RegSetValue(platform::win::RegRoot::ClassesRoot, "Software\\Orvik\\Setup\\Map",
                             "Forms", platform::win::RegValue::String(forms.path()));
  // Stored beforehand so that the dialog has a choice to preselect other than its first entry.
  ASSERT_TRUE(SetFormsSet(3));
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = dynamic_cast<FormsSel&>(d);
    EXPECT_EQ(dlg.FolderLabel()->text(), QString::fromStdString(forms.path()));
    QStringList names;
    for (int i = 0; i < dlg.List()->count(); ++i) names << dlg.List()->itemText(i);
    EXPECT_EQ(names, (QStringList{"Formularze 2024", "Zestaw nr 3", "Zestaw podstawowy"}));
    EXPECT_EQ(dlg.List()->currentText(), "Zestaw nr 3");
    dlg.List()->setCurrentIndex(0);
    dynamic_cast<BaseDlg&>(d).OnCommand(IDOK);
  }});
  ShowFormsSelection();
  // What is stored is the number of the set, not its place in the list: index 0 is folder "1".
  EXPECT_EQ(GetFormsSet(), 1);
}

}  // namespace
