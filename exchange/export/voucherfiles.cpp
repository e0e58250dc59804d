/*
 * Describes the lines of the firm's voucher, proportion, stocktaking and VAT-7 files and fills
 * them from the database. Each column list is built once, on first use, and shared through a const
 * reference. Vouchers and their items are written by a loop of their own, because one pass over
 * several year tables feeds two files joined by a running key. The other tables are given as
 * layouts: the voucher item list is exported here, while the proportion, stocktaking and VAT-7
 * layouts are returned to the caller, each with a function that turns the current record into a
 * line.
 */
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

using K = ColumnKind;

// The first VAT-7 figures the archive carries.
constexpr std::int16_t kFirstVat7Year = 2009;

}  // namespace

const RecordColumns<VoucherLine>& VoucherColumns() {
  using V = VoucherLine;
  static const RecordColumns<V> columns = RecordColumns<V>()
                                              .Add({"", K::Number}, &V::key)
                                              .Add({"DocDate", K::Date}, &V::date)
                                              .Add({"Number", K::Number}, &V::number)
                                              .Add({"Suffix", K::Text, 12}, &V::suffix)
                                              .Add({"Total", K::Amount}, &V::total)
                                              .Add({"spare1", K::Integer}, &V::postingKind)
                                              .Add({"Comment1", K::Memo, 80}, &V::comment1)
                                              .Add({"Comment2", K::Memo, 80}, &V::comment2)
                                              .Add({"Account", K::Text, 10}, &V::account);
  return columns;
}

const RecordColumns<VoucherItemLine>& VoucherItemColumns() {
  using I = VoucherItemLine;
  // Reading puts the whole text into the first of the three lines and empties the other two, so a
  // read item need not have the line division of the written one, though its joined text is kept.
  static const RecordColumns<I> columns =
      RecordColumns<I>()
          .Add({"", K::Number}, &I::key)
          .Add({"", K::Text, 4}, &I::unit)
          .Add({"", K::Amount}, &I::price)
          .Add({"", K::ScaledNumber}, &I::quantity)
          // The description's lines joined with LF, at most 255 characters,
          // and kept so (as one line the voucher core splits when it reads).
          .Own(
              {"", K::Memo, 255},
              [](const I& item, TsvLine& line) { line.Memo(JoinVoucherLines(item.lines)); },
              [](const TsvFields& f, int i, I& item) { item.lines = {f.Memo(i, 255), "", ""}; })
          .Add({"", K::Text, 10}, &I::account);
  return columns;
}

const FileColumns& VoucherTemplateColumns() {
  static const FileColumns columns = {{"Code", K::Text, 10}, {"Descr", K::Memo, 255}, {"Unit", K::Text, 4},
                                      {"Price", K::Amount},  {"Qty", K::ScaledNumber}, {"Account", K::Text, 10}};
  return columns;
}

const RecordColumns<ProportionLine>& ProportionColumns() {
  using P = ProportionLine;
  // Built by a lambda run once, because the repeated columns need loops. The order of the Add
  // calls is the order of the columns in the line, so inserting one in the middle shifts the
  // fields of files already written.
  static const RecordColumns<P> columns = [] {
    RecordColumns<P> c;
    c.Add({"year", K::Number}, &P::year)
        .Add({"ratio1", K::Integer}, &P::ratio1)
        .Add({"ratio2", K::Integer}, &P::ratio2)
        .Add({"", K::Flag}, [](auto& l) -> auto& { return l.block.purchaseFlag; });
    // The index is captured by value: the accessor is called long after the loop has ended. Its
    // generic parameter lets the same accessor serve a const line and a changeable one.
    for (std::size_t i = 0; i < 9; ++i) c.Add({"", K::Amount}, [i](auto& l) -> auto& { return l.block.amounts[i]; });
    for (std::size_t i = 0; i < 4; ++i)
      c.Add({"", K::Text, static_cast<int>(DeductionRatioBlock::kLabelWidth)},
            [i](auto& l) -> auto& { return l.block.labels[i]; });
    c.Add({"", K::Text, static_cast<int>(DeductionRatioBlock::kNoteWidth)}, [](auto& l) -> auto& { return l.block.note; })
        .Add({"round_up", K::Flag}, &P::noRoundingUp)
        .Add({"round_down", K::Flag}, &P::noRoundingDown);
    // The exempt turnover of art. 90 ust. 5 and 6 last: a year without it
    // ends where the line always ended (the writer drops empty fields), and
    // an older line reads it as 0.
    for (std::size_t i = 0; i < 2; ++i) c.Add({"", K::Amount}, [i](auto& l) -> auto& { return l.block.exempt[i]; });
    return c;
  }();
  return columns;
}

