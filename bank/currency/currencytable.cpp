#include "bank/currency/currencytable.h"

#include <algorithm>

#include "bank/common/transaction.h"
#include "bank/currency/currencyrate.h"
#include "database/fields/fieldhelpers.h"
#include "platform/dao/daoconst.h"

namespace dao = platform::dao;

std::vector<CurrencyEntry> ReadCurrencyTable(dao::CdbDatabase& mainDb) {
  std::vector<CurrencyEntry> entries;
  dao::CdbRecordset rs = mainDb.OpenRecordset("waluty", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("symbol");
  for (; !rs.GetEOF(); rs.MoveNext()) {
    CurrencyEntry e;
    ReadFieldString(rs, "symbol", &e.symbol);
    ReadFieldString(rs, "name", &e.name);
    std::uint8_t active = 0;
    ReadFieldBool(rs, "active", &active);
    e.active = active != 0;
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<CurrencyEntry> CurrencyListItems(dao::CdbDatabase& mainDb,
                                             std::string_view selectedCode) {
  const std::vector<CurrencyEntry> table = ReadCurrencyTable(mainDb);
  std::vector<CurrencyEntry> items;
  const auto home = std::find_if(table.begin(), table.end(),
                                 [](const CurrencyEntry& e) { return e.symbol == kHomeCurrency; });
  items.push_back(home != table.end() ? *home : CurrencyEntry{kHomeCurrency, "", true});
  bool selectedListed = selectedCode.empty() || selectedCode == kHomeCurrency;
  for (const CurrencyEntry& e : table) {
    if (e.symbol == kHomeCurrency || e.symbol.empty()) continue;
    const bool selected = e.symbol == selectedCode;
    if (!e.active && !selected) continue;
    items.push_back(e);
    selectedListed = selectedListed || selected;
  }
  if (!selectedListed) {
    CurrencyEntry own{std::string(selectedCode), "", false};
    const auto at = std::lower_bound(
        items.begin() + 1, items.end(), own,
        [](const CurrencyEntry& a, const CurrencyEntry& b) { return a.symbol < b.symbol; });
    items.insert(at, std::move(own));
  }
  return items;
}

void WriteCurrencyActiveFlags(dao::CdbDatabase& mainDb, const std::vector<CurrencyEntry>& entries) {
  RunInTransaction([&] {
    dao::CdbRecordset rs = mainDb.OpenRecordset("waluty", dao::dbOpenTable);
    rs.SetIndex("symbol");
    for (const CurrencyEntry& e : entries) {
      rs.Seek("=", {dao::Variant(e.symbol)});
      if (rs.GetNoMatch()) continue;
      rs.Edit();
      WriteFieldBool(rs, "active", e.active);
      rs.Update();
    }
  });
}
