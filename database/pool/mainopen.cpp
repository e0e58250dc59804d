#include "database/pool/mainopen.h"

#include <unistd.h>

#include "base/msgbox/msgbox.h"
#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Tables every main database of the current generation holds: the firm and
// owner lists, users and rights, contractors, parameters and currencies.
// Tables later added to the declaration are the business of their own
// subsystems, which add them to older files; they do not make a file unusable.
constexpr const char* kMainTables[] = {"Firma", "Wsl",        "Usr",   "Grp",   "UsrXGrp",
                                       "Rit",   "Kontrahent", "parms", "waluty"};

// The tables of the generation the file lacks, named in one text ("" when none).
std::string MissingTables(dao::CdbDatabase& db) {
  std::string missing;
  for (const char* table : kMainTables) {
    try {
      db.TableDefs[table];
    } catch (const dao::CdbException&) {
      missing += (missing.empty() ? "" : ", ") + std::string(table);
    }
  }
  return missing;
}

}  // namespace

std::string MainDatabaseOpenFailureText(const std::string& folder, const std::string& reason,
                                        bool offerRepair) {
  std::string text = "Nie można otworzyć bazy danych:\n\"" + folder + "\"";
  if (!reason.empty()) text += "\n\n" + reason;
  if (offerRepair)
    text +=
        "\n\nMożna spróbować naprawić bazę danych, uruchamiając program z przełącznikiem /R, "
        "albo odtworzyć ją z archiwum.";
  return text;
}

bool OpenMainDatabaseForRun(const std::string& path) {
  const std::string folder = FolderOf(path);
  dao::CdbDatabase db;
  try {
    db = GetDbEngine().OpenDatabase(path, false, false);
  } catch (const dao::CdbException& e) {
    const bool damaged =
        e.Number() == dao::err::kUnrecognizedFormat || e.Number() == dao::err::kCannotOpen;
    MsgBox(MainDatabaseOpenFailureText(folder, e.Description(), damaged), MB_OK | MB_ICONSTOP);
    return false;
  }
  std::string missing;
  try {
    missing = MissingTables(db);
  } catch (const dao::CdbException& e) {
    missing = e.Description();
  }
  if (!missing.empty()) {
    db.Close();
    MsgBox(MainDatabaseOpenFailureText(
               folder, "W pliku " + path + " brakuje tabel bazy danych: " + missing + ".", true),
           MB_OK | MB_ICONSTOP);
    return false;
  }
  if (!db.GetUpdatable()) {
    const bool folderReadOnly = ::access(folder.c_str(), W_OK) != 0;
    MsgBox(std::string(folderReadOnly ? "Katalog bazy danych " + folder : "Plik " + path) +
               " jest tylko do odczytu, więc baza danych została otwarta tylko do odczytu: "
               "można przeglądać dane, ale żadnej zmiany nie da się zapisać.",
           MB_OK | MB_ICONEXCLAMATION);
  } else {
    // The mark follows the generation, so that a lost database.ini can be
    // rebuilt from it. Nothing depends on this write; a failure is passed over.
    const int generation = ReadDbGeneration(folder);
    try {
      if (generation > 0 && GetDbTag(db) != generation) SetDbTag(db, HasDbTag(db), generation);
    } catch (const dao::CdbException&) {
    }
  }
  SetMainDatabase(db);
  return true;
}