const RecordColumns<StocktakingLine>& StocktakingColumns() {
  using S = StocktakingLine;
  static const RecordColumns<S> columns = RecordColumns<S>()
                                              .Add({"rok", K::Number}, &S::year)
                                              .Add({"miesiac", K::Number}, &S::month)
                                              .Add({"wartosc", K::Amount}, &S::value)
                                              .Add({"", K::Flag}, &S::flag);
  return columns;
}

// The length is tested first, so the indexing below stays within the name, and DWLkp with its five
// characters is turned away. The cast is needed because isdigit is undefined for negative char
// values.
int VoucherTableYear(const std::string& table) {
  if (table.size() != 4 || table[0] != 'D' || table[1] != 'W' ||
      !std::isdigit(static_cast<unsigned char>(table[2])) ||
      !std::isdigit(static_cast<unsigned char>(table[3])))
    return 0;
  // "DW07" gives 2000 + 0 * 10 + 7 = 2007. The results run from 2000 to 2099, so 0 can't be
  // mistaken for a year.
  return 2000 + (table[2] - '0') * 10 + (table[3] - '0');
}

PackedDate VoucherDateInYear(PackedDate date, int year) {
  if (PackedYear(date) == year) return date;
  const int month = PackedMonth(date);
  int day = PackedDay(date);
  // 29 February 2024 moved to 2023 becomes 28 February, as min(29, 28) is 28. A month outside 1 to
  // 12 has no length to ask for, so its day goes on unchanged.
  if (month >= 1 && month <= 12) day = std::min(day, DaysInMonth(year, month));
  return MakePackedDate(year, month, day);
}

