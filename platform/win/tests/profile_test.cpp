#include "platform/win/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/tempdir.h"
#include "platform/testing/tempnames.h"
#include "platform/win/fileupdate.h"

namespace platform::win {
namespace {

using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

constexpr const char* kFixture =
    "; comment=not a key\r\n"
    "[Main]\r\n"
    "  Database = /home/anna/Dane  \r\n"
    "beta=1\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='abc'\r\n"
    "Mixed=\"abc'\r\n"
    "Empty=\r\n"
    "NoValue\r\n"
    "Number=  -42abc\r\n"
    "Word=abc\r\n"
    "Wrap=4294967297\r\n"
    "beta=2\r\n"
    "[main]\r\n"
    "Database=second section\r\n"
    "Extra=only in the second\r\n"
    "[ Polski ]\r\n"
    "Żółw=łódź\r\n";

class ProfileRead : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteFile(file_, kFixture)); }
  TempDir dir_;
  std::string file_ = dir_.file("settings.ini");
};

TEST_F(ProfileRead, FollowsTheWindowsRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"main", "DATABASE", "/home/anna/Dane"},  // no case, blanks trimmed, first section wins
      {"MAIN", "beta", "1"},                    // first key wins
      {"Main", "Quoted", "  spaced  "},         // one pair of quotes removed
      {"Main", "Single", "abc"},
      {"Main", "Mixed", "\"abc'"},
      {"Main", "Empty", ""},
      {"Main", "NoValue", "def"},
      {"Main", "Extra", "def"},  // only the first [main] is read
      {"Main", "comment", "def"},
      {"Main", "Missing", "def"},
      {"Nowhere", "Database", "def"},
      {"polski", "ŻÓŁW", "łódź"},
      {" Polski ", " żółw ", "łódź"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "def", file_), c.expected)
        << c.section << "/" << c.key;
  EXPECT_EQ(GetPrivateProfileString("Main", "Missing", "def  ", file_), "def");
  EXPECT_EQ(GetPrivateProfileString("Main", "Database", "", dir_.file("none.ini")), "");
  EXPECT_EQ(GetPrivateProfileString("Main", "Database", "x", dir_.file("none.ini")), "x");
}

// A whole number or the default; every value that is no whole number is
// told with its file, section and key (the words after a number, another
// base and a number past int's range included).
TEST_F(ProfileRead, IntegersAreReadWholeOrToldAndDefaulted) {
  struct Told {
    std::string file, section, key, value;
  };
  std::vector<Told> told;
  auto previous = SetUnreadProfileValueHandler(
      [&](const std::string& file, std::string_view section, std::string_view key, std::string_view value,
          std::string_view) {
        told.push_back({file, std::string(section), std::string(key), std::string(value)});
      });
  struct Case {
    const char* key;
    int expected;
    const char* toldValue;  // nullptr: nothing told
  } cases[] = {
      {"beta", 1, nullptr},          {"Empty", 7, nullptr},       {"Missing", 7, nullptr},
      {"NoValue", 7, nullptr},       {"Number", 7, "-42abc"},     {"Word", 7, "abc"},
      {"Wrap", 7, "4294967297"},     {"Quoted", 7, "  spaced  "},
  };
  for (const Case& c : cases) {
    told.clear();
    EXPECT_EQ(GetPrivateProfileInt("main", c.key, 7, file_), c.expected) << c.key;
    if (!c.toldValue) {
      EXPECT_TRUE(told.empty()) << c.key;
      continue;
    }
    ASSERT_EQ(told.size(), 1u) << c.key;
    EXPECT_EQ(told[0].file, file_);
    EXPECT_EQ(told[0].section, "main");
    EXPECT_EQ(told[0].key, c.key);
    EXPECT_EQ(told[0].value, c.toldValue);
  }
  EXPECT_EQ(GetPrivateProfileInt("main", "beta", 7, dir_.file("none.ini")), 7);

  struct Text {
    const char* text;
    int expected;
    bool told;
  } texts[] = {
      {" -42 ", -42, false}, {"+15", 15, false}, {"-2147483648", INT_MIN, false}, {"2147483647", INT_MAX, false},
      {"", 3, false},        {"+15 dni", 3, true}, {"- 5", 3, true},  {"0x10", 3, true},
      {"1e3", 3, true},      {"2147483648", 3, true}, {"\xEF\xBC\x91", 3, true},
  };
  for (const Text& t : texts) {
    told.clear();
    EXPECT_EQ(ProfileStringToInt(t.text, 3, "a.ini", "s", "k"), t.expected) << t.text;
    EXPECT_EQ(told.size(), t.told ? 1u : 0u) << t.text;
  }
  SetUnreadProfileValueHandler(previous);
}

