// Two accounts of one group share a database folder (chmod 2770), and an
// account outside the group tries it. The first account makes the folder,
// archives it and writes on; its whole restore is cut after a middle move.
// The second account's archiver start puts it back: the folder as it was,
// byte for byte, nothing removed, everything the runs made of the folder's
// mode and group. A cut restore whose staging folder is the first account's
// alone (0700, as an older run left it) cannot be put back by the second:
// the folder stays as it is, journal and all, and the message names the
// account to run the archiver as; the first account's start then puts it
// back. Such a staging folder of a run gone blocks no restore of the second.
// Lock files an older release left 0600, the first account's, while its
// writer saves: the second account's restores cannot tell whether the
// databases are in use and are refused, naming the owner and the mode the
// files need; every row the writer saved is kept, and the first account's
// next open gives the files the group's mode.
// The outsider is told that it may not read the group's folder. Needs root
// (to add the accounts and their group for the run, removed after it) and
// runuser or setpriv; skipped (exit 77) otherwise. The accounts run copies
// of this program and of the program folder's files made in the run's own
// folder (the build folder may be closed to them); where they cannot enter
// even that, the test is skipped saying so.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archiver/app/archlog.h"
#include "archiver/app/archstate.h"
#include "archiver/run/archiving.h"
#include "archiver/run/restoring.h"
#include "base/app/appcontext.h"
#include "base/app/databaseid.h"
#include "base/msgbox/msgbox.h"
#include "database/folder/restorejournal.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/pool/mainopen.h"
#include "database/setup/dbsetup.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "platform/testing/accounts.h"
#include "platform/testing/childprocess.h"
#include "platform/win/folders.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSkip = 77;
// The move after which the restore is cut: one in the middle of a whole
// database's.
constexpr int kCutAfterMove = 3;
// The rows the first account's writer saves, half before the second's
// restores and half after.
constexpr int kWrittenRows = 200;

bool Touched(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// --- the accounts' side: one step of the program, as the program runs it ---

std::vector<std::string>& Told() {
  static std::vector<std::string> told;
  return told;
}

bool OpenAsTheProgram(const std::string& folder) {
  SetDatabaseFolder(folder);
  platform::win::UseFileCreationMaskOf(folder);
  if (!OpenMainDatabaseForRun(platform::win::JoinPath(folder, "MAIN.MDB"))) return false;
  InitDatabaseId();
  return true;
}

void CloseAsTheProgram() {
  CloseDatabasePool();
  CloseMainDatabase();
}

bool AddFirm(const char* name, std::int32_t expected) {
  FirmRecord firm;
  firm.SetShortName(name);
  return CreateFirm(firm) && firm.id == expected;
}

bool AddContractors(std::int32_t firm, const char* prefix, int count) {
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firm);
    for (int i = 1; i <= count; ++i)
      ref.GetDatabase()->Execute("INSERT INTO Kontrahent (NAZWA) VALUES (?)",
                                 platform::dao::dbFailOnError,
                                 {platform::dao::Variant(std::string(prefix) + std::to_string(i))});
    return true;
  } catch (const platform::dao::CdbException& e) {
    std::printf("database error %d\n", e.Number());
    return false;
  }
}

