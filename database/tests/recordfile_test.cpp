// The built-in record manager: every operation the program sends, its
// statuses and their texts, and files that are not whole files of ours.
#include "database/legacy/recordfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "base/hash/crc32.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/legacy/recordformat.h"
#include "platform/testing/tempdir.h"

namespace recordfile_test {

using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

// A record: a 32-bit number (key 1), a text of 8 (key 2, may repeat), and
// filler to the length asked.
std::string Record(std::uint32_t number, const std::string& text, std::size_t length = 16) {
  // The length must be at least 12, the end of the text. A text under 8 characters is followed by
  // zero bytes, so the tests can read buffer + 4 as a C string; one of 8 would run on into the
  // filler.
  std::string r(length, '\0');
  // Written lowest byte first, the order in which NumberOf reads it back on a little-endian
  // machine.
  for (int i = 0; i < 4; ++i) r[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
  std::memcpy(r.data() + 4, text.data(), std::min<std::size_t>(text.size(), 8));
  for (std::size_t i = 12; i < length; ++i) r[i] = static_cast<char>('a' + i % 26);
  return r;
}

std::uint32_t NumberOf(const char* buffer) {
  std::uint32_t v = 0;
  std::memcpy(&v, buffer, 4);
  return v;
}

// Each segment gives key number, position, length, type and flags. The keys cover bytes 0 to 3 and
// 4 to 11, so a record of 12 bytes is the shortest that holds both.
const std::vector<KeySegment> kTwoKeys = {
    {1, 0, 4, KeyType::Unsigned, 0},
    {2, 4, 8, KeyType::Text, kKeyDuplicates},
};

// Returns 0 when nothing is thrown, so an operation that wrongly succeeds shows up as 0 against
// the expected status. Exceptions of other types pass through and fail the test.
int StatusOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RecordFileError& e) {
    return e.status();
  }
  return 0;
}

class RecordFileTest : public ::testing::Test {
 protected:
  // The record manager is shared by all tests of the process, so files a test leaves open are
  // closed here, before the fixture's folder goes.
  void TearDown() override { ResetRecordManager(); }

  std::string MakeFile(const std::vector<std::string>& records) {
    const std::string path = dir.file("data.tsu");
    CreateRecordFile(path, kRecCreateReplace, kTwoKeys);
    RecordFile f;
    f.Open(path, kRecReadWrite);
    // The order given becomes the stored order that StepFirst and StepNext follow. GetFirst and
    // GetNext follow a key instead.
    for (const std::string& r : records) f.Insert(r.data(), static_cast<std::int32_t>(r.size()));
    f.Close();
    return path;
  }

  kalder::testing::TempDir dir;
};

