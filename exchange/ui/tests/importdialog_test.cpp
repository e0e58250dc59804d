#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "base/text/ansi.h"
#include "baseui/ui/dialogs/cmdbar.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "exchange/kdx/label.h"
#include "exchange/ui/impfrmdlg.h"
#include "platform/testing/tempdir.h"
#include "platform/win/profile.h"
#include "platform/zip/testing/craftedzip.h"

// The import dialog of one firm or owner on small archives: what it refuses,
// what it lists and in which order, which entry a preset NIP selects and the
// NIP question of an overwrite.

namespace {

using kalder::testing::ScopedModalDriver;
using platform::zip::testing::CraftedEntry;

std::string FirmLine(const std::string& id, const std::string& shortName, const std::string& nip) {
  return Utf8ToAnsi(id + "\t\tPełna nazwa\t" + shortName + "\t" + nip + "\t\t\t\t\t\t\t");
}
std::string OwnerLine(const std::string& id, const std::string& surname, const std::string& first,
                      const std::string& nip) {
  return Utf8ToAnsi(id + "\t\t" + surname + "\t" + first + "\t\t\t\t\t\t" + nip + "\t");
}

// An archive of the kind and version with the entries given, written by the
// database of that identity.
std::string Archive(const std::string& path, int kind, int version, std::vector<CraftedEntry> entries,
                    const std::string& identity = "baza-zrodlowa") {
  std::string label = kdx::FormatLabel(kind, identity, 1, 1, "2024-06-10 12:00:00", "Anna", "");
  const std::size_t second = label.find('\n') + 1;
  label.replace(second, label.find('\n', second) - second, std::to_string(version));
  EXPECT_TRUE(platform::zip::testing::WriteCraftedZip(path, entries, "KDX" + label));
  return path;
}

struct Shown {
  bool okEnabled = false;
  bool listEnabled = false;
  int count = 0;
  std::string current;  // "key name" of the selection
  std::vector<std::string> items;
};

Shown Read(QDialog& d) {
  Shown s;
  auto* list = FindCtrlAs<QComboBox>(&d, ImpFrmDlg::kList);
  s.listEnabled = list->isEnabled();
  s.count = list->count();
  for (int i = 0; i < list->count(); ++i)
    s.items.push_back(list->itemData(i, Qt::AccessibleTextRole).toString().toStdString());
  if (list->currentIndex() >= 0) s.current = s.items[static_cast<std::size_t>(list->currentIndex())];
  for (const CaptionButton* button : d.findChildren<CaptionButton*>())
    if (button->Kind() == kCmdOk) s.okEnabled = button->IsCommandEnabled();
  return s;
}

class ImportDialog : public ::testing::Test {
 protected:
  void SetUp() override { kalder::testing::EnsureApplication(); }

  // Runs the dialog on the archive (remembered as the last one of its kind):
  // look reads it, then Enter; true when it closed with OK.
  bool Run(bool firm, const std::string& archive, const std::string& preset, Shown& shown,
           ChosenArchiveObject& chosen, int enters = 1) {
    SetMachineIniString("Export", firm ? "frm" : "wsl", archive.c_str());
    ScopedModalDriver driver({[&](QDialog& d) {
      shown = Read(d);
      for (int i = 0; i < enters; ++i) kalder::testing::SendKey(&d, Qt::Key_Return);
      if (d.isVisible()) d.reject();
    }});
    return ShowImportDialog(firm, preset, chosen);
  }

