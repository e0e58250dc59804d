#include "exchange/export/voucherfiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

#include "base/dates/calendar.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/shared/sharedrecords.h"
#include "documents/vouchers/vouchers.h"
#include "ledger/stock/stocktake.h"
#include "platform/win/folders.h"
#include "vatdeclarations/proportion/proportion.h"
#include "vatdeclarations/vat7/vat7legacy.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

// The first VAT-7 figures the archive carries.
constexpr std::int16_t kFirstVat7Year = 2009;

void PutVoucherItem(std::int32_t n, const VoucherItem& item, TsvLine& line) {
  line.Number(n)
      .Text(item.unit)
      .Amount(item.price)
      .ScaledNumber(item.quantity)
      .Memo(CutToChars(JoinVoucherLines(item.lines), 255))
      .Text(item.account);
}

}  // namespace

int VoucherTableYear(const std::string& table) {
  if (table.size() != 4 || table[0] != 'D' || table[1] != 'W' ||
      !std::isdigit(static_cast<unsigned char>(table[2])) ||
      !std::isdigit(static_cast<unsigned char>(table[3])))
    return 0;
  return 2000 + (table[2] - '0') * 10 + (table[3] - '0');
}

PackedDate VoucherDateInYear(PackedDate date, int year) {
  if (PackedYear(date) == year) return date;
  const int month = PackedMonth(date);
  int day = PackedDay(date);
  if (month >= 1 && month <= 12) day = std::min(day, DaysInMonth(year, month));
  return MakePackedDate(year, month, day);
}

