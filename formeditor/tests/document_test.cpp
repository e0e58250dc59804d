#include "formeditor/document/dravdoc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "formeditor/document/formtext.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"
#include "platform/win/codepage.h"

using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

namespace {

std::string Win1250(const std::string& utf8) {
  return platform::win::FromUtf8(utf8, platform::win::CodePage::Windows1250);
}

}  // namespace

TEST(FormDocument, BadLinesAreReportedWithTheirNumbersAndTheRestOpens) {
  TempDir dir;
  WriteFile(dir.file("pit.frm"), Win1250("@kwota\t10\tR\taab\r\n"
                                         "P0\t\t1\t2\t3\r\n"
                                         "#1\t0\t0\r\n"
                                         "P1\tJan\t10\t20\t30.5\tkwota\r\n"
                                         "P2\ttekst\r\n"
                                         "P3\t\t1\t2\t3\r\n"));
  CDravDoc doc;
  std::vector<std::string> report;
  ASSERT_TRUE(doc.Open(dir.file("pit.frm"), report));
  EXPECT_EQ(report, (std::vector<std::string>{"(1) : błąd: Niepoprawny znak w makrze",
                                              "(2) : błąd: Nie zdefiniowano strony przed definicją pola",
                                              "(5) : błąd: Brakuje współrzędnej x pola"}));
  ASSERT_EQ(doc.Fields().size(), 2u);
  EXPECT_EQ(doc.Fields()[0].identifier, "P3");
  EXPECT_EQ(doc.Fields()[1].identifier, "P1");
  EXPECT_EQ(doc.Fields()[1].width, 305);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetPathName(), dir.file("pit.frm"));
}

TEST(FormDocument, ALengthNotReadIsReportedAndItsFieldNotOpened) {
  TempDir dir;
  WriteFile(dir.file("pit.frm"), Win1250("#1\t0\t0\r\n"
                                         "P1\t\t1e400\t20\t30\r\n"
                                         "P2\t\t10\t1 000,00\t30\r\n"
                                         "P3\t\t10\t20\tNaN\r\n"
                                         "P4\t\t10\t20\t30.5\r\n"));
  CDravDoc doc;
  std::vector<std::string> report;
  ASSERT_TRUE(doc.Open(dir.file("pit.frm"), report));
  EXPECT_EQ(report, (std::vector<std::string>{"(2) : błąd: Niepoprawna współrzędna x pola: „1e400”",
                                              "(3) : błąd: Niepoprawna współrzędna y pola: „1 000,00”",
                                              "(4) : błąd: Niepoprawna szerokość pola: „NaN”"}));
  ASSERT_EQ(doc.Fields().size(), 1u);
  EXPECT_EQ(doc.Fields()[0].identifier, "P4");
}

TEST(FormDocument, NewFormSavedAtOnceHoldsTheFontAndTheDefaultFormat) {
  TempDir dir;
  CDravDoc doc;
  std::string error;
  ASSERT_TRUE(doc.Save(dir.file("nowy.frm"), error)) << error;
  EXPECT_EQ(ReadFile(dir.file("nowy.frm")), "~12\r\n@normalny\t12\tL\t\t\r\n");
}

TEST(FormDocument, FieldOfAPageWithoutPageLineSurvivesSaveAndReload) {
  TempDir dir;
  CDravDoc doc;
  for (unsigned page : {2u, 1u}) {
    CField f;
    f.identifier = "P" + std::to_string(page);
    f.page = page;
    f.x = 100;
    f.y = 200;
    f.width = 300;
    doc.form.fields.AddSorted(f);
  }
  doc.form.pages.FindOrAdd(2).leftMargin = 15;
  std::string error;
  ASSERT_TRUE(doc.Save(dir.file("a.frm"), error)) << error;
  CDravDoc back;
  std::vector<std::string> report;
  ASSERT_TRUE(back.Open(dir.file("a.frm"), report));
  EXPECT_TRUE(report.empty());
  ASSERT_EQ(back.Fields().size(), 2u);
  EXPECT_EQ(back.Fields()[0].identifier, "P1");
  EXPECT_EQ(back.Fields()[0].page, 1u);
  EXPECT_EQ(back.Fields()[1].page, 2u);
  EXPECT_EQ(back.form.pages.Find(2)->leftMargin, 15);
}