TEST_F(ProfileRead, NamesOfSectionsAndKeysInFileOrder) {
  EXPECT_EQ(GetPrivateProfileSectionNames(file_), (std::vector<std::string>{"Main", "Polski"}));
  EXPECT_EQ(GetPrivateProfileKeyNames("MAIN", file_),
            (std::vector<std::string>{"Database", "beta", "Quoted", "Single", "Mixed", "Empty",
                                      "NoValue", "Number", "Word", "Wrap"}));
  EXPECT_TRUE(GetPrivateProfileKeyNames("Nowhere", file_).empty());
  EXPECT_TRUE(GetPrivateProfileSectionNames(dir_.file("none.ini")).empty());
}

TEST(Profile, ReadsCountCharactersNotBytes) {
  TempDir dir;
  const std::string file = dir.file("a.ini");
  std::string longValue;
  for (int i = 0; i < 300; ++i) longValue += "ą";
  ASSERT_TRUE(WritePrivateProfileString("S", "Long", longValue.c_str(), file));
  ASSERT_TRUE(WritePrivateProfileString("S", "Short", "łódź", file));
  EXPECT_EQ(GetPrivateProfileString("S", "Long", "", file), longValue.substr(0, 255 * 2));
  EXPECT_EQ(GetPrivateProfileString("S", "Long", "", file, std::string::npos), longValue);
  EXPECT_EQ(GetPrivateProfileString("S", "Short", "", file, 3), "łód");
  EXPECT_EQ(GetPrivateProfileString("S", "Missing", "żółty", file, 2), "żó");
}

TEST(Profile, WindowsCp1250FilesAreReadAndRewrittenAsUtf8) {
  TempDir dir;
  const std::string file = dir.file("business.ini");
  ASSERT_TRUE(WriteFile(file, "[Firma]\r\nNazwa=Us\xB3ugi \x9Cl\xB9skie\r\n"));
  EXPECT_EQ(GetPrivateProfileString("firma", "nazwa", "", file), "Usługi śląskie");
  ASSERT_TRUE(WritePrivateProfileString("Firma", "Miasto", "Łódź", file));
  EXPECT_EQ(ReadFile(file), "[Firma]\nNazwa=Usługi śląskie\nMiasto=Łódź\n");

  // A value handed over in Windows-1250 is stored as UTF-8 too.
  ASSERT_TRUE(WritePrivateProfileString("Firma", "Ulica", "\xA3\xB9kowa", file));
  EXPECT_EQ(GetPrivateProfileString("Firma", "Ulica", "", file), "Łąkowa");
  EXPECT_EQ(GetPrivateProfileString("Firma", "Nazwa", "", file), "Usługi śląskie");

  ASSERT_TRUE(WriteFile(file, "\xEF\xBB\xBF[Firma]\nNazwa=ż\n"));
  EXPECT_EQ(GetPrivateProfileString("Firma", "Nazwa", "", file), "ż");
}

