#include "exchange/restore/invoicetables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bank/currency/currencyrate.h"
#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "documents/shared/sharedrecords.h"
#include "exchange/export/invoicefiles.h"
#include "exchange/restore/firmtables.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicechecks.h"
#include "invoicing/model/invoicerow.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

using K = ColumnKind;

constexpr int kInvoiceSteps = 11;

// Column 43's margin kind (0 none, 1 to 4) as the option byte keeps it.
std::uint8_t MarginKindToFlags(std::int32_t kind) {
  return kind == 0 ? 0 : static_cast<std::uint8_t>(0x08 | ((kind - 1) << 5));
}

std::unique_ptr<InvLine> LineFromFields(const TsvFields& f) {
  auto l = std::make_unique<InvLine>();
  l->position = static_cast<std::uint16_t>(f.Short(1));
  const std::string code = f.Text(2);
  // Only a digit code is longer than 10 characters; any other is cut.
  if (!EncodeLongDigits(*l, code)) EncodeLongDigits(*l, f.Text(2, 10));
  l->SetDescription(f.Memo(3));
  l->SetUnit(f.Utf8Text(4));
  l->price = f.PreciseAmount(5);
  l->quantity = f.ScaledNumber(6);
  l->rateCode = FieldByte(f, 7);
  l->fromStock = f.Flag(8) ? 1 : 0;
  // A margin line keeps its purchase price in the classification's bytes.
  if (!f.Raw(9).empty())
    l->SetClassification(f.Text(9));
  else
    l->SetPurchasePrice(f.PreciseAmount(10));
  l->SetAccount(f.Text(11));
  l->gtu = FieldByte(f, 12);
  l->exemptKind = FieldByte(f, 13);
  l->SetExemptText(f.Text(14));
  l->art100 = f.Flag(15) ? 1 : 0;
  l->annex15 = f.Flag(16) ? 1 : 0;
  return l;
}

std::string NumberText(const TsvFields& f) { return std::to_string(f.Int(5)) + f.Text(6); }

// The header's columns that carry their field as they stand, then those the
// file makes of others (the kind's rules, bits, the joined notes).
void SetHeader(dao::CdbRecordset& rs, const TsvFields& f, const RestoreContext& run,
               std::int16_t type, std::int32_t baseId) {
  SetDeclaredColumns(InvoiceHeaderColumns(), f, &rs, run);
  SetFieldLong(rs, "flags", f.Int(10));
  const auto notes = SplitInvoiceNotes(f.Memo(18));
  const char* noteFields[] = {"note1", "note2", "note3"};
  for (int i = 0; i < 3; ++i) rs.SetField(noteFields[i], TextToVariantOrNull(notes[i]));
  rs.SetField("spare1", dao::Variant::Currency(f.Currency(28).ToStoredRaw()));
  // Pro formas, orders and corrections count as settled.
  const bool settledKind = type == -1 || type >= 2;
  const PackedDate settled = settledKind ? 0 : f.Date(35);
  SetFieldLong(rs, "BalDate", static_cast<std::int32_t>(settled));
  WriteFieldBool(rs, "Bal", settledKind || settled != 0);
  if (baseId != 0) SetFieldLong(rs, "ApplyToID", baseId);
  std::uint8_t option = MarginKindToFlags(f.Int(43));
  if (f.Flag(44)) option |= 0x01;
  if (f.Flag(45)) option |= 0x10;
  if (!f.Flag(46)) option |= 0x02;
  if (!f.Flag(47)) option |= 0x04;
  SetFieldShort(rs, "spare2", static_cast<std::int16_t>((FieldByte(f, 24) << 8) | option));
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
  SetHeader(rs, f, row.run, type, baseId);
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
  if (block.AddCorrection(f.Date(7), f.Int(5), f.Text(6), f.Amount(27), lines) < 0) {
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
  TableLayout t = ObjectTable("inv_hdr.tsv", "Invoice", "faktur", InvoiceHeaderColumns());
  t.progress = kInvoiceSteps;
  t.spread = true;
  LinesLayout lines;
  lines.file = "inv_lin.tsv";
  lines.columns = InvoiceLineColumns();
  lines.headerKey = IdKey;
  lines.lineKey = IdKey;
  lines.writeGroup = WriteInvoice;
  t.lines = std::move(lines);
  return t;
}

std::vector<TableLayout> InvoicePaymentLayouts() {
  std::vector<TableLayout> out;
  TableLayout payments = ObjectTable("inv_pay.tsv", "inv_pay", "płatności do faktur", InvoicePaymentColumns());
  payments.writeRow = [](RowContext& row) { AddInvoiceRow(row, SetPayment); };
  out.push_back(std::move(payments));

  TableLayout advances = ObjectTable("prev_adv.tsv", "prev_adv", "numerów poprzednich faktur zaliczkowych",
                                     PreviousAdvanceColumns());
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
      r.rs->SetField("full_no", r.fields.Column(2));
      r.rs->SetField("ref", r.fields.Column(3));
      r.rs->SetField("inv_date", date);
    });
  };
  out.push_back(std::move(advances));
  return out;
}

TableLayout InvoiceNotesTable() {
  TableLayout t = ObjectTable("InvNotes.tsv", "InvNotes", "uwag do faktur", InvoiceNoteColumns());
  // The designed file's fourth field, kept nowhere.
  t.fieldCount = 4;
  t.setFields = [](RowContext& row) {
    const TsvFields& f = row.fields;
    row.rs->SetField("cat", f.Column(0));
    row.rs->SetField("note1", f.Column(1));
    // "1" marks a note that is not optional.
    WriteFieldBool(*row.rs, "optional", !f.Flag(2));
  };
  return t;
}

}  // namespace kdx