int Step(const std::string& step, const std::string& folder, const std::string& archives,
         const std::string& arg) {
  platform::win::UseFileCreationMaskOf({});  // the program's start
  SetMsgBoxHandler([](const MsgBoxRequest& r) {
    Told().push_back(r.text);
    std::printf("box: %s\n", r.text.c_str());
    return IDYES;
  });
  backup::SetDatabaseFolder(folder);
  backup::SetArchiveFolder(archives);
  backup::Options() = {};
  const std::string archive = platform::win::JoinPath(archives, "FULLDB.kbak");
  const auto take = [&](const std::string&) { return archive; };
  int result = 0;
  auto check = [&](bool ok, const char* what) {
    if (!ok) {
      std::printf("failed: %s\n", what);
      result = 1;
    }
  };
  if (step == "probe") {
    // The program folder's files reach this account too.
    check(::access(platform::win::JoinPath(arg, "main0.mdb").c_str(), R_OK) == 0,
          "the program folder");
  } else if (step == "make") {
    SetSetupWizardRunner([&](DbSetupState& state) {
      state.mode = DbSetupState::kNewEmpty;
      state.newFolder = folder;
      return FinishDbSetup(state);
    });
    std::string chosen;
    check(UpgradeDatabase(chosen, false) && chosen == folder, "the wizard");
    check(OpenAsTheProgram(folder), "opening the folder");
    check(AddFirm("Alfa", 1) && AddContractors(1, "Kontrahent ", 3), "the firm");
    CloseAsTheProgram();
    platform::win::UseFileCreationMaskOf(folder);  // the archiver's start
    check(backup::ArchiveDatabase(folder, archives, 0, backup::ObjInfo{}, take), "the archive");
    // Written after the archive: what a restore cut off must not lose.
    check(OpenAsTheProgram(folder), "opening the folder again");
    check(AddContractors(1, "Później ", 100) && AddFirm("Beta", 2), "the later books");
    CloseAsTheProgram();
  } else if (step == "cut") {
    platform::win::UseFileCreationMaskOf(folder);
    backup::SetRestoreMoveHook([](int index) {
      if (index == kCutAfterMove) ::_exit(0);
    });
    backup::RestoreArchive(folder, 0, backup::ObjInfo{}, [&] { return archive; });
    check(false, "the restore was not cut");
  } else if (step == "recover") {
    platform::win::UseFileCreationMaskOf(folder);
    check(backup::RecoverUnfinishedRestore(folder) && Told().empty(),
          "putting the cut restore back");
  } else if (step == "recover-refused") {
    // arg: the account whose files the second may not move.
    platform::win::UseFileCreationMaskOf(folder);
    check(!backup::RecoverUnfinishedRestore(folder), "refusing");
    check(Told().size() == 1 && Told()[0].find("należy do konta " + arg) != std::string::npos &&
              Told()[0].find("Uruchom Archiwizator na koncie " + arg) != std::string::npos,
          "the message naming the account");
  } else if (step == "restore") {
    platform::win::UseFileCreationMaskOf(folder);
    check(backup::RestoreArchive(folder, 0, backup::ObjInfo{}, [&] { return archive; }),
          "the restore");
  } else if (step == "write") {
    // arg: the prefix of the files it says it is ready by and is stopped by.
    platform::win::UseFileCreationMaskOf(folder);
    try {
      platform::dao::CdbDatabase main =
          GetDbEngine().OpenDatabase(platform::win::JoinPath(folder, "MAIN.MDB"));
      platform::dao::CdbDatabase books = GetDbEngine().OpenDatabase(FirmDatabasePathIn(folder, 1));
      for (int i = 1; i <= kWrittenRows; ++i) {
        books.Execute(
            "INSERT INTO Kontrahent (NAZWA) VALUES ('Zapisany " + std::to_string(i) + "')",
            platform::dao::dbFailOnError);
        if (i == kWrittenRows / 2) {
          std::fclose(std::fopen((arg + ".ready").c_str(), "w"));
          for (int wait = 0; wait < 600 && !Touched(arg + ".stop"); ++wait) ::usleep(100000);
        }
      }
    } catch (const platform::dao::CdbException& e) {
      std::printf("%s\n", e.what());
      check(false, "the writer's saves");
    }
  } else if (step == "restore-refused-lock") {
    // arg: the account whose 0600 lock files stop the restores.
    platform::win::UseFileCreationMaskOf(folder);
    backup::ObjInfo firm;
    firm.Set(1, "ALF", "Alfa", "");
    check(!backup::RestoreArchive(folder, 0, backup::ObjInfo{}, [&] { return archive; }) &&
              !backup::RestoreArchive(folder, 1, firm, [&] { return archive; }),
          "refusing the restores");
    check(Told().size() == 2, "one message each");
    for (const std::string& text : Told())
      check(text.find("należy do konta " + arg + " i ma uprawnienia 0600, a musi mieć 0660") !=
                std::string::npos,
            "the message naming the owner and the mode");
  } else if (step == "open") {
    platform::win::UseFileCreationMaskOf(folder);
    check(OpenAsTheProgram(folder), "opening the folder");
    DbRef ref;
    OpenFirmDatabase(ref, 1);
    CloseAsTheProgram();
  } else if (step == "outsider") {
    // arg: the folder the outsider may not enter.
    try {
      GetDbEngine().OpenDatabase(platform::win::JoinPath(folder, "MAIN.MDB"));
      check(false, "opening another group's database");
    } catch (const platform::dao::CdbException& e) {
      std::printf("%s\n", e.what());
      check(e.Number() == 3044 && e.Description().find("nie ma prawa odczytu katalogu " + arg +
                                                       ".") != std::string::npos,
            "the refusal naming the folder");
    }
  } else {
    result = 2;
  }
  std::printf("%s", backup::HeadlessLog().Text().c_str());
  return result;
}