// A file that is not UTF-8 is read in the code page its letters say:
// ISO-8859-2 and Windows-1250 place ą ś ź Ą Ś Ź apart, and ISO-8859-2 has no
// characters at 0x80-0x9F. A line whose bytes say both is not read but told;
// a write keeps every other value as it reads.
TEST(Profile, ASingleByteFileIsReadInTheCodePageItsLettersSay) {
  TempDir dir;
  const std::string file = dir.file("database.ini");
  std::vector<std::string> told;
  auto previous = SetUnreadProfileValueHandler([&](const std::string&, std::string_view, std::string_view key,
                                                   std::string_view value, std::string_view reason) {
    told.push_back(std::string(key) + "=" + std::string(value) + " " + std::string(reason));
  });
  const struct {
    std::string bytes;
    const char* read;  // nullptr: not read, told
  } cases[] = {
      {"[s]\nk=Z\xC4\x85\xC5\x9B\xC5\xBA\xC5\x82\n", "Ząśźł"},                   // UTF-8
      {"[s]\nk=Z\xB9\x9C\x9F\xB3\n", "Ząśźł"},                                     // Windows-1250
      {"[s]\nk=Z\xB1\xB6\xBC\xB3\n", "Ząśźł"},                                     // ISO-8859-2
      {"[s]\nk=\xA1\xA6\xAC \xB3\xF3" "d\xBC\n", "ĄŚŹ łódź"},                         // ISO-8859-2 capitals
      {"[s]\nk=\xA5\x8C\x8F\n", "ĄŚŹ"},                                            // Windows-1250 capitals
      {"[s]\nk=\xB3\xF3" "d\xEA\n", "łódę"},                                          // alike in both
      {"[s]\na=\x9Cl\xB9sk\nk=Z\xB1\xB6\xBC\n", "Ząśź"},                          // a line in each
      {"[s]\nk=\x9C\xB1\n", nullptr},                                              // both in one value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    told.clear();
    ASSERT_TRUE(WriteFile(file, c.bytes));
    EXPECT_EQ(GetPrivateProfileString("s", "k", "def", file), c.read ? c.read : "def");
    if (c.read) {
      EXPECT_TRUE(told.empty());
    } else {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0], "k=\xC5\x9B\xC2\xB1 nie wiadomo, czy to tekst w kodowaniu windows-1250 czy ISO-8859-2");
    }
  }
  ASSERT_TRUE(WriteFile(file, "[s]\nk=Z\xB1\xB6\xBC\xB3\n"));
  ASSERT_TRUE(WritePrivateProfileString("s", "gen", "66", file));
  EXPECT_EQ(ReadFile(file), "[s]\nk=Ząśźł\ngen=66\n");
  SetUnreadProfileValueHandler(previous);
}

TEST(Profile, WritesChangeOnlyTheirLineAndPlaceNewKeysAndSections) {
  TempDir dir;
  const std::string file = dir.file("settings.ini");
  ASSERT_TRUE(WriteFile(file,
                        "; ustawienia\r\n"
                        "[Settings]\r\n"
                        "  Font = 1\r\n"
                        "Dup=a\r\n"
                        "Dup=b\r\n"
                        "\r\n"
                        "[Browser]\r\n"
                        "Cols=1,2\r\n"
                        "[OLD]\r\n"
                        "x=1\r\n"
                        "[old]\r\n"
                        "y=2\r\n"));
  ASSERT_TRUE(WritePrivateProfileString("settings", "FONT", "2", file));  // keeps the name
  ASSERT_TRUE(WritePrivateProfileString("Settings", "Save Settings", "1", file));
  ASSERT_TRUE(WritePrivateProfileString("PDF", "Duplex", "0", file));
  ASSERT_TRUE(WritePrivateProfileString("Settings", "dup", nullptr, file));  // every copy
  ASSERT_TRUE(WritePrivateProfileString("Old", nullptr, nullptr, file));     // every section
  EXPECT_TRUE(WritePrivateProfileString("Settings", "Missing", nullptr, file));
  EXPECT_EQ(ReadFile(file),
            "; ustawienia\n"
            "[Settings]\n"
            "Font=2\n"
            "Save Settings=1\n"
            "\n"
            "[Browser]\n"
            "Cols=1,2\n"
            "[PDF]\n"
            "Duplex=0\n");
  EXPECT_EQ(GetPrivateProfileString("Settings", "Dup", "gone", file), "gone");
}

