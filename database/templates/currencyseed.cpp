#include "database/templates/currencyseed.h"

#include "database/pool/dbhelpers.h"
#include "platform/dao/daoconst.h"
#include "platform/dao/engine.h"
#include "platform/dao/exception.h"
#include "platform/win/folders.h"

namespace {

struct DefaultCurrency {
  const char* symbol;
  const char* name;
  bool active;
};

// The currencies of the central bank's average-rate table, with the złoty;
// the ones most firms meet are active.
constexpr DefaultCurrency kDefaultCurrencies[] = {
    {"PLN", "złoty polski", true},          {"EUR", "euro", true},
    {"USD", "dolar amerykański", true},     {"GBP", "funt szterling", true},
    {"CHF", "frank szwajcarski", true},     {"CZK", "korona czeska", true},
    {"DKK", "korona duńska", true},         {"NOK", "korona norweska", true},
    {"SEK", "korona szwedzka", true},       {"HUF", "forint (Węgry)", false},
    {"UAH", "hrywna (Ukraina)", false},     {"RON", "lej rumuński", false},
    {"BGN", "lew (Bułgaria)", false},       {"TRY", "lira turecka", false},
    {"ISK", "korona islandzka", false},     {"JPY", "jen (Japonia)", false},
    {"CNY", "yuan renminbi (Chiny)", false}, {"CAD", "dolar kanadyjski", false},
    {"AUD", "dolar australijski", false},   {"NZD", "dolar nowozelandzki", false},
    {"HKD", "dolar Hongkongu", false},      {"SGD", "dolar singapurski", false},
    {"ILS", "szekel (Izrael)", false},      {"INR", "rupia indyjska", false},
    {"IDR", "rupia indonezyjska", false},   {"KRW", "won południowokoreański", false},
    {"MYR", "ringgit (Malezja)", false},    {"PHP", "peso filipińskie", false},
    {"THB", "bat (Tajlandia)", false},      {"MXN", "peso meksykańskie", false},
    {"BRL", "real (Brazylia)", false},      {"CLP", "peso chilijskie", false},
    {"ZAR", "rand (Republika Południowej Afryki)", false},
    {"XDR", "SDR (MFW)", false},
};

}  // namespace

void SeedCurrencyTable(const std::string& folder) {
  namespace dao = platform::dao;
  try {
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.OpenDatabase(platform::win::JoinPath(folder, "MAIN.MDB"));
    dao::CdbRecordset rs = db.OpenRecordset("waluty", dao::dbOpenTable);
    if (!rs.GetEOF()) return;
    engine.BeginTrans();
    try {
      for (const auto& c : kDefaultCurrencies) {
        rs.AddNew();
        rs.SetField("symbol", dao::Variant(c.symbol));
        rs.SetField("name", dao::Variant(c.name));
        rs.SetField("active", dao::Variant(c.active));
        rs.Update();
      }
      engine.CommitTrans();
    } catch (...) {
      engine.Rollback();
      throw;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}
