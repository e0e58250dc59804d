#include "database/restructure/firmphase.h"

#include "base/app/appfiles.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/restructure/databasepass.h"
#include "database/restructure/employeefolders.h"
#include "database/restructure/leftovers.h"
#include "database/restructure/payrollfiles.h"
#include "database/upgrade/stepschema.h"

namespace dao = platform::dao;

namespace {

constexpr int kOldFirmVersion = 38;
constexpr std::int16_t kCorrectionBit = 0x80;

}  // namespace

std::vector<std::filesystem::path> ConvertFirmLegacyFiles(dao::CdbDatabase& db,
                                                          const std::string& firmFolder) {
  const EmployeeFolders employees = ConvertEmployeeFolders(db, firmFolder);
  ConvertPayrollLists(db, firmFolder, employees.keys);
  ConvertPit4Files(db, firmFolder);
  ConvertDeclarationReferences(db, employees.keys);
  ConvertMonthStatesAndIdentifiers(db, firmFolder);
  return employees.kept;
}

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
  const schema::FileChanges& changes = *schema::FindStepSchema(38)->Of(schema::DbKind::Firm);
  const auto pass = [&](int id, const std::string& path, const std::string& name) {
    const std::string firmFolder =
        FindFileNoCase(FindFileNoCase(folder, "BUSINESS"), std::to_string(id));
    const std::string employees = FindFileNoCase(firmFolder, "EMPLOYEE");
    const PassResult result =
        RunDatabasePass(path, name, kOldFirmVersion, [&](dao::CdbDatabase& db) {
          // A file whose invoices have proc already keeps split and its rows.
          dao::CdbTableDef invoice = db.TableDefs["Invoice"];
          const bool converted = FieldExists(invoice, "proc");
          schema::ApplyChangesBefore(db, changes);
          if (!converted) ConvertInvoiceMarkings(db);
          WriteKeptList(employees, ConvertFirmLegacyFiles(db, firmFolder));
          if (convert) convert(db, firmFolder);
          schema::ApplyChangesAfter(db, changes, [&](const schema::SchemaChange& c) {
            return converted && c.kind == schema::ChangeKind::DropField && c.table == "Invoice";
          });
        });
    if (result == PassResult::Converted || result == PassResult::AlreadyConverted)
      RemoveConvertedFolders(employees);
    else
      DropKeptList(employees);
    return result;
  };
  int pos = 2;  // the steps of the main and owner phases
  return RunDatabasePasses(folder, firms, "FRM%04d.MDB", progress, &leftAlone, pass,
                           [&] { progress.SetPos(++pos); });
}