  kalder::testing::ScopedSandbox sandbox_;
  kalder::testing::TempDir dir_;
};

const std::string kTwoFirms = FirmLine("2", "Beta", "222-333-44-55") + "\r\n" +
                              FirmLine("1", "Alfa", "111-222-33-44") + "\r\n";

TEST_F(ImportDialog, RefusesAndListsByKindAndVersion) {
  struct Case {
    const char* what;
    bool firm;
    int kind;
    int version;
    std::vector<CraftedEntry> entries;
    std::string message;  // the last message, empty for none
    std::vector<std::string> items;
  };
  const std::string owners = OwnerLine("1", "Nowak", "Jan", "5252525252") + "\n";
  const std::vector<Case> cases = {
      {"an owner archive in the firm dialog", true, kdx::kOneOwner, 33, {{"wsl25.tsv", owners}},
       "Trzeba wskazać plik zawierający bazę danych firmy. Wskazany plik zawiera tylko bazę danych "
       "właściciela",
       {}},
      {"a firm archive in the owner dialog", false, kdx::kOneFirm, 33, {{"frm.tsv", kTwoFirms}},
       "Trzeba wskazać plik zawierający bazę danych właściciela. Wskazany plik zawiera tylko bazę danych "
       "firmy",
       {}},
      {"version 34", true, kdx::kOneFirm, 34, {{"frm.tsv", kTwoFirms}},
       "Do zaimportowania wskazanego pliku potrzebna jest nowsza wersja programu", {}},
      {"a whole archive in the firm dialog", true, kdx::kWholeDatabase, 33,
       {{"FRM.TSV", kTwoFirms}, {"wsl25.tsv", owners}}, "",
       {"1112223344 Alfa", "2223334455 Beta"}},
      {"a whole archive in the owner dialog", false, kdx::kWholeDatabase, 33,
       {{"frm.tsv", kTwoFirms}, {"wsl25.tsv", owners}}, "", {"5252525252 Nowak Jan"}},
      {"an owner archive of version 24 lists wsl.tsv", false, kdx::kOneOwner, 24,
       {{"wsl.tsv", OwnerLine("4", "Żak", "Ewa", "") + "\n"}, {"wsl25.tsv", owners}}, "", {" Żak Ewa"}},
      {"an owner archive without its list", false, kdx::kOneOwner, 33, {{"frm.tsv", kTwoFirms}},
       "Wskazany plik nie zawiera właścicieli", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Archive(dir_.file("a.kdx"), c.kind, c.version, c.entries);
    ScopedMsgBoxAnswers answers;
    Shown shown;
    ChosenArchiveObject chosen;
    Run(c.firm, path, "", shown, chosen, 0);
    EXPECT_EQ(answers.lastText(), c.message);
    EXPECT_EQ(shown.items, c.items);
    EXPECT_EQ(shown.okEnabled, c.message.empty() || c.message.rfind("Wskazany", 0) == 0);
    EXPECT_EQ(shown.listEnabled, c.items.size() > 1);
  }
}

// One firm: selected in a disabled list, Enter takes it with the label's
// identity and version.
TEST_F(ImportDialog, OneFirmIsTakenAsItStands) {
  const std::string line = FirmLine("7", "Gamma", "333-444-55-66");
  const std::string path = Archive(dir_.file("f.kdx"), kdx::kOneFirm, 30, {{"frm.tsv", line + "\r\n"}});
  ScopedMsgBoxAnswers answers;
  Shown shown;
  ChosenArchiveObject chosen;
  ASSERT_TRUE(Run(true, path, "", shown, chosen));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_FALSE(shown.listEnabled);
  EXPECT_EQ(shown.current, "3334445566 Gamma");
  EXPECT_EQ(chosen.line, line);
  EXPECT_EQ(chosen.version, 30);
  EXPECT_EQ(chosen.path, path);
  EXPECT_TRUE(chosen.otherDatabase);
  EXPECT_EQ(chosen.sourceSeed, kdx::ParseLabelText("F\n30\nJet\nbaza-zrodlowa").SourceSeed());
}

// A preset NIP selects its entry; one matching none selects the first in
// sort order and Enter asks the NIP question with No as default: No keeps the
// dialog open, Yes takes the entry. Two entries of one NIP go by name.
TEST_F(ImportDialog, PresetNipAndItsQuestion) {
  const std::string list = kTwoFirms + FirmLine("3", "Aaa", "222-333-44-55") + "\r\n";
  const std::string path = Archive(dir_.file("w.kdx"), kdx::kWholeDatabase, 33, {{"frm.tsv", list}});
  {
    ScopedMsgBoxAnswers answers;
    Shown shown;
    ChosenArchiveObject chosen;
    ASSERT_TRUE(Run(true, path, "222-333-44-55", shown, chosen));
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(shown.items, (std::vector<std::string>{"1112223344 Alfa", "2223334455 Aaa", "2223334455 Beta"}));
    EXPECT_EQ(shown.current, "2223334455 Aaa");
    EXPECT_TRUE(shown.listEnabled);
  }
  const std::string question =
      "NIP importowanej firmy jest inny niż tej, która ma być nadpisana.\nCzy mimo to kontynuować import - "
      "tj. nadpisać dane?";
  {
    ScopedMsgBoxAnswers answers({IDNO});
    Shown shown;
    ChosenArchiveObject chosen;
    EXPECT_FALSE(Run(true, path, "999-999-99-99", shown, chosen));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, question);
    EXPECT_TRUE(answers.asked()[0].type & MB_DEFBUTTON2);
  }
  {
    ScopedMsgBoxAnswers answers({IDYES});
    Shown shown;
    ChosenArchiveObject chosen;
    ASSERT_TRUE(Run(true, path, "999-999-99-99", shown, chosen));
    EXPECT_EQ(shown.current, "1112223344 Alfa");
    EXPECT_EQ(chosen.line, FirmLine("1", "Alfa", "111-222-33-44"));
  }
}

// The oldest version is listed as the newest one; the label's identity
// decides the other-database flag and the seed: none gives true and 0, this
// database's own gives false, another's true with its CRC-32.
TEST_F(ImportDialog, VersionsAndTheWritingDatabase) {
  SetDatabaseFolder(dir_.path());
  platform::win::WritePrivateProfileString("database", "id", "ta-baza", dir_.file("database.ini"));
  const struct {
    const char* what;
    int version;
    std::string identity;
    bool other;
  } cases[] = {
      {"version 1 of this database", 1, "ta-baza", false},
      {"version 33 without an identity", 33, "", true},
      {"another database", 33, "inna-baza", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path =
        Archive(dir_.file("v.kdx"), kdx::kOneFirm, c.version, {{"frm.tsv", FirmLine("5", "Epsilon", "") + "\n"}},
                c.identity);
    ScopedMsgBoxAnswers answers;
    Shown shown;
    ChosenArchiveObject chosen;
    ASSERT_TRUE(Run(true, path, "", shown, chosen));
    EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
    EXPECT_EQ(chosen.version, c.version);
    EXPECT_EQ(chosen.otherDatabase, c.other);
    EXPECT_EQ(chosen.sourceSeed, c.identity.empty() ? 0u : kdx::ParseLabelText("F\n33\nJet\n" + c.identity).SourceSeed());
  }
  SetDatabaseFolder({});
}

// "&..." picks another archive: the list is read anew from it and OK follows
// its label; a refused one leaves OK disabled.
TEST_F(ImportDialog, BrowsingReadsTheChosenArchive) {
  const std::string owner =
      Archive(dir_.file("wlasciciel.kdx"), kdx::kOneOwner, 33, {{"wsl25.tsv", OwnerLine("1", "Nowak", "Jan", "") + "\n"}});
  const std::string firms = Archive(dir_.file("firmy.kdx"), kdx::kOneFirm, 33, {{"frm.tsv", kTwoFirms}});
  SetMachineIniString("Export", "frm", owner.c_str());
  ScopedMsgBoxAnswers answers;
  std::vector<Shown> seen;
  auto choose = [](const std::string& file) {
    return [file](QDialog& d) {
      auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      kalder::testing::FocusWidget(name);
      name->selectAll();
      kalder::testing::TypeText(name, QString::fromStdString(file));
      kalder::testing::SendKey(name, Qt::Key_Return);
    };
  };
  ChosenArchiveObject chosen;
  {
    ScopedModalDriver driver({[&](QDialog& d) {
                                seen.push_back(Read(d));
                                EXPECT_TRUE(kalder::testing::ClickButton(&d, "&..."));
                                seen.push_back(Read(d));
                                EXPECT_EQ(FindCtrlAs<QLabel>(&d, ImpFrmDlg::kCreator)->text(), QStringLiteral("Anna"));
                                kalder::testing::SendKey(&d, Qt::Key_Return);
                                if (d.isVisible()) d.reject();
                              },
                              choose(firms)});
    ASSERT_TRUE(ShowImportDialog(true, "", chosen));
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].okEnabled);
  EXPECT_TRUE(seen[0].items.empty());
  EXPECT_TRUE(seen[1].okEnabled);
  EXPECT_EQ(seen[1].items, (std::vector<std::string>{"1112223344 Alfa", "2223334455 Beta"}));
  EXPECT_EQ(chosen.path, firms);
  EXPECT_EQ(chosen.line, FirmLine("1", "Alfa", "111-222-33-44"));
  ASSERT_EQ(answers.asked().size(), 1u);  // the owner archive refused at the start
}

// Pictures of dialog 199 with a whole archive's firms, light and dark, in
// gallery/ of the build folder.
TEST_F(ImportDialog, Gallery) {
  const std::string list = kTwoFirms + FirmLine("3", "Żółta Łódź", "222-333-44-55") + "\r\n";
  const std::string path = Archive(dir_.file("g.kdx"), kdx::kWholeDatabase, 33, {{"frm.tsv", list}});
  SetMachineIniString("Export", "frm", path.c_str());
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    ImpFrmDlg dialog(kdx::kOneFirm, "222-333-44-55");
    const QString png = QStringLiteral(KALDER_BINARY_DIR "/gallery/exchange-impfrmdlg") +
                        (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
    EXPECT_TRUE(kalder::testing::ShootModal([&] { dialog.DoModal(); }, png));
  }
  SetColorScheme(0);
}

}  // namespace
