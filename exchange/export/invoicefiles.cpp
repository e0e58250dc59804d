#include "exchange/export/invoicefiles.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "bank/currency/currencyrate.h"
#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "documents/shared/sharedrecords.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicerow.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;

using K = ColumnKind;

const FileColumns& InvoiceHeaderColumns() {
  static const FileColumns columns = {
      {"ID", K::Number},
      {"series", K::Text, 7},
      {"per", K::Number, 0, 16},
      ShortColumn("Type"),
      ByteColumn("typex"),
      {"No", K::Number},
      {"NoSuffix", K::Text, 12},
      {"DocDate", K::Date},
      {"AgeDate", K::Date},
      {"ShipDate", K::Date},  // 10
      {"", K::Integer},       // bits 0 to 2 of flags
      {"ShipMonthly", K::Flag},
      {"Name", K::Text, 255},
      {"Address", K::Text, 255},
      {"Regon", K::Text, 14},
      {"NazwaOdb", K::Text, 255},
      {"AdresOdb", K::Text, 255},
      {"Signatory", K::Text, 30},
      {"", K::Memo, 765},  // note1, note2 and note3 joined
      {"dok_nab", K::Text, 35},  // 20
      {"reason", K::Text, 70},
      ShortColumn("PriceLevel"),
      {"Discount", K::ScaledNumber},
      {"TaxByItem", K::Flag},
      {"", K::Integer, 0, 8},  // the high byte of spare2
      {"country", K::Text, 2},
      ByteColumn("rola_odb"),
      {"DocAmt", K::Amount},
      {"", K::Currency},  // the rate stored in spare1 (29 to 31)
      {"", K::Text},      // 32, always empty
      {"BankAcct", K::Text, 40},
      ShortColumn("Payment"),
      {"Paid", K::Flag},
      {"", K::Date},  // the settlement date by the kind's rule
      {"VATN", K::Text, 15},
      {"NIP", K::Text, 15},
      {"", K::Integer},  // the original invoice
      {"", K::Integer},  // 40, the invoice applied to
      {"ApplyDate", K::Date},
      {"ApplyNo", K::Integer},
      {"ApplyNoSuffix", K::Text, 12},
      {"", K::Integer},  // the margin kind of spare2
      {"", K::Flag},     // bit 0 of spare2
      {"", K::Flag},     // bit 4
      {"", K::Flag},     // bit 1 clear
      {"", K::Flag},     // bit 2 clear
      ByteColumn("doc_type"),
      {"", K::Integer, 0, 8},  // 50, CorrCnt, which the line block keeps
      {"proc", K::Hex},
      {"ref", K::Stored, 36},
      {"sesh_no", K::Stored, 36},
      {"full_no", K::Stored, 30},
      {"time_sent", K::DateTime},
      {"time_done", K::DateTime},
      {"failure", K::Memo, 255},
      {"digest", K::Stored, 44},
      {"P_15ZK", K::Amount},
      // The FA file an invoice was issued with offline, byte for byte: its
      // printout's codes cover its digest, and it is the one sent.
      {"fa_off", K::Utf8Memo},  // 60
      // The correction's kind of effect FA (3) names.
      ByteColumn("TypKorekty"),
  };
  return columns;
}

const FileColumns& InvoiceLineColumns() {
  static const FileColumns columns = {
      {"", K::Number},  // the invoice's ID
      {"", K::Number},  // the line's position
      {"", K::Text, 14},  // the goods code in decimal digits
      {"", K::Memo, static_cast<int>(InvLine::kDescriptionMax)},
      {"", K::Utf8Text, 4},  // the unit as typed (m²), which Windows-1250 may lack
      {"", K::PreciseAmount},  // the unit price, to its ten-thousandths
      {"", K::ScaledNumber},   // the quantity
      {"", K::Integer, 0, 8},  // the rate
      {"", K::Flag},           // from stock
      {"", K::Text, 16},       // the classification, when the lines carry codes
      {"", K::PreciseAmount},  // else the purchase price
      {"", K::Text, 10},       // the account
      {"", K::Integer, 0, 8},  // GTU
      {"", K::Integer, 0, 8},  // the exemption's kind
      {"", K::Text, 127},      // its text
      {"", K::Flag},           // art. 100
      {"", K::Flag},           // annex 15
  };
  return columns;
}

