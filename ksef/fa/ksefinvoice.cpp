/*
 * Turns a stored correction into the FA document KSeF receives. Load fills the object from two
 * rows of the Invoice table, the correction's and then that of the invoice it corrects, and
 * everything else works from those members, so it has to succeed first. The amounts are not copied
 * from the row: the lines before and after the correction are each priced as an invoice of their
 * own and the two results subtracted. WriteFaXml gathers members and differences into an FaSource
 * and passes it to WriteFaDocument. A correction of a final invoice needs the database again at
 * that point, to read the advances.
 */
#include "ksef/fa/ksefinvoice.h"

#include <algorithm>

#include "bank/currency/conversions.h"
#include "base/amount/amountrange.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicechecks.h"
#include "invoicing/model/invoicerow.h"
#include "invoicing/model/orderadvances.h"
#include "invoicing/model/vatrates.h"
#include "ksef/fa/fawriter.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;

namespace {

// Text of nothing but blanks comes back empty, so a reason of spaces counts as no reason. Once a
// first non-blank is found a last one exists too, so the length can't underflow.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A KSeF number is the invoice's own once KSeF accepted it (time_done set).
std::string AcceptedKsefNumber(dao::CdbRecordset& rs) {
  std::int64_t done = 0;
  ReadFieldTime(rs, "time_done", &done);
  const dao::Variant& v = rs.FieldValue("time_done");
  // The variant's type is checked as well as the value: a stored date that reads as 0 still counts
  // as set, and only a column with no date in it gives the empty number.
  if (done == 0 && v.vt() != dao::VT_DATE) return {};
  std::string ref;
  ReadFieldString(rs, "ref", &ref);
  return ref;
}

// The options are the low byte of spare2; the whole value goes out through the pointer for the
// caller that also needs the high byte. A value of 0x0312 gives the options 0x12.
std::uint8_t OptionByte(dao::CdbRecordset& rs, std::int16_t* spare2 = nullptr) {
  std::int16_t value = 0;
  ReadFieldAsShort(rs, "spare2", &value);
  if (spare2) *spare2 = value;
  return static_cast<std::uint8_t>(value & 0xFF);
}

bool AdvanceCorrection(const KsefInvoice& k) { return k.type == 2 && k.typex == 1; }

// One side of a correction priced as an invoice of its own.
ClipInvoice Side(const KsefInvoice& k, bool after) {
  ClipInvoice side;
  side.type = 0;
  // An advance's sides come to its amounts; a final invoice's are its
  // lines priced whole, the advances it deducts being the same on both.
  side.typex = AdvanceCorrection(k) ? 1 : 0;
  side.grossPricing = k.grossPricing;
  side.taxByItem = k.taxByItem;
  side.reverseCharge = k.reverseCharge;
  side.marginKind = k.marginKind;
  side.rateSet = k.scale;
  side.currency = k.currency;
  // With P_15ZK 1000.00 and a correction of -200.00 the side before comes to 1000.00 and the side
  // after to 800.00.
  side.advanceAmount = after ? k.p15zk + k.docAmount : k.p15zk;
  // The lines are copied, so a side can be priced without touching the correction.
  for (int i = 0; i < k.LineCount(); ++i)
    if (const InvLine* line = after ? k.LineAt(i) : k.LineBefore(i)) side.lines.push_back(*line);
  return side;
}

}  // namespace

KsefInvoice::KsefInvoice() = default;
KsefInvoice::~KsefInvoice() = default;

std::string KsefInvoice::FullNumber() const {
  return std::to_string(number) + AppendSlashPart(suffix, series);
}

// A position the correction left alone falls back to its line before. It then stands on both sides
// with the same values and cancels out in the differences.
const InvLine* KsefInvoice::LineAt(int i) const {
  if (const InvLine* line = corrected_.At(i)) return line;
  return before_.At(i);
}

