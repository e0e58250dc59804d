/*
 * Checks the list of produced files: how entries are cut, ordered and filtered by owner, and the
 * two ways into it. Generators are registered through RegisterMakerOutput, while exports call
 * NotifyProducedFile, which reaches the list once InstallProducedFileList has run. The list is
 * shared by the whole process, so the fixture empties it before and after each test.
 */
#include <gtest/gtest.h>

#include "baseui/report/export/producedfile.h"
#include "docgen/forms/makesth.h"
#include "platform/win/utf8.h"
#include "shell/web/producedfiles.h"

namespace {

// A generator that has written a file (or not) and may describe itself.
class WrittenOutput : public CMakeSth {
 public:
  WrittenOutput(const std::string& name, const std::string& path, std::string description)
      : CMakeSth(name), description_(std::move(description)) {
    // Only the path is set and no file is created, so registration is tested on the path alone.
    m_path = path;
  }
  std::string GetDescription() const override { return description_; }

 private:
  std::string description_;
};

class ProducedFilesTest : public ::testing::Test {
 protected:
  ProducedFilesTest() { TheProducedFiles().Clear(); }
  ~ProducedFilesTest() override {
    TheProducedFiles().Clear();
    SetProducedFileHandler(nullptr);
  }
};

TEST_F(ProducedFilesTest, TheNewestThirtyTwoAreKeptNewestFirst) {
  // One more than the list holds: entry 33 comes to the front and entry 1 drops off the end.
  for (int k = 1; k <= 33; ++k)
    AddProducedFile(0, 12, "/tmp/plik" + std::to_string(k) + ".pdf", "Tytuł " + std::to_string(k),
                    "plik");
  const auto& files = TheProducedFiles().Files();
  ASSERT_EQ(32u, files.size());
  EXPECT_EQ("Tytuł 33", files.front().title);
  EXPECT_EQ("Tytuł 2", files.back().title);
  EXPECT_EQ("pdf", files.front().extension);
}

TEST_F(ProducedFilesTest, EntriesKeepTheirTitleExtensionAndOwner) {
  std::string longTitle;
  for (int k = 0; k < 50; ++k) longTitle += "ąb";  // 100 characters
  AddProducedFile(0, 12, "/tmp/a.b/raport", longTitle, "raport");
  AddProducedFile(1, 12, "/tmp/pit.PDF", "PIT-36", "pit36");
  // Ids 12 under flag 0, 12 under flag 1, and 13 are three separate holders, so each query below
  // finds one entry.
  AddProducedFile(0, 13, "/tmp/inna.ods", "Inna firma", "inna");
  const auto firm = ProducedFilesOf(0, 12);
  ASSERT_EQ(1u, firm.size());
  EXPECT_EQ(80u, platform::win::Utf8Length(firm[0].title));
  // The limit of 80 counts characters, not bytes: 40 pairs of three bytes make 120 bytes, and no
  // letter is cut in half.
  EXPECT_EQ(longTitle.substr(0, 120), firm[0].title);  // "ąb" is three bytes
  EXPECT_EQ("", firm[0].extension) << "the dot of a folder is no extension";
  const auto owner = ProducedFilesOf(1, 12);
  ASSERT_EQ(1u, owner.size());
  // The extension keeps the case it has in the path.
  EXPECT_EQ("PDF", owner[0].extension);
  EXPECT_GT(owner[0].created, 0);
}

TEST_F(ProducedFilesTest, GeneratorsAndExportsRegisterWhatTheyWrote) {
  struct Case {
    const char* path;
    const char* description;
    const char* title;  // null: nothing registered
  };
  const Case cases[] = {
      {"", "lista pozycji", nullptr},
      {"/tmp/vat7.pdf", "wypełniony formularz PDF", "VAT-7 (wypełniony formularz PDF)"},
      {"/tmp/lista.txt", "", "VAT-7"},
  };
  for (const Case& c : cases) {
    // Without this the entry of the previous case would be counted too.
    TheProducedFiles().Clear();
    RegisterMakerOutput(0, 4, WrittenOutput("VAT7", c.path, c.description), "VAT-7");
    const auto files = ProducedFilesOf(0, 4);
    ASSERT_EQ(c.title ? 1u : 0u, files.size()) << c.path;
    // With nothing registered there is no files[0] to look at.
    if (!c.title) continue;
    EXPECT_EQ(c.title, files[0].title);
    EXPECT_EQ("VAT7", files[0].name);
  }
  TheProducedFiles().Clear();
  InstallProducedFileList();
  // The flag true files the entry under 1, the same value the query below uses.
  NotifyProducedFile(true, 9, "/tmp/zest.ods", "Zestawienie", "zest");
  const auto owner = ProducedFilesOf(1, 9);
  ASSERT_EQ(1u, owner.size());
  EXPECT_EQ("Zestawienie", owner[0].title);
}

}  // namespace
