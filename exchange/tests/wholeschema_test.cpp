#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bank/banks/bankrecord.h"
#include "bank/currency/currencyrate.h"
#include "base/settings/secretkey.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/schema/schemadecl.h"
#include "documents/record/docblock.h"
#include "documents/record/docrecord.h"
#include "documents/vouchers/vouchers.h"
#include "exchange/export/blockfields.h"
#include "exchange/export/stafffiles.h"
#include "exchange/tests/restorefixture.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/taxoffice.h"
#include "fixedassets/equipment/equipment.h"
#include "invoicing/model/invlineblock.h"
#include "payroll/records/eerec.h"
#include "platform/crypto/secret.h"
#include "platform/win/codepage.h"
#include "vatdeclarations/proportion/proportion.h"

// The whole schema through the transfer archive: every column of every
// table the archive carries, in the main, a firm's and an owner's database
// (with a year's voucher table, made as the program makes one for its year),
// filled with an edge value of its field's type (its size, its range, the
// characters a text may hold), exported as all databases and imported into a
// new folder; then every column of every row compared as the database file
// holds it. Where a field's type says less than what the program keeps in
// it (a date kept as a number, a moment, a month's index, a unit price, a
// key of another table), the domains below say so, and the value is the
// edge of that domain. Rows the program keeps through a record (the firm,
// the owner, documents, invoices, equipment, employees, tax offices, banks)
// are stored once through it, so that they hold what the program itself
// keeps of the edge values; the blocks of records (a document's, an
// invoice's lines, a tax office's, a bank's, equipment's, a deduction
// proportion's, the old VAT-7 texts, the PIT-11 and PIT-40 blocks) are
// filled with edge values too: texts to their widths in Polish letters,
// amounts of 999 999 999,99 and 0,01 either way, the last dates. What the
// archive leaves out by design is listed with its reason; any other column
// that does not come back fails the test.