void ExportVouchers(dao::CdbDatabase& db, const std::string& folder, PackedDate firstDate) {
  LazyTsvFile headers(platform::win::JoinPath(folder, "dw_hdr.tsv"));
  LazyTsvFile items(platform::win::JoinPath(folder, "dw_lin.tsv"));
  // The tables are picked before the first is opened, each name copied together with its year for
  // the loop below. They keep the order of TableDefs, which also decides the order of the keys.
  std::vector<std::pair<std::string, int>> tables;
  for (short k = 0; k < db.TableDefs.GetCount(); ++k) {
    const std::string name = db.TableDefs[k].GetName();
    const int year = VoucherTableYear(name);
    // Only the year of the first date counts: with 1 July 2023 the whole of DW23 is exported, its
    // earlier months included.
    if (year != 0 && year >= PackedYear(firstDate)) tables.emplace_back(name, year);
  }
  // Declared outside the table loop, so keys go on from one table to the next: if the first holds
  // 3 vouchers, the second starts at 4.
  std::int32_t n = 0;
  for (const auto& [name, year] : tables) {
    dao::CdbRecordset rs = db.OpenRecordset(name, dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    // DAO raises an error when MoveFirst is called on an empty recordset, and a year's table may
    // hold no vouchers.
    if (rs.GetRecordCount() > 0) rs.MoveFirst();
    for (; !rs.GetEOF(); rs.MoveNext()) {
      VoucherLine voucher;
      voucher.Read(rs);
      // Set after Read and before the items are written, since they carry the same number as their
      // link to this header.
      voucher.key = ++n;
      voucher.date = VoucherDateInYear(voucher.date, year);
      TsvLine header(&VoucherColumns().columns());
      VoucherColumns().Write(voucher, header);
      headers.Write(header);
      std::vector<VoucherItem> list;
      // Takes the items from the record the recordset stands on, so it must run before MoveNext.
      LoadVoucherItems(rs, list);
      for (const VoucherItem& item : list) {
        VoucherItemLine entry;
        // Assigns the base part only; the key is the derived line's own and is set separately.
        static_cast<VoucherItem&>(entry) = item;
        entry.key = n;
        TsvLine line(&VoucherItemColumns().columns());
        VoucherItemColumns().Write(entry, line);
        items.Write(line);
      }
    }
    rs.Close();
  }
  headers.Close();
  items.Close();
}

void ExportVoucherItemList(dao::CdbDatabase& db, const std::string& folder) {
  // Without the table the export ends here quietly and no error is raised.
  if (!TableExists(db, "DWLkp")) return;
  static const ExportTableLayout layout{"dw_lkp.tsv", "DWLkp", "PrimaryKey", VoucherTemplateColumns(), {}, {}, {}};
  ExportTable(db, folder, layout);
}

const ExportTableLayout& DeductionProportionLayout() {
  static const ExportTableLayout layout = DeclaredLayout(
      "wsp_odl2.tsv", "WspOdl", "Index1", ProportionColumns().columns(), [](dao::CdbRecordset& rs, TsvLine& line) {
        std::array<std::uint8_t, DeductionRatioBlock::kSize> bytes{};
        ReadRatioBinFields(bytes, rs);
        ProportionLine p;
        p.block = DeductionRatioBlock::Decode(bytes);
        p.year = GetShortFieldValue(rs, "year");
        p.ratio1 = GetShortFieldValue(rs, "ratio1");
        p.ratio2 = GetShortFieldValue(rs, "ratio2");
        // The table stores whether a rounding is on, the line whether it is off, hence the
        // negation: a true round_up is written as noRoundingUp false.
        p.noRoundingUp = !BoolFromVariant(rs.FieldValue("round_up"));
        p.noRoundingDown = !BoolFromVariant(rs.FieldValue("round_down"));
        ProportionColumns().Write(p, line);
      });
  return layout;
}

const ExportTableLayout& StocktakingLayout() {
  static const ExportTableLayout layout = DeclaredLayout(
      "spis.tsv", "Spis", "PrimaryKey", StocktakingColumns().columns(), [](dao::CdbRecordset& rs, TsvLine& line) {
        StocktakingLine s;
        // The stored amount carries the mark within it; one call separates the two, returning the
        // value and setting the flag through the pointer.
        s.value = DecodeStockFlag(GetAmountFieldValue(rs, "wartosc"), &s.flag);
        s.year = GetShortFieldValue(rs, "rok");
        s.month = GetShortFieldValue(rs, "miesiac");
        StocktakingColumns().Write(s, line);
      });
  return layout;
}

const FileColumns& Vat7Columns() {
  static const FileColumns columns = [] {
    FileColumns c = {{"year", ColumnKind::Number, 0, 16}, {"month", ColumnKind::Number, 0, 8}};
    for (const char* f : {"poz36", "poz39", "poz40", "poz41", "poz42", "poz43", "poz44", "poz61",
                          "poz62", "poz65", "poz67", "poz68"})
      c.push_back({f, ColumnKind::Amount});
    // The three memo columns must stay last: Vat7Layout cuts exactly three from the end to get the
    // columns it reads as fields. A column added after them would push one of the texts among
    // those fields.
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
    // The starting key, year then month, in the types Short and Byte.
    l.from = {dao::Variant::Short(kFirstVat7Year), dao::Variant::Byte(1)};
    // The columns, then the three texts of x, each ended by a zero byte
    // (none when x is null).
    l.line = [columns = FileColumns(Vat7Columns().begin(), Vat7Columns().end() - 3)](
                 dao::CdbRecordset& rs, TsvLine& line) {
      PutColumns(rs, line, columns);
      // The texts start empty, so a record whose x is not binary still gets three memo fields and
      // its line keeps the full set of columns.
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
