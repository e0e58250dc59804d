#include "exchange/restore/invoicetables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bank/currency/currencyrate.h"
#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "documents/shared/sharedrecords.h"
#include "exchange/restore/firmtables.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicechecks.h"
#include "invoicing/model/invoicerow.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

using K = ColumnKind;

constexpr int kHeaderColumns = 61;
constexpr int kLineColumns = 17;
constexpr int kInvoiceSteps = 11;

// Column 43's margin kind (0 none, 1 to 4) as the option byte keeps it.
std::uint8_t MarginKindToFlags(std::int32_t kind) {
  return kind == 0 ? 0 : static_cast<std::uint8_t>(0x08 | ((kind - 1) << 5));
}

std::unique_ptr<InvLine> LineFromFields(const TsvFields& f) {
  auto l = std::make_unique<InvLine>();
  l->position = static_cast<std::uint16_t>(f.Short(1));
  const std::string code = f.Text(2, 14);
  // Only a digit code is longer than 10 characters; any other is cut.
  if (!EncodeLongDigits(*l, code)) EncodeLongDigits(*l, f.Text(2, 10));
  l->SetDescription(f.Memo(3, static_cast<int>(InvLine::kDescriptionMax)));
  l->SetUnit(f.Utf8Text(4, 4));
  l->price = f.PreciseAmount(5);
  l->quantity = f.ScaledNumber(6);
  l->rateCode = FieldByte(f, 7);
  l->fromStock = f.Flag(8) ? 1 : 0;
  // A margin line keeps its purchase price in the classification's bytes.
  if (!f.Raw(9).empty())
    l->SetClassification(f.Text(9, 16));
  else
    l->SetPurchasePrice(f.PreciseAmount(10));
  l->SetAccount(f.Text(11, 10));
  l->gtu = FieldByte(f, 12);
  l->exemptKind = FieldByte(f, 13);
  l->SetExemptText(f.Text(14, 127));
  l->art100 = f.Flag(15) ? 1 : 0;
  l->annex15 = f.Flag(16) ? 1 : 0;
  return l;
}

std::string NumberText(const TsvFields& f) { return std::to_string(f.Int(5)) + f.Text(6, 12); }

void SetHeader(dao::CdbRecordset& rs, const TsvFields& f, std::int16_t type, std::uint8_t typex,
               std::int32_t baseId) {
  SetFieldLong(rs, "ID", f.Int(0));
  rs.SetField("series", f.Value(K::Text, 1, 7));
  SetFieldShort(rs, "per", f.Short(2));
  SetFieldShort(rs, "Type", type);
  SetFieldByte(rs, "typex", typex);
  SetFieldLong(rs, "No", f.Int(5));
  rs.SetField("NoSuffix", f.Value(K::Text, 6, 12));
  rs.SetField("DocDate", f.Value(K::Date, 7));
  rs.SetField("AgeDate", f.Value(K::Date, 8));
  rs.SetField("ShipDate", f.Value(K::Date, 9));
  SetFieldLong(rs, "flags", f.Int(10));
  WriteFieldBool(rs, "ShipMonthly", f.Flag(11));
  const struct {
    const char* field;
    int column;
    int width;
  } texts[] = {{"Name", 12, 255},     {"Address", 13, 255},  {"Regon", 14, 14},
               {"NazwaOdb", 15, 255}, {"AdresOdb", 16, 255}, {"Signatory", 17, 30},
               {"dok_nab", 19, 35},   {"reason", 20, 70},    {"BankAcct", 32, 40},
               {"VATN", 36, 15},      {"NIP", 37, 15},       {"ApplyNoSuffix", 42, 12}};
  for (const auto& t : texts) rs.SetField(t.field, f.Value(K::Text, t.column, t.width));
  // The e-invoice system's numbers and the digest as stored.
  const struct {
    const char* field;
    int column;
    int width;
  } stored[] = {{"ref", 51, 36}, {"sesh_no", 52, 36}, {"full_no", 53, 30}, {"digest", 57, 44}};
  for (const auto& t : stored) rs.SetField(t.field, f.Value(K::Stored, t.column, t.width));
  const auto notes = SplitInvoiceNotes(f.Memo(18, 765));
  const char* noteFields[] = {"note1", "note2", "note3"};
  for (int i = 0; i < 3; ++i) rs.SetField(noteFields[i], TextToVariantOrNull(notes[i]));
  SetFieldShort(rs, "PriceLevel", f.Short(21));
  SetFieldDouble(rs, "Discount", f.ScaledNumber(22));
  WriteFieldBool(rs, "TaxByItem", f.Flag(23));
  if (!f.Raw(25).empty()) rs.SetField("country", f.Value(K::Text, 25, 2));
  SetFieldByte(rs, "rola_odb", FieldByte(f, 26));
  rs.SetField("DocAmt", f.Value(K::Amount, 27));
  rs.SetField("spare1", dao::Variant::Currency(f.Currency(28).ToStoredRaw()));
  SetFieldShort(rs, "Payment", f.Short(33));
  WriteFieldBool(rs, "Paid", f.Flag(34));
  // Pro formas, orders and corrections count as settled.
  const bool settledKind = type == -1 || type >= 2;
  const PackedDate settled = settledKind ? 0 : f.Date(35);
  SetFieldLong(rs, "BalDate", static_cast<std::int32_t>(settled));
  WriteFieldBool(rs, "Bal", settledKind || settled != 0);
  if (baseId != 0) SetFieldLong(rs, "ApplyToID", baseId);
  rs.SetField("ApplyDate", f.Value(K::Date, 40));
  SetFieldLong(rs, "ApplyNo", f.Int(41));
  std::uint8_t option = MarginKindToFlags(f.Int(43));
  if (f.Flag(44)) option |= 0x01;
  if (f.Flag(45)) option |= 0x10;
  if (!f.Flag(46)) option |= 0x02;
  if (!f.Flag(47)) option |= 0x04;
  SetFieldShort(rs, "spare2", static_cast<std::int16_t>((FieldByte(f, 24) << 8) | option));
  SetFieldByte(rs, "doc_type", FieldByte(f, 48));
  SetFieldLong(rs, "proc", static_cast<std::int32_t>(f.Hex(50)));
  rs.SetField("time_sent", f.Value(K::DateTime, 54));
  rs.SetField("time_done", f.Value(K::DateTime, 55));
  rs.SetField("failure", f.Value(K::Memo, 56, 255));
  rs.SetField("P_15ZK", f.Value(K::Amount, 58));
  rs.SetField("fa_off", f.Value(K::StoredMemo, 59));
  SetFieldByte(rs, "TypKorekty", FieldByte(f, 60));
}