const FileColumns& InvoicePaymentColumns() {
  static const FileColumns columns = {{"inv_id", K::Number}, {"pay_date", K::Date},
                                      {"pay_amt", K::Amount}, {"", K::Currency},
                                      {"", K::Text},  // a column the import passes over
                                      ByteColumn("method"), {"xrate2", K::Integer}};
  return columns;
}

const FileColumns& PreviousAdvanceColumns() {
  static const FileColumns columns = {{"inv_id", K::Number}, {"inv_date", K::Date},
                                      {"full_no", K::Stored, 30}, {"ref", K::Stored, 36}};
  return columns;
}

const FileColumns& InvoiceNoteColumns() {
  static const FileColumns columns = {
      // Windows-1250 as the designed database and this program's earliest
      // archives held it; UTF-8 in later ones. The program's own codes, or
      // a designed database's Windows-1250.
      {.field = "cat",
       .kind = K::Stored,
       .width = 12,
       .olderWindows1250 = true,
       .windows1250Characters = true},
      {"note1", K::Memo, 255},
      {"", K::Flag}};  // not optional
  return columns;
}

namespace {

constexpr int kInvoiceSteps = 11;

std::function<void(std::int32_t)>& ReadProbe() {
  static std::function<void(std::int32_t)> probe;
  return probe;
}

std::int64_t FieldTime(dao::CdbRecordset& rs, std::string_view name) {
  std::int64_t time = 0;
  ReadFieldTime(rs, name, &time);
  return time;
}

// The lines of a kind-0 invoice keep a classification code unless it is a
// margin invoice; those of kind 1 always; any other kind a purchase price.
bool LinesCarryCodes(std::int16_t type, std::int16_t spare2) {
  return (type == 0 && !BitSet(static_cast<std::uint8_t>(spare2), 3)) || type == 1;
}

void PutInvoiceLine(std::int32_t invoiceId, const InvLine& l, bool codes, TsvLine& line) {
  line.Number(invoiceId)
      .Number(l.position)
      .Text(DecodeBase36Digits(l))
      .Memo(l.JoinedDescription())
      .Utf8Text(l.Unit())
      .PreciseAmount(l.price)
      .ScaledNumber(l.quantity)
      .Integer(l.rateCode)
      .Flag(l.fromStock != 0)
      .Text(codes ? l.Classification() : std::string())
      .PreciseAmount(codes ? CAmount() : l.PurchasePrice())
      .Text(l.Account())
      .Integer(l.gtu)
      .Integer(l.exemptKind)
      .Text(l.ExemptText())
      .Flag(l.art100 != 0)
      .Flag(l.annex15 != 0);
}

// One pass over Invoice in ID order; corrections find their lines in the
// corrected invoice through the second recordset.
class InvoicePass {
 public:
  explicit InvoicePass(dao::CdbDatabase& db, const std::string& folder)
      : headers_(platform::win::JoinPath(folder, "inv_hdr.tsv")),
        lines_(platform::win::JoinPath(folder, "inv_lin.tsv")),
        originals_(db.OpenRecordset("Invoice", dao::dbOpenTable)) {
    originals_.SetIndex("PrimaryKey");
  }

