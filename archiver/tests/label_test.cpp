#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "archiver/app/archlog.h"
#include "archiver/archive/archivelabel.h"
#include "archiver/run/archiving.h"
#include "base/msgbox/msgbox_answers.h"
#include "platform/testing/tempdir.h"
#include "platform/zip/testing/craftedzip.h"
#include "platform/zip/zipwriter.h"

namespace backup {
namespace {

ArchiveLabel Sample() {
  return {.generation = 64,
          .consistent = 1,
          .created = 1590342360,
          .kind = 1,
          .name = std::string("Żółw Sp. z o.o."),
          .folder = std::string("7"),
          .alias = std::string("ŻÓŁW"),
          .nip = std::string("5260250274")};
}

TEST(ArchiveLabel, BytesAndCommentAreTheDesignedRecord) {
  const auto bytes = Sample().ToBytes();
  std::string golden(160, '\0');
  const auto put = [&](std::size_t at, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) golden[at + i] = text[i];
  };
  put(0, "\x40\x01\xD8\xB2\xCA\x5E\x01");  // 64, 1, 1590342360 little-endian, kind 1
  put(7, "\xAF\xF3\xB3w Sp. z o.o.");
  put(68, "7");
  put(77, "\xAF\xD3\xA3W");
  put(108, "5260250274");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), golden);
  EXPECT_EQ(Sample().ToText(), "kbak64\n1\n1590342360\n1\n\xAF\xF3\xB3w Sp. z o.o.\n7\n\xAF\xD3\xA3W\n5260250274\n");
  const ArchiveLabel back = ArchiveLabel::FromBytes(bytes.data());
  EXPECT_EQ(back.ToText(), Sample().ToText());
  // After 2038 the time stays (unsigned).
  ArchiveLabel late = Sample();
  late.created = 4102444800u;  // 2100-01-01
  ArchiveLabel read;
  ASSERT_TRUE(ArchiveLabel::FromText(late.ToText(), read));
  EXPECT_EQ(read.created, 4102444800u);
  EXPECT_EQ(ArchiveLabel::FromBytes(late.ToBytes().data()).created, 4102444800u);
}

TEST(ArchiveLabel, FieldsAreCutAtTheirWidths) {
  ArchiveLabel l;
  l.name = std::string(60, 'N');
  const auto bytes = l.ToBytes();
  EXPECT_EQ(bytes[7 + 59], 'N');
  EXPECT_EQ(bytes[7 + 60], 0);
  ArchiveLabel read;
  ASSERT_TRUE(ArchiveLabel::FromText(l.ToText(), read));
  EXPECT_EQ(read.name, l.name);
  l.name = std::string(80, 'N');
  l.folder = "123456789012";
  EXPECT_EQ(ArchiveLabel::FromBytes(l.ToBytes().data()).name, std::string(60, 'N'));
  EXPECT_EQ(ArchiveLabel::FromBytes(l.ToBytes().data()).folder, "12345678");
  // A longer text in a comment is cut at its field, not carried past it.
  ASSERT_TRUE(ArchiveLabel::FromText("kbak1\n1\n5\n1\n" + std::string(200, 'x') + "\n123456789012\n\n\n", read));
  EXPECT_EQ(read.name, std::string(60, 'x'));
  EXPECT_EQ(read.folder, "12345678");
}

struct LabelCase {
  const char* what;
  std::string comment;
  bool withEntry;  // a "label" entry of 160 bytes holding Sample()
  bool read;
  int generation;
  std::string name;
};