// A carriage return left before a line's end (CR CR LF) is no part of the
// value: it reads alike before and after a write of another key.
TEST(Profile, AStrayCarriageReturnAtALinesEndIsNoPartOfItsValue) {
  TempDir dir;
  const std::string file = dir.file("settings.ini");
  ASSERT_TRUE(WriteFile(file, "[backup]\r\nfull=2024,5,10\r\r\n[Kalder]\r\r\nJęzyk=pl\r\r\n"));
  for (int write = 0; write < 2; ++write) {
    EXPECT_EQ(GetPrivateProfileString("backup", "full", "", file), "2024,5,10") << write;
    EXPECT_EQ(GetPrivateProfileString("Kalder", "Język", "", file), "pl") << write;
    ASSERT_TRUE(WritePrivateProfileString("database", "upd", "41", file));
  }
}

TEST(Profile, WritesRefuseWhatTheFileCannotHold) {
  TempDir dir;
  const std::string file = dir.file("a.ini");
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", dir.file("no/such/folder/a.ini")));
  EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "v", file));
  EXPECT_FALSE(WritePrivateProfileString("S]", "k", "v", file));
  EXPECT_FALSE(WritePrivateProfileString("S", "k\nx", "v", file));
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", file));
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file));
  EXPECT_TRUE(WritePrivateProfileString("S", "k", nullptr, file));  // nothing to delete
  EXPECT_NE(access(file.c_str(), F_OK), 0) << "no file is created by refused writes";

  // A line break cannot smuggle in keys or sections of its own.
  ASSERT_TRUE(WritePrivateProfileString("S", "Name", "Jan\n[Other]\nAdmin=1", file));
  EXPECT_EQ(ReadFile(file), "[S]\nName=Jan\n");
}

TEST(Profile, AWriteKeepsTheFileModeAndWritesThroughALink) {
  TempDir dir;
  const std::string file = dir.file("database.ini");
  ASSERT_TRUE(WriteFile(file, "[database]\ngen=63\n"));
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(symlink(file.c_str(), dir.file("link.ini").c_str()), 0);
  ASSERT_TRUE(WritePrivateProfileString("database", "gen", "64", dir.file("link.ini")));
  struct stat st;
  ASSERT_EQ(lstat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_EQ(lstat(dir.file("link.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(GetPrivateProfileInt("database", "gen", 0, file), 64);
}

std::string WriterKey(int p, int t, int k) {
  char key[40];
  std::snprintf(key, sizeof key, "p%dt%dk%d", p, t, k);
  return key;
}

// Several processes, each with two threads, write distinct keys into one file
// at the same time; the lock must keep every write.
TEST(Profile, ConcurrentWritersLoseNoWrite) {
  TempDir dir;
  const std::string file = dir.file("settings.ini");
  constexpr int kProcesses = 3, kThreads = 2, kKeys = 150;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
          for (int k = 0; k < kKeys; ++k) {
            const std::string section = k % 2 ? "Odd" : "Even";
            const std::string key = WriterKey(p, t, k);
            if (!WritePrivateProfileString(section.c_str(), key.c_str(), key.c_str(), file))
              ++failures;
          }
        });
      }
      for (std::thread& thread : threads) thread.join();
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  int missing = 0;
  for (int p = 0; p < kProcesses; ++p)
    for (int t = 0; t < kThreads; ++t)
      for (int k = 0; k < kKeys; ++k) {
        const std::string key = WriterKey(p, t, k);
        if (GetPrivateProfileString(k % 2 ? "Odd" : "Even", key, "", file) != key) ++missing;
      }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(GetPrivateProfileKeyNames("Odd", file).size() +
                GetPrivateProfileKeyNames("Even", file).size(),
            static_cast<std::size_t>(kProcesses * kThreads * kKeys));
}

// A settings file far larger than any the program writes is refused, read
// or written, without being read: a file of gigabytes (sparse, so it costs no
// disk) is turned down as quickly as one of two mebibytes.
TEST(Profile, SettingsFilesOverOneMebibyteAreRefusedUnread) {
  TempDir dir;
  std::vector<std::pair<std::string, std::uint64_t>> refused;
  auto previous = SetOversizeFileHandler(
      [&](const std::string& path, std::uint64_t size) { refused.emplace_back(path, size); });
  for (const std::uint64_t size : {std::uint64_t{2} << 20, std::uint64_t{4} << 30}) {
    SCOPED_TRACE(size);
    refused.clear();
    const std::string file = dir.file("big" + std::to_string(size) + ".ini");
    ASSERT_TRUE(WriteFile(file, "[Settings]\nUserName=Anna\n"));
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0);
    EXPECT_EQ(GetPrivateProfileString("Settings", "UserName", "brak", file), "brak");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "UserName", 7, file), 7);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], std::make_pair(file, size));
    EXPECT_FALSE(WritePrivateProfileString("Settings", "UserName", "Ewa", file));
    EXPECT_EQ(LastFileUpdateError(), EFBIG);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), size);  // left as it was
  }
  // Up to the limit a file reads as ever.
  const std::string file = dir.file("limit.ini");
  ASSERT_TRUE(WriteFile(file, "[S]\nk=v\n;" + std::string(kMaxSettingsFileSize - 9, 'x')));
  EXPECT_EQ(GetPrivateProfileString("S", "k", "", file), "v");
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "w", file));
  SetOversizeFileHandler(previous);
}