  // The current invoice's header line and its lines.
  void Write(dao::CdbRecordset& rs) {
    const std::int32_t id = GetLongFieldValue(rs, "ID");
    if (ReadProbe()) ReadProbe()(id);
    const std::int16_t type = GetShortFieldValue(rs, "Type");
    std::uint8_t typex = 0, role = 0, docType = 0, corrCount = 0;
    ReadFieldByte(rs, "typex", &typex);
    ReadFieldByte(rs, "rola_odb", &role);
    ReadFieldByte(rs, "doc_type", &docType);
    ReadFieldByte(rs, "CorrCnt", &corrCount);
    std::uint8_t correctionType = 0;
    ReadFieldByte(rs, "TypKorekty", &correctionType);
    const std::int32_t applyTo = GetLongFieldValue(rs, "ApplyToID");
    const std::int16_t spare2 = GetShortFieldValue(rs, "spare2");
    const auto option = static_cast<std::uint8_t>(spare2);
    const PackedDate issued = FieldDate(rs, "DocDate");

    // The original invoice and the one applied to.
    std::int32_t original = 0, appliedTo = applyTo;
    if (type == 2) {
      const auto found = originalOf_.find(applyTo);
      original = found == originalOf_.end() ? 0 : found->second;
    } else if (type == 0) {
      if (applyTo != 0) {
        original = applyTo;
        if (corrCount != 0) originalOf_[id] = applyTo;
      }
      appliedTo = id;
    } else if (type == 1 || (type == -1 && typex != 2)) {
      appliedTo = id;
    }
    // The settlement date.
    PackedDate settled = 0;
    if (type == -1 || type >= 2) {
      settled = issued;
    } else if (BoolFromVariant(rs.FieldValue("Bal"))) {
      settled = static_cast<PackedDate>(GetLongFieldValue(rs, "BalDate"));
      if (settled == 0) settled = issued;
    }

    TsvLine header(&InvoiceHeaderColumns());
    header.Number(id)
        .Text(FieldText(rs, "series"))
        .Number(GetShortFieldValue(rs, "per"))
        .Integer(type)
        .Integer(typex)
        .Number(GetLongFieldValue(rs, "No"))
        .Text(FieldText(rs, "NoSuffix"))
        .Date(issued)
        .Date(FieldDate(rs, "AgeDate"))
        .Date(FieldDate(rs, "ShipDate"))  // 10
        .Integer(GetLongFieldValue(rs, "flags") & 7)
        .Flag(BoolFromVariant(rs.FieldValue("ShipMonthly")))
        .Text(FieldText(rs, "Name"))
        .Text(FieldText(rs, "Address"))
        .Text(FieldText(rs, "Regon"))
        .Text(FieldText(rs, "NazwaOdb"))
        .Text(FieldText(rs, "AdresOdb"))
        .Text(FieldText(rs, "Signatory"))
        .Memo(FieldText(rs, "note1") + FieldText(rs, "note2") + FieldText(rs, "note3"))
        .Text(FieldText(rs, "dok_nab"))  // 20
        .Text(FieldText(rs, "reason"))
        .Integer(GetShortFieldValue(rs, "PriceLevel"));
    double discount = 0;
    ReadFieldDouble(rs, "Discount", &discount);
    header.ScaledNumber(discount)
        .Flag(BoolFromVariant(rs.FieldValue("TaxByItem")))
        .Integer(static_cast<std::uint16_t>(spare2) >> 8)
        .Text(FieldText(rs, "country"))
        .Integer(role)
        .Amount(GetAmountFieldValue(rs, "DocAmt"))
        .Currency(ReadStoredCurrency(rs))  // 29 to 31
        .Text({})
        .Text(FieldText(rs, "BankAcct"))
        .Integer(GetShortFieldValue(rs, "Payment"))
        .Flag(BoolFromVariant(rs.FieldValue("Paid")))
        .Date(settled)
        .Text(FieldText(rs, "VATN"))
        .Text(FieldText(rs, "NIP"))
        .Integer(original)
        .Integer(appliedTo)  // 40
        .Date(FieldDate(rs, "ApplyDate"))
        .Integer(GetLongFieldValue(rs, "ApplyNo"))
        .Text(FieldText(rs, "ApplyNoSuffix"))
        .Integer(MarginKindFromFlags(option))
        .Flag(BitSet(option, 0))
        .Flag(BitSet(option, 4))
        .Flag(!BitSet(option, 1))
        .Flag(!BitSet(option, 2))
        .Integer(docType)
        .Integer(corrCount)  // 50
        .Hex(static_cast<std::uint32_t>(GetLongFieldValue(rs, "proc")))
        .Stored(FieldText(rs, "ref"))
        .Stored(FieldText(rs, "sesh_no"))
        .Stored(FieldText(rs, "full_no"))
        .DateTime(FieldTime(rs, "time_sent"))
        .DateTime(FieldTime(rs, "time_done"))
        .Memo(FieldText(rs, "failure"))
        .Stored(FieldText(rs, "digest"))
        .Amount(GetAmountFieldValue(rs, "P_15ZK"))  // 59
        // The FA file an invoice was issued with offline, byte for byte: its
        // printout's codes cover this file's digest, and it is the one sent.
        .Utf8Memo(FieldText(rs, "fa_off"))
        .Integer(correctionType);
    headers_.Write(header);

    LinePtrArray lines;
    bool codes = LinesCarryCodes(type, spare2);
    if (type > 1 || (type == -1 && typex == 2)) {
      // A correction: its entry in the corrected invoice.
      originals_.Seek("=", {dao::Variant::Long(appliedTo)});
      if (originals_.GetNoMatch()) return;
      codes = LinesCarryCodes(GetShortFieldValue(originals_, "Type"),
                              GetShortFieldValue(originals_, "spare2"));
      InvLineBlock block;
      block.ReadFromRecord(originals_);
      block.GetCorrectionLines(issued, GetLongFieldValue(rs, "No"), lines);
    } else {
      InvLineBlock block;
      block.ReadFromRecord(rs);
      block.GetLines(lines);
    }
    for (int i = 0; i < LinePtrArray::kSlots; ++i) {
      if (const InvLine* l = lines.At(i)) {
        TsvLine line(&InvoiceLineColumns());
        PutInvoiceLine(id, *l, codes, line);
        lines_.Write(line);
      }
    }
  }