TEST_F(RecordFileTest, EveryOperationRoundTrips) {
  const std::string path =
      MakeFile({Record(30, "BETA"), Record(10, "GAMMA", 20), Record(20, "ALFA", 12)});
  RecordFile f;
  f.Open(path, kRecReadWrite);
  char buffer[32];
  // Key 1, numbers ascending.
  std::vector<std::uint32_t> numbers;
  for (bool ok = f.GetFirst(buffer, sizeof buffer); ok; ok = f.GetNext(buffer, sizeof buffer))
    numbers.push_back(NumberOf(buffer));
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{10, 20, 30}));
  // Key 2, texts ascending; the last at most "BZ" is BETA.
  f.SetKey(2, true);
  ASSERT_TRUE(f.GetFirst(buffer, sizeof buffer));
  EXPECT_STREQ(buffer + 4, "ALFA");
  // The search value fills the key's whole 8 bytes. BETA is below "BZ" and GAMMA above it, so BETA
  // is the nearest.
  ASSERT_TRUE(f.GetLessOrEqual(buffer, sizeof buffer, "BZ\0\0\0\0\0\0", 8));
  EXPECT_STREQ(buffer + 4, "BETA");
  // "A" padded with zeros sorts before ALFA, so there is nothing at or below it. That is a plain
  // false, not an error.
  EXPECT_FALSE(f.GetLessOrEqual(buffer, sizeof buffer, "A\0\0\0\0\0\0\0", 8));
  // Stored order through the bound buffer; the update rewrites the last read.
  f.Bind(buffer, sizeof buffer);
  // Stored order is the order of insertion, 30, 10, 20, unlike the 10, 20, 30 of key 1.
  ASSERT_TRUE(f.StepFirst());
  EXPECT_EQ(NumberOf(buffer), 30u);
  ASSERT_TRUE(f.StepNext());
  EXPECT_EQ(NumberOf(buffer), 10u);
  const std::string changed = Record(15, "DELTA", 14);
  // Rewrites the record numbered 10 with a new key and a shorter length, 14 for 20. The position
  // in stored order must survive this, since the next step has to reach 20.
  EXPECT_TRUE(f.Update(changed.data(), static_cast<std::int32_t>(changed.size())));
  ASSERT_TRUE(f.StepNext());
  EXPECT_EQ(NumberOf(buffer), 20u);
  EXPECT_FALSE(f.StepNext());
  // A repeated number may not repeat; a repeated text may.
  const std::string twin = Record(20, "ALFA");
  // Key 1 refuses the twin, and nothing of it may stay behind: the listing after the reopening has
  // one record numbered 20.
  EXPECT_EQ(StatusOf([&] { f.Insert(twin.data(), 16); }), kRecDuplicateKey);
  const std::string added = Record(40, "ALFA");
  EXPECT_TRUE(f.Insert(added.data(), 16));
  // Nothing reaches the file before the close, then all of it.
  const std::string before = ReadFile(path);
  EXPECT_TRUE(f.Close());
  EXPECT_NE(ReadFile(path), before);
  // The folder must hold the data file alone after the close, with no temporary or lock file
  // beside it.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"data.tsu"});

  RecordFile g;
  g.Open(path, kRecReadOnly);
  std::vector<std::string> stored;
  char read[32];
  for (bool ok = g.GetFirst(read, sizeof read); ok; ok = g.GetNext(read, sizeof read))
    stored.push_back(std::to_string(NumberOf(read)) + (read + 4));
  // By key 1 after reopening: the updated record now sorts as 15, and GAMMA is gone.
  EXPECT_EQ(stored, (std::vector<std::string>{"15DELTA", "20ALFA", "30BETA", "40ALFA"}));
  EXPECT_EQ(StatusOf([&] { g.Insert(added.data(), 16); }), kRecNoFileAccess);
}

TEST_F(RecordFileTest, ReadsLeaveTheBytesPastAShortRecordAndRefuseALongOne) {
  const std::string path = MakeFile({Record(1, "KROTKI", 12), Record(2, "DLUGI", 40)});
  RecordFile f;
  f.Open(path, kRecReadOnly);
  char buffer[24];
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_TRUE(f.GetFirst(buffer, sizeof buffer));
  // The 12-byte record fills half of the buffer and the other 12 bytes keep their marks. The
  // parms.tsu test counts on the same: there a short record keeps the fields of the one before it.
  EXPECT_EQ(std::string(buffer + 12, 12), std::string(12, '#'));
  // The second record has 40 bytes and the buffer 24. It is refused with a status and not cut to
  // fit.
  const int status = StatusOf([&] { (void)f.GetNext(buffer, sizeof buffer); });
  EXPECT_EQ(status, kRecBufferTooSmall);
  EXPECT_EQ(RecordStatusText(status), "za mały bufor danych");
}

TEST_F(RecordFileTest, EndsWithoutAnErrorOnAnEmptyFileAndTellsAMissingPosition) {
  const std::string path = MakeFile({});
  RecordFile f;
  f.Open(path, kRecReadOnly);
  char buffer[16];
  // An empty file ends at once with false. GetNext then throws, because no read has set a position
  // to go on from.
  EXPECT_FALSE(f.GetFirst(buffer, sizeof buffer));
  EXPECT_EQ(StatusOf([&] { (void)f.GetNext(buffer, sizeof buffer); }), kRecNoPosition);
  EXPECT_EQ(StatusOf([&] { f.SetKey(3, true); }), kRecBadKeyNumber);
}