// Returns false after a failure, with the members read up to then already overwritten, so the
// object is fit for use only after true.
bool KsefInvoice::Load(std::int32_t firmId, std::int32_t invoiceId) {
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbDatabase& db = *ref.GetDatabase();
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(invoiceId)});
    if (rs.GetNoMatch()) {
      MsgBox("Nie znaleziono dokumentu");
      return false;
    }
    ReadFieldAsLong(rs, "ID", &id);
    ReadFieldAsShort(rs, "Type", &type);
    std::uint8_t sub = 0;
    ReadFieldByte(rs, "typex", &sub);
    typex = sub;
    ReadFieldAsLong(rs, "No", &number);
    ReadFieldString(rs, "NoSuffix", &suffix);
    ReadFieldString(rs, "series", &series);
    GetDateField(rs, "DocDate", issueDate);
    GetDateField(rs, "AgeDate", dueDate);
    GetDateField(rs, "ShipDate", shipDate);
    ReadFieldBool(rs, "ShipMonthly", &shipMonthly);
    ReadBuyerColumns(rs, *this);
    ReadFieldString(rs, "reason", &reason);
    reason = Trimmed(reason);
    notes = ReadInvoiceNotes(rs);
    ReadFieldBool(rs, "TaxByItem", &taxByItem);
    ReadFieldAsLong(rs, "ApplyToID", &applyToId);
    ReadFieldAsLong(rs, "ApplyNo", &applyNumber);
    ReadFieldString(rs, "ApplyNoSuffix", &applySuffix);
    GetDateField(rs, "ApplyDate", applyDate);
    ReadFieldString(rs, "BankAcct", &bankAccount);
    ReadFieldByte(rs, "doc_type", &docType);
    ReadFieldAsLong(rs, "proc", &proc);
    const std::uint8_t option = OptionByte(rs);
    // Cleared first so that loading another document into the same object leaves nothing of the
    // last one.
    marginKind = 0;
    reverseCharge = 0;
    // A correction of an invoice keeps the invoice's procedures.
    if (type == 2) {
      marginKind = MarginKindOfOption(option);
      reverseCharge = (option & 0x10) ? 1 : 0;
    }
    GetAmountField(rs, "P_15ZK", p15zk);
    GetAmountField(rs, "DocAmt", docAmount);
    std::uint8_t booked = 0;
    ReadFieldByte(rs, "TypKorekty", &booked);
    // Stored before the choice was asked (0): booked when issued.
    correctionEffect = booked == 1 ? 1 : 2;
    ksefNumber = AcceptedKsefNumber(rs);

    // The same recordset now moves to the corrected invoice, so every field read below is that
    // invoice's. Whatever is needed of the correction's own row, applyToId and applyDate among
    // them, has to be read above this line.
    rs.Seek("=", {dao::Variant(applyToId)});
    if (rs.GetNoMatch()) {
      MsgBox("Nie znaleziono korygowanej faktury");
      return false;
    }
    currency = ReadStoredCurrency(rs);
    std::int16_t spare2 = 0;
    const std::uint8_t corrected = OptionByte(rs, &spare2);
    grossPricing = PricesIncludeVat(corrected) ? 1 : 0;
    // These two bits switch a signature off: options of 0 leave both on, 0x02 drops the receiver's
    // only.
    receiverSigns = (corrected & 0x02) ? 0 : 1;
    issuerSigns = (corrected & 0x04) ? 0 : 1;
    // The rate set is picked by the corrected invoice's date, not the correction's, and both sides
    // are then priced with it.
    if (!RateSetOfRow(spare2, applyDate, scale)) return false;
    ReadFieldAsLong(rs, "flags", &flags);
    flags &= 7;
    if (marginKind != 0) ReadFieldString(rs, "dok_nab", &purchaseDoc);
    ReadFieldString(rs, "series", &correctedSeries);
    correctedKsefNumber = AcceptedKsefNumber(rs);
    ReadFieldAsLong(rs, "ApplyToID", &correctedApplyToId);
    {
      std::int16_t correctedType = 0;
      CDate correctedIssue, correctedShip;
      ReadFieldAsShort(rs, "Type", &correctedType);
      GetDateField(rs, "DocDate", correctedIssue);
      GetDateField(rs, "ShipDate", correctedShip);
      // Worked out from the corrected invoice's type and dates; the correction's own dates play no
      // part.
      correctedTaxPoint = SupplyTaxPoint(correctedType, correctedIssue.ToPacked(), correctedShip.ToPacked());
    }

    InvLineBlock block;
    block.ReadFromRecord(rs);
    // The corrected invoice's row holds the lines of its corrections too; this one is found there
    // by its issue date and number. Both must match the entry, or the document can't be loaded.
    const int entry = block.FindCorrection(issueDate.ToPacked(), number);
    if (entry < 0) {
      MsgBox("Błąd odczytu korekty");
      return false;
    }
    before_.Clear();
    corrected_.Clear();
    block.LinesBefore(entry, before_);
    block.CorrectionLinesAt(entry, corrected_);
    // Positions are counted by the lines before, capped at the slots of the array, and the loops
    // over lines stop there.
    lineCount_ = std::min(before_.Size(), LinePtrArray::kSlots);

    advances.clear();
    if (type == 2 && (typex == 1 || typex == 2)) {
      dao::CdbRecordset prev = db.OpenRecordset("prev_adv", dao::dbOpenTable, dao::dbReadOnly);
      prev.SetIndex("ord");
      if (!ReadPreviousAdvances(prev, id, advances)) return false;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

void KsefInvoice::VatTotals(CAmount& total, CAmount& net, RateSummary& rows, CAmount& art100,
                            int* quantityDecimals) const {
  Differences(total, net, rows, art100, quantityDecimals, nullptr);
}

// Prices side 0 (before) and side 1 (after) and gives after minus before. Sides of 123.00 with
// 23.00 VAT and 98.40 with 18.40 VAT give a total of -24.60, VAT of -4.60 and a net of -20.00. The
// last two pointers may be null.
void KsefInvoice::Differences(CAmount& total, CAmount& net, RateSummary& rows, CAmount& art100,
                              int* quantityDecimals, CAmount* totalBefore) const {
  const VatRateTable rates = VatRatesOfSet(scale);
  const bool scaled = AdvanceCorrection(*this);
  CAmount totals[2], nets[2], services[2];
  RateSummary sides[2];
  int decimals[2] = {0, 0};
  for (int s = 0; s < 2; ++s) {
    const ClipInvoice side = Side(*this, s == 1);
    side.ComputeTotals(rates, totals[s], nets[s], sides[s], services[s], &decimals[s]);
    // A corrected advance comes to its amounts.
    if (scaled && !side.advanceAmount.IsNull() && totals[s] != side.advanceAmount)
      totals[s] = side.advanceAmount;
  }
  total = totals[1] - totals[0];
  // Net starts as the total and loses each rate's VAT in the loop, so net and VAT always add up to
  // the total.
  net = total;
  for (std::size_t c = 0; c < rows.size(); ++c) {
    rows[c].value = sides[1][c].value - sides[0][c].value;
    rows[c].vat = sides[1][c].vat - sides[0][c].vat;
    // The difference is converted, not each side, so a rate is rounded once. Net above keeps to
    // the invoice's currency.
    rows[c].vatPln = currency.IsHome() ? rows[c].vat : ConvertAmountToCurrency(rows[c].vat, currency);
    net -= rows[c].vat;
  }
  art100 = services[1] - services[0];
  if (quantityDecimals) *quantityDecimals = std::max(decimals[0], decimals[1]);
  if (totalBefore) *totalBefore = totals[0];
}

bool KsefInvoice::FinalCorrectionTotals(std::int32_t firmId, FaSource& s) const {
  // Both sides from their lines: the order's advances, the same on both,
  // fall out of the differences. P_15ZK is what the final invoice claimed
  // before: its lines less the advances (art. 106f ust. 3).
  CAmount net, before;
  Differences(s.total, net, s.rows, s.art100, nullptr, &before);
  ClipInvoice settlement;
  // Carries just the corrected invoice's id and its order's, which ReadAdvanceRows works from to
  // fill in the advances.
  settlement.id = applyToId;
  settlement.applyToId = correctedApplyToId;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    // A final invoice without its order has no advances to take.
    if (correctedApplyToId != 0 && !ReadAdvanceRows(*ref.GetDatabase(), settlement)) return false;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // Lines of 1000.00 before the correction with advances of 300.00 give 700.00. A null result
  // means the amount is out of range, and no document is written.
  s.p15zk = settlement.SettlementDue(before);
  if (s.p15zk.IsNull()) {
    ShowTotalOutOfRange("Kwota P_15ZK faktury " + FullNumber(), {},
                        "Plik faktury nie został utworzony.");
    return false;
  }
  return true;
}

// The source holds pointers to this object's lines, not copies, so it must not outlive the object.
// An empty text means a problem stopped the work.
std::string KsefInvoice::WriteFaXml(std::int32_t firmId, const FirmRecord& firm,
                                    std::uint8_t schemaIndex) const {
  FaSource s;
  s.type = type;
  s.typex = typex;
  s.issueDate = issueDate;
  s.dueDate = dueDate;
  s.shipDate = shipDate;
  s.fullNumber = FullNumber();
  s.nip = nip;
  s.name = name;
  s.address = address;
  s.country = country;
  s.recipientName = recipientName;
  s.recipientAddress = recipientAddress;
  s.recipientRole = recipientRole;
  s.gross = grossPricing != 0;
  s.taxByItem = taxByItem != 0;
  s.reverseCharge = reverseCharge != 0;
  s.marginKind = marginKind;
  s.scale = scale;
  s.proc = proc;
  s.docType = docType;
  s.deliveryKind = flags & 7;
  s.currency = currency;
  s.notes = notes;
  s.bankAccount = bankAccount;
  s.applyDate = applyDate;
  s.applyNumber = applyNumber;
  s.applySuffix = applySuffix;
  // Number, suffix and series here name the corrected invoice; the correction's own series is
  // already part of fullNumber.
  s.series = correctedSeries;
  s.advances = advances;
  static const InvLine kEmpty{};
  for (int i = 0; i < lineCount_; ++i) {
    const InvLine* before = LineBefore(i);
    if (!before) continue;
    // Both lists grow together, which keeps entry n of one matched with entry n of the other even
    // when a position is skipped.
    s.linesBefore.push_back(before);
    const InvLine* after = LineAt(i);
    s.lines.push_back(after ? after : &kEmpty);
  }
  s.correction = true;
  s.correctedTaxPoint = correctedTaxPoint;
  s.reason = reason;
  s.correctedKsefNumber = correctedKsefNumber;
  s.correctionEffect = correctionEffect;
  // Only a final invoice's correction has its P_15ZK worked out anew; the others use the amount
  // stored in their row.
  if (type == 2 && typex == 2) {
    if (!FinalCorrectionTotals(firmId, s)) return {};
  } else {
    CAmount net;
    VatTotals(s.total, net, s.rows, s.art100);
    s.p15zk = p15zk;
  }
  // P_15 of a correction is the difference, not the new total, and is taken once either branch has
  // set it.
  s.p15 = s.total;
  return WriteFaDocument(s, firmId, firm, schemaIndex);
}