  void Close() {
    originals_.Close();
    headers_.Close();
    lines_.Close();
  }

 private:
  LazyTsvFile headers_;
  LazyTsvFile lines_;
  dao::CdbRecordset originals_;
  // A corrected invoice of kind 0 with corrections: the invoice it applied to.
  std::map<std::int32_t, std::int32_t> originalOf_;
};

}  // namespace

void ExportInvoices(dao::CdbDatabase& db, const std::string& folder, RunProgress& progress) {
  const int start = progress.position();
  InvoicePass pass(db, folder);
  dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  const long count = rs.GetRecordCount();
  long done = 0;
  if (count > 0) rs.MoveFirst();
  for (; !rs.GetEOF(); rs.MoveNext()) {
    ++done;
    try {
      pass.Write(rs);
    } catch (const dao::CdbException& e) {
      JobLogProblem("Błąd odczytu pojedynczej faktury");
      ShowExportDbError(e);
      continue;
    }
    progress.AdvanceTo(
        start + static_cast<int>(std::min<long>(kInvoiceSteps, kInvoiceSteps * done / count)));
  }
  rs.Close();
  pass.Close();
  progress.AdvanceTo(start + kInvoiceSteps);
}

void SetInvoiceReadProbe(std::function<void(std::int32_t)> probe) {
  ReadProbe() = std::move(probe);
}

const ExportTableLayout& InvoicePaymentsLayout() {
  static const ExportTableLayout layout =
      DeclaredLayout("inv_pay.tsv", "inv_pay", "inv", InvoicePaymentColumns(), [](dao::CdbRecordset& rs, TsvLine& line) {
        const std::string code = FieldText(rs, "cy_code");
        CurrencyRate rate;
        rate.Set(code, GetLongFieldValue(rs, "xrate1"));
        std::uint8_t method = 0;
        ReadFieldByte(rs, "method", &method);
        line.Number(GetLongFieldValue(rs, "inv_id"))
            .Date(FieldDate(rs, "pay_date"))
            .Amount(GetAmountFieldValue(rs, "pay_amt"))
            .Currency(rate)
            .Text({})
            .Integer(method);
        // Any code but exactly "PLN", the empty one too, keeps the second rate.
        if (code != "PLN") line.Integer(GetLongFieldValue(rs, "xrate2"));
      });
  return layout;
}

const ExportTableLayout& PreviousAdvancesLayout() {
  static const ExportTableLayout layout =
      DeclaredLayout("prev_adv.tsv", "prev_adv", "ord", PreviousAdvanceColumns(), [](dao::CdbRecordset& rs, TsvLine& line) {
        line.Number(GetLongFieldValue(rs, "inv_id"))
            .Date(FieldDate(rs, "inv_date"))
            .Stored(FieldText(rs, "full_no"))
            .Stored(FieldText(rs, "ref"));
      });
  return layout;
}

const ExportTableLayout& InvoiceNotesLayout() {
  static const ExportTableLayout layout =
      DeclaredLayout("InvNotes.tsv", "InvNotes", "note", InvoiceNoteColumns(), [](dao::CdbRecordset& rs, TsvLine& line) {
        line.Stored(FieldText(rs, "cat"))
            .Memo(FieldText(rs, "note1"))
            .Flag(!BoolFromVariant(rs.FieldValue("optional")));
      });
  return layout;
}

}  // namespace kdx