// --- root's side: the accounts, the folder, the runs, the files ---

// The first column of a query's one row, as text.
std::string Rows(const std::string& db, const std::string& sql) {
  try {
    platform::dao::CdbDatabase d = GetDbEngine().OpenDatabase(db, false, true);
    platform::dao::CdbRecordset rs = d.OpenRecordset(sql, platform::dao::dbOpenSnapshot);
    std::string value;
    if (!rs.GetEOF()) rs.GetField(0).ToText(value);
    rs.Close();
    d.Close();
    return value;
  } catch (const platform::dao::CdbException& e) {
    return e.what();
  }
}

// The folder's files that are no one's work files (hidden names left out),
// with their bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string()[0] == '.') {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    std::FILE* f = std::fopen(it->path().c_str(), "rb");
    std::string bytes;
    char buffer[65536];
    for (std::size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
      bytes.append(buffer, n);
    if (f) std::fclose(f);
    files[fs::relative(it->path(), folder).string()] = bytes;
  }
  return files;
}

int Orchestrate(const std::string& programDir) {
  kalder::testing::TestAccounts accounts;
  std::string why;
  if (!accounts.Make("kalr", {"anna", "jan"}, {"obcy"}, why)) {
    std::printf("skipped: %s\n", why.c_str());
    return kSkip;
  }
  const auto& anna = accounts[0];
  const auto& jan = accounts[1];
  const auto& outsider = accounts[2];
  const gid_t gid = accounts.gid();
  const char* tmp = std::getenv("TMPDIR");
  std::string work = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalder-restore-accounts-XXXXXX";
  if (!::mkdtemp(work.data())) return 1;
  ::chmod(work.c_str(), 0755);
  struct Cleanup {
    std::string path;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } cleanup{work};
  const std::string office = work + "/biuro";
  const std::string folder = office + "/Dane";
  const std::string archives = office + "/Archiwa";
  for (const std::string& dir : {office, archives}) {
    ::mkdir(dir.c_str(), 0700);
    ::chown(dir.c_str(), 0, gid);
    ::chmod(dir.c_str(), 02770);
  }
  // What the accounts run, in the run's folder: the build folder may be
  // closed to them.
  const std::string built = fs::read_symlink("/proc/self/exe").string();
  const std::string copies = work + "/program";
  if (!kalder::testing::CopyWhatTheAccountsRun(built, programDir, copies, &why)) {
    std::printf("%s\n", why.c_str());
    return 1;
  }
  const std::string self = copies + "/" + fs::path(built).filename().string();
  auto as = [&](const kalder::testing::TestAccounts::Account& a, const std::string& step,
                const std::string& arg = {}) {
    auto own = [&](const std::string& name) {
      const std::string path = work + "/" + a.name + "-" + name;
      ::mkdir(path.c_str(), 0700);
      ::chown(path.c_str(), a.uid, a.gid);
      return path;
    };
    std::vector<std::string> argv = accounts.As(a);
    for (const std::string& s : std::vector<std::string>{
             kalder::testing::FindTool("env"), "-i", "HOME=" + own("home"),
             "KALDER_CONFIG_DIR=" + own("config"), "KALDER_DATA_DIR=" + own("data"),
             "TMPDIR=" + own("tmp"), "KALDER_PROGRAM_DIR=" + copies, "LD_LIBRARY_PATH=" + copies,
             "PATH=/usr/bin:/bin", self, step, folder, archives, arg})
      argv.push_back(s);
    std::string text;
    const int status = kalder::testing::RunProgram(argv, &text);
    std::printf("--- %s as %s: %d\n%s", step.c_str(), a.name.c_str(), status, text.c_str());
    return status;
  };
  if (as(anna, "probe", copies) != 0 || as(jan, "probe", copies) != 0) {
    std::printf("skipped: the folder %s cannot be entered by another account\n", work.c_str());
    return kSkip;
  }

  int failures = 0;
  auto expect = [&](bool ok, const std::string& what) {
    if (!ok) {
      std::printf("FAILED: %s\n", what.c_str());
      ++failures;
    }
  };
  // Everything in the folder is the group's, whoever made it (but what is
  // named in leave, made by root for the test).
  auto groupsAll = [&](const std::string& when, const std::string& leave = {}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!leave.empty() && it->path() == leave) {
        it.disable_recursion_pending();
        continue;
      }
      struct stat st {};
      if (::lstat(it->path().c_str(), &st) != 0) continue;
      const unsigned expected = S_ISDIR(st.st_mode) ? 02770u : 0660u;
      expect((st.st_mode & 07777) == expected && st.st_gid == gid,
             when + ": off the folder's rule: " + it->path().string());
    }
  };
  const std::string journal = RestoreJournalPath(folder), staging = RestoreStagingPath(folder);

  expect(as(anna, "make") == 0, "making the folder");
  const auto before = Snapshot(folder);
  expect(!before.empty(), "the folder's files");

  // Cut, put back by the other account of the group, then by its own.
  expect(as(anna, "cut") == 0, "the cut restore");
  expect(fs::exists(journal) && fs::exists(staging),
         "the cut restore's journal and staging folder");
  expect(Snapshot(folder) != before, "the cut restore moved files");
  groupsAll("cut");
  expect(as(jan, "recover") == 0, "the second account's start");
  expect(Snapshot(folder) == before, "the second account put the folder back as it was");
  expect(!fs::exists(journal) && !fs::exists(staging), "nothing of the cut restore left");
  expect(as(anna, "recover") == 0, "the first account's start");
  expect(Snapshot(folder) == before, "the folder as it was after the first account's start");

  // A staging folder that is the first account's alone.
  expect(as(anna, "cut") == 0, "the second cut restore");
  ::chmod(staging.c_str(), 0700);
  const auto cut = Snapshot(folder);
  expect(as(jan, "recover-refused", anna.name) == 0,
         "the second account told whose files they are");
  expect(Snapshot(folder) == cut && fs::exists(journal) && fs::exists(staging),
         "the folder left as the cut restore left it");
  expect(as(anna, "recover") == 0, "the first account's start");
  expect(Snapshot(folder) == before, "the folder as it was");

  // Such a folder of a run gone, without a journal, blocks no restore.
  ::mkdir(staging.c_str(), 0700);
  ::chown(staging.c_str(), anna.uid, gid);
  const std::string older = folder + "/.archiver-restore-old-1";
  expect(as(jan, "restore") == 0,
         "the second account's restore beside an older run's staging folder");
  const auto restored = Snapshot(folder);
  expect(fs::exists(older) && !fs::exists(journal), "the older staging folder set aside");
  expect(restored.at("FRM0001.MDB") != before.at("FRM0001.MDB") &&
             restored.at("FRM0002.MDB") == before.at("FRM0002.MDB"),
         "the archive's firm back, the later firm kept");
  groupsAll("restored", older);
  expect(as(anna, "recover") == 0 && !fs::exists(older), "the first account's start removes it");

  // An older release's 0600 lock files of the first account while its writer
  // saves.
  {
    const std::string signal = office + "/writer";
    kalder::testing::ChildProcess writer =
        kalder::testing::ChildProcess::Start([&](int) { return as(anna, "write", signal); });
    for (int wait = 0; wait < 600 && !fs::exists(signal + ".ready"); ++wait) ::usleep(100000);
    expect(fs::exists(signal + ".ready"), "the writer at work");
    const std::vector<std::string> locks = {folder + "/.MAIN.MDB.ldb",
                                            folder + "/.FRM0001.MDB.ldb"};
    for (const std::string& lock : locks) ::chmod(lock.c_str(), 0600);
    const auto during = Snapshot(folder);
    expect(as(jan, "restore-refused-lock", anna.name) == 0,
           "the second account's restores refused");
    expect(Snapshot(folder) == during && !fs::exists(journal), "nothing restored");
    std::fclose(std::fopen((signal + ".stop").c_str(), "w"));
    expect(writer.Wait() == 0, "every save of the writer");
    expect(Rows(FirmDatabasePathIn(folder, 1),
                "SELECT COUNT(*) FROM Kontrahent WHERE NAZWA LIKE 'Zapisany %'") ==
               std::to_string(kWrittenRows),
           "every saved row kept");
    expect(as(anna, "open") == 0, "the first account's next open");
    for (const std::string& lock : locks) {
      struct stat st {};
      expect(::stat(lock.c_str(), &st) == 0 && (st.st_mode & 07777) == 0660,
             "the group's mode again: " + lock);
    }
  }

  // An account outside the group.
  expect(as(outsider, "outsider", office) == 0, "the outsider told");

  if (failures == 0) {
    std::printf("passed\n");
    return 0;
  }
  std::printf("FAILED: %d\n", failures);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5) return Step(argv[1], argv[2], argv[3], argv[4]);
  if (argc == 2) return Orchestrate(argv[1]);
  std::fprintf(stderr, "usage: %s <program folder> | <step> <folder> <archive folder> <argument>\n",
               argv[0]);
  return 2;
}