void ExportVouchers(dao::CdbDatabase& db, const std::string& folder, PackedDate firstDate) {
  LazyTsvFile headers(platform::win::JoinPath(folder, "dw_hdr.tsv"));
  LazyTsvFile items(platform::win::JoinPath(folder, "dw_lin.tsv"));
  std::vector<std::pair<std::string, int>> tables;
  for (short k = 0; k < db.TableDefs.GetCount(); ++k) {
    const std::string name = db.TableDefs[k].GetName();
    const int year = VoucherTableYear(name);
    if (year != 0 && year >= PackedYear(firstDate)) tables.emplace_back(name, year);
  }
  std::int32_t n = 0;
  for (const auto& [name, year] : tables) {
    dao::CdbRecordset rs = db.OpenRecordset(name, dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    if (rs.GetRecordCount() > 0) rs.MoveFirst();
    for (; !rs.GetEOF(); rs.MoveNext()) {
      InternalVoucher voucher;
      voucher.Read(rs);
      ++n;
      TsvLine header;
      header.Number(n)
          .Date(VoucherDateInYear(voucher.date, year))
          .Number(voucher.number)
          .Text(voucher.suffix)
          .Amount(voucher.total)
          .Integer(voucher.postingKind)
          .Memo(voucher.comment1)
          .Memo(voucher.comment2)
          .Text(voucher.account);
      headers.Write(header);
      std::vector<VoucherItem> list;
      LoadVoucherItems(rs, list);
      for (const VoucherItem& item : list) {
        TsvLine line;
        PutVoucherItem(n, item, line);
        items.Write(line);
      }
    }
    rs.Close();
  }
  headers.Close();
  items.Close();
}

void ExportVoucherItemList(dao::CdbDatabase& db, const std::string& folder) {
  if (!TableExists(db, "DWLkp")) return;
  static const ExportTableLayout layout{"dw_lkp.tsv",
                                        "DWLkp",
                                        "PrimaryKey",
                                        {{"Code", ColumnKind::Text},
                                         {"Descr", ColumnKind::Memo},
                                         {"Unit", ColumnKind::Text},
                                         {"Price", ColumnKind::Amount},
                                         {"Qty", ColumnKind::ScaledNumber},
                                         {"Account", ColumnKind::Text}},
                                        {},
                                        {},
                                        {}};
  ExportTable(db, folder, layout);
}

const ExportTableLayout& DeductionProportionLayout() {
  static const ExportTableLayout layout =
      LineLayout("wsp_odl2.tsv", "WspOdl", "Index1", [](dao::CdbRecordset& rs, TsvLine& line) {
        std::array<std::uint8_t, DeductionRatioBlock::kSize> bytes{};
        ReadRatioBinFields(bytes, rs);
        const DeductionRatioBlock block = DeductionRatioBlock::Decode(bytes);
        line.Number(GetShortFieldValue(rs, "year"))
            .Integer(GetShortFieldValue(rs, "ratio1"))
            .Integer(GetShortFieldValue(rs, "ratio2"))
            .Flag(block.purchaseFlag);
        for (const CAmount& amount : block.amounts) line.Amount(amount);
        for (const std::string& label : block.labels) line.Text(label);
        line.Text(block.note)
            .Flag(!BoolFromVariant(rs.FieldValue("round_up")))
            .Flag(!BoolFromVariant(rs.FieldValue("round_down")));
        // The exempt turnover of art. 90 ust. 5 and 6 last: a year without it
        // ends where the line always ended (the writer drops empty fields).
        for (const CAmount& amount : block.exempt) line.Amount(amount);
      });
  return layout;
}

const ExportTableLayout& StocktakingLayout() {
  static const ExportTableLayout layout =
      LineLayout("spis.tsv", "Spis", "PrimaryKey", [](dao::CdbRecordset& rs, TsvLine& line) {
        bool flag = false;
        const CAmount value = DecodeStockFlag(GetAmountFieldValue(rs, "wartosc"), &flag);
        line.Number(GetShortFieldValue(rs, "rok"))
            .Number(GetShortFieldValue(rs, "miesiac"))
            .Amount(value)
            .Flag(flag);
      });
  return layout;
}

const FileColumns& Vat7Columns() {
  static const FileColumns columns = [] {
    FileColumns c = {{"year", ColumnKind::Number, 0, 16}, {"month", ColumnKind::Number, 0, 8}};
    for (const char* f : {"poz36", "poz39", "poz40", "poz41", "poz42", "poz43", "poz44", "poz61",
                          "poz62", "poz65", "poz67", "poz68"})
      c.push_back({f, ColumnKind::Amount});
    c.insert(c.end(), {{"poz69", ColumnKind::Text, 15},
                       {"poz70", ColumnKind::Text, 30},
                       {"poz71", ColumnKind::Date},
                       {"spare1", ColumnKind::Text, 30},
                       {"spare2", ColumnKind::Integer, 0, 16},
                       {"spare3", ColumnKind::Integer, 0, 16},
                       {"spare6", ColumnKind::Amount},
                       {"spare7", ColumnKind::Amount},
                       {"spare8", ColumnKind::Amount},
                       {"spare9", ColumnKind::Flag},
                       // The three texts of x.
                       {"", ColumnKind::Memo},
                       {"", ColumnKind::Memo},
                       {"", ColumnKind::Memo}});
    return c;
  }();
  return columns;
}

const ExportTableLayout& Vat7Layout() {
  static const ExportTableLayout layout = [] {
    ExportTableLayout l{"VAT7.tsv", "VAT7", "PrimaryKey", Vat7Columns(), {}, {}, {}};
    l.from = {dao::Variant::Short(kFirstVat7Year), dao::Variant::Byte(1)};
    // The columns, then the three texts of x, each ended by a zero byte
    // (none when x is null).
    l.line = [columns = FileColumns(Vat7Columns().begin(), Vat7Columns().end() - 3)](
                 dao::CdbRecordset& rs, TsvLine& line) {
      PutColumns(rs, line, columns);
      std::string texts[3];
      const dao::Variant& x = rs.FieldValue("x");
      if (x.vt() == dao::VT_BINARY) SplitLegacyTexts(x.bytes(), texts);
      for (const std::string& text : texts) line.Memo(text);
    };
    return l;
  }();
  return layout;
}

}  // namespace kdx
