// The upgrade step of generation 27: the firm's print settings reset in the
// main database, and invoices numbered by series and period (per = year * 13)
// in place of the year (the schema changes are declared in
// database/upgrade/schema27.cpp).
#include <cstdio>

#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;

namespace {

// Every run resets them, also one repeating the step after a failure.
void ResetPrintSettings(dao::CdbDatabase& main) {
  main.Execute(
      "UPDATE Firma SET print_logo = 0, logo_x = 8, logo_y = 6, logo_cx = 198, logo_cy = 40, "
      "text_ofs = 0, print_seller = -1");
}

std::string TextOf(const dao::Variant& value) {
  std::string text;
  value.ToText(text);
  return text;
}

// Invoices sharing series, type, period and number cannot take the unique
// numbering: they are listed and the file is left as it was until mended.
void RefuseRepeatedNumbers(dao::CdbDatabase& db, const std::string& file) {
  dao::CdbRecordset rs = db.OpenRecordset(
      "SELECT series, Type, per, No, COUNT(*) AS n FROM Invoice GROUP BY series, Type, per, No "
      "HAVING COUNT(*) > 1 ORDER BY series, Type, per, No",
      dao::dbOpenSnapshot, 0, {});
  if (rs.GetEOF()) return;
  std::string list;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::int64_t per = 0;
    rs.GetField("per").ToInt64(per);
    char line[160];
    std::snprintf(line, sizeof line, "\nseria \"%s\", rodzaj %s, rok %lld, numer %s: %s faktury",
                  TextOf(rs.GetField("series")).c_str(), TextOf(rs.GetField("Type")).c_str(),
                  static_cast<long long>(per / 13), TextOf(rs.GetField("No")).c_str(),
                  TextOf(rs.GetField("n")).c_str());
    list += line;
  }
  MsgBox("Nie można zmodyfikować bazy danych " + file +
             ": te same numery mają faktury (seria, rodzaj, rok, numer):" + list +
             "\nBaza danych nie została zmieniona. Po poprawieniu numerów proszę ponownie "
             "uruchomić program.",
         MB_OK | MB_ICONSTOP);
  throw ToldStepFailure{};
}

void NumberBySeriesAndPeriod(dao::CdbDatabase& db, const std::string& file) {
  dao::CdbTableDef invoice = db.TableDefs["Invoice"];
  // Made anew after the conversion.
  for (const char* index : {"DateNr", "Nr", "TypedNr"})
    if (IndexExists(invoice, index)) invoice.Indexes.Delete(index);
  if (!FieldExists(invoice, "Year")) return;
  db.Execute("UPDATE Invoice SET series = '', per = Year * 13");
  db.Execute("UPDATE Invoice SET flags = ApplyToID WHERE Type < 2");
  db.Execute("UPDATE Invoice SET ApplyToID = 0 WHERE Type < 2");
  RefuseRepeatedNumbers(db, file);
}

}  // namespace

bool UpgradeGen27(const std::string& folder) {
  return RunStep(folder, {27,
                          kMainDatabaseText,
                          [](UpgradeStepFrame&, dao::CdbDatabase& main) { ResetPrintSettings(main); },
                          {{schema::DbKind::Firm, kAboveExpected,
                            [](dao::CdbDatabase& db, bool isTemplate, long id) {
                              char file[32] = "FRM.MDB";
                              if (!isTemplate) std::snprintf(file, sizeof file, "FRM%04ld.MDB", id);
                              NumberBySeriesAndPeriod(db, file);
                            }}},
                          true});
}