void WriteInvoice(RowContext& row, const std::vector<TsvFields>& lineFields) {
  const TsvFields& f = row.fields;
  dao::CdbRecordset& rs = *row.rs;
  // Its amounts would reach the registers as złoty.
  if (const std::string refusal = InvoiceRateRefusal(NumberText(f), f.Currency(28)); !refusal.empty()) {
    JobLogProblem("Nie odtworzono faktury (wiersz %d pliku %s): %s", row.line, row.layout.file.c_str(),
                  refusal.c_str());
    return;
  }
  const auto type = static_cast<std::int16_t>(f.Short(3));
  const std::uint8_t typex = FieldByte(f, 4);
  const bool correcting = type >= 2 || (type == -1 && typex == 2);
  std::int32_t baseId = 0;
  if (type == 0)
    baseId = f.Int(38);
  else if (type != 1 && !(type == -1 && typex != 2))
    baseId = f.Int(39);

  LinePtrArray lines;
  for (const TsvFields& l : lineFields) {
    std::unique_ptr<InvLine> line = LineFromFields(l);
    const int slot = line->position - 1;
    // A position outside 1 to 256 has no slot; the archive's writer makes none.
    lines.Put(slot, std::move(line));
  }
  rs.AddNew();
  SetHeader(rs, f, type, typex, baseId);
  if (!correcting) {
    InvLineBlock block;
    if (!block.SetLines(lines))
      JobLogProblem("Nie odtworzono pozycji dokumentu nr %s (zajmują więcej niż %zu bajtów)",
                    NumberText(f).c_str(), InvLineBlock::kMaxArrayBytes);
    block.WriteToRecord(rs);
  }
  rs.Update();
  if (!correcting) return;

  // The correction is an entry of the invoice it corrects (its amount counts
  // there even without lines).
  bool found = false;
  if (baseId != 0) {
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(baseId)});
    found = !rs.GetNoMatch();
  }
  if (!found) {
    if (baseId != 0 || lines.Count() > 0)
      JobLogProblem("Nie odtworzono pozycji korekty nr %s: brak dokumentu, który koryguje",
                    NumberText(f).c_str());
    return;
  }
  InvLineBlock block;
  block.ReadFromRecord(rs);
  if (block.AddCorrection(f.Date(7), f.Int(5), f.Text(6, 12), f.Amount(27), lines) < 0) {
    JobLogProblem("Nie odtworzono pozycji dokumentu nr %s (zajmują więcej niż %zu bajtów)",
                  NumberText(f).c_str(), InvLineBlock::kMaxArrayBytes);
    return;
  }
  rs.Edit();
  block.WriteToRecord(rs);
  rs.Update();
}

