#include "docgen/zip/zipfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "docgen_testing.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

TEST(Zip, EntriesKeepTheirOrderMethodAndTheGlobalComment) {
  TempDir dir;
  std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
  std::string content(100000, 'a');
  std::string polish = "Zażółć gęślą jaźń";
  ZipEntry entries[] = {
      {"mimetype", mimetype.data(), mimetype.size(), 0},
      {"content.xml", content.data(), content.size(), 1},
      {"Łódź/notatka.txt", polish.data(), polish.size(), 1},
      {"pusty", nullptr, 0, 0},
  };
  std::string path = dir.file("arkusz.ods");
  ASSERT_TRUE(WriteZip(path, entries, 4, "OpenDocument by Kalder"));

  std::vector<ZipFileEntry> read;
  std::string comment;
  ASSERT_TRUE(ReadZip(path, read, &comment));
  EXPECT_EQ(comment, "OpenDocument by Kalder");
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].name, "mimetype");
  EXPECT_EQ(read[0].method, 0);
  EXPECT_EQ(read[0].data, mimetype);
  EXPECT_EQ(read[1].method, 8);
  EXPECT_EQ(read[1].data, content);
  EXPECT_EQ(read[2].name, "Łódź/notatka.txt");
  EXPECT_EQ(read[2].data, polish);
  EXPECT_EQ(read[3].data, "");
  EXPECT_LT(std::filesystem::file_size(path), 2000u);

  // The stock unzip tool reads it too, with the UTF-8 name.
  int status = -1;
  std::string listing = docgen_testing::RunCommand("unzip -l " + docgen_testing::Quote(path), &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(listing.find("Łódź/notatka.txt"), std::string::npos) << listing;

  EXPECT_FALSE(WriteZip(dir.file("brak/katalogu.zip"), entries, 1, ""));
}

TEST(Zip, ZipToMemoryFitsOrRefuses) {
  TempDir dir;
  std::string xml = "<?xml version=\"1.0\"?><JPK>" + std::string(5000, 'x') + "</JPK>";
  char buffer[4096];
  std::size_t size = sizeof buffer;
  ASSERT_TRUE(ZipToMemory("JPK.xml", xml.data(), xml.size(), buffer, &size));
  EXPECT_LT(size, 400u);
  ASSERT_TRUE(WriteFile(dir.file("jpk.zip"), std::string(buffer, size)));
  std::vector<ZipFileEntry> read;
  ASSERT_TRUE(ReadZip(dir.file("jpk.zip"), read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "JPK.xml");
  EXPECT_EQ(read[0].method, 8);
  EXPECT_EQ(read[0].data, xml);

  std::size_t small = 100;
  EXPECT_FALSE(ZipToMemory("JPK.xml", xml.data(), xml.size(), buffer, &small));
  EXPECT_EQ(small, 100u);
}

TEST(Zip, UnzipAllWritesTheEntryOrNothing) {
  TempDir dir;
  std::string text = "Urzędowe Poświadczenie Odbioru";
  ZipEntry entry{"upo.xml", text.data(), text.size(), 1};
  ASSERT_TRUE(WriteZip(dir.file("upo.zip"), &entry, 1, ""));
  ASSERT_TRUE(UnzipAll(dir.file("upo.zip"), dir.file("upo.xml")));
  EXPECT_EQ(ReadFile(dir.file("upo.xml")), text);

  std::string zip = ReadFile(dir.file("upo.zip"));
  zip[40] = static_cast<char>(zip[40] ^ 0x55);  // damage the compressed data
  ASSERT_TRUE(WriteFile(dir.file("zepsuty.zip"), zip));
  EXPECT_FALSE(UnzipAll(dir.file("zepsuty.zip"), dir.file("zepsuty.xml")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("zepsuty.xml")));
  EXPECT_FALSE(UnzipAll(dir.file("brak.zip"), dir.file("brak.xml")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("brak.xml")));
}

// The stream comes in small pieces and reads back whole; a failing source
// leaves no file; a file made beforehand keeps its mode.
TEST(Zip, ZipStreamToFilePacksPiecesAndFailsCleanly) {
  TempDir dir;
  std::string xml = "<?xml version=\"1.0\"?><JPK>";
  for (int i = 0; i < 20000; ++i) xml += "<W>" + std::to_string(i) + "</W>";
  xml += "</JPK>";
  const std::string path = dir.file("JPK.xml.zip");
  ASSERT_TRUE(WriteFile(path, ""));
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write);
  std::size_t at = 0;
  ASSERT_TRUE(ZipStreamToFile(path, "JPK.xml", [&](char* buffer, std::size_t size) {
    const std::size_t n = std::min<std::size_t>({size, 777, xml.size() - at});
    std::copy_n(xml.data() + at, n, buffer);
    at += n;
    return static_cast<long>(n);
  }));
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::vector<ZipFileEntry> read;
  ASSERT_TRUE(ReadZip(path, read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "JPK.xml");
  EXPECT_EQ(read[0].data, xml);
  ASSERT_TRUE(UnzipAll(path, dir.file("JPK.xml")));
  EXPECT_EQ(ReadFile(dir.file("JPK.xml")), xml);

  int calls = 0;
  EXPECT_FALSE(ZipStreamToFile(dir.file("zly.zip"), "JPK.xml", [&](char* buffer, std::size_t) {
    buffer[0] = 'x';
    return ++calls < 3 ? 1L : -1L;
  }));
  EXPECT_FALSE(std::filesystem::exists(dir.file("zly.zip")));
}
