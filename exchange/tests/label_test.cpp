/*
 * Checks a transfer archive's label, first as bare text and then as found inside an archive.
 * FormatLabel builds the lines and ParseLabelText takes them apart, both over plain strings.
 * ReadArchiveLabel then runs on small crafted zip files that carry the label in the zip comment,
 * in label.txt or nowhere. That last test keeps one ScopedKdxSandbox alive over its cases, since a
 * refused label raises a message box whose text is compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "exchange/kdx/label.h"
#include "exchange/tests/kdxtest.h"
#include "platform/testing/tempdir.h"
#include "platform/zip/testing/craftedzip.h"

namespace kdx {
namespace {

using kalder::testing::TempDir;
using platform::zip::testing::CraftedEntry;
using platform::zip::testing::WriteCraftedZip;

TEST(Label, TheLabelOfAnOwnerArchiveHasTheDesignedLines) {
  // Without the last argument's mark the creator is written in Windows-1250, where Ł is the byte
  // A3; with it, the lines sealed and utf8 follow as the tenth and eleventh.
  EXPECT_EQ(
      FormatLabel(kOneOwner, "D-1", 0, 1, "2024-03-05 14:07:09", "Łukasz", "123-45-67-890", false),
      "W\n33\nJet\nD-1\n0\n1\n2024-03-05 14:07:09\n\xA3ukasz\n123-45-67-890");
  EXPECT_EQ(FormatLabel(kWholeDatabase, "", 3, 2, "t", "u", "", true),
            "A\n33\nJet\n\n3\n2\nt\nu\n\nsealed\nutf8");
  EXPECT_EQ(FormatLabel(kOneFirm, "id", 1, 0, "t", "u\nv", "1").substr(0, 2), "F\n");
  // A line break in the creator becomes a space. Left in, it would push v into the ninth line, and
  // the reader goes by line numbers.
  EXPECT_NE(FormatLabel(kOneFirm, "id", 1, 0, "t", "u\nv", "1").find("\nu v\n"), std::string::npos);
}

TEST(Label, LinesAreReadAsThePartSays) {
  struct Case {
    const char* what;
    std::string text;
    int kind;
    int version;
    int firms;
    bool sealed;
    // An unreadable kind or count sets the damage; an unreadable version only gives 0.
    bool damaged = false;
    bool utf8 = false;
  };
  const Case cases[] = {
      {"whole", "A\n33\nJet\nid\n3\n2\nt\nu\nn", kWholeDatabase, 33, 3, false},
      {"firm", "F\n33", kOneFirm, 33, 0, false},
      {"owner", "W\n33", kOneOwner, 33, 0, false},
      {"kind with CR", "F\r\n33", kOneFirm, 33, 0, false},
      {"empty first line", "\n33", kUnknownKind, 33, 0, false, true},
      {"damaged kind letter", "X\n33", kUnknownKind, 33, 0, false, true},
      {"kind letter and more", "AF\n33", kUnknownKind, 33, 0, false, true},
      {"kind in lower case", "f\n33", kUnknownKind, 33, 0, false, true},
      {"firm count not a number", "A\n33\nJet\nid\n3x\n2", kWholeDatabase, 33, 0, false, true},
      {"owner count past its range", "A\n33\nJet\nid\n3\n99999", kWholeDatabase, 33, 3, false, true},
      {"version 0", "A\n0", kWholeDatabase, 0, 0, false},
      {"version not a number", "A\nx", kWholeDatabase, 0, 0, false},
      {"version and more", "A\n33x", kWholeDatabase, 0, 0, false},
      {"negative version", "A\n-3", kWholeDatabase, 0, 0, false},
      {"tenth line", "A\n33\nJet\nid\n1\n0\nt\nu\nn\nsealed", kWholeDatabase, 33, 1, true},
      {"tenth line with CR", "A\n33\n\n\n\n\n\n\n\nsealed\r", kWholeDatabase, 33, 0, true},
      {"sealed in line 11 not read", "A\n33\n\n\n\n\n\n\n\nx\nsealed", kWholeDatabase, 33, 0, false},
      {"eleventh line", "A\n33\n\n\n\n\n\n\n\nsealed\nutf8", kWholeDatabase, 33, 0, true, false, true},
      {"eleventh line with CR", "A\n33\n\n\n\n\n\n\n\nsealed\r\nutf8\r", kWholeDatabase, 33, 0, true,
       false, true},
      {"utf8 without sealed", "A\n33\n\n\n\n\n\n\n\n\nutf8", kWholeDatabase, 33, 0, false},
      {"utf8 in line 10", "A\n33\n\n\n\n\n\n\n\nutf8", kWholeDatabase, 33, 0, false},
      {"lines past 11 passed over", "A\n33\n\n\n\n\n\n\n\nsealed\nutf8\nmore\nlines", kWholeDatabase,
       33, 0, true, false, true},
  };
  for (const Case& c : cases) {
    const TransferLabel l = ParseLabelText(c.text);
    EXPECT_EQ(l.kind, c.kind) << c.what;
    EXPECT_EQ(l.version, c.version) << c.what;
    EXPECT_EQ(l.firmCount, c.firms) << c.what;
    EXPECT_EQ(l.sealed, c.sealed) << c.what;
    EXPECT_EQ(l.utf8, c.utf8) << c.what;
    EXPECT_EQ(!l.damage.empty(), c.damaged) << c.what;
  }
  // This label has no utf8 mark, so its byte A3 is read as Windows-1250 and gives Ł.
  const TransferLabel full =
      ParseLabelText("A\n33\nJet\nid\r\n3\n2\n2024-03-05 14:07:09\n\xA3ukasz\n9");
  EXPECT_EQ(full.databaseId, "id\r");  // a CR stays part of its line
  EXPECT_EQ(full.created, "2024-03-05 14:07:09");
  EXPECT_EQ(full.creator, "Łukasz");
  EXPECT_EQ(full.ninth, "9");
  EXPECT_TRUE(ParseLabelText("A\n33").creator.empty());

  TransferLabel engine;
  // Engine names are matched with their case; an unknown one is shown as it stands.
  for (const auto& [text, shown] :
       {std::pair{"PG", "PostgreSQL"}, {"Jet", "MS Access"}, {"jet", "jet"}}) {
    engine.engine = text;
    EXPECT_EQ(engine.EngineDisplayName(), shown);
  }
}

TEST(Label, TheArchiveGivesItsLabelFromTheCommentOrElseLabelTxt) {
  ScopedKdxSandbox sandbox;
  TempDir dir;
  const std::string path = dir.file("a.kdx");
  struct Case {
    const char* what;
    std::string comment;
    std::vector<CraftedEntry> entries;
    bool read;
    int kind;
  };
  // Text after KDX in the comment is the label itself, so KDXA gives kind A although label.txt
  // says F. A bare KDX or another program's comment leaves the choice to label.txt, found in
  // either case of letters. Version 0, which the parser does not call damage, is refused here.
  const Case cases[] = {
      {"comment", "KDXA\n33\nJet", {{.name = "label.txt", .data = "F\n33"}}, true, kWholeDatabase},
      {"bare KDX comment", "KDX", {{.name = "label.txt", .data = "F\n33"}}, true, kOneFirm},
      {"another program's comment",
       "BAK\n1",
       {{.name = "LABEL.TXT", .data = "W\n33"}},
       true,
       kOneOwner},
      {"no label", "", {{.name = "frm.tsv", .data = "1"}}, false, 0},
      {"label of version 0", "KDXA\n0", {}, false, 0},
      // A damaged kind is no owner's archive: refused as damaged.
      {"damaged kind in the comment", "KDXQ\n33\nJet", {}, false, 0},
      {"damaged kind in label.txt", "", {{.name = "label.txt", .data = "\xD7\n33"}}, false, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteCraftedZip(path, c.entries, c.comment));
    // The cases share the sandbox, so the boxes asked so far are counted first: a label that is
    // read must add none.
    const std::size_t asked = sandbox.answers().asked().size();
    TransferLabel label;
    EXPECT_EQ(ReadArchiveLabel(label, path), c.read) << c.what;
    if (c.read) {
      EXPECT_EQ(label.kind, c.kind) << c.what;
      EXPECT_EQ(sandbox.answers().asked().size(), asked) << c.what;
    } else {
      EXPECT_EQ(sandbox.answers().lastText(), "Błąd odczytu atrybutów pliku kdx") << c.what;
    }
  }
  TransferLabel label;
  EXPECT_FALSE(ReadArchiveLabel(label, dir.file("missing.kdx")));
}

}  // namespace
}  // namespace kdx