// Temporary files of writers killed mid-write: those of processes gone and a
// minute old are removed (with the database layer's journal and lock file of
// such a name), those of a running process of this pid space and fresh ones
// stay, and nothing else is touched. The pid of another space's name, or of
// an older release's name without the tag, proves nothing: without a work
// lock held, a minute's age decides.
TEST(Profile, StaleTemporaryFilesOfWritersThatAreGoneAreRemoved) {
  TempDir dir;
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  const long live = getppid();  // runs as long as this test
  const std::string other = kalder::testing::OtherSpaceTag();
  using kalder::testing::AsideName;
  struct Case {
    std::string name;
    bool old;
    bool stays;
  };
  const Case cases[] = {
      {".settings.ini." + dead + ".3.tmp", true, false},
      {".FRM.MDB." + dead + ".0.tmp", true, false},
      {".FRM.MDB." + dead + ".0.tmp-journal", true, false},
      {"..FRM.MDB." + dead + ".0.tmp.ldb", true, false},
      {AsideName("FRM.MDB", gone, 5), true, false},
      // A pid is believed only for a name of this machine and pid space.
      {AsideName("settings.ini", live, 1), true, true},
      {AsideName("settings.ini", getpid(), 2), true, true},
      {AsideName("settings.ini", live, 6, other), true, false},
      {".settings.ini." + std::to_string(live) + ".7.tmp", true, false},  // an older release's
      {".settings.ini." + dead + ".4.tmp", false, true},  // maybe another workstation's
      {AsideName("settings.ini", live, 8, other), false, true},
      {"settings.ini", true, true},
      {".settings.ini.lock", true, true},
      {".settings.ini.x.1.tmp", true, true},
      {"notes." + dead + ".1.tmp", true, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFile(dir.file(c.name), "x"));
    if (c.old) {
      const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, dir.file(c.name).c_str(), times, 0), 0);
    }
  }
  // Work folders of such names go with their content; a live writer's stays.
  const std::string deadFolder = dir.file(".new." + dead + ".7.tmp");
  const std::string liveFolder = dir.file(AsideName("new", live, 8));
  for (const std::string& folder : {deadFolder, liveFolder}) {
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0700), 0);
    ASSERT_TRUE(WriteFile(folder + "/sub/file", "x"));
    ASSERT_EQ(::symlink("/etc", (folder + "/link").c_str()), 0);
    const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
  }
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path()), 8);
  for (const Case& c : cases)
    EXPECT_EQ(::access(dir.file(c.name).c_str(), F_OK) == 0, c.stays) << c.name;
  EXPECT_NE(::access(deadFolder.c_str(), F_OK), 0);
  EXPECT_EQ(::access((liveFolder + "/sub/file").c_str(), F_OK), 0);
  EXPECT_EQ(::access("/etc/passwd", F_OK), 0);  // links are not followed
}

}  // namespace
}  // namespace platform::win
