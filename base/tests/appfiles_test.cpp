#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "base/app/appcontext.h"
#include "base/app/appfiles.h"
#include "base/app/apphelpers.h"
#include "base/app/runprogram.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/registrystore.h"
#include "platform/testing/tempdir.h"
#include "platform/win/fileerrors.h"
#include "platform/win/shell.h"

using kalder::testing::ScopedEnv;
using kalder::testing::ScopedSandbox;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

namespace {

struct ShellCall {
  std::string verb, file, params;
};

// Records shell calls and answers them with a fixed result.
class ScopedShell {
 public:
  explicit ScopedShell(std::intptr_t result) {
    previous_ = platform::win::SetShellHandler(
        [this, result](const std::string& verb, const std::string& file, const std::string& params,
                       const std::string&) {
          calls.push_back({verb, file, params});
          return result;
        });
  }
  ~ScopedShell() { platform::win::SetShellHandler(previous_); }
  std::vector<ShellCall> calls;

 private:
  platform::win::ShellHandler previous_;
};

}  // namespace

TEST(AppFiles, PlacesInTheDatabaseFolder) {
  ScopedSandbox sandbox;
  SetDatabaseFolder("/srv/dane");
  EXPECT_EQ(GetPalettePath("ee"), "/srv/dane/ee.pal");
  EXPECT_EQ(GetTemplateFolder(), "/srv/dane/TEMPLATE");
  SetRegistryString("Template", "Dir", "/opt/szablony");
  EXPECT_EQ(GetTemplatePath("umowa"), "/opt/szablony/umowa.rtf");
  SetDatabaseFolder({});
}

TEST(AppFiles, ProgramFilesAreFoundWithoutRegardToCase) {
  TempDir prog;
  ScopedEnv env("KALDER_PROGRAM_DIR", prog.path());
  WriteFile(prog.file("gtu2.tsv"), "01\tx\n");
  bool found = false;
  EXPECT_EQ(MakeProgramFilePath("GTU2", "TSV", &found), prog.file("gtu2.tsv"));
  EXPECT_TRUE(found);
  EXPECT_TRUE(ProgramFileExists("Gtu2", "tsv"));
  EXPECT_EQ(MakeProgramFilePath("brak", "PDF"), prog.file("brak.PDF"));
  EXPECT_FALSE(ProgramFileExists("brak", "PDF"));
}

TEST(AppFiles, RunProgramReportsTheShellsError) {
  TempDir prog;
  ScopedEnv env("KALDER_PROGRAM_DIR", prog.path());
  WriteFile(prog.file("backup"), "");
  {
    ScopedShell shell(platform::win::kShellOk);
    EXPECT_EQ(RunProgram("backup", "\"/srv/dane\" a"), platform::win::kShellOk);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].verb, platform::win::kStartVerb);
    EXPECT_EQ(shell.calls[0].file, prog.file("backup"));
    EXPECT_EQ(shell.calls[0].params, "\"/srv/dane\" a");
  }
  ScopedShell failing(platform::win::kShellFileNotFound);
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(RunProgram("dravel", ""), IDOK);
  EXPECT_EQ(failing.calls[0].file, prog.file("dravel"));
  EXPECT_EQ(answers.lastText(), "Nie można uruchomić programu; błąd nr 2");
  EXPECT_EQ(answers.asked()[0].type & MB_ICONMASK, MB_ICONINFORMATION);

  EXPECT_EQ(OpenProgramPdf("Podrecznik"), platform::win::kShellFileNotFound);
  EXPECT_EQ(answers.lastText(),
            "Nie udało się uruchomić programu przeznaczonego do przeglądania plików PDF\n(Błąd "
            "2)\nPlik: " +
                prog.file("Podrecznik.PDF"));
}

TEST(AppFiles, ProgramsOfThePackageComeOnlyFromTheProgramFolder) {
  TempDir prog;
  TempDir elsewhere;
  ScopedEnv env("KALDER_PROGRAM_DIR", prog.path());
  ScopedEnv path("PATH", elsewhere.path());
  for (const char* name : {"backup", "dravel"}) {
    WriteFile(elsewhere.file(name), "#!/bin/sh\n");
    std::filesystem::permissions(elsewhere.file(name), std::filesystem::perms::owner_all);
    EXPECT_FALSE(IsProgramInstalled(name)) << name;
    ScopedShell shell(platform::win::kShellFileNotFound);
    ScopedMsgBoxAnswers answers;
    RunProgram(name, "");
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].file, prog.file(name)) << "never the one found in PATH";

    WriteFile(prog.file(name), "#!/bin/sh\n");
    std::filesystem::permissions(prog.file(name), std::filesystem::perms::owner_all);
    EXPECT_TRUE(IsProgramInstalled(name)) << name;
  }
}

TEST(AppFiles, CheckYearSupported) {
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(CheckYearSupported(2020, 2020));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_TRUE(CheckYearSupported(2020, 2019));
  EXPECT_EQ(answers.lastText(),
            "Tej operacji nie można wykonać dla roku wcześniejszego niż 2020.\nUżyj wersji "
            "programu na rok 2019.");
}

TEST(AppFiles, FileExceptionTexts) {
  kalder::testing::TempDir dir;
  EXPECT_EQ(FormatFileExceptionText(FileError::FromErrno(ENOENT, dir.file("notes"))),
            "Problem z plikiem: \"" + dir.file("notes") + "\"\nPrzyczyna: nie znaleziono pliku");
  // A folder that is not there is told as such.
  EXPECT_EQ(FormatFileExceptionText(FileError::FromErrno(ENOENT, dir.file("brak/notes"))),
            "Problem z plikiem: \"" + dir.file("brak/notes") + "\"\nPrzyczyna: nie znaleziono katalogu");
  EXPECT_EQ(FormatFileExceptionText(FileError::FromErrno(ENOSPC, "x")),
            "Problem z plikiem: \"x\"\nPrzyczyna: brak miejsca na dysku");
  EXPECT_EQ(FormatFileExceptionText(FileError::FromErrno(EXDEV, "x")), "Problem z plikem \"x\"");
  // Written, its folder not synced: the user knows the file is there.
  EXPECT_EQ(FormatFileExceptionText(FileError::FromErrno(platform::win::NotDurableError(ENOSPC), "x")),
            "Problem z plikiem: \"x\"\nPrzyczyna: plik zapisano, ale system nie potwierdził jego "
            "utrwalenia na dysku, więc plik może nie przetrwać awarii zasilania (brak miejsca na dysku)");
  EXPECT_EQ(FormatFileExceptionText({FileErrorCause::Generic, "x", "Opis systemu"}),
            "Opis systemu");
  ScopedMsgBoxAnswers answers;
  ShowFileDamagedMessage("ee.pal");
  EXPECT_EQ(answers.lastText(), "Plik ee.pal jest uszkodzony");
}