TEST_F(RecordFileTest, StatusTextsNameTheFile) {
  EXPECT_EQ(FormatRecordFileError(RecordFileError(46, "/dane/PR0103.tsu")),
            "Błąd bazodanowy nr 46 - brak dostępu do pliku\nPlik: /dane/PR0103.tsu");
  // Numbers without a text of their own, a negative one included, share one general text.
  for (const int status : {16, 47, -1}) EXPECT_EQ(RecordStatusText(status), "nieznany błąd");
  ScopedMsgBoxAnswers answers;
  RecordFile f;
  const std::string missing = dir.file("brak.tsu");
  try {
    f.Open(missing, kRecReadOnly);
    ADD_FAILURE() << "opened a missing file";
  } catch (const RecordFileError& e) {
    ShowRecordFileError(e);
  }
  EXPECT_EQ(answers.lastText(), "Błąd bazodanowy nr 1002 - nie znaleziono pliku\nPlik: " + missing);
  // A failed open leaves the object without a handle.
  EXPECT_EQ(f.handle(), 0);
}

TEST_F(RecordFileTest, AFileOfAnotherFormatGivesOne) {
  const std::string path = dir.file("other.tsu");
  // The explicit length of 16 keeps the zero byte that ends the SQLite header; a plain literal
  // would lose it.
  for (const std::string& content :
       {std::string(), std::string("SQLite format 3\0", 16), std::string(500, 'x')}) {
    ASSERT_TRUE(WriteFile(path, content));
    RecordFile f;
    EXPECT_EQ(StatusOf([&] { f.Open(path, kRecReadOnly); }), kRecNotRecordFile);
  }
}

