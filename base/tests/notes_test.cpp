#include <gtest/gtest.h>

#include <filesystem>

#include "base/msgbox/msgbox_answers.h"
#include "base/notes/notescodec.h"
#include "base/notes/notesfile.h"
#include "platform/testing/tempdir.h"

namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

namespace {

// Answers the note editor: records what it was shown, then OK with a text or Cancel.
class ScopedNoteEditor {
 public:
  explicit ScopedNoteEditor(std::optional<std::string> answer) {
    previous_ = SetNoteEditor([this, answer](const std::string& title, std::string& text) {
      shownTitle = title;
      shownText = text;
      if (!answer) return false;
      text = *answer;
      return true;
    });
  }
  ~ScopedNoteEditor() { SetNoteEditor(previous_); }
  std::string shownTitle;
  std::string shownText;

 private:
  NoteEditor previous_;
};

}  // namespace

TEST(NotesCodec, EncodingIsItsOwnInverseAndZeroBecomesTheKey) {
  const unsigned char text[] = {'a', 0, 0xB9, 0xFF};
  unsigned char coded[4];
  unsigned char back[4];
  EXPECT_EQ(EncodeNoteBytes(text, 4, coded), 4u);
  EXPECT_EQ(coded[1], kNoteXorKey);
  EXPECT_NE(coded[0], 'a');
  DecodeNoteBytes(coded, 4, back);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 4),
            std::string(reinterpret_cast<const char*>(text), 4));
}

TEST(NotesFile, CancelOnAMissingFileLeavesNoFile) {
  TempDir dir;
  ScopedNoteEditor editor(std::nullopt);
  EXPECT_EQ(EditNotesWithTitle(dir.path(), "Firma", "ABC"), -1);
  EXPECT_EQ(editor.shownTitle, "Firma ABC");
  EXPECT_EQ(editor.shownText, "");
  EXPECT_FALSE(fs::exists(dir.file("notes")));
  EXPECT_FALSE(HasNotes(dir.path()));
}

TEST(NotesFile, SavedNoteIsScrambledWindows1250AndReadsBack) {
  TempDir dir;
  const std::string folder = dir.file("BUSINESS/7");  // never made before
  {
    ScopedNoteEditor editor(std::string("Zadzwonić do księgowej\r\nźdźbło"));
    EXPECT_EQ(EditNotesFile(folder, "Firma"), 30);
  }
  EXPECT_TRUE(HasNotes(folder));
  std::string raw = ReadFile(folder + "/notes");
  ASSERT_EQ(raw.size(), 30u);
  EXPECT_EQ(raw.find("Zadzwoni"), std::string::npos);
  DecodeNoteBytes(raw.data(), raw.size(), raw.data());
  EXPECT_EQ(raw.substr(0, 10), "Zadzwoni\xE6 ");

  ScopedNoteEditor reader(std::nullopt);
  EditNotesFile(folder, "Firma");
  EXPECT_EQ(reader.shownText, "Zadzwonić do księgowej\r\nźdźbło");
}

TEST(NotesFile, ReadingStopsAt64KiB) {
  TempDir dir;
  std::string big(70000, static_cast<char>('x' ^ kNoteXorKey));
  WriteFile(dir.file("notes"), big);
  EXPECT_EQ(ReadNotesFile(dir.path()).text.size(), kMaxNoteBytes);
}

TEST(NotesFile, AnUnreadableNoteIsShownAsAFileProblem) {
  TempDir dir;
  fs::create_directories(dir.file("notes"));  // a folder where the file should be
  ScopedMsgBoxAnswers answers;
  ScopedNoteEditor editor(std::string("x"));
  EXPECT_EQ(EditNotesFile(dir.path(), "t"), -1);
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.lastText().find("Problem z plik"), std::string::npos);
}
