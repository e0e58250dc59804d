#include "upgrade/restructure/mainphase.h"

#include "base/app/appfiles.h"
#include "database/folder/stepframe.h"
#include "database/folder/stepprogress.h"
#include "database/restructure/databasepass.h"
#include "database/restructure/parmsfile.h"
#include "database/restructure/personfiles.h"
#include "database/upgrade/stepschema.h"
#include "platform/win/folders.h"
#include "upgrade/restructure/currencyfiles.h"

namespace dao = platform::dao;

bool RestructureMainDatabase(const std::string& folder, const std::vector<int>& firms,
                             const std::vector<int>& owners, StepProgress& progress) {
  progress.SetText("Modyfikacja głównej bazy danych...");
  progress.SetRange(static_cast<int>(firms.size()) + 3);
  progress.SetPos(0);
  const schema::FileChanges& changes = *schema::FindStepSchema(38)->Of(schema::DbKind::Main);
  dao::CdbDBEngine engine;
  return RunShowingErrors([&] {
    dao::CdbDatabase main = engine.OpenDatabase(platform::win::JoinPath(folder, "MAIN.MDB"), true);
    InTransaction(engine, [&] {
      schema::ApplyChangesBefore(main, changes);
      ConvertParmsFile(main, folder);
      ConvertCurrencyFiles(main, folder);
      dao::CdbRecordset obs = main.OpenRecordset("obs", dao::dbOpenTable);
      dao::CdbRecordset pu = main.OpenRecordset("pu", dao::dbOpenTable);
      const std::string persons = FindFileNoCase(folder, "PERSON");
      for (int id : owners) {
        const std::string own = FindFileNoCase(persons, std::to_string(id));
        ConvertObsFile(obs, own, id);
        ConvertPodstUbFile(pu, own, id);
      }
      pu.Close();
      obs.Close();
      schema::ApplyChangesAfter(main, changes);
    });
    main.Close();
  });
}
