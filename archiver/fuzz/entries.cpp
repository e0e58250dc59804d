#include "archiver/fuzz/entries.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "archiver/app/archlog.h"
#include "archiver/archive/archivelabel.h"
#include "archiver/run/restoring.h"
#include "base/msgbox/msgbox.h"
#include "database/folder/restorejournal.h"
#include "platform/win/folders.h"
#include "platform/zip/zipwriter.h"

namespace backup::fuzz {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Broken(const char* entry, const std::string& rule) {
  std::fprintf(stderr, "%s: %s\n", entry, rule.c_str());
  std::abort();
}

void WriteAll(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// The process's scratch folder: a database folder and a folder of the
// account's own beside it; every message answered with its default.
struct Scratch {
  std::string root, db, outside;
  Scratch() {
    std::string name = platform::win::JoinPath(platform::win::TempDir(), "backup-fuzz-XXXXXX");
    if (!::mkdtemp(name.data())) std::abort();
    root = name;
    db = root + "/Dane";
    outside = root + "/home";
    // Settings of the process's own, where no caller gave any.
    if (!std::getenv("KALDER_CONFIG_DIR")) ::setenv("KALDER_CONFIG_DIR", (root + "/config").c_str(), 1);
    if (!std::getenv("KALDER_DATA_DIR")) ::setenv("KALDER_DATA_DIR", (root + "/data").c_str(), 1);
    SetMsgBoxHandler([](const MsgBoxRequest&) { return IDOK; });
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// Every entry under a folder, its own kind and bytes: a folder "/", a link
// "-> target", a file its bytes; the names given are left out.
std::map<std::string, std::string> Tree(const std::string& folder, std::initializer_list<std::string> without = {}) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(folder, ec))) return out;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string rel = p.lexically_relative(folder).string();
    if (std::find(without.begin(), without.end(), rel) != without.end()) continue;
    if (it->is_symlink(ec)) {
      out[rel] = std::string("-> ").append(fs::read_symlink(p, ec).string());
    } else if (it->is_directory(ec)) {
      out[rel] = std::string("/");
    } else {
      std::ifstream in(p, std::ios::binary);
      out[rel] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return out;
}

// A cut restore's folder as the run leaves it (a firm's folder made, one
// file moved, one aside, one still staged), with what another account put
// there: its own file and a link to the folder beside.
void MakeFolders(const Scratch& s) {
  std::error_code ec;
  fs::remove_all(s.db, ec);
  fs::remove_all(s.outside, ec);
  fs::create_directories(s.db + "/BUSINESS/3");
  fs::create_directories(s.db + "/.archiver-restore");
  fs::create_directories(s.outside + "/emptydir");
  WriteAll(s.db + "/MAIN.MDB", "new main");
  WriteAll(s.db + "/database.ini", "[database]\ngen=72\n");
  WriteAll(s.db + "/BUSINESS/3/business.ini", "new firm");
  WriteAll(s.db + "/.archiver-restore/aside1", "old main");
  WriteAll(s.db + "/.archiver-restore/2", "new settings");
  WriteAll(s.db + "/planted.txt", "planted");
  fs::create_directory_symlink(s.outside, s.db + "/escape", ec);
  WriteAll(s.outside + "/victim.txt", "victim");
}

}  // namespace

int FuzzArchiveLabel(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto same = [](const ArchiveLabel& a, const ArchiveLabel& b) {
    return a.generation == b.generation && a.consistent == b.consistent && a.created == b.created &&
           a.kind == b.kind && a.name == b.name && a.folder == b.folder && a.alias == b.alias && a.nip == b.nip;
  };
  ArchiveLabel text;
  if (ArchiveLabel::FromText(bytes, text)) {
    // What was read writes back, and that reads back to itself.
    ArchiveLabel again, third;
    if (!ArchiveLabel::FromText(text.ToText(), again) || !ArchiveLabel::FromText(again.ToText(), third) ||
        !same(again, third) || again.generation != text.generation || again.created != text.created ||
        again.kind != text.kind)
      Broken("arclabel", "a comment read does not write back as itself");
  }
  if (size >= ArchiveLabel::kSize) {
    const ArchiveLabel label = ArchiveLabel::FromBytes(data);
    const auto once = label.ToBytes();
    const ArchiveLabel again = ArchiveLabel::FromBytes(once.data());
    const auto twice = again.ToBytes();
    if (once != twice || again.generation != label.generation || again.created != label.created ||
        again.kind != label.kind)
      Broken("arclabel", "a label read does not write back as itself");
  }
  // The input as an archive whose label is read.
  Scratch& s = TheScratch();
  const std::string path = s.root + "/in.kbak";
  WriteAll(path, bytes);
  ArchiveLabel read;
  (void)read.ReadQuiet(path);
  fs::remove(path);
  return 0;
}

int FuzzRestoreJournal(const std::uint8_t* data, std::size_t size) {
  Scratch& s = TheScratch();
  MakeFolders(s);
  const auto outside = Tree(s.outside);
  WriteAll(RestoreJournalPath(s.db), std::string_view(reinterpret_cast<const char*>(data), size));
  const auto before = Tree(s.db, {".archiver-restore.journal"});
  ClearLog();
  (void)RecoverUnfinishedRestore(s.db);
  if (Tree(s.outside) != outside) Broken("journal", "a file outside the database folder changed");
  if (HeadlessLog().Text().find("jest uszkodzony") != std::string::npos) {
    if (!fs::exists(RestoreJournalPath(s.db))) Broken("journal", "a damaged journal removed");
    if (Tree(s.db, {".archiver-restore.journal", ".archiver.lock"}) != [&] {
          auto b = before;
          b.erase(".archiver.lock");
          return b;
        }())
      Broken("journal", "a journal refused as damaged, yet something moved");
  }
  return 0;
}

namespace {

std::vector<std::string> LabelSeeds() {
  ArchiveLabel label;
  label.generation = 72;
  label.consistent = 1;
  label.created = 1590342360;
  label.kind = kFirm;
  label.name = std::string("Alfa Spółka z o.o.");
  label.folder = std::string("3");
  label.alias = std::string("ALF");
  label.nip = std::string("5260250274");
  const auto bytes = label.ToBytes();
  return {label.ToText(), std::string(bytes.begin(), bytes.end()), "kbak65\n0\n4294967295\n0\n\n\n\n\n",
          "kbak\n\n\n\n"};
}

std::vector<std::string> JournalSeeds() {
  // The journal of the cut restore MakeFolders leaves, and lines another
  // account could write there.
  const std::string written =
      "D\tBUSINESS/3\n"
      "F\tBUSINESS/3/business.ini\t.archiver-restore/0\t.archiver-restore/aside0\t0\n"
      "F\tMAIN.MDB\t.archiver-restore/1\t.archiver-restore/aside1\t1\n"
      "F\tdatabase.ini\t.archiver-restore/2\t.archiver-restore/aside2\t1\n";
  return {
      written,
      "F\t../home/victim.txt\tgrabbed\tx\t0\n" + written,
      "D\t../home/emptydir\n",
      "F\t../home/victim.txt\t.archiver-restore/0\tplanted.txt\t1\n",
      "F\tgrabbed.txt\t.archiver-restore/0\t../home/victim.txt\t1\n",
      "F\tescape/victim.txt\t.archiver-restore/0\t.archiver-restore/aside0\t0\n",
      "D\tescape/emptydir\n" + written,
  };
}

}  // namespace

const std::vector<kdx::fuzz::NamedEntry>& ArchiverFuzzEntries() {
  static const std::vector<kdx::fuzz::NamedEntry> entries = {
      {"arclabel", FuzzArchiveLabel, LabelSeeds},
      {"journal", FuzzRestoreJournal, JournalSeeds},
  };
  return entries;
}

}  // namespace backup::fuzz