TEST(FormDocument, FormThatCannotBeWrittenFaithfullyKeepsTheOldFile) {
  TempDir dir;
  WriteFile(dir.file("a.frm"), "#1\t0\t0\r\nP1\tx\t1\t1\t1\r\n");
  CDravDoc doc;
  std::vector<std::string> report;
  ASSERT_TRUE(doc.Open(dir.file("a.frm"), report));
  doc.Fields()[0].text = std::string(300, 'x');
  doc.SetModifiedFlag();
  std::string error;
  EXPECT_FALSE(doc.Save(dir.file("a.frm"), error));
  EXPECT_EQ(error, kLineTooLongMessage);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ReadFile(dir.file("a.frm")), "#1\t0\t0\r\nP1\tx\t1\t1\t1\r\n");
}

TEST(FormDocument, SaveIntoAReadOnlyFolderKeepsTheOldFileAndTellsWhy) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::permissions(dir.path(), fs::perms(0755));
  const std::string folder = dir.file("ro");
  fs::create_directories(folder);
  const std::string old = "#1\t0\t0\r\nP1\tstary\t1\t1\t1\r\n";
  WriteFile(folder + "/a.frm", old);
  fs::permissions(folder + "/a.frm", fs::perms(0666));
  fs::permissions(folder, fs::perms(0555));
  // As an ordinary user: root writes into any folder.
  kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([&](int out) {
    if (!kalder::testing::DropRootPrivileges()) return 90;
    CDravDoc doc;
    std::vector<std::string> report;
    if (!doc.Open(folder + "/a.frm", report)) return 91;
    doc.Fields()[0].text = "nowy";
    doc.SetModifiedFlag();
    std::string error;
    if (doc.Save(folder + "/a.frm", error)) return 92;
    [[maybe_unused]] ssize_t n = ::write(out, error.data(), error.size());
    return doc.IsModified() ? 0 : 93;
  });
  const std::string error = child.ReadAll();
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_NE(error.find(folder + "/a.frm"), std::string::npos) << error;
  EXPECT_NE(error.find("Przyczyna"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(folder + "/a.frm"), old);
  fs::permissions(folder, fs::perms(0755));
}

TEST(FormDocument, DamagedFilesOpenWithWhatCanBeReadOrAreRefused) {
  TempDir dir;
  struct Case {
    std::string name;
    std::string bytes;
    bool opens;
    std::size_t fields;
  } cases[] = {
      {"big", "#1\r\n" + std::string(CDravDoc::kMaxFileSize, 'x'), false, 0},
      {"cut", "@kwota\t10\tR\taa\r\n#1\t0\t0\r\nP1\tJan\t10\t20\t30\r\nP2\tJa", true, 1},
      {"nul", std::string("#1\t0\t0\r\nP\0\t\0\t1\t2\t3\r\nP2\t\t1\t2\t3\r\n", 31), true, 2},
      {"long", "#1\t0\t0\r\n" + std::string(10000, 'A') + "\r\nP2\t\t1\t2\t3\r\n", true, 1},
  };
  for (const Case& c : cases) {
    WriteFile(dir.file(c.name + ".frm"), c.bytes);
    CDravDoc doc;
    std::vector<std::string> report;
    EXPECT_EQ(doc.Open(dir.file(c.name + ".frm"), report), c.opens) << c.name;
    EXPECT_EQ(doc.Fields().size(), c.fields) << c.name;
  }
  CDravDoc doc;
  std::vector<std::string> report;
  EXPECT_FALSE(doc.Open(dir.file("brak.frm"), report));
  EXPECT_FALSE(doc.Open(dir.path(), report));
}

TEST(FormDocument, PageCountIsTheHighestPageOfPagesAndFields) {
  CDravDoc doc;
  EXPECT_EQ(doc.PageCount(), 0u);
  doc.form.pages.FindOrAdd(3);
  CField f;
  f.identifier = "A";
  f.page = 5;
  doc.form.fields.AddSorted(f);
  EXPECT_EQ(doc.PageCount(), 5u);
}

TEST(FormDocument, MarksFollowTheFieldsThroughResorting) {
  CDravDoc doc;
  for (const char* id : {"A", "B", "C"}) {
    CField f;
    f.identifier = id;
    f.page = 1;
    f.y = 100 * (id[0] - 'A');
    doc.form.fields.AddSorted(f);
  }
  doc.SetSelected(doc.Fields()[0], true);
  doc.SetHighlighted(&doc.Fields()[0]);
  doc.Fields()[0].y = 500;
  EXPECT_EQ(doc.Resort(0), 2);
  EXPECT_EQ(doc.Highlighted()->identifier, "A");
  EXPECT_TRUE(doc.IsSelected(doc.Fields()[2]));
  EXPECT_FALSE(doc.IsSelected(doc.Fields()[0]));
  doc.ClearSelection(1);
  EXPECT_FALSE(doc.IsSelected(doc.Fields()[2]));
}