namespace kdx {
namespace wholeschema_test {

namespace dao = platform::dao;
using schema::FieldType;

// What a field holds where its type says less.
enum class Domain {
  PackedDate,  // a Long holding a date
  Moment,      // a date with its time of day
  MonthIndex,  // an Integer year × 12 + month − 1
  Price,       // an amount of ten-thousandths (unit prices)
  AnyText,     // a text kept as stored: control characters and any character
  Within,      // a number the program keeps up to edge (a code, a year, a month)
  Fixed,       // a text of the program's own form (a number in hexadecimal, a hash)
  Bytes,       // exactly edge bytes (a cipher's parameter)
  Block,       // a record's block: the bytes its record writes when empty (edge: the size)
  Sealed,      // a secret the program stores sealed under its key
  Rate,        // a currency's rate in its stored 64-bit form
  Hundredths,  // a floating number the program keeps to two decimals
  Lines,       // a memo of lines the program keeps: edge lines of text chars each
  Items,       // a voucher's items as the program stores them (EncodeVoucherItems)
};

// The year whose voucher table is made as the program makes a year's: the
// firm's schema holds no year's table.
constexpr int kVoucherYear = 2024;

struct DomainRule {
  const char* table;  // "*": any table
  const char* field;
  Domain domain;
  std::int64_t edge = 0;
  const char* text = "";
};

const DomainRule kDomains[] = {
    {"Ledger", "DocDate", Domain::PackedDate},
    {"Ledger", "DataVAT", Domain::PackedDate},
    {"Ledger", "InvDate", Domain::PackedDate},
    {"Ledger", "AgeDate", Domain::PackedDate},
    {"SR", "RegDate", Domain::PackedDate},
    {"InputVAT", "RegDate", Domain::PackedDate},
    {"Invoice", "BalDate", Domain::PackedDate},
    {"*", "date_filled", Domain::PackedDate},
    {"*", "thru_date", Domain::PackedDate},
    {"*", "from_date", Domain::PackedDate},
    {"*", "time_chgd", Domain::Moment},
    {"*", "time_sent", Domain::Moment},
    {"*", "time_done", Domain::Moment},
    {"*", "last_seen", Domain::Moment},
    {"Firma", "dibs", Domain::Moment},
    {"payroll", "mth", Domain::MonthIndex},
    {"pms", "mth", Domain::MonthIndex},
    {"pit4", "mth", Domain::MonthIndex},
    {"pit4_zal", "mth", Domain::MonthIndex},
    {"ee_ini", "zero_mth", Domain::MonthIndex},
    {"contract", "doc_mth", Domain::MonthIndex},
    {"Item", "Price0", Domain::Price},
    {"Item", "Price1", Domain::Price},
    {"Item", "Price2", Domain::Price},
    {"Item", "BasePrice", Domain::Price},
    {"Invoice", "ref", Domain::AnyText},
    {"Invoice", "sesh_no", Domain::AnyText},
    {"Invoice", "full_no", Domain::AnyText},
    {"Invoice", "digest", Domain::AnyText},
    {"Invoice", "fa_off", Domain::AnyText},
    {"prev_adv", "full_no", Domain::AnyText},
    {"prev_adv", "ref", Domain::AnyText},
    {"InvNotes", "cat", Domain::AnyText},
    {"sesh", "UPO", Domain::AnyText},
    {"sesh", "failure", Domain::AnyText},
    {"edeklar", "ref", Domain::AnyText},
    {"edeklar", "doc", Domain::AnyText},
    {"edeklar", "UPO", Domain::AnyText},
    {"edeklar", "info", Domain::AnyText},
    {"edeklar", "note", Domain::AnyText},
    {"edektest", "ref", Domain::AnyText},
    {"edektest", "doc", Domain::AnyText},
    {"edektest", "UPO", Domain::AnyText},
    {"edektest", "info", Domain::AnyText},
    {"edektest", "note", Domain::AnyText},
    {"Ledger", "ksef_ozn", Domain::Within, ksefmark::kLast},
    {"*", "OD_ROK", Domain::Within, 2200},
    {"*", "DO_ROK", Domain::Within, 2200},
    {"*", "OD_MSC", Domain::Within, 12},
    {"*", "DO_MSC", Domain::Within, 12},
    {"*", "LICZNIK", Domain::Within, 1},  // a share of at most the whole
    {"UsrXRit", "RIT_CLASS", Domain::Within, 3},
    {"GrpXRit", "RIT_CLASS", Domain::Within, 3},
    {"B2", "STAWKA_1", Domain::Within, 2147483647},  // ten-thousandths in 32 bits
    {"B2", "STAWKA_2", Domain::Within, 2147483647},
    {"B2", "STAWKA_3", Domain::Within, 2147483647},
    {"B2", "STAWKA_4", Domain::Within, 2147483647},
    {"Firma", "NIP", Domain::Fixed, 0, "111-222-33-44"},
    {"tokens", "NIP", Domain::Fixed, 0, "1112223344"},
    {"Usr", "PASSWORD", Domain::Fixed, 0, "K1$c2FsdHNhbHQ$0123456789abcdefghijABCDEFGHIJ0123456789+/xyzXY"},
    {"*", "sub", Domain::Fixed, 0, "ffffffff"},
    {"*", "iv", Domain::Bytes, 16},
    {"*", "k", Domain::Bytes, 32},
    {"US", "bin1", Domain::Block},
    {"US", "bin2", Domain::Block},
    {"Banki", "bin", Domain::Block},
    {"Ledger", "bin1", Domain::Block},
    {"Ledger", "bin2", Domain::Block},
    {"WspOdl", "bin1", Domain::Block},
    {"WspOdl", "bin2", Domain::Block},
    {"VAT7", "x", Domain::Block},
    {"Invoice", "Lin", Domain::Block},
    {"Equipment", "bin", Domain::Block},
    {"pit11", "struct", Domain::Block, 512},
    {"pit40", "struct", Domain::Block, 384},
    {"Firma", "token1", Domain::Sealed},
    {"Firma", "token2", Domain::Sealed},
    {"tokens", "token", Domain::Sealed},
    {"ksefcert", "NIP", Domain::Fixed, 0, "1112223344"},
    {"ksefcert", "valid_to", Domain::Moment},
    {"ksefcert", "cert", Domain::Sealed},
    {"ksefcert", "pkey", Domain::Sealed},
    {"*", "cy_code", Domain::Fixed, 0, "EUR"},
    {"Invoice", "spare1", Domain::Rate},
    {"Invoice", "Type", Domain::Within, 0},          // a VAT invoice: no base, no correction
    {"Invoice", "spare2", Domain::Within, 0x7F7F},  // the option bits the program keeps
    {"Invoice", "flags", Domain::Within, 7},        // bits 0 to 2, the delivery date's kind
    {"Item", "spare3", Domain::Within, 15},         // the four gross marks
    {"Item", "TaxID", Domain::Within, 3},           // the exempt rate, which keeps its exemption
    {"Srodek", "likwid", Domain::Within, 1},
    {"WarunkiAmort", "wsp", Domain::Hundredths},
    {"F1", "STAWKA", Domain::Within, 2147483647},  // ten-thousandths in 32 bits
    {"payroll", "tpd", Domain::Within, 65535},     // the part time's 16-bit denominator
    {"contract", "doc_day", Domain::Within, 31},
    {"pit4", "explanation", Domain::Lines, 4, "80"},
    {"Firma", "spare2", Domain::Within, 0x39},  // the flag bits the program names
    {"Ledger", "NPR", Domain::Within, 0},       // in the purchase registers its marks name
    // Characters 21 to 36 of the document's number, which travels whole: the
    // row's number has its first 20 in its (empty) block.
    {"Ledger", "NrCont", Domain::Fixed, 0, ""},
    {"SR", "Mask", Domain::Within, 3},
    // A voucher is dated within its table's year, which the import finds by it.
    {"DW24", "DocDate", Domain::Within, static_cast<std::int64_t>(MakePackedDate(kVoucherYear, 12, 31))},
    {"DW24", "Items", Domain::Items},
    {"*", "xrate", Domain::Within, 999999996},  // a stored rate: mantissa × 10 + decimals
    {"*", "xrate1", Domain::Within, 999999996},
    {"*", "xrate2", Domain::Within, 999999996},
};

const DomainRule* DomainOf(const std::string& table, const std::string& field) {
  for (const DomainRule& r : kDomains)
    if ((std::string(r.table) == "*" || r.table == table) && r.field == field) return &r;
  return nullptr;
}

// Keys other tables name without a relation the schema declares.
struct Reference {
  const char* table;
  const char* field;
  const char* parent;
  const char* parentField;
};

const Reference kReferences[] = {
    {"SR", "DocID", "Ledger", "ID"},
    {"InputVAT", "DocID", "Ledger", "ID"},
    {"pkpir", "doc_id", "Ledger", "ID"},
    {"Ulepsz", "STID", "Srodek", "ID"},
    {"WarunkiAmort", "STID", "Srodek", "ID"},
    {"ZrdStat", "Zrd_ID", "Zrd", "ID"},
    {"WslXZrd", "ZRD_ID", "Zrd", "ID"},
    {"KontLin", "hdr_ID", "KontHdr", "ID"},
    {"UsrXGrp", "USR_ID", "Usr", "ID"},
    {"UsrXGrp", "GRP_ID", "Grp", "ID"},
    {"GrpXRit", "GRP_ID", "Grp", "ID"},
    {"UsrXRit", "USR_ID", "Usr", "ID"},
    {"UsrXRit", "RIT_OBJECT", "Wsl", "ID"},
    {"GrpXRit", "RIT_OBJECT", "Wsl", "ID"},
    {"W2", "WSL_ID", "Wsl", "ID"},
    {"WslXFrm", "WSL_ID", "Wsl", "ID"},
    {"WslXZrd", "WSL_ID", "Wsl", "ID"},
    {"Pzd_rozlicz", "wsl_id", "Wsl", "ID"},
    {"Firma", "KontHdr_ID", "KontHdr", "ID"},
};

// Columns (or whole tables, field "") the archive does not carry, and why.
struct NotCarried {
  const char* table;
  const char* field;
  const char* reason;
};

const NotCarried kNotCarried[] = {
    {"sums2", "", "the months' sums of the documents, computed again from them"},
    {"VIES", "", "answers of the EU VAT number service kept to ask it less, asked again"},
    {"ppuslugi", "", "answers of the VAT payers' service kept to ask it less, asked again"},
    {"Rit", "", "the program's own list of rights, made by the program, not data"},
    {"Firma", "dibs", "the moment a workstation last claimed the fetch of the KSeF receipts, a claim "
                      "among the workstations of one folder"},
    {"Firma", "token3", "a column the program neither writes nor reads"},
    {"Firma", "token4", "a column the program neither writes nor reads"},
    {"Kontrahent", "ID", "a row number no other table names; the import numbers the contractors anew"},
    {"doc_pay", "ord", "the payments of a document numbered anew in their order"},
    {"prev_adv", "ord", "the advance invoices of an invoice numbered anew in their order"},
    {"employmt", "annex", "the annexes of an employment numbered anew in their order"},
    {"pit11", "nr", "the older PIT-11 of a year numbered anew in their order"},
    {"Invoice", "nMethod", "a column the program neither writes nor reads"},
    {"Ulepsz", "percent", "a column the program neither writes nor reads"},
    {"Ulepsz", "rate", "a column the program neither writes nor reads"},
    {"Item", "art100", "kept with the rate it belongs to (9); the row has the exempt rate"},
    {"Firma", "BANK_NR_RACH", "a column the program neither writes nor reads"},
    {"Firma", "PODATNIK_VAT", "a column the program neither writes nor reads"},
    {"Firma", "DATA_VAT", "a column the program neither writes nor reads"},
    {"Firma", "KSIEGA", "a column the program neither writes nor reads"},
    {"Firma", "podst_dzial", "a column the program neither writes nor reads"},
    {"Firma", "data_zus", "a column the program neither writes nor reads"},
    {"Ledger", "RZ", "the purchase registers' numbers: the archive marks the registers, the "
                     "numbering gives the numbers again"},
    {"Ledger", "RST", "the purchase registers' numbers: the archive marks the registers, the "
                      "numbering gives the numbers again"},
    {"Ledger", "RZB", "the purchase registers' numbers: the archive marks the registers, the "
                      "numbering gives the numbers again"},
    {"DWLkp", "spare", "a reserved column the program neither writes nor reads"},
    {"ee", "spare", "reserved columns the program neither writes nor reads"},
    {"owner.edeklari", "sub", "an owner's last-seen rows keep no subject"},
    {"owner.edektesti", "sub", "an owner's last-seen rows keep no subject"},
    {"edeklar", "spare", "a reserved column the program neither writes nor reads"},
    {"edektest", "spare", "a reserved column the program neither writes nor reads"},
    {"Wsl", "id_type", "a column the program neither writes nor reads"},
    {"Wsl", "id_nr", "a column the program neither writes nor reads"},
    {"Wsl", "obywatelstwo", "a column the program neither writes nor reads"},
    {"spouse", "skr_poczt", "a column the spouse's record neither writes nor reads"},
    {"spouse", "spare1", "a reserved column the program neither writes nor reads"},
    {"spouse", "spare2", "a reserved column the program neither writes nor reads"},
    {"zdr_ppe", "spare", "reserved columns the program neither writes nor reads"},
    {"zdr_pit", "spare", "reserved columns the program neither writes nor reads"},
    {"US", "ID", "the offices' row numbers: the dictionary is emptied and filled anew, and its rows "
                 "are named by their texts"},
    {"aso", "id", "a cooperating person gets a new key; the rows naming him follow it"},
    {"obs", "parent_id", "follows the cooperating person's new key"},
    {"pu", "parent_id", "follows the cooperating person's new key"},
    {"edeklar", "id", "a declaration gets a new key; its attachments follow it"},
    {"edektest", "id", "a declaration gets a new key; its attachments follow it"},
    {"appx1", "edek_id", "follows the declaration's new key"},
    {"appx0", "edek_id", "follows the declaration's new key"},
    {"DW24", "spare2", "a reserved column the program neither writes nor reads"},
    {"DW24", "spare3", "a reserved column the program neither writes nor reads"},
};

// A field name of the list names the field and the series of its name
// followed by digits (spare names spare1 to spare8).
bool NamesField(std::string_view listed, std::string_view field) {
  if (listed.empty() || listed == field) return true;
  if (field.substr(0, listed.size()) != listed || field.size() == listed.size()) return false;
  for (const char c : field.substr(listed.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

// An entry "owner.<table>" names the table of an owner's database only.
const NotCarried* NotCarriedOf(const std::string& table, const std::string& field,
                               schema::DbKind kind = schema::DbKind::Main) {
  for (const NotCarried& n : kNotCarried)
    if ((n.table == table || (kind == schema::DbKind::Owner && "owner." + table == n.table)) &&
        NamesField(n.field, field))
      return &n;
  return nullptr;
}

// A text of exactly n characters of Windows-1250, neither beginning nor
// ending with a blank.
std::string EdgeText(std::size_t n) {
  static const std::u32string pattern =
      ToCodePoints("Zażółć gęślą jaźń „Łódź” & 'Ęę' <ó> ŻÓŁW ŚĆŃ-źżą/12;");
  std::u32string out;
  while (out.size() < n) out += pattern;
  out.resize(n);
  if (!out.empty() && out.back() == U' ') out.back() = U'x';
  return FromCodePoints(out);
}

// A memo: several lines, TABs, both line ends.
std::string EdgeMemo() {
  return "Pierwsza linia: zażółć gęślą jaźń\r\nDruga\tlinia „Łódź” & <ó>\nTrzecia ŻÓŁW " +
         EdgeText(2000);
}

// A text kept as stored: any character, control characters among them.
std::string EdgeAnyText(std::size_t n) {
  const std::string all = "\tŁódź ✓ ø\r\nbis " + EdgeText(n);
  return n == 0 ? EdgeMemo() + "\t✓ ø\r\n" + all : CutToChars(all, n);
}

// The amounts at the edges a figure takes: the largest and the smallest
// grosz either way, in turn.
CAmount EdgeAmount(std::size_t i) {
  static const std::int64_t raw[] = {9999999999900, -9999999999900, 100, -100};
  return CAmount::FromRaw(raw[i % 4]);
}

// A block whose fields are declared by their offsets: each at the edge of
// its kind (a text its width less its terminator, in Polish letters).
std::vector<std::uint8_t> EdgeBlock(std::size_t size, const std::vector<BlockField>& fields) {
  std::vector<std::uint8_t> b(size, 0);
  const auto put = [&b](std::size_t at, int bytes, std::uint64_t v) {
    for (int i = 0; i < bytes; ++i, v >>= 8) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
  };
  std::size_t amounts = 0;
  for (const BlockField& f : fields) {
    const auto at = static_cast<std::size_t>(f.offset);
    switch (f.kind) {
      case BlockField::Number8:
      case BlockField::Int8:
      case BlockField::Hex8:
        b[at] = 0xFF;
        break;
      case BlockField::Number16:
      case BlockField::Int16:
        put(at, 2, static_cast<std::uint16_t>(-32768));
        break;
      case BlockField::UInt16:
      case BlockField::Hex16:
        put(at, 2, 0xFFFF);
        break;
      case BlockField::Flag:
        b[at] = 1;
        break;
      case BlockField::BitFlag:
        b[at] = static_cast<std::uint8_t>(b[at] | 1u << f.width);
        break;
      case BlockField::Amount:
        put(at, 8, static_cast<std::uint64_t>(EdgeAmount(amounts++).GetRaw()));
        break;
      case BlockField::Date:
        put(at, 4, MakePackedDate(2200, 12, 31));
        break;
      case BlockField::Text: {
        const std::size_t width = f.width > 0 ? static_cast<std::size_t>(f.width) : size - at;
        const std::string text =
            platform::win::FromUtf8(EdgeText(width - 1), platform::win::CodePage::Windows1250);
        std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      }
    }
  }
  return b;
}

// A year's deduction proportion with every figure at an edge and its texts
// to their widths.
DeductionRatioBlock EdgeProportion() {
  DeductionRatioBlock b;
  for (std::string& label : b.labels) label = EdgeText(DeductionRatioBlock::kLabelWidth);
  b.note = EdgeText(DeductionRatioBlock::kNoteWidth);
  for (std::size_t i = 0; i < b.amounts.size(); ++i) b.amounts[i] = EdgeAmount(i);
  b.exempt = {EdgeAmount(1), EdgeAmount(2)};
  b.purchaseFlag = true;
  return b;
}

// A moment of the local clock with its seconds.
std::int64_t EdgeMoment() {
  std::int64_t moment = 0;
  EXPECT_TRUE(ParseDateTimeText("2199-12-31 23:59:59", moment));
  return moment;
}

dao::Variant EdgeValue(const std::string& table, const schema::FieldDecl& f) {
  if (const DomainRule* d = DomainOf(table, f.name)) {
    switch (d->domain) {
      case Domain::PackedDate:
        // A rule of any table names the field's number form only.
        if (f.type != FieldType::Long) break;
        return dao::Variant(static_cast<std::int32_t>(MakePackedDate(2200, 12, 31)));
      case Domain::Moment:
        return TimeToVariant(EdgeMoment());
      case Domain::MonthIndex:
        return dao::Variant(static_cast<std::int16_t>(2200 * 12 + 11));
      case Domain::Price:
        return dao::Variant::Currency(-99999999999999);
      case Domain::AnyText:
        return dao::Variant(EdgeAnyText(f.type == FieldType::Text ? static_cast<std::size_t>(f.size) : 0));
      case Domain::Within:
        switch (f.type) {
          case FieldType::Byte:
            return dao::Variant(static_cast<std::uint8_t>(d->edge));
          case FieldType::Integer:
            return dao::Variant(static_cast<std::int16_t>(d->edge));
          case FieldType::Currency:
            return dao::Variant::Currency(d->edge);
          default:
            return dao::Variant(static_cast<std::int32_t>(d->edge));
        }
      case Domain::Fixed:
        return dao::Variant(d->text);
      case Domain::Bytes: {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(d->edge));
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(255 - i * 3);
        return dao::Variant::Binary(std::move(bytes));
      }
      case Domain::Block: {
        const std::size_t size = static_cast<std::size_t>(d->edge ? d->edge : f.size);
        if (table == "VAT7") {
          // Three zero-ended texts of several lines.
          std::string x;
          for (int i = 0; i < 3; ++i)
            x += platform::win::FromUtf8(EdgeText(200) + "\r\n\t" + EdgeText(40), platform::win::CodePage::Windows1250) + '\0';
          return dao::Variant::Binary(std::vector<std::uint8_t>(x.begin(), x.end()));
        }
        if (size == 0) return dao::Variant::Null();
        // A block whose fields the archive declares by offset is filled by
        // them; the records' blocks are filled through their records.
        if (table == "pit11") return dao::Variant::Binary(EdgeBlock(size, Pit11BlockFields()));
        if (table == "pit40") return dao::Variant::Binary(EdgeBlock(size, Pit40BlockFields()));
        if (table == "WspOdl") {
          const auto bytes = EdgeProportion().Encode();
          const bool first = f.name == "bin1";
          const std::size_t from = first ? 0 : DeductionRatioBlock::kBin1;
          return dao::Variant::Binary(std::vector<std::uint8_t>(
              bytes.begin() + static_cast<std::ptrdiff_t>(from),
              bytes.begin() + static_cast<std::ptrdiff_t>(from + (first ? DeductionRatioBlock::kBin1
                                                                       : DeductionRatioBlock::kBin2))));
        }
        return dao::Variant::Binary(std::vector<std::uint8_t>(size, 0));
      }
      case Domain::Sealed: {
        platform::crypto::SecretKey key;
        EXPECT_TRUE(GetProgramSecretKey(key, true));
        // The plain text as long as its sealed form fits the column.
        return dao::Variant(platform::crypto::SealSecret(EdgeText(60), key));
      }
      case Domain::Rate: {
        CurrencyRate euro;
        euro.code[0] = 'E', euro.code[1] = 'U', euro.code[2] = 'R';
        euro.mantissa = 4294967295u;  // the largest, four decimals
        euro.decimals = 4;
        return dao::Variant::Currency(euro.ToStoredRaw());
      }
      case Domain::Hundredths:
        return dao::Variant(12345.67);
      case Domain::Lines: {
        std::string text;
        for (int i = 0; i < d->edge; ++i) text += (i ? "\n" : "") + EdgeText(std::stoul(d->text));
        return dao::Variant(text);
      }
      case Domain::Items: {
        // Two items of the widest texts and lines the voucher keeps, prices
        // in grosze as its dialog takes them.
        std::vector<VoucherItem> items(2);
        for (VoucherItem& item : items) {
          item.unit = EdgeText(4);
          item.price = CAmount::FromRaw(-9999999999999900);
          item.quantity = 123456.75;  // exact in binary, as the file's ten-thousandths give it back
          item.account = EdgeText(10);
          for (std::string& line : item.lines) line = EdgeText(VoucherItem::kLineChars);
        }
        items[1].price = CAmount::FromRaw(100);
        return dao::Variant::Binary(EncodeVoucherItems(items));
      }
    }
  }
  switch (f.type) {
    case FieldType::Boolean:
      return dao::Variant(f.defaultValue != schema::kTrue);
    case FieldType::Byte:
      return dao::Variant(std::uint8_t{255});
    case FieldType::Integer:
      return dao::Variant(std::int16_t{32767});
    case FieldType::Long:
      return dao::Variant(std::int32_t{2147483647});
    case FieldType::Currency:
      return dao::Variant::Currency(-9999999999999900);  // -999 999 999 999,99
    case FieldType::Single:
      return dao::Variant::Single(1234.5f);
    case FieldType::Double:
      return dao::Variant(12345.6789);
    case FieldType::Date:
      return dao::Variant::Date(CDate(2200, 12, 31).ToOleDateValue());
    case FieldType::Text:
      return dao::Variant(EdgeText(static_cast<std::size_t>(f.size)));
    case FieldType::Memo:
      return dao::Variant(EdgeMemo());
    case FieldType::Binary:
    case FieldType::LongBinary: {
      std::vector<std::uint8_t> bytes(f.type == FieldType::Binary ? static_cast<std::size_t>(f.size) : 1000);
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
      return dao::Variant::Binary(std::move(bytes));
    }
  }
  return dao::Variant::Null();
}

// A table's rows as the database file holds them: each column's storage
// class and its bytes, by the column's name.
using StoredRow = std::map<std::string, std::string>;

std::vector<StoredRow> StoredRows(const std::string& path, const std::string& table) {
  sqlite3* db = nullptr;
  std::vector<StoredRow> rows;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << path;
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  const std::string sql = "SELECT * FROM \"" + table + "\"";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      StoredRow row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const int type = sqlite3_column_type(st, i);
        std::string value = std::to_string(type) + ":";
        if (type != SQLITE_NULL) {
          const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, i));
          value.append(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
        }
        row[sqlite3_column_name(st, i)] = value;
      }
      rows.push_back(std::move(row));
    }
  } else {
    ADD_FAILURE() << "no table " << table << " in " << path;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// A value as a person reads it in the report.
std::string Shown(const std::string& stored) {
  const std::string text = stored.substr(2);
  std::string out;
  for (const unsigned char c : text.substr(0, 120))
    out += c < 0x20 ? "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15]
                    : std::string(1, static_cast<char>(c));
  const char* classes[] = {"?", "integer", "real", "text", "blob", "null"};
  return std::string(classes[stored[0] - '0']) + " " + out + (text.size() > 120 ? "…" : "");
}

class WholeSchema : public RestoreTables {
 protected:
  // Fills every table of the declaration in the database, parents first;
  // rows that exist already (the firm's and owner's own rows) are changed.
  void Fill(const schema::DatabaseDecl& decl, dao::CdbDatabase& db) {
    std::set<std::string> done;
    std::vector<const schema::TableDecl*> order;
    // Parents first: a table waits for the tables its keys name.
    for (std::size_t pass = 0; pass < decl.tables.size() && order.size() < decl.tables.size(); ++pass)
      for (const schema::TableDecl& t : decl.tables) {
        if (done.count(t.name())) continue;
        bool ready = true;
        for (const schema::RelationDecl& r : decl.relations)
          if (r.foreignTable == t.name() && r.table != t.name() && !done.count(r.table) &&
              decl.FindTable(r.table))
            ready = false;
        for (const Reference& r : kReferences)
          if (r.table == t.name() && !done.count(r.parent) && decl.FindTable(r.parent)) ready = false;
        if (!ready) continue;
        done.insert(t.name());
        order.push_back(&t);
      }
    ASSERT_EQ(order.size(), decl.tables.size()) << "the tables' keys name one another in a circle";
    for (const schema::TableDecl* t : order) {
      if (NotCarriedOf(t->name(), "") && std::string(NotCarriedOf(t->name(), "")->field).empty()) continue;
      FillTable(decl, db, *t);
    }
  }

  void FillTable(const schema::DatabaseDecl& decl, dao::CdbDatabase& db, const schema::TableDecl& t) {
    FieldValues values;
    for (const schema::FieldDecl& f : t.fields()) {
      dao::Variant v = EdgeValue(t.name(), f);
      for (const schema::RelationDecl& r : decl.relations)
        if (r.foreignTable == t.name() && r.foreignField == f.name) v = Parent(r.table, r.field);
      for (const Reference& r : kReferences)
        if (r.table == t.name() && r.field == f.name) v = Parent(r.parent, r.parentField);
      values.push_back({f.name, v});
    }
    if (const auto own = owned_.find(t.name()); own != owned_.end()) {
      // The object's own row: every column but its key.
      dao::CdbRecordset rs = db.OpenRecordset("SELECT * FROM " + t.name() + " WHERE ID = ?",
                                              dao::dbOpenDynaset, 0, {dao::Variant(own->second)});
      ASSERT_FALSE(rs.GetEOF()) << t.name();
      rs.Edit();
      for (const auto& [field, value] : values)
        if (field != "ID") rs.SetField(field, value);
      rs.Update();
      rs.Close();
      filled_[t.name()]["ID"] = dao::Variant(own->second);
      return;
    }
    AddRow(db, t.name(), values);
    for (const auto& [field, value] : values) filled_[t.name()][field] = value;
  }

  dao::Variant Parent(const std::string& table, const std::string& field) {
    const auto t = filled_.find(table);
    if (t == filled_.end() || !t->second.count(field)) {
      ADD_FAILURE() << "no row of " << table << " to name";
      return dao::Variant::Null();
    }
    return t->second[field];
  }

  // Every column of the declaration's tables compared between the two files.
  void Compare(const schema::DatabaseDecl& decl, const std::string& before, const std::string& after,
               std::vector<std::string>& differences) {
    for (const schema::TableDecl& t : decl.tables) {
      const NotCarried* table = NotCarriedOf(t.name(), "");
      if (table && std::string(table->field).empty()) continue;
      const auto was = StoredRows(before, t.name());
      const auto now = StoredRows(after, t.name());
      // A table without rows would pass unseen.
      if (was.empty()) differences.push_back(t.name() + ": no row filled to compare");
      if (was.size() != now.size()) {
        differences.push_back(t.name() + ": " + std::to_string(was.size()) + " rows before, " +
                              std::to_string(now.size()) + " after");
        continue;
      }
      for (std::size_t i = 0; i < was.size(); ++i)
        for (const schema::FieldDecl& f : t.fields()) {
          if (NotCarriedOf(t.name(), f.name, decl.kind)) continue;
          const std::string& a = was[i].at(f.name);
          const std::string& b = now[i].at(f.name);
          if (a != b)
            differences.push_back(t.name() + "." + f.name + ": " + Shown(a) + " → " + Shown(b));
        }
    }
  }

  // Rows kept through a record of the program are stored once through it, so
  // that they hold what the program itself keeps of the edge values (a
  // record narrower than its columns cuts them, derived columns follow).
  void StoreThroughRecords(std::int32_t firm, std::int32_t owner, dao::CdbDatabase& firmDb) {
    FirmRecord f;
    ASSERT_TRUE(f.Load(firm));
    ASSERT_TRUE(f.Save());
    OwnerRecord o;
    ASSERT_TRUE(o.Load(owner));
    ASSERT_TRUE(o.Save());
    {
      dao::CdbRecordset rs = firmDb.OpenRecordset("SELECT * FROM Ledger", dao::dbOpenDynaset);
      for (; !rs.GetEOF(); rs.MoveNext()) {
        DocRecord d;
        ASSERT_TRUE(d.ReadLedgerRow(rs, false));
        // As the document's dialog stores them: the number and the tax
        // number each into their block field and column.
        // Its block's texts to their widths and its figures at their
        // edges, as the dialog could store them.
        d.SetNumber(EdgeText(20 + DocRecord::kNrContChars));
        d.SetContractorName(d.GetContractorName());
        d.SetContractorAddress(d.GetContractorAddress());
        d.SetAccount(EdgeText(docblock::kAccountWidth - 1));
        d.SetDescription(EdgeText(docblock::kDescriptionWidth - 1));
        d.SetRemarks(EdgeText(docblock::kRemarksWidth - 1));
        d.entryDate = d.receiptDate = MakePackedDate(2200, 12, 31);
        std::size_t n = 0;
        for (CAmount* a : {&d.bookAmount, &d.freeColumnAmount, &d.netExempt, &d.netZero, &d.netSuperReduced,
                           &d.vatSuperReduced, &d.netTaxi, &d.vatTaxi, &d.netReduced, &d.vatReduced,
                           &d.totalAmount, &d.netBasic, &d.vatBasic, &d.netNotSubject, &d.netFarmer,
                           &d.vatFarmer})
          *a = EdgeAmount(n++);
        const std::string vatId = d.GetContractorVatId();
        d.tin.clear();
        d.SetContractorNip(vatId);
        rs.Edit();
        ASSERT_TRUE(d.WriteLedgerRow(rs, {}, true));
        rs.Update();
      }
      rs.Close();
    }
    const auto each = [](dao::CdbDatabase& db, const char* table, const std::function<void(dao::CdbRecordset&)>& store) {
      dao::CdbRecordset rs = db.OpenRecordset(std::string("SELECT * FROM ") + table, dao::dbOpenDynaset);
      for (; !rs.GetEOF(); rs.MoveNext()) {
        rs.Edit();
        store(rs);
        rs.Update();
      }
      rs.Close();
    };
    each(firmDb, "Invoice", [](dao::CdbRecordset& rs) {
      // Two lines with every text to its width and the prices and
      // quantities at their edges, as the invoice's window stores them; a
      // margin invoice's lines keep a purchase price where others keep a
      // classification.
      const bool margin = (LongFromVariant(rs.FieldValue("spare2")) & 0x08) != 0;
      LinePtrArray lines;
      for (int i = 0; i < 2; ++i) {
        auto l = std::make_unique<InvLine>();
        l->position = static_cast<std::uint16_t>(i + 1);
        const std::string code =
            platform::win::FromUtf8(EdgeText(sizeof l->code - 1), platform::win::CodePage::Windows1250);
        std::copy(code.begin(), code.end(), l->code);
        l->fromStock = 1;
        l->SetDescription(EdgeText(InvLine::kDescriptionMax));
        l->SetUnit(EdgeText(sizeof l->unit - 1));
        l->price = CAmount::FromRaw(i == 0 ? 99999999999999 : -1);  // ten-thousandths
        l->quantity = i == 0 ? 99999999.999 : -0.001;
        l->rateCode = 3;  // exempt, with its basis
        if (margin)
          l->SetPurchasePrice(CAmount::FromRaw(i == 0 ? -99999999999999 : 1));
        else
          l->SetClassification(EdgeText(sizeof l->classification - 1));
        l->SetAccount(EdgeText(sizeof l->account - 1));
        l->gtu = 13;
        l->exemptKind = 2;
        l->SetExemptText(EdgeText(sizeof l->exemptText - 1));
        l->annex15 = 1;
        lines.Put(i, std::move(l));
      }
      InvLineBlock block;
      block.ReadFromRecord(rs);
      ASSERT_TRUE(block.SetLines(lines));
      block.WriteToRecord(rs);
    });
    each(firmDb, "Equipment", [](dao::CdbRecordset& rs) {
      EquipmentRecord r;
      r.Read(rs);
      r.SetName(EdgeText(EquipmentRecord::kNameWidth));
      r.SetPurchaseDate(MakePackedDate(2200, 12, 31));
      r.SetPrice(EdgeAmount(1));
      r.SetInvoice(EdgeText(EquipmentRecord::kInvoiceWidth));
      r.SetLiquidationDate(MakePackedDate(2200, 12, 31));
      r.SetReason(EdgeText(EquipmentRecord::kReasonWidth));
      r.SetLink(0, EdgeText(EquipmentRecord::kPositionWidth));
      r.Write(rs);
    });
    each(firmDb, "ee", [](dao::CdbRecordset& rs) {
      EeRec r;
      r.Read(rs);
      r.Write(rs);
    });
    each(Main(), "US", [](dao::CdbRecordset& rs) {
      TaxOfficeRecord r;
      r.Read(rs);
      r.SetPostalCode(EdgeText(6));
      r.SetTown(EdgeText(30));
      r.SetStreet(EdgeText(30));
      r.SetHouseNumber(EdgeText(7));
      r.SetPhone1(EdgeText(12));
      r.SetPhone2(EdgeText(12));
      r.SetNotes(EdgeText(60));
      for (const auto account : {TaxOfficeRecord::kCit, TaxOfficeRecord::kVat, TaxOfficeRecord::kPit,
                                 TaxOfficeRecord::kJb, TaxOfficeRecord::kInd})
        r.SetAccountNumber(account, EdgeText(40));
      r.SetCode("3099");
      WriteTaxOfficeRecord(r, rs);
    });
    each(Main(), "Banki", [](dao::CdbRecordset& rs) {
      BankRecord r;
      ReadBankRecord(r, rs);
      for (const BankRecord::Field field : {BankRecord::kName, BankRecord::kPostalCode, BankRecord::kTown,
                                            BankRecord::kStreet, BankRecord::kHouseNo, BankRecord::kPhone,
                                            BankRecord::kNotes, BankRecord::kBic})
        r.Set(field, EdgeText(field.size - 1));
      WriteBankRecord(r, rs);
    });
  }

  std::map<std::string, std::int32_t> owned_;
  std::map<std::string, std::map<std::string, dao::Variant>> filled_;
};

TEST_F(WholeSchema, EveryColumnOfEveryCarriedTableComesBackAsItWent) {
  const std::int32_t firm = AddFirm("Alfa", "111-222-33-44");
  const std::int32_t owner = AddOwner("Jan", "Kowalski", "555-666-77-88");
  owned_ = {{"Firma", firm}, {"Wsl", owner}};
  Fill(schema::MainSchema(), Main());
  // The firm's tables with a year's voucher table, made as for that year.
  schema::DatabaseDecl firmTables = schema::FirmSchema();
  firmTables.tables.push_back(VoucherTableDecl(VoucherTableName(kVoucherYear)));
  const schema::DatabaseDecl& firmDecl = firmTables;
  for (const auto& [decl, path] : {std::pair{&firmDecl, GetFirmDatabasePath(firm)},
                                   std::pair{&schema::OwnerSchema(), GetOwnerDatabasePath(owner)}}) {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(path);
    if (decl == &firmDecl) EnsureVoucherTable(db, kVoucherYear);
    Fill(*decl, db);
    if (decl == &firmDecl) StoreThroughRecords(firm, owner, db);
    db.Close();
  }
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  std::vector<std::string> differences;
  Compare(schema::MainSchema(), folder_ + "/MAIN.MDB", folder + "/MAIN.MDB", differences);
  Compare(firmDecl, GetFirmDatabasePath(firm), FirmDatabasePathIn(folder, firm), differences);
  Compare(schema::OwnerSchema(), GetOwnerDatabasePath(owner), OwnerDatabasePathIn(folder, owner),
          differences);
  std::string report;
  for (const std::string& d : differences) report += d + "\n";
  if (!differences.empty())
    ADD_FAILURE() << differences.size() << " columns differ:\n"
                  << report << "The export's log:\n"
                  << kalder::testing::ReadFile(ExportLogPath(archive_)) << "The import's log:\n"
                  << kalder::testing::ReadFile(ImportLogPath(archive_));
}

}  // namespace wholeschema_test
}  // namespace kdx