TEST_F(RecordFileTest, CutGarbledAndOversizedFilesGiveSeven) {
  const std::string path = MakeFile({Record(1, "A"), Record(2, "B", 30)});
  const std::string whole = ReadFile(path);
  // A header of 9 bytes, two key segments and the 4-byte record count come first. A record is its
  // 4-byte length followed by its data.
  const std::size_t firstRecord = 9 + 2 * KeySegment::kSize + 4;
  // A value changed and the check sum made anew, so the layout's own checks
  // must find it.
  const auto setU32 = [](std::string bytes, std::size_t at, std::uint32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
    // The sum covers all but the last four bytes, where it is stored itself.
    const std::uint32_t sum = UpdateCrc32(bytes.data(), bytes.size() - 4, 0);
    std::memcpy(bytes.data() + bytes.size() - 4, &sum, 4);
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut in the header", whole.substr(0, 7)},
      {"cut in the definition", whole.substr(0, 40)},
      {"cut in a record", whole.substr(0, whole.size() - 10)},
      {"without its check sum", whole.substr(0, whole.size() - 4)},
      {"a byte garbled",
       [&] {
         std::string b = whole;
         // Two bytes into the record's data, past its 4-byte length. The layout still adds up, so
         // the check sum alone can tell.
         b[firstRecord + 6] ^= 0x55;
         return b;
       }()},
      {"a record longer than the file", setU32(whole, firstRecord, 0x7FFFFFF0)},
      {"more records than the file holds", setU32(whole, firstRecord - 4, 1000000)},
      {"bytes after the last record", whole + "x"},
      // The first key segment numbered 0: found before the check sum is.
      {"a first key numbered 0",
       [&] {
         std::string b = whole;
         b[9] = 0;
         return b;
       }()},
      {"a first key numbered 0, the check sum made anew", [&] {
         std::string b = whole;
         b[9] = 0;
         // The count is 2 already. Writing it again changes nothing but lets setU32 renew the
         // check sum, so the zero key number has to be found by itself.
         return setU32(b, firstRecord - 4, 2);
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFile(path, c.bytes));
    RecordFile f;
    EXPECT_EQ(StatusOf([&] { f.Open(path, kRecReadOnly); }), kRecDamaged);
  }
  // A file larger than any of ours: only its first bytes are read.
  ASSERT_TRUE(WriteFile(path, whole));
  // Grows the intact file by zero bytes to one byte over the limit.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(recordformat::kMaxFileSize + 1)), 0);
  RecordFile f;
  EXPECT_EQ(StatusOf([&] { f.Open(path, kRecReadOnly); }), kRecDamaged);
}

TEST_F(RecordFileTest, CreateChecksTheDefinition) {
  const std::string path = dir.file("new.tsu");
  // Among the cases: 65530 + 8 ends at 65538, past the range of 16 bits; a signed number cannot
  // have 3 bytes; key numbers have to start at 1; and two segments of one key must agree on
  // whether duplicates are allowed.
  const struct {
    std::vector<KeySegment> segments;
    std::int32_t status;
  } cases[] = {
      {{}, kRecBadSegmentCount},
      {{{1, 0, 4, static_cast<KeyType>(9), 0}}, kRecBadDefinition},
      {{{1, 65530, 8, KeyType::Bytes, 0}}, kRecBadSegmentPosition},
      {{{1, 0, 0, KeyType::Bytes, 0}}, kRecBadSegmentLength},
      {{{1, 0, 3, KeyType::Signed, 0}}, kRecBadSegmentLength},
      {{{2, 0, 4, KeyType::Bytes, 0}}, kRecInconsistentSegments},
      {{{0, 0, 4, KeyType::Bytes, 0}}, kRecInconsistentSegments},
      {{{0, 0, 4, KeyType::Bytes, 0}, {1, 4, 4, KeyType::Bytes, 0}}, kRecInconsistentSegments},
      {{{1, 0, 4, KeyType::Bytes, 0}, {1, 4, 4, KeyType::Bytes, kKeyDuplicates}},
       kRecInconsistentSegments},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StatusOf([&] { CreateRecordFile(path, kRecCreateReplace, c.segments); }), c.status);
  // A refused definition must leave no file behind, so the checks come before the file is created.
  EXPECT_FALSE(std::filesystem::exists(path));
  CreateRecordFile(path, kRecCreateNew, kTwoKeys);
  EXPECT_EQ(StatusOf([&] { CreateRecordFile(path, kRecCreateNew, kTwoKeys); }), kRecFileExists);
}

TEST_F(RecordFileTest, KeysOrderSignedDescendingAndBytes) {
  const std::string path = dir.file("keys.tsu");
  CreateRecordFile(path, kRecCreateReplace,
                   {{1, 0, 2, KeyType::Signed, kKeyDuplicates},
                    {2, 2, 1, KeyType::Bytes, kKeyDuplicates | kKeyDescending}});
  RecordFile f;
  f.Open(path, kRecReadWrite);
  // As signed numbers -3, 0, 5 give "cab". Read as unsigned, -3 would be 65533 and come last,
  // giving "abc". The marks in descending order give "cba".
  for (const auto& [value, mark] : {std::pair<std::int16_t, char>{5, 'b'}, {-3, 'c'}, {0, 'a'}}) {
    char r[3];
    std::memcpy(r, &value, 2);
    r[2] = mark;
    f.Insert(r, 3);
  }
  char buffer[3];
  std::string byNumber, byMark;
  for (bool ok = f.GetFirst(buffer, 3); ok; ok = f.GetNext(buffer, 3)) byNumber += buffer[2];
  f.SetKey(2, false);
  for (bool ok = f.GetFirst(buffer, 3); ok; ok = f.GetNext(buffer, 3)) byMark += buffer[2];
  EXPECT_EQ(byNumber, "cab");
  EXPECT_EQ(byMark, "cba");
  // A reset closes every open file, writing what changed.
  EXPECT_TRUE(ResetRecordManager());
  EXPECT_EQ(StatusOf([&] { (void)f.GetFirst(buffer, 3); }), kRecNotOpen);
  RecordFile g;
  // Reading through a second object shows that the reset wrote the three inserts, as f was never
  // closed by the test.
  g.Open(path, kRecReadOnly);
  EXPECT_TRUE(g.GetFirst(buffer, 3));
}

}  // namespace recordfile_test
