#include "platform/win/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/tempdir.h"

namespace platform::win {
namespace {

using kalder::testing::ReadFile;
using kalder::testing::ScopedEnv;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

// The file's content once it is the expected one (the started program runs
// on its own), or what it holds after ten seconds.
std::string WaitForFile(const std::string& path, const std::string& expected) {
  std::string content;
  for (int i = 0; i < 1000 && (content = ReadFile(path)) != expected; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return content;
}

void MakeScript(const std::string& path, const std::string& body) {
  ASSERT_TRUE(WriteFile(path, body));
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

TEST(SplitCommandLine, SplitsLikeAWindowsProgram) {
  struct Case {
    const char* params;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"\"/home/anna/Dane\" a", {"/home/anna/Dane", "a"}},
      {"a  b\tc", {"a", "b", "c"}},
      {"\"a b\" \"\" c", {"a b", "", "c"}},
      {"1database=/dane/firma x", {"1database=/dane/firma", "x"}},
      {"a\\\"b", {"a\"b"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"\\\\server\\share\\", {"\\\\server\\share\\"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"pre\"fix mid\"post", {"prefix midpost"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.params), c.args) << c.params;
}

TEST(ShellExecute, TheHandlerSeamReceivesEveryCall) {
  struct Call {
    std::string verb, file, params, dir;
  };
  std::vector<Call> calls;
  ShellHandler previous = SetShellHandler([&](const std::string& verb, const std::string& file,
                                              const std::string& params, const std::string& dir) {
    calls.push_back({verb, file, params, dir});
    return std::intptr_t{5};
  });
  EXPECT_FALSE(previous);
  EXPECT_EQ(OpenForUser("https://example.com/a?b=1"), 5);
  EXPECT_EQ(ShellExecute("open", "/opt/kalder/backup", "\"/dane\" a", "/opt/kalder"), 5);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].verb, "open");
  EXPECT_EQ(calls[0].file, "https://example.com/a?b=1");
  EXPECT_EQ(calls[0].params, "");
  EXPECT_EQ(calls[1].params, "\"/dane\" a");
  EXPECT_EQ(calls[1].dir, "/opt/kalder");

  EXPECT_TRUE(SetShellHandler({}));
  EXPECT_EQ(ShellExecute("open", "/no/such/folder/file.pdf"), kShellPathNotFound);
  EXPECT_EQ(calls.size(), 2u);
}

TEST(ShellExecute, StartsAProgramDetachedInItsFolderWithItsParameters) {
  TempDir dir;
  const std::intptr_t result = ShellExecute(
      "open", "/bin/sh", "-c \"echo \\\"$0|$1\\\" > out.txt\" \"first arg\" 2", dir.path());
  EXPECT_GT(result, 32);
  EXPECT_EQ(WaitForFile(dir.file("out.txt"), "first arg|2\n"), "first arg|2\n");
  // The program was handed to init: nothing of ours is left to reap.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  // A program name without a folder is found in PATH.
  EXPECT_GT(ShellExecute("open", "sh", "-c \"echo ok > found.txt\"", dir.path()), 32);
  EXPECT_EQ(WaitForFile(dir.file("found.txt"), "ok\n"), "ok\n");
}

TEST(ShellExecute, ReportsWhatCouldNotBeStarted) {
  TempDir dir;
  MakeScript(dir.file("broken"), "#!/no/such/interpreter\n");
  EXPECT_EQ(ShellExecute("open", dir.file("broken")), kShellFileNotFound);
  EXPECT_EQ(ShellExecute("open", dir.file("missing.pdf")), kShellFileNotFound);
  EXPECT_EQ(ShellExecute("open", "/bin/sh", "-c true", dir.file("no-folder")), kShellPathNotFound);
  EXPECT_EQ(ShellExecute("open", ""), kShellFileNotFound);
  EXPECT_EQ(ShellExecute("print", "/bin/sh"), kShellNoAssociation);
}

// The folders where the desktop keeps its associations, empty but for what
// a test writes there.
struct ScopedDesktop {
  TempDir home, data;
  ScopedEnv configHome{"XDG_CONFIG_HOME", home.file("config")};
  ScopedEnv configDirs{"XDG_CONFIG_DIRS", home.file("etc")};
  ScopedEnv dataHome{"XDG_DATA_HOME", home.file("local")};
  ScopedEnv dataDirs{"XDG_DATA_DIRS", data.path()};
  ScopedDesktop() { std::filesystem::create_directories(data.file("applications")); }
};

TEST(ShellExecute, DocumentsFoldersAndAddressesGoToTheDesktopOpener) {
  TempDir bin, docs;
  ScopedDesktop desktop;
  ASSERT_TRUE(
      WriteFile(desktop.data.file("applications/mimeinfo.cache"),
                "[MIME Cache]\napplication/pdf=viewer.desktop;\ntext/plain=editor.desktop;\n"));
  MakeScript(bin.file("xdg-open"), "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
  ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
  ASSERT_TRUE(WriteFile(docs.file("faktura 1.pdf"), "%PDF-1.4\n"));
  // An executable bit on a document does not make it a program.
  MakeScript(docs.file("notatka.txt"), "zwykły tekst\n");

  const std::vector<std::string> targets = {
      docs.file("faktura 1.pdf"), docs.path(), docs.file("notatka.txt"),
      "https://example.com/a?b=1&c=ą", "mailto:biuro@example.com"};
  std::string expected;
  for (const std::string& target : targets) {
    EXPECT_EQ(OpenForUser(target), kShellOk) << target;
    expected += target + "\n";
    // One at a time, so the lines come in order.
    ASSERT_EQ(WaitForFile(bin.file("opened.txt"), expected), expected);
  }

  ScopedEnv noOpener("PATH", docs.path());
  EXPECT_EQ(OpenForUser("https://example.com"), kShellNoAssociation);
}

// A document whose kind no program of the desktop takes is refused as the
// shell refuses it, before the opener runs; each way of registering one
// counts, and a kind the program does not know is left to the opener.
TEST(ShellExecute, ADocumentNoProgramIsRegisteredForIsNotHandedOver) {
  TempDir bin, docs;
  MakeScript(bin.file("xdg-open"), "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
  ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
  ASSERT_TRUE(WriteFile(docs.file("wydruk.pdf"), "%PDF-1.4\n"));
  ASSERT_TRUE(WriteFile(docs.file("dane.xyz"), "?"));
  struct Case {
    const char* file;  // under the desktop's home folder
    const char* text;
    std::intptr_t result;
  } cases[] = {
      {nullptr, nullptr, kShellNoAssociation},
      {"config/mimeapps.list", "[Removed Associations]\napplication/pdf=viewer.desktop;\n",
       kShellNoAssociation},
      {"config/mimeapps.list", "[Default Applications]\napplication/pdf=viewer.desktop\n",
       kShellOk},
      {"etc/mimeapps.list", "[Added Associations]\napplication/pdf=viewer.desktop;\n", kShellOk},
      {"local/applications/defaults.list", "[Default Applications]\napplication/pdf=v.desktop\n",
       kShellOk},
      {"local/applications/sub/viewer.desktop",
       "[Desktop Entry]\nType=Application\nMimeType=image/png;application/pdf;\n", kShellOk},
      {"local/applications/viewer.desktop", "[Desktop Entry]\nMimeType=application/pdfx;\n",
       kShellNoAssociation},
  };
  for (const Case& c : cases) {
    ScopedDesktop desktop;
    if (c.file) {
      std::filesystem::create_directories(
          std::filesystem::path(desktop.home.file(c.file)).parent_path());
      ASSERT_TRUE(WriteFile(desktop.home.file(c.file), c.text));
    }
    EXPECT_EQ(OpenForUser(docs.file("wydruk.pdf")), c.result) << (c.file ? c.text : "nothing");
    EXPECT_EQ(OpenForUser(docs.file("dane.xyz")), kShellOk);
  }
  // Only what a program takes reached the opener: four of the PDF's seven
  // tries and every one of the unknown kind (the openers run on their own).
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  std::string opened;
  for (int i = 0; i < 1000 && count(opened = ReadFile(bin.file("opened.txt")), "\n") < 11; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(count(opened, "\n"), 11) << opened;
  EXPECT_EQ(count(opened, "wydruk.pdf"), 4) << opened;
}

}  // namespace
}  // namespace platform::win
