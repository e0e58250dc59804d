#include "invoicing/model/correction.h"

#include <cstring>

#include "bank/currency/conversions.h"
#include "base/amount/amountrange.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/utf8.h"
#include "base/validators/countries.h"
#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "invoicing/goods/accumulator.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicerow.h"
#include "invoicing/model/numbering.h"
#include "invoicing/model/vatrates.h"
#include "invoicing/model/zwbases.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;

namespace {

bool DescriptionsDiffer(const InvLine& a, const InvLine& b) {
  for (int i = 0; i < InvLine::kDescriptionLines; ++i)
    if (a.DescriptionLine(i) != b.DescriptionLine(i)) return true;
  return false;
}

// One side of a correction as one document of the issuing model.
ClipInvoice CorrSide(const CorrectionDoc& doc, bool after) {
  ClipInvoice side;
  side.grossPricing = doc.grossPricing;
  side.taxByItem = doc.taxByItem;
  side.type = doc.type >= 2 ? static_cast<std::int16_t>(doc.type - 2) : doc.type;
  // A final invoice's sides are the order's lines priced whole: its
  // advances are the same on both sides, so what it changes is what they
  // change (art. 106f ust. 3, art. 106j ust. 2 pkt 5).
  side.typex = doc.type == -1                                      ? 1
               : doc.IsAdvanceType() && !doc.IsAdvanceCorrection() ? 0
                                                                   : doc.typex;
  side.marginKind = doc.marginKind;
  side.reverseCharge = doc.reverseCharge;
  side.rateSet = doc.rateSet;
  side.currency = doc.currency;
  side.advanceAmount = after ? doc.p15zk + doc.CorrectionAmount() : doc.p15zk;
  side.lines.reserve(doc.items.size());
  for (std::size_t i = 0; i < doc.items.size(); ++i)
    side.lines.push_back(after ? doc.LineAt(i) : doc.items[i].before);
  return side;
}

constexpr const char* kCorrectionNotSaved = "Korekta nie została zapisana.";

InvoiceFinding CorrRefuse(std::string text, CheckField focus) {
  return {MB_OK | MB_ICONEXCLAMATION, std::move(text), focus, 0};
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::uint8_t CorrectionChangedFlags(const InvLine& before, const InvLine& after, bool margin) {
  std::uint8_t flags = 0;
  if (DescriptionsDiffer(before, after) || before.Unit() != after.Unit()) flags |= 2;
  const bool classification = margin ? std::memcmp(before.classification, after.classification, 8) != 0
                                     : before.Classification() != after.Classification();
  if (classification || before.price != after.price || before.quantity != after.quantity ||
      before.rateCode != after.rateCode)
    flags |= 4;
  if (before.exemptKind != after.exemptKind || before.ExemptText() != after.ExemptText()) flags |= 1;
  return flags;
}

std::string CorrectionDoc::FullNumber() const { return std::to_string(number) + AppendSlashPart(suffix, series); }

std::string CorrectionDoc::ApplyFullNumber() const {
  return std::to_string(applyNumber) + AppendSlashPart(applySuffix, series);
}

const InvLine& CorrectionDoc::LineAt(std::size_t i) const {
  const CorrItem& item = items.at(i);
  return item.Corrected() ? item.after : item.before;
}

std::vector<PrevAdvance> CorrectionDoc::AdvancesBefore(std::int16_t kind) const {
  if (advanceEntries.empty()) return advances;
  AdvEntry self;
  self.Set(issueDate.ToPacked(), kind, number, {}, {}, {});
  std::vector<PrevAdvance> out;
  for (const AdvEntry& e : advanceEntries) {
    if (AdvEntry::Compare(e, self) > 0) continue;
    out.push_back({e.date, AdvEntryFullNumber(e), e.ksefNumber});
  }
  return out;
}

bool CorrectionDoc::AnyCorrected() const {
  for (const CorrItem& item : items)
    if (item.Corrected()) return true;
  return false;
}

bool CorrectionDoc::TracksStock() const {
  if (type == -1) return applyDocType == 1;
  if (type == 2) return typex != 1;
  return type == 3;
}

CorrectionTotals CorrectionDoc::ComputeTotals() const {
  CorrectionTotals out;
  const VatRateTable rates = VatRatesOfSet(rateSet);
  const ClipInvoice before = CorrSide(*this, false);
  const ClipInvoice after = CorrSide(*this, true);
  CAmount netB, netA, artB, artA;
  RateSummary rowsB, rowsA;
  int decB = 0, decA = 0;
  before.ComputeTotals(rates, out.grossBefore, netB, rowsB, artB, &decB);
  after.ComputeTotals(rates, out.grossAfter, netA, rowsA, artA, &decA);
  if (IsAdvanceCorrection()) {
    out.grossBefore = before.advanceAmount;
    out.grossAfter = after.advanceAmount;
  }
  out.receivable = out.grossAfter - out.grossBefore;
  out.net = out.receivable;
  for (int c = 0; c < 12; ++c) {
    RateRow& row = out.rows[static_cast<std::size_t>(c)];
    row.value = rowsA[static_cast<std::size_t>(c)].value - rowsB[static_cast<std::size_t>(c)].value;
    row.vat = rowsA[static_cast<std::size_t>(c)].vat - rowsB[static_cast<std::size_t>(c)].vat;
    row.vatPln = ConvertAmountToCurrency(row.vat, currency);
    out.net -= row.vat;
  }
  out.art100 = artA - artB;
  out.quantityDecimals = std::max(decA, decB);
  return out;
}

bool CorrectionRaises(const CorrectionTotals& totals) {
  CAmount vat;
  for (const RateRow& row : totals.rows) vat += row.vat;
  return totals.net > CAmount() || vat > CAmount();
}

std::uint8_t CorrectionDoc::CorrectionType(const CorrectionTotals& totals) const {
  return causeAtSale && CorrectionRaises(totals) ? 1 : 2;
}

bool ReadCorrectedDocument(dao::CdbDatabase& db, CorrectionDoc& doc, bool isNew) {
  try {
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(doc.applyToId)});
    if (rs.GetNoMatch()) {
      MsgBox("Nie znaleziono korygowanej faktury", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    doc.currency = ReadStoredCurrency(rs);
    std::int16_t spare2 = 0;
    ReadFieldAsShort(rs, "spare2", &spare2);
    const auto option = static_cast<std::uint8_t>(spare2 & 0xFF);
    doc.grossPricing = PricesIncludeVat(option) ? 1 : 0;
    doc.receiverSigns = (option & 0x02) ? 0 : 1;
    doc.issuerSigns = (option & 0x04) ? 0 : 1;
    if (!RateSetOfRow(spare2, doc.applyDate, doc.rateSet)) return false;
    std::uint8_t docType = 0;
    ReadFieldByte(rs, "doc_type", &docType);
    doc.applyDocType = docType;
    if (isNew) {
      doc.docType = doc.type == -1 ? 0 : docType;
      std::int32_t flags = 0;
      ReadFieldAsLong(rs, "flags", &flags);
      doc.shipDateKind = static_cast<std::uint8_t>(flags & 7);
    }
    if (doc.marginKind != 0) ReadFieldString(rs, "dok_nab", &doc.purchaseDoc);
    doc.applyKsefNumber.clear();
    if (!rs.FieldValue("time_done").IsNull()) ReadFieldString(rs, "ref", &doc.applyKsefNumber);

    InvLineBlock block;
    block.ReadFromRecord(rs);
    LinePtrArray before;
    LinePtrArray after;
    doc.laterExist = false;
    doc.guardDate = 0;
    doc.guardNumber = 0;
    if (isNew) {
      block.LinesAfterCorrections(block.CorrCount(), before);
      if (block.CorrCount() > 0) {
        const CorrEntry& last = block.Entry(block.CorrCount() - 1);
        doc.guardDate = static_cast<PackedDate>(last.date);
        doc.guardNumber = last.number;
      }
    } else {
      const int index = block.FindCorrection(doc.storedDate, doc.storedNumber);
      if (index < 0) {
        MsgBox("Błąd odczytu korekty", MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      block.LinesAfterCorrections(index, before);
      block.CorrectionLinesAt(index, after);
      doc.laterExist = index + 1 < block.CorrCount();
      if (index > 0) {
        const CorrEntry& prior = block.Entry(index - 1);
        doc.guardDate = static_cast<PackedDate>(prior.date);
        doc.guardNumber = prior.number;
      }
    }
    doc.items.clear();
    const bool margin = doc.marginKind != 0;
    for (int s = 0; s < before.Size(); ++s) {
      const InvLine* line = before.At(s);
      if (!line) continue;
      CorrItem item;
      item.before = *line;
      item.after = *line;
      if (const InvLine* changed = after.At(s)) {
        item.after = *changed;
        item.changed = CorrectionChangedFlags(item.before, item.after, margin);
      }
      if (WarnUnknownVatRate(item.before.rateCode) || WarnUnknownVatRate(item.after.rateCode)) return false;
      doc.items.push_back(item);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool LoadCorrection(dao::CdbDatabase& db, std::int32_t id, CorrectionDoc& doc) {
  doc = CorrectionDoc();
  try {
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(id)});
    if (rs.GetNoMatch()) {
      MsgBox("Nie znaleziono dokumentu", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    std::uint8_t b = 0;
    doc.id = id;
    ReadFieldString(rs, "series", &doc.series);
    ReadFieldAsShort(rs, "Type", &doc.type);
    ReadFieldByte(rs, "typex", &doc.typex);
    ReadFieldAsLong(rs, "No", &doc.number);
    ReadFieldString(rs, "NoSuffix", &doc.suffix);
    GetDateField(rs, "DocDate", doc.issueDate);
    GetDateField(rs, "AgeDate", doc.dueDate);
    GetDateField(rs, "ShipDate", doc.shipDate);
    ReadFieldBool(rs, "ShipMonthly", &doc.shipMonthly);
    std::int32_t flags = 0;
    ReadFieldAsLong(rs, "flags", &flags);
    doc.shipDateKind = static_cast<std::uint8_t>(flags & 7);
    ReadBuyerColumns(rs, doc);
    ReadFieldString(rs, "reason", &doc.reason);
    doc.reason = Trimmed(doc.reason);
    doc.notes = ReadInvoiceNotes(rs);
    ReadFieldBool(rs, "TaxByItem", &b);
    doc.taxByItem = b;
    std::int16_t spare2 = 0;
    ReadFieldAsShort(rs, "spare2", &spare2);
    doc.optionByte = static_cast<std::uint8_t>(spare2 & 0xFF);
    doc.marginKind = MarginKindOfOption(doc.optionByte);
    doc.reverseCharge = (doc.optionByte & 0x10) ? 1 : 0;
    ReadFieldAsLong(rs, "ApplyToID", &doc.applyToId);
    ReadFieldAsLong(rs, "ApplyNo", &doc.applyNumber);
    ReadFieldString(rs, "ApplyNoSuffix", &doc.applySuffix);
    GetDateField(rs, "ApplyDate", doc.applyDate);
    ReadFieldString(rs, "BankAcct", &doc.bankAccount);
    ReadFieldByte(rs, "doc_type", &doc.docType);
    ReadFieldAsLong(rs, "proc", &doc.proc);
    GetAmountField(rs, "P_15ZK", doc.p15zk);
    GetAmountField(rs, "DocAmt", doc.amount);
    doc.afterAmount = doc.p15zk + doc.amount;
    std::uint8_t correctionType = 0;
    ReadFieldByte(rs, "TypKorekty", &correctionType);
    doc.causeAtSale = correctionType == 1 ? 1 : 0;
    if (!rs.FieldValue("time_done").IsNull()) ReadFieldString(rs, "ref", &doc.ksefNumber);
    doc.storedDate = doc.issueDate.ToPacked();
    doc.storedNumber = doc.number;
    if (doc.IsAdvanceType()) {
      dao::CdbRecordset prevAdv = db.OpenRecordset("prev_adv", dao::dbOpenTable, dao::dbReadOnly);
      prevAdv.SetIndex("ord");
      if (!ReadPreviousAdvances(prevAdv, id, doc.advances)) return false;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return ReadCorrectedDocument(db, doc, false);
}

bool LoadCorrection(std::int32_t firmId, std::int32_t id, CorrectionDoc& doc) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return false;
  return LoadCorrection(*ref.GetDatabase(), id, doc);
}

void StoredCorrectionStock(const CorrectionDoc& doc, GoodsQtyAccumulator& stored) {
  stored.Reset();
  stored.SetMode(doc.ReservationMode() ? GoodsQtyAccumulator::kReservation : GoodsQtyAccumulator::kStock);
  if (doc.id == 0 || !doc.TracksStock()) return;
  for (const CorrItem& item : doc.items)
    if (item.Corrected() && item.after.fromStock && item.after.QuantityAsAmount() != item.before.QuantityAsAmount())
      stored.Add(DecodeBase36Digits(item.after), item.after.QuantityAsAmount() - item.before.QuantityAsAmount());
}

void CurrentCorrectionStock(const CorrectionDoc& doc, const GoodsQtyAccumulator& stored,
                            GoodsQtyAccumulator& current) {
  current.Reset();
  current.SetMode(stored.GetMode());
  current.AddAll(stored);
  if (!doc.TracksStock()) return;
  for (const CorrItem& item : doc.items)
    if (item.Corrected() && item.after.fromStock && item.after.QuantityAsAmount() != item.before.QuantityAsAmount())
      current.Add(DecodeBase36Digits(item.after), item.before.QuantityAsAmount() - item.after.QuantityAsAmount());
}

std::vector<InvoiceFinding> CorrectionFindingsBefore(const CorrectionCheckInput& in) {
  std::vector<InvoiceFinding> out;
  CorrectionDoc& doc = *in.doc;
  auto refuse = [&](std::string text, CheckField focus) {
    out.push_back(CorrRefuse(std::move(text), focus));
    return out;
  };
  if (in.issueDateState == EntryState::kEmpty) return refuse(LoadStringId(65199), CheckField::kIssueDate);
  if (in.issueDateState == EntryState::kInvalid) return refuse(LoadStringId(65190), CheckField::kIssueDate);
  if (doc.issueDate < doc.applyDate)
    return refuse("Data korekty nie może być wcześniejsza niż\ndata wystawienia korygowanego dokumentu",
                  CheckField::kIssueDate);
  if (doc.guardDate != 0) {
    const CDate guard(doc.guardDate);
    const bool early = doc.issueDate < guard;
    const bool sameDay = doc.issueDate == guard;
    if (early || (sameDay && doc.guardNumber >= doc.number)) {
      InvoiceFinding f = CorrRefuse("Żeby zachować porządek korekt, data i numer tej korekty\nmuszą być większe niż " +
                                    guard.Format(true) + " i " + std::to_string(doc.guardNumber),
                                CheckField::kIssueDate);
      if (early) doc.issueDate = guard;
      if (doc.number <= doc.guardNumber) doc.number = doc.guardNumber + 1;
      out.push_back(std::move(f));
      return out;
    }
  }
  if (doc.type != 3) {
    ZwBases before, after;
    bool basesOnly = true;
    for (std::size_t i = 0; i < doc.items.size(); ++i) {
      const CorrItem& item = doc.items[i];
      if (item.before.rateCode == 3) before.Add(item.before.exemptKind, item.before.ExemptText());
      const InvLine& now = item.Corrected() ? item.after : item.before;
      if (now.rateCode == 3 && !after.Add(now.exemptKind, now.ExemptText())) {
        out.push_back(CorrRefuse(LoadStringId(11106), CheckField::kLines));
        out.back().line = static_cast<int>(i);
        return out;
      }
      if (item.changed & ~1) basesOnly = false;
    }
    if (!doc.AnyCorrected()) {
      if (!doc.IsAdvanceType()) return refuse("Trzeba skorygować choć jedną pozycję", CheckField::kLines);
    } else if (basesOnly && before.Equals(after)) {
      return refuse("Podstawa prawna zwolnienia dla całej faktury się nie zmieniła - korekta jest bezprzedmiotowa",
                    CheckField::kLines);
    }
    if (ToCodePoints(after.JoinedText()).size() > 256)
      return refuse("Po korekcie podstawa prawna zwolnienia jest za długa.\nW JPK_FA i w KSeF można zapisać max. "
                    "256 znaków.",
                    CheckField::kLines);
  } else if (!doc.AnyCorrected()) {
    return refuse("Trzeba skorygować choć jedną pozycję", CheckField::kLines);
  }
  return out;
}

std::vector<InvoiceFinding> CorrectionFindingsAfter(const CorrectionCheckInput& in) {
  std::vector<InvoiceFinding> out;
  const CorrectionDoc& doc = *in.doc;
  if (doc.reason.empty() && (doc.type == 2 || doc.type == 3) && !in.readOnly && !in.sentToKsef) {
    if (doc.issueDate.year() < 2022) {
      out.push_back(CorrRefuse("Trzeba podać przyczynę korekty", CheckField::kReason));
      return out;
    }
    // Yes returns to the reason.
    out.push_back({MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                   "Od 1 stycznia 2022 r. nie ma obowiązku podawania przyczyny korekty, ale może chciałbyś ją "
                   "podać?",
                   CheckField::kReason, IDNO});
  }
  const std::size_t notes = ToCodePoints(doc.notes).size();
  if (notes > 765) {
    const int excess = static_cast<int>(notes - 765);
    const char* ending = excess == 1 ? "" : excess <= 4 ? "i" : "ów";
    out.push_back(CorrRefuse("Uwagi są za długie o " + std::to_string(excess) + " znak" + ending, CheckField::kNotes));
    out.back().excess = excess;
    return out;
  }
  if (!doc.bankAccount.empty()) {
    if (!in.accountCurrency.empty() && in.accountCurrency != doc.currency.Code())
      out.push_back({MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, "Rachunek bankowy jest w innej walucie niż faktura",
                     CheckField::kBankAccount, IDOK});
    const std::string buyerCountry = doc.nip.size() >= 2 ? doc.nip.substr(0, 2) : std::string();
    const bool euroArea = doc.currency.Code() == "EUR" && (GetCountryFlags(buyerCountry) & kCountryEu) != 0 &&
                          (GetCountryFlags(in.accountCountry) & kCountryEu) != 0;
    const bool foreign = IsForeignBuyer(doc.nip) || (!in.accountCountry.empty() && in.accountCountry != "PL");
    if (foreign && !euroArea && in.bic.empty())
      out.push_back({MB_OKCANCEL | MB_ICONQUESTION, "Brak BIC (kod SWIFT) w danych banku", CheckField::kBankAccount,
                     IDOK});
  }
  return out;
}

InvoiceSaveOutcome SaveCorrection(dao::CdbDatabase& db, CorrectionSaveRequest& req) {
  InvoiceSaveOutcome out;
  CorrectionDoc& doc = *req.doc;
  // The corrected lines by their places.
  std::vector<InvLine> afterLines;
  afterLines.reserve(doc.items.size());
  LinePtrArray changed(false);
  for (std::size_t i = 0; i < doc.items.size(); ++i) afterLines.push_back(doc.items[i].after);
  for (std::size_t i = 0; i < doc.items.size(); ++i) {
    if (!doc.items[i].Corrected()) continue;
    afterLines[i].position = static_cast<std::uint16_t>(i + 1);
    changed.Set(static_cast<int>(i), &afterLines[i]);
  }
  const CorrectionTotals totals = doc.ComputeTotals();
  // A figure past the amount's range is no correction to store.
  AmountRangeCheck range;
  const std::string figure = "Kwota korekty nr " + doc.FullNumber();
  range.Whole(totals.receivable, figure);
  range.Whole(totals.net, figure);
  range.Whole(totals.grossBefore, figure);
  range.Whole(totals.grossAfter, figure);
  range.Whole(totals.art100, figure);
  range.Whole(doc.p15zk + totals.receivable, figure);
  for (const RateRow& row : totals.rows) {
    range.Whole(row.value, figure);
    range.Whole(row.vat, figure);
    range.Whole(row.vatPln, figure);
  }
  if (range.Tell({}, kCorrectionNotSaved)) return out;
  doc.amount = totals.receivable;
  if (doc.IsAdvanceType() && !doc.IsAdvanceCorrection()) doc.afterAmount = doc.p15zk + doc.amount;
  const std::uint8_t correctionType = doc.CorrectionType(totals);
  dao::CdbDBEngine& engine = GetDbEngine();
  bool begun = false;
  try {
    engine.BeginTrans();
    begun = true;
    db.LockForWriting();
    if (!NumberStillFree(db, doc.series, doc.issueDate, doc.number, doc.suffix, req.isNew ? 0 : doc.id,
                         req.monthly, req.jointNumbering, doc.type, out))
      return out;
    dao::CdbRecordset base = db.OpenRecordset("Invoice", dao::dbOpenTable);
    base.SetIndex("PrimaryKey");
    base.Seek("=", {dao::Variant(doc.applyToId)});
    if (base.GetNoMatch()) dao::ThrowDaoError(dao::err::kRecordDeleted);
    InvLineBlock block;
    block.ReadFromRecord(base);
    if (!req.isNew) block.RemoveCorrection(doc.storedDate, doc.storedNumber);
    if (block.AddCorrection(doc.issueDate.ToPacked(), doc.number, doc.suffix, doc.amount, changed) < 0) {
      engine.Rollback();
      begun = false;
      MsgBox("Pozycje korekty zajmują zbyt wiele miejsca, by można ją było zapisać.", MB_OK | MB_ICONEXCLAMATION);
      return out;
    }
    CAmount baseAmount;
    GetAmountField(base, "DocAmt", baseAmount);
    if ((baseAmount + block.CorrectionsTotal()).IsNull()) {
      engine.Rollback();
      begun = false;
      ShowTotalOutOfRange("Kwota dokumentu nr " + doc.ApplyFullNumber() + " po korektach", {},
                          kCorrectionNotSaved);
      return out;
    }
    base.Edit();
    block.WriteToRecord(base);
    if ((doc.type == 2 && doc.typex != 1) || doc.type == 3) UpdateInvoiceBalance(db, base);
    base.Update();

    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    if (req.isNew) {
      rs.AddNew();
      SetFieldString(rs, "series", doc.series);
      SetFieldShort(rs, "Type", doc.type);
      SetFieldByte(rs, "typex", doc.typex);
      WriteFieldDate(rs, "AgeDate", &doc.dueDate);
      WriteFieldDate(rs, "ShipDate", &doc.shipDate);
      SetFieldLong(rs, "flags", doc.shipDateKind & 7);
      WriteFieldBool(rs, "ShipMonthly", doc.shipMonthly != 0);
      rs.SetField("NIP", TextToVariantOrNull(doc.nip));
      rs.SetField("VATN", TextToVariantOrNull(PartyVatKey(doc.country, doc.nip)));
      rs.SetField("Name", TextToVariantOrNull(doc.name));
      rs.SetField("Address", TextToVariantOrNull(doc.address));
      rs.SetField("country", TextToVariantOrNull(doc.country));
      rs.SetField("Regon", TextToVariantOrNull(doc.regon));
      rs.SetField("NazwaOdb", TextToVariantOrNull(doc.recipientName));
      rs.SetField("AdresOdb", TextToVariantOrNull(doc.recipientAddress));
      SetFieldByte(rs, "rola_odb", doc.recipientRole);
      SetFieldShort(rs, "PriceLevel", 0);
      SetFieldDouble(rs, "Discount", 0);
      SetFieldShort(rs, "Payment", 0);
      SetFieldLong(rs, "ApplyToID", doc.applyToId);
      WriteFieldDate(rs, "ApplyDate", &doc.applyDate);
      SetFieldLong(rs, "ApplyNo", doc.applyNumber);
      rs.SetField("ApplyNoSuffix", TextToVariantOrNull(doc.applySuffix));
      WriteFieldBool(rs, "Bal", true);
      SetFieldLong(rs, "BalDate", 0);
      SetFieldLong(rs, "proc", doc.proc);
    } else {
      rs.Seek("=", {dao::Variant(doc.id)});
      if (rs.GetNoMatch()) dao::ThrowDaoError(dao::err::kRecordDeleted);
      rs.Edit();
    }
    SetFieldShort(rs, "per", InvoicePeriod(doc.issueDate, req.monthly));
    SetFieldLong(rs, "No", doc.number);
    rs.SetField("NoSuffix", TextToVariantOrNull(doc.suffix));
    WriteFieldDate(rs, "DocDate", &doc.issueDate);
    rs.SetField("Signatory", TextToVariantOrNull(doc.signatory));
    rs.SetField("reason", TextToVariantOrNull(doc.reason));
    const auto notes = SplitInvoiceNotes(doc.notes);
    rs.SetField("note1", TextToVariantOrNull(notes[0]));
    rs.SetField("note2", TextToVariantOrNull(notes[1]));
    rs.SetField("note3", TextToVariantOrNull(notes[2]));
    WriteFieldBool(rs, "TaxByItem", doc.taxByItem != 0);
    WriteFieldAmount(rs, "P_15ZK", &doc.p15zk);
    WriteFieldAmount(rs, "DocAmt", &doc.amount);
    SetFieldByte(rs, "TypKorekty", correctionType);
    SetFieldInt16(rs, "spare2", static_cast<std::int16_t>((doc.rateSet + 1) * 256 + doc.optionByte));
    rs.SetField("spare1", dao::Variant::Currency(doc.currency.ToStoredRaw()));
    rs.SetField("BankAcct", TextToVariantOrNull(doc.bankAccount));
    SetFieldByte(rs, "doc_type", doc.docType);
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    ReadFieldAsLong(rs, "ID", &out.id);

    if (doc.IsAdvanceType()) {
      db.Execute("DELETE FROM prev_adv WHERE inv_id = ?", dao::dbFailOnError, {dao::Variant(out.id)});
      dao::CdbRecordset prev = db.OpenRecordset("prev_adv", dao::dbOpenTable);
      for (const PrevAdvance& a : doc.AdvancesBefore(2)) {
        prev.AddNew();
        SetFieldLong(prev, "inv_id", out.id);
        SetFieldShort(prev, "ord", 2);
        prev.SetField("full_no", TextToVariantOrNull(a.fullNumber));
        prev.SetField("ref", TextToVariantOrNull(a.ksefNumber));
        const CDate date(a.date);
        WriteFieldDate(prev, "inv_date", &date);
        prev.Update();
      }
    }
    if (req.stock) {
      req.stock->SetDatabase(&db);
      req.stock->Apply();
    }
    engine.CommitTrans();
    begun = false;
  } catch (const dao::CdbException& e) {
    if (begun) engine.Rollback();
    ShowNumberedSaveError(e, doc.number, doc.suffix);
    return out;
  }
  doc.id = out.id;
  doc.storedDate = doc.issueDate.ToPacked();
  doc.storedNumber = doc.number;
  out.result = InvoiceSaveResult::kSaved;
  return out;
}
