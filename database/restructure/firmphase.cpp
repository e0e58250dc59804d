#include "database/restructure/firmphase.h"

#include <cstdio>

#include "base/app/appfiles.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/dbtag.h"
#include "database/folder/stepframe.h"
#include "database/folder/stepprogress.h"
#include "database/legacy/recordmanager.h"
#include "database/pool/dbhelpers.h"
#include "database/restructure/recordlayout.h"
#include "database/upgrade/stepschema.h"

namespace dao = platform::dao;

namespace {

constexpr int kOldFirmVersion = 38;
constexpr std::int16_t kCorrectionBit = 0x80;

enum class FirmResult { Done, LeftAlone, Failed };

FirmResult RestructureFirm(const std::string& folder, int id, const std::string& path,
                           const std::string& name, const FirmConversion& convert) {
  const schema::FileChanges& changes = *schema::FindStepSchema(38)->Of(schema::DbKind::Firm);
  dao::CdbDBEngine engine;
  try {
    dao::CdbDatabase db = engine.OpenDatabase(path, true);
    const int version = GetDbTag(db);
    if (version > kOldFirmVersion) return FirmResult::Done;
    if (version < kOldFirmVersion) {
      db.Close();
      return MsgBox(WrongVersionText(name), MB_OKCANCEL | MB_ICONSTOP) == IDOK
                 ? FirmResult::LeftAlone
                 : FirmResult::Failed;
    }
    InTransaction(engine, [&] {
      // A file whose invoices have proc already keeps split and its rows.
      dao::CdbTableDef invoice = db.TableDefs["Invoice"];
      const bool converted = FieldExists(invoice, "proc");
      schema::ApplyChangesBefore(db, changes);
      if (!converted) ConvertInvoiceMarkings(db);
      if (convert)
        convert(db, FindFileNoCase(FindFileNoCase(folder, "BUSINESS"), std::to_string(id)));
      schema::ApplyChangesAfter(db, changes, [&](const schema::SchemaChange& c) {
        return converted && c.kind == schema::ChangeKind::DropField && c.table == "Invoice";
      });
      SetDbTag(db, true, kRestructuredVersion);
    });
    db.Close();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return FirmResult::Failed;
  } catch (const RecordFileError& e) {
    ShowRecordFileError(e);
    return FirmResult::Failed;
  }
  return FirmResult::Done;
}

}  // namespace

void ConvertInvoiceMarkings(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::uint8_t split = 0;
    std::int16_t spare2 = 0;
    ReadFieldBool(rs, "split", &split);
    ReadFieldAsShort(rs, "spare2", &spare2);
    const bool correction = (spare2 & kCorrectionBit) != 0;
    if (!split && !correction) continue;
    rs.Edit();
    SetFieldShort(rs, "spare2", spare2 & ~kCorrectionBit);
    SetFieldByte(rs, "doc_type", correction ? 1 : 0);
    SetFieldLong(rs, "proc", split ? 1 : 0);
    rs.Update();
  }
  rs.Close();
}

bool RestructureFirmDatabases(const std::string& folder, const std::vector<int>& firms,
                              StepProgress& progress, std::vector<int>& leftAlone,
                              const FirmConversion& convert) {
  bool ok = true;
  int pos = 2;
  for (int id : firms) {
    char name[32];
    std::snprintf(name, sizeof name, "FRM%04d.MDB", id);
    const std::string path = FindFileNoCase(folder, name);
    if (PathExists(path)) {
      progress.SetText(std::string("Modyfikacja bazy danych ") + name + " ...");
      switch (RestructureFirm(folder, id, path, name, convert)) {
        case FirmResult::Done:
          break;
        case FirmResult::LeftAlone:
          leftAlone.push_back(id);
          break;
        case FirmResult::Failed:
          ok = false;
          break;
      }
    }
    progress.SetPos(++pos);
  }
  return ok;
}
