/*
 * Checks transfer archives in both directions: a folder tree packed by ZipFolderToArchive must
 * come back identical through UnpackTransferArchive, while crafted archives must be refused with
 * the right message and leave nothing beside the target folder. Messages that would go to a user
 * are collected by ScopedKdxSandbox, and the tests read them from its answers. The private work
 * folder and the import limits taken from a settings file are tested separately.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/files/filefolders.h"
#include "exchange/kdx/container.h"
#include "exchange/tests/kdxtest.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "platform/zip/testing/craftedzip.h"
#include "platform/zip/zipreader.h"

namespace kdx {
namespace {

namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;
using platform::zip::testing::CraftedEntry;
using platform::zip::testing::WriteCraftedZip;

// Every file and folder below root, relative, with the content of files.
std::map<std::string, std::string> Tree(const std::string& root) {
  // Folders get a marker as content, so comparing two maps also notices a missing empty folder;
  // the sorted keys make the comparison independent of the order in which the disk lists its
  // entries.
  std::map<std::string, std::string> tree;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    tree[rel] = e.is_directory() ? std::string("<dir>") : ReadFile(e.path().string());
  }
  return tree;
}

TEST(Container, APackedTreeReadsBackWholeWithFoldersFirst) {
  ScopedKdxSandbox sandbox;
  TempDir dir;
  const std::string source = dir.file("export");
  ASSERT_TRUE(fs::create_directories(source + "/b/12"));
  ASSERT_TRUE(fs::create_directories(source + "/p/3/empty"));
  ASSERT_TRUE(WriteFile(source + "/label.txt", "A\n33"));
  // 200000 equal bytes compress extremely well, yet the default limits must let them through,
  // whereas the 8 MiB of zeros in HostileArchivesAreRefused must be stopped.
  ASSERT_TRUE(WriteFile(source + "/b/12/pkpir.tsv", std::string(200000, 'r') + "\r\n"));
  ASSERT_TRUE(WriteFile(source + "/b/12/empty.tsv", ""));
  ASSERT_TRUE(WriteFile(source + "/p/3/Żółw.tsv", "x"));
  const std::string archive = dir.file("a.kdx");
  ASSERT_TRUE(ZipFolderToArchive(archive, source, "KDXA\n33"));

  platform::zip::ZipReader reader;
  ASSERT_TRUE(reader.Open(archive));
  EXPECT_EQ(reader.Comment(), "KDXA\n33");
  std::vector<std::string> names;
  for (auto s = reader.First(); s == platform::zip::ZipStatus::Ok; s = reader.Next()) {
    names.push_back(reader.Entry().name);
    EXPECT_EQ(reader.Entry().externalAttributes, 0x20u);
    // In the ZIP format 0 means stored and 8 deflated; the empty file is marked deflated like the
    // others, and only folders are stored.
    EXPECT_EQ(reader.Entry().method, reader.Entry().IsFolder() ? 0 : 8) << reader.Entry().name;
    EXPECT_NE(reader.Entry().dosDateTime, 0u);
  }
  reader.Close();
  // A folder precedes its contents, so it can be created before the files that go into it. Names
  // use backslashes and Windows-1250 bytes, and a folder's name ends in a backslash.
  EXPECT_EQ(names, (std::vector<std::string>{"b\\", "b\\12\\", "b\\12\\empty.tsv",
                                             "b\\12\\pkpir.tsv", "label.txt", "p\\", "p\\3\\",
                                             "p\\3\\empty\\", "p\\3\\\xAF\xF3\xB3w.tsv"}));

  const std::string target = dir.file("unpacked");
  ASSERT_TRUE(fs::create_directory(target));
  ASSERT_TRUE(UnpackTransferArchive(archive, target, ImportLimits()));
  EXPECT_EQ(Tree(target), Tree(source));
  EXPECT_TRUE(sandbox.answers().asked().empty());
  // Other tools read it too.
  int status = -1;
  // Needs unzip on the machine; -t checks the stored CRCs without extracting, and 2>&1 puts its
  // error text into the listing shown on failure.
  const std::string listing =
      kalder::testing::RunCommand("unzip -t '" + archive + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << listing;
}

TEST(Container, TheWorkFolderIsPrivateAndGoesWithItsObject) {
  ScopedKdxSandbox sandbox;
  TempDir temp;
  kalder::testing::ScopedEnv tmpdir("TMPDIR", temp.path());
  std::string path;
  {
    // The inner block ends the object's life before the last check, which is why the path is
    // copied out first.
    WorkFolder work;
    ASSERT_TRUE(work.Create());
    path = work.path();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(fs::path(path).filename().string().rfind(".kdx.", 0), 0u);
    // Leaves a file inside, so the removal has to cope with a folder that is not empty.
    ASSERT_TRUE(WriteFile(path + "/x", "y"));
  }
  EXPECT_FALSE(fs::exists(path));
}

// Archives made to harm: refused before anything is written, or stopped at
// the entry that lies; never a byte outside the folder.
TEST(Container, HostileArchivesAreRefused) {
  ScopedKdxSandbox sandbox;
  TempDir dir;
  const std::string zeros(8u << 20, '\0');
  // Rows that give no limits run under the defaults of ImportLimits; message is a fragment looked
  // for in the last text shown, not the whole of it.
  struct Case {
    const char* what;
    std::vector<CraftedEntry> entries;
    const char* message;
    ImportLimits limits = {};
  };
  // Both slashes count as separators, and "b\..\..\x" is refused because its second step up leaves
  // the folder. Names are compared without regard to case, so frm.tsv and FRM.tsv collide. The
  // declared size of 10 and the CRC of 1 contradict the real data, which can only be noticed while
  // unpacking.
  const Case cases[] = {
      {"parent folder", {{.name = "..\\x", .data = "x"}}, "niedozwoloną nazwę"},
      {"deep parent", {{.name = "b\\..\\..\\x", .data = "x"}}, "niedozwoloną nazwę"},
      {"absolute", {{.name = "/etc/x", .data = "x"}}, "niedozwoloną nazwę"},
      {"absolute with backslash", {{.name = "\\x", .data = "x"}}, "niedozwoloną nazwę"},
      {"drive letter", {{.name = "C:\\x", .data = "x"}}, "niedozwoloną nazwę"},
      {"NUL in the name", {{.name = std::string("a\0b", 3), .data = "x"}}, "niedozwoloną nazwę"},
      {"symbolic link",
       {platform::zip::testing::SymbolicLinkEntry("link", "/etc")},
       "dowiązanie symboliczne"},
      {"a name twice",
       {{.name = "frm.tsv", .data = "1"}, {.name = "FRM.tsv", .data = "2"}},
       "dwukrotnie"},
      {"a folder and a file of one name",
       {{.name = "b\\", .data = ""}, {.name = "b", .data = "2"}},
       "dwukrotnie"},
      {"ratio bomb", {{.name = "bomb.tsv", .data = zeros}}, "[Import]"},
      {"too large",
       {{.name = "big.tsv", .data = std::string(5000, 'x')}},
       "[Import]",
       {.maxTotal = 4000}},
      {"too many entries",
       {{.name = "a", .data = ""}, {.name = "b", .data = ""}, {.name = "c", .data = ""}},
       "MaxEntries",
       {.maxEntries = 2}},
      {"longer than declared",
       {{.name = "frm.tsv", .data = std::string(5000, 'y'), .declaredSize = 10}},
       "Błąd rozpakowywania pliku"},
      {"bad CRC",
       {{.name = "frm.tsv", .data = "abc", .declaredCrc = 1}},
       "Błąd rozpakowywania pliku"},
  };
  for (const Case& c : cases) {
    const std::string archive = dir.file("h.kdx");
    ASSERT_TRUE(WriteCraftedZip(archive, c.entries, "KDXF\n33")) << c.what;
    const std::string parent = dir.file("parent");
    // The target lies two levels below parent, so a file that climbed one or two levels would
    // still land inside the tree being counted.
    const std::string target = parent + "/work/inner";
    ASSERT_TRUE(fs::create_directories(target));
    EXPECT_FALSE(UnpackTransferArchive(archive, target, c.limits)) << c.what;
    EXPECT_NE(sandbox.answers().lastText().find(c.message), std::string::npos)
        << c.what << ": " << sandbox.answers().lastText();
    // The 2 stands for work and work/inner; a stray file next to them would make the left side
    // larger.
    EXPECT_EQ(Tree(parent).size(), 2u + Tree(target).size())
        << c.what;  // nothing beside the folder
    // One leftover is allowed: the entry being written when its data proved false.
    EXPECT_LE(Tree(target).size(), 1u) << c.what;
    // The next row must start with an empty target, or remains of this one would be counted
    // against it.
    DeleteTree(parent);
  }
  // A cut archive has no directory.
  ASSERT_TRUE(
      WriteCraftedZip(dir.file("c.kdx"), {{.name = "a.tsv", .data = std::string(9000, 'c')}}));
  const std::string bytes = ReadFile(dir.file("c.kdx"));
  // A ZIP reader finds the directory through a closing record of 22 bytes plus any comment;
  // dropping the last 30 bytes damages that end of the file, so opening already fails.
  ASSERT_TRUE(WriteFile(dir.file("c.kdx"), bytes.substr(0, bytes.size() - 30)));
  EXPECT_FALSE(UnpackTransferArchive(dir.file("c.kdx"), dir.path(), ImportLimits()));
  EXPECT_EQ(sandbox.answers().lastText(), "Błąd otwierania " + dir.file("c.kdx"));
}

TEST(Container, ImportLimitsComeFromTheMachineSettings) {
  ScopedKdxSandbox sandbox;
  // Before the settings file exists, the built-in default must be returned.
  EXPECT_EQ(ReadImportLimits().maxEntries, ImportLimits().maxEntries);
  ASSERT_TRUE(fs::create_directories(sandbox.dataDir() + "/Kalder"));
  ASSERT_TRUE(WriteFile(sandbox.dataDir() + "/Kalder/Kalder.ini",
                        "[Import]\nMaxUnpackedMB=2\nMaxEntries=7\nMaxRatio=0\n"));
  // Megabytes are turned into bytes, 2 giving 2 << 20 = 2097152, and an explicit MaxRatio of 0 is
  // kept as 0, not replaced by the default.
  const ImportLimits limits = ReadImportLimits();
  EXPECT_EQ(limits.maxTotal, 2u << 20);
  EXPECT_EQ(limits.maxEntries, 7u);
  EXPECT_EQ(limits.maxRatio, 0u);
}

}  // namespace
}  // namespace kdx