std::string IdKey(const TsvFields& f) { return std::to_string(f.Int(0)); }

// A row of a table whose invoice (inv_id) the database requires: one whose
// invoice is not there is a counted line and the file goes on.
void AddInvoiceRow(RowContext& row, const std::function<void(RowContext&)>& set) {
  dao::CdbRecordset& rs = *row.rs;
  rs.AddNew();
  set(row);
  try {
    rs.Update();
  } catch (const dao::CdbException& e) {
    if (e.Number() != dao::err::kRelatedRecordRequired) throw;
    rs.CancelUpdate();
    LogLineWithoutHeader(row.line, row.layout.file, "inv_hdr.tsv");
  }
}

void SetPayment(RowContext& row) {
  const TsvFields& f = row.fields;
  dao::CdbRecordset& rs = *row.rs;
  SetFieldLong(rs, "inv_id", f.Int(0));
  rs.SetField("pay_date", f.Value(K::Date, 1));
  rs.SetField("pay_amt", f.Value(K::Amount, 2));
  const CurrencyRate rate = f.Currency(3);
  SetFieldString(rs, "cy_code", rate.Code());
  SetFieldLong(rs, "xrate1", rate.Encode());
  SetFieldLong(rs, "xrate2", IsNotPlnCode(rate.Code()) ? f.Int(8) : 10);
  SetFieldByte(rs, "method", FieldByte(f, 7));
}

}  // namespace

TableLayout InvoicesLayout() {
  TableLayout t = ObjectTable("inv_hdr.tsv", "Invoice", "faktur", {});
  t.fieldCount = kHeaderColumns;
  t.progress = kInvoiceSteps;
  t.spread = true;
  LinesLayout lines;
  lines.file = "inv_lin.tsv";
  lines.fieldCount = kLineColumns;
  lines.headerKey = IdKey;
  lines.lineKey = IdKey;
  lines.writeGroup = WriteInvoice;
  t.lines = std::move(lines);
  return t;
}

std::vector<TableLayout> InvoicePaymentLayouts() {
  std::vector<TableLayout> out;
  TableLayout payments = ObjectTable("inv_pay.tsv", "inv_pay", "płatności do faktur", {});
  payments.fieldCount = 9;
  payments.writeRow = [](RowContext& row) { AddInvoiceRow(row, SetPayment); };
  out.push_back(std::move(payments));

  TableLayout advances =
      ObjectTable("prev_adv.tsv", "prev_adv", "numerów poprzednich faktur zaliczkowych", {});
  advances.fieldCount = 4;
  // The rows of one invoice are numbered in their run; the run's state is the
  // file's, started again at its first line.
  struct Run {
    int line = 0;
    std::int32_t invoice = 0;
    std::int16_t ord = 0;
  };
  auto run = std::make_shared<Run>();
  advances.writeRow = [run](RowContext& row) {
    const TsvFields& f = row.fields;
    // Read whole before the numbering moves.
    const std::int32_t invoice = f.Int(0);
    const dao::Variant date = f.Value(K::Date, 1);
    if (row.line <= run->line || invoice != run->invoice) run->ord = 0;
    run->line = row.line;
    run->invoice = invoice;
    const std::int16_t ord = ++run->ord;
    AddInvoiceRow(row, [ord, invoice, date](RowContext& r) {
      SetFieldLong(*r.rs, "inv_id", invoice);
      SetFieldShort(*r.rs, "ord", ord);
      r.rs->SetField("full_no", r.fields.Value(K::Stored, 2, 30));
      r.rs->SetField("ref", r.fields.Value(K::Stored, 3, 36));
      r.rs->SetField("inv_date", date);
    });
  };
  out.push_back(std::move(advances));
  return out;
}

TableLayout InvoiceNotesTable() {
  TableLayout t = ObjectTable("InvNotes.tsv", "InvNotes", "uwag do faktur", {});
  t.fieldCount = 4;
  t.setFields = [](RowContext& row) {
    const TsvFields& f = row.fields;
    row.rs->SetField("cat", f.Value(K::Stored, 0, 12));
    row.rs->SetField("note1", f.Value(K::Memo, 1, 255));
    // "1" marks a note that is not optional.
    WriteFieldBool(*row.rs, "optional", !f.Flag(2));
  };
  return t;
}

}  // namespace kdx