TEST(ArchiveLabel, ReadTakesTheCommentElseTheEntry) {
  const std::string entryName = Sample().name;
  const std::vector<LabelCase> cases = {
      {"comment alone", "kbak5\n0\n77\n2\nKowal Jan\n12\nKJ\n123\n", false, true, 5, "Kowal Jan"},
      {"no comment, entry", "", true, true, 64, entryName},
      {"exactly kbak", "kbak", true, true, 64, entryName},
      {"other text first", "xkbak5\n", true, true, 64, entryName},
      {"fewer lines", "kbak7\n1\n", false, true, 7, ""},
      {"not numbers", "kbakx\ny\n\n", false, true, 0, ""},
      {"comment of 1024 bytes", "kbak9\n" + std::string(1018, 'a'), true, true, 64, entryName},
      {"neither", "hello", false, false, 0, ""},
  };
  kalder::testing::TempDir dir;
  for (const LabelCase& c : cases) {
    const std::string path = dir.file("a.kbak");
    platform::zip::ZipWriter w;
    ASSERT_TRUE(w.Create(path));
    ASSERT_TRUE(w.AddFolder({.name = "BUSINESS\\"}));
    if (c.withEntry) {
      ASSERT_TRUE(w.OpenEntry({.name = "LABEL"}));
      const auto bytes = Sample().ToBytes();
      ASSERT_TRUE(w.Write(bytes.data(), bytes.size()));
      ASSERT_TRUE(w.CloseEntry());
    }
    ASSERT_TRUE(w.Commit(c.comment));
    ScopedMsgBoxAnswers answers;
    ArchiveLabel label;
    EXPECT_EQ(label.Read(path), c.read) << c.what;
    EXPECT_EQ(label.generation, c.generation) << c.what;
    EXPECT_EQ(label.name, c.name) << c.what;
    EXPECT_EQ(answers.lastText(), c.read ? "" : "Błąd odczytu atrybutów archiwum") << c.what;
  }
  // A short label entry and a file that is no zip.
  platform::zip::testing::WriteCraftedZip(dir.file("short.zip"), {{.name = "label", .data = std::string(100, 'x')}}, "");
  kalder::testing::WriteFile(dir.file("text.kbak"), "not a zip");
  for (const char* name : {"short.zip", "text.kbak"}) {
    ScopedMsgBoxAnswers answers;
    ArchiveLabel label;
    EXPECT_FALSE(label.Read(dir.file(name))) << name;
    EXPECT_EQ(answers.asked().size(), 1u) << name;
  }
}

TEST(ArchiveNames, ProposedNamesAndTheFilter) {
  setenv("TZ", "Europe/Warsaw", 1);
  tzset();
  const std::time_t may24 = 1590342360;  // 2020-05-24 19:46 local
  EXPECT_EQ(ProposeArchivePath("/a", 1, 7, true, may24), "/a/FRM0007_20200524_1946.kbak");
  EXPECT_EQ(ProposeArchivePath("/a", 1, 7, false, may24), "/a/FRM0007.kbak");
  EXPECT_EQ(ProposeArchivePath("/a", 2, 12345, false, may24), "/a/WSL12345.kbak");
  EXPECT_EQ(ProposeArchivePath("/a", 0, 0, false, may24), "/a/FULLDB.kbak");
  EXPECT_EQ(ProposeArchivePath("/", 0, 0, false, may24), "/FULLDB.kbak");
  const std::vector<std::pair<const char*, bool>> names = {
      {"MAIN.MDB", true},  {"frm0007.mdb", true}, {"database.ini", true}, {"X.TSU", true},  {"a.pal", true},
      {"b.Rtf", true},     {"BUSIDATA", true},    {"LABEL", false},       {"label", false}, {"LOGO.BMP", false},
      {"NOTES.TXT", false}, {".MAIN.MDB.ldb", false}, {"MAIN.MDB-journal", false}, {".hidden", false},
  };
  for (const auto& [name, taken] : names) EXPECT_EQ(IsArchivedFileName(name), taken) << name;
}

TEST(ArchiverLog, LinesAndTheLabelFilter) {
  LogLines lines;
  lines.AddText("one");
  lines.AddText("two\n");
  lines.AddText("three");
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"onetwo", "three"}));
  EXPECT_EQ(lines.Longest(), 6u);
  LogLines first;
  first.AddText("");
  EXPECT_EQ(first.Lines().size(), 1u);

  ClearLog();
  LogText("a\n");
  LogText("dodawanie label (0 kB)");
  LogText("\n");
  LogText("b\n");
  LogText("xlabelx");
  LogText("\n\n");
  LogF("%s %d\n", "c", 5);
  EXPECT_EQ(HeadlessLog().Text(), "a\nb\n\n\nc 5\n");
  ClearLog();
  LogF("%s", std::string(3000, 'z').c_str());
  EXPECT_EQ(HeadlessLog().Text().size(), 1023u);
  ClearLog();
}

}  // namespace
}  // namespace backup
