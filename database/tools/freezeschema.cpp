// Writes the schema file of a generation (database/testing/frozen): the
// catalogs of a database folder's MAIN.MDB, FRM.MDB and WSL.MDB as text. Run
// once for the current generation before a change makes the next one; with
// --new it reads a folder made as a new one is (main0.mdb beside the program,
// the templates from the declaration) in a temporary folder of its own.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "base/app/appfiles.h"
#include "database/folder/databaseini.h"
#include "database/schema/schematext.h"
#include "database/templates/databasetemplates.h"
#include "platform/dao/dao.h"
#include "platform/win/folders.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "freezeschema: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: freezeschema <database folder | --new> <schema file>\n");
    return 2;
  }
  std::string folder = argv[1];
  int generation = ReadDbGeneration(folder);
  fs::path work;
  std::error_code ec;
  if (folder == "--new") {
    work = fs::temp_directory_path() / ("freezeschema-" + std::to_string(::getpid()));
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    folder = work.string();
    bool found = false;
    const std::string main0 = MakeProgramFilePath("main0", "mdb", &found);
    if (!found || !fs::copy_file(main0, work / "MAIN.MDB", ec))
      return Fail("no main0.mdb beside the program (KALDER_PROGRAM_DIR)");
    if (!EnsureDatabaseTemplates(folder)) return Fail("the templates could not be made");
    generation = kCurrentGeneration;
  }
  if (generation == 0) return Fail("no generation in " + folder + "/database.ini");
  std::string text = "# The database files of generation " + std::to_string(generation) +
                     ": MAIN.MDB, the firm and the owner files as a folder of that generation "
                     "holds them (database/README.md).\n";
  try {
    platform::dao::CdbDBEngine engine;
    for (const auto& [name, kind] :
         {std::pair{"MAIN.MDB", schema::DbKind::Main}, std::pair{"FRM.MDB", schema::DbKind::Firm},
          std::pair{"WSL.MDB", schema::DbKind::Owner}}) {
      const std::string path = FindFileNoCase(folder, name);
      platform::dao::CdbDatabase db = engine.OpenDatabase(path, false, true);
      schema::DatabaseDecl decl = schema::ReadCatalog(db, kind);
      db.Close();
      // The main database's mark follows the folder's generation.
      if (kind == schema::DbKind::Main) decl.version = generation;
      text += "\n" + schema::WriteSchemaText(decl);
    }
  } catch (const platform::dao::CdbException& e) {
    return Fail(e.what());
  }
  if (!work.empty()) fs::remove_all(work, ec);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
