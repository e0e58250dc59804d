// The Ledger row and the doc_pay rows of a document.
//
// Saving a document keeps these rules:
//  1. All it writes goes in one DocTransaction: the Ledger row, its doc_pay
//     rows, its book rows (pkpir), its sales (SR) or purchase (InputVAT)
//     lines, the numbers they move and the months' stale marks. A failure
//     rolls all of it back; nothing is written into a closed month.
//  2. Before writing, a new record is normalised (Normalize), and every
//     record's purchase register marks RZ, RST, RZB and NPR are computed
//     anew (ComputeRegisterMarks).
//  3. The Ledger row is written before its doc_pay rows: a new row's ID is
//     the one the table gives. The payments are numbered in their order; an
//     edit whose payments changed replaces them all.
//  4. WriteLedgerRow derives from the payments given the bad-debt dates (DK,
//     DP) and the amount still open, so the row agrees with its payments; a
//     document outside VAT stores no figures by rate.
//  5. Amounts are stored in the document's currency; only the readers
//     convert them, at the document's own rate.
//  6. The book rows and register lines are gathered in PostingSets and
//     written last: book rows, purchase lines, sales lines, each with its
//     number, then the stale marks.
//  7. The month sums that follow (sums2 marked stale) are those of the
//     document's event month when it counts there (CountsInEventMonth), of
//     its book rows' dates and of its register lines' dates, the old
//     record's as well as the new one's.
//  8. An edit overwrites no change saved by another workstation since the
//     editor read the row; a deletion takes every book row of the document.
#include <cstring>

#include "base/dates/date.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/record/damageddoc.h"
#include "documents/record/docblock.h"
#include "documents/record/docrecord.h"
#include "documents/record/fieldread.h"
#include "platform/dao/exception.h"
#include "platform/win/utf8.h"

namespace dao = platform::dao;

namespace {

dao::Variant LongOrNull(std::int32_t value) {
  return value ? dao::Variant::Long(value) : dao::Variant::Null();
}

dao::Variant ShortOrNull(std::uint16_t value) {
  return value ? dao::Variant::Short(static_cast<std::int16_t>(value)) : dao::Variant::Null();
}

dao::Variant PackedLong(PackedDate date) {
  return dao::Variant::Long(static_cast<std::int32_t>(date));
}

// A document's KSeF marker: one of the markers, never a value read as
// another (a null or an unknown one is a damaged value naming the row).
std::uint8_t KsefMarkAt(dao::CdbRecordset& rs, int ordinal) {
  const dao::Variant& v = rs.FieldValue(ordinal);
  if (v.IsNull() || !v.IsIntegerKind() || v.lVal() < 0 || v.lVal() > ksefmark::kLast)
    rs.ThrowDamaged(ordinal);
  return static_cast<std::uint8_t>(v.lVal());
}

std::string ReadText(dao::CdbRecordset& rs, std::string_view name, std::size_t maxChars = 0) {
  std::string s = docfield::Text(rs, name);
  if (maxChars) s.assign(platform::win::Utf8Prefix(s, maxChars));
  return s;
}

// A text column into out, cut to maxChars characters when given.
void ReadCutText(dao::CdbRecordset& rs, int ordinal, std::string& out, std::size_t maxChars = 0) {
  TextFromVariant(rs.FieldValue(ordinal), out);
  // The prefix is the text's own beginning: cut in place, mostly nothing.
  if (maxChars) out.resize(platform::win::Utf8Prefix(out, maxChars).size());
}

// The packed block of bin1 and bin2; false for a column of the wrong length.
bool ReadBlock(const dao::Variant& bin1, const dao::Variant& bin2, docblock::Block& block) {
  return ReadBinaryVariant(bin1, block.data(), docblock::kBin1Size) &&
         ReadBinaryVariant(bin2, block.data() + docblock::kBin1Size, docblock::kBin2Size);
}

// A read that failed: false, told unless quiet. A damaged value stops the
// command reading it with its own message, quiet or not: passing over the
// document would leave it out unsaid. Called from a handler only.
bool ReadFailed(const dao::CdbException& e, bool quiet) {
  if (e.Number() == dao::err::kDamaged) throw;
  if (!quiet) ShowDaoError(e);
  return false;
}

}  // namespace

bool DocRecord::ReadLedgerRow(dao::CdbRecordset& rs, bool quiet) {
  try {
    return ReadLedgerRow(rs, LedgerRowColumns(rs), quiet);
  } catch (const dao::CdbException& e) {
    return ReadFailed(e, quiet);
  }
}

LedgerRowColumns::LedgerRowColumns(dao::CdbRecordset& rs)
    : id(rs.FieldIndex("ID")),
      docDate(rs.FieldIndex("DocDate")),
      dataVat(rs.FieldIndex("DataVAT")),
      ord(rs.FieldIndex("ord")),
      rz(rs.FieldIndex("RZ")),
      rst(rs.FieldIndex("RST")),
      rzb(rs.FieldIndex("RZB")),
      npr(rs.FieldIndex("NPR")),
      bin1(rs.FieldIndex("bin1")),
      bin2(rs.FieldIndex("bin2")),
      invDate(rs.FieldIndex("InvDate")),
      ageDate(rs.FieldIndex("AgeDate")),
      iva(rs.FieldIndex("IVA")),
      vatzd(rs.FieldIndex("VATZD")),
      rd(rs.FieldIndex("RD")),
      nrCont(rs.FieldIndex("NrCont")),
      name(rs.FieldIndex("name")),
      addr(rs.FieldIndex("addr")),
      xid(rs.FieldIndex("xid")),
      proc(rs.FieldIndex("proc")),
      gtu(rs.FieldIndex("GTU")),
      sprzKor(rs.FieldIndex("sprz_kor")),
      openAmt(rs.FieldIndex("open_amt")),
      cyDate(rs.FieldIndex("cy_date")),
      cyCode(rs.FieldIndex("cy_code")),
      xrate(rs.FieldIndex("xrate")),
      ref(rs.FieldIndex("ref")),
      tin(rs.FieldIndex("tin")),
      npZdrow(rs.FieldIndex("np_zdrow")),
      kasoPit(rs.FieldIndex("kaso_pit")),
      ksefOzn(rs.FieldIndex("ksef_ozn")) {}

bool DocRecord::ReadLedgerRow(dao::CdbRecordset& rs, const LedgerRowColumns& c, bool quiet) {
  try {
    // A row without its key is no document (ThrowDamagedDocument names it).
    if (rs.FieldValue(c.id).IsNull()) return false;
    ID = docfield::Long(rs, c.id);
    DocDate = static_cast<PackedDate>(docfield::Long(rs, c.docDate));
    DataVAT = static_cast<PackedDate>(docfield::Long(rs, c.dataVat));
    ord = docfield::Long(rs, c.ord);
    RZ = docfield::Long(rs, c.rz);
    RST = docfield::Long(rs, c.rst);
    RZB = docfield::Long(rs, c.rzb);
    NPR = docfield::Bool(rs, c.npr);
    docblock::Block block{};
    if (!ReadBlock(rs.FieldValue(c.bin1), rs.FieldValue(c.bin2), block)) return false;
    InvDate = static_cast<PackedDate>(docfield::Long(rs, c.invDate));
    AgeDate = static_cast<PackedDate>(docfield::Long(rs, c.ageDate));
    IVA = static_cast<std::uint16_t>(ShortFromVariant(rs.FieldValue(c.iva)));
    VATZD = static_cast<std::uint16_t>(ShortFromVariant(rs.FieldValue(c.vatzd)));
    ReadCutText(rs, c.rd, RD, 80);
    ReadCutText(rs, c.nrCont, NrCont, kNrContChars);
    ReadCutText(rs, c.name, name);
    ReadCutText(rs, c.addr, addr);
    ReadCutText(rs, c.xid, xid);
    const dao::Variant& procValue = rs.FieldValue(c.proc);
    const bool procNull = procValue.IsNull();
    proc = LongFromVariant(procValue);
    GTU = docfield::Long(rs, c.gtu);
    sprz_kor = docfield::Date(rs, c.sprzKor);
    open_amt = docfield::Amount(rs, c.openAmt);
    cy_date = docfield::Date(rs, c.cyDate);
    ReadCutText(rs, c.cyCode, cy_code);
    xrate = docfield::Long(rs, c.xrate);
    ReadCutText(rs, c.ref, ref);
    ReadCutText(rs, c.tin, tin, kTinChars);
    np_zdrow = docfield::Bool(rs, c.npZdrow);
    kaso_pit = docfield::Bool(rs, c.kasoPit);
    ksefMark = KsefMarkAt(rs, c.ksefOzn);

    docblock::Decode(block, *this);

    if (inVat && !InvDate) InvDate = DocDate;
    if (!name.empty()) SetContractorName(std::string(name));
    if (!addr.empty()) SetContractorAddress(std::string(addr));
    ReadOlderForms(procNull);
    return true;
  } catch (const dao::CdbException& e) {
    return ReadFailed(e, quiet);
  }
}

LedgerFigureColumns::LedgerFigureColumns(dao::CdbRecordset& rs)
    : id(rs.FieldIndex("ID")),
      docDate(rs.FieldIndex("DocDate")),
      dataVat(rs.FieldIndex("DataVAT")),
      bin1(rs.FieldIndex("bin1")),
      bin2(rs.FieldIndex("bin2")),
      iva(rs.FieldIndex("IVA")),
      vatzd(rs.FieldIndex("VATZD")),
      proc(rs.FieldIndex("proc")),
      sprzKor(rs.FieldIndex("sprz_kor")),
      cyCode(rs.FieldIndex("cy_code")),
      xrate(rs.FieldIndex("xrate")),
      npZdrow(rs.FieldIndex("np_zdrow")) {}

std::string LedgerDebtorColumns::SelectList() {
  return std::string(LedgerFigureColumns::kSelectList) + ", InvDate, AgeDate, NrCont, name, tin";
}

LedgerDebtorColumns::LedgerDebtorColumns(dao::CdbRecordset& rs)
    : figures(rs),
      invDate(rs.FieldIndex("InvDate")),
      ageDate(rs.FieldIndex("AgeDate")),
      nrCont(rs.FieldIndex("NrCont")),
      name(rs.FieldIndex("name")),
      tin(rs.FieldIndex("tin")) {}

bool DocRecord::ReadLedgerFigures(dao::CdbRecordset& rs, const LedgerFigureColumns& c) {
  docblock::Block block;
  return ReadFigures(rs, c, block);
}

void DocRecord::ReadDebtorColumns(dao::CdbRecordset& rs, const LedgerDebtorColumns& c) {
  ReadDebtorColumns(rs, c.invDate, c.ageDate, c.nrCont, c.name, c.tin);
}

void DocRecord::ReadDebtorColumns(dao::CdbRecordset& rs, int invDateAt, int ageDateAt,
                                  int nrContAt, int nameAt, int tinAt) {
  InvDate = static_cast<PackedDate>(docfield::Long(rs, invDateAt));
  AgeDate = static_cast<PackedDate>(docfield::Long(rs, ageDateAt));
  ReadCutText(rs, nrContAt, NrCont, kNrContChars);
  ReadCutText(rs, nameAt, name);
  ReadCutText(rs, tinAt, tin, kTinChars);
  if (inVat && !InvDate) InvDate = DocDate;
  if (!name.empty()) SetContractorName(std::string(name));
}

bool DocRecord::ReadLedgerDebtor(dao::CdbRecordset& rs, const LedgerDebtorColumns& c, bool quiet) {
  try {
    docblock::Block block;
    if (!ReadFigures(rs, c.figures, block)) return false;
    docblock::DecodeTexts(block, *this);
    ReadDebtorColumns(rs, c);
    return true;
  } catch (const dao::CdbException& e) {
    return ReadFailed(e, quiet);
  }
}

const std::string& LedgerRegisterColumns::SelectList() {
  static const std::string list = LedgerDebtorColumns::SelectList() + ", ord, GTU, ref, ksef_ozn";
  return list;
}

LedgerRegisterColumns::LedgerRegisterColumns(dao::CdbRecordset& rs)
    : debtor(rs),
      ord(rs.FieldIndex("ord")),
      gtu(rs.FieldIndex("GTU")),
      ref(rs.FieldIndex("ref")),
      ksefOzn(rs.FieldIndex("ksef_ozn")),
      extras(rs) {}

LedgerRegisterExtraColumns::LedgerRegisterExtraColumns(dao::CdbRecordset& rs)
    : invDate(rs.FieldIndex("InvDate")),
      ageDate(rs.FieldIndex("AgeDate")),
      nrCont(rs.FieldIndex("NrCont")),
      name(rs.FieldIndex("name")),
      tin(rs.FieldIndex("tin")),
      ord(rs.FieldIndex("ord")),
      gtu(rs.FieldIndex("GTU")),
      ref(rs.FieldIndex("ref")),
      ksefOzn(rs.FieldIndex("ksef_ozn")) {}

void DocRecord::ReadRegisterColumns(dao::CdbRecordset& rs, const docblock::Block& block,
                                    const LedgerRegisterExtraColumns& c) {
  docblock::DecodePartyTexts(block, *this);
  ord = docfield::Long(rs, c.ord);
  GTU = docfield::Long(rs, c.gtu);
  ReadCutText(rs, c.ref, ref);
  ksefMark = KsefMarkAt(rs, c.ksefOzn);
  ReadDebtorColumns(rs, c.invDate, c.ageDate, c.nrCont, c.name, c.tin);
}

bool DocRecord::ReadLedgerRegisterRow(dao::CdbRecordset& rs, const LedgerRegisterColumns& c,
                                      bool quiet) {
  try {
    docblock::Block block;
    if (!ReadFigures(rs, c.debtor.figures, block)) return false;
    ReadRegisterColumns(rs, block, c.extras);
    return true;
  } catch (const dao::CdbException& e) {
    return ReadFailed(e, quiet);
  }
}

bool DocRecord::ReadRegisterRowFrom(const docblock::Block& block, const LedgerFigureValues& figures,
                                    dao::CdbRecordset& rs, const LedgerRegisterExtraColumns& c,
                                    bool quiet) {
  try {
    SetFigures(block, figures);
    ReadRegisterColumns(rs, block, c);
    return true;
  } catch (const dao::CdbException& e) {
    return ReadFailed(e, quiet);
  }
}

void DocRecord::SetFigures(const docblock::Block& block, const LedgerFigureValues& v) {
  docblock::DecodeFigures(block, *this);
  ID = v.id;
  DocDate = v.docDate;
  DataVAT = v.dataVat;
  IVA = v.iva;
  VATZD = v.vatzd;
  proc = v.proc;
  sprz_kor = v.sprzKor;
  cy_code = v.cyCode;
  xrate = v.xrate;
  np_zdrow = v.npZdrow;
  ReadOlderForms(v.procNull);
}

bool DocRecord::ReadLedgerFigures(dao::CdbRecordset& rs, const LedgerFigureColumns& c,
                                  docblock::Block& block, LedgerFigureValues& v) {
  if (!ReadFigures(rs, c, block)) return false;
  // What SetFigures takes: the columns as read, proc before its older forms.
  const dao::Variant& procValue = rs.FieldValue(c.proc);
  v.id = ID;
  v.docDate = DocDate;
  v.dataVat = DataVAT;
  v.iva = IVA;
  v.vatzd = VATZD;
  v.proc = LongFromVariant(procValue);
  v.procNull = procValue.IsNull();
  v.sprzKor = sprz_kor;
  v.cyCode = cy_code;
  v.xrate = xrate;
  v.npZdrow = np_zdrow;
  return true;
}

bool DocRecord::ReadFigures(dao::CdbRecordset& rs, const LedgerFigureColumns& c,
                            docblock::Block& block) {
  if (rs.FieldValue(c.id).IsNull() ||
      !ReadBlock(rs.FieldValue(c.bin1), rs.FieldValue(c.bin2), block))
    return false;
  docblock::DecodeFigures(block, *this);
  ID = docfield::Long(rs, c.id);
  DocDate = static_cast<PackedDate>(docfield::Long(rs, c.docDate));
  DataVAT = static_cast<PackedDate>(docfield::Long(rs, c.dataVat));
  IVA = static_cast<std::uint16_t>(ShortFromVariant(rs.FieldValue(c.iva)));
  VATZD = static_cast<std::uint16_t>(ShortFromVariant(rs.FieldValue(c.vatzd)));
  const dao::Variant& procValue = rs.FieldValue(c.proc);
  proc = LongFromVariant(procValue);
  sprz_kor = docfield::Date(rs, c.sprzKor);
  TextFromVariant(rs.FieldValue(c.cyCode), cy_code);
  xrate = docfield::Long(rs, c.xrate);
  np_zdrow = docfield::Bool(rs, c.npZdrow);
  ReadOlderForms(procValue.IsNull());
  return true;
}

void DocRecord::ReadOlderForms(bool procNull) {
  // Older forms of the vehicle mode, the JPK type and the procedure marks.
  if (vehicleMode == 0 && IsVehicleCostDocument()) {
    const int v = (docFlags >> 1) & 3;
    if (v == 2) {
      vehicleMode = 2;
      docFlags |= docflag::kUndeductedHalfToBook;
    } else if (v == 3) {
      vehicleMode = 2;
    } else {
      vehicleMode = static_cast<std::uint8_t>(v);
    }
  }
  if (jpkDocType == 0) {
    if (group == 1 && (docFlags & docflag::kInvoiceToReceiptOld))
      jpkDocType = 1;
    else if (group != 1 && (!netFarmer.IsZero() || !vatFarmer.IsZero()))
      jpkDocType = 3;
  }
  if (procNull) {
    if (group == 1) {
      if (vatFlags & vatflag::kDistanceSaleOld) proc |= procmark::kSW;
      if (vatFlags & vatflag::kUsedGoodsMarginOld) proc |= procmark::kMR_UZ;
      if (docFlags & docflag::kSplitPaymentOld) proc |= procmark::kMPP;
    } else if (vatDueKind == 4) {
      proc |= procmark::kIMP;
    }
  }
  NormalizeProcedureFlags(PackedYear(DataVAT), group, proc);
}

bool DocRecord::WriteLedgerRow(dao::CdbRecordset& rs, std::span<const DocPayment> payments,
                               bool rethrow) {
  if (!inVat)
    for (CAmount* a :
         {&netBasic, &vatBasic, &netReduced, &vatReduced, &netSuperReduced, &vatSuperReduced,
          &netFarmer, &vatFarmer, &netTaxi, &vatTaxi, &netZero, &netExempt, &netNotSubject})
      *a = CAmount();
  docFlags &= static_cast<std::uint8_t>(~docflag::kVehicleModeOld);
  PackedDate dk = 0, dp = 0;
  ComputeDeadlines(payments, dk, dp);
  ComputeOpenAmount(payments);

  const docblock::Block block = docblock::Encode(*this);
  dao::Variant bin1, bin2;
  if (!MakeBinaryVariant(bin1, block.data(), docblock::kBin1Size) ||
      !MakeBinaryVariant(bin2, block.data() + docblock::kBin1Size, docblock::kBin2Size))
    return false;
  if (platform::win::Utf8Length(xid) > 81) xid.clear();
  try {
    rs.SetField("DocDate", PackedLong(DocDate));
    rs.SetField("DataVAT", PackedLong(DataVAT));
    rs.SetField("ord", dao::Variant::Long(ord));
    rs.SetField("RZ", dao::Variant::Long(RZ));
    rs.SetField("RST", dao::Variant::Long(RST));
    rs.SetField("RZB", dao::Variant::Long(RZB));
    rs.SetField("NPR", dao::Variant::Bool(NPR));
    rs.SetField("bin1", bin1);
    rs.SetField("bin2", bin2);
    rs.SetField("InvDate", PackedLong(InvDate));
    rs.SetField("AgeDate", PackedLong(AgeDate));
    rs.SetField("VATZD", ShortOrNull(VATZD));
    rs.SetField("IVA", ShortOrNull(IVA));
    rs.SetField("DK", LongOrNull(static_cast<std::int32_t>(dk)));
    rs.SetField("DP", LongOrNull(static_cast<std::int32_t>(dp)));
    rs.SetField("RD", dao::Variant::Text(platform::win::Utf8Prefix(RD, 80)));
    rs.SetField("NrCont", dao::Variant::Text(platform::win::Utf8Prefix(NrCont, 16)));
    rs.SetField("name", TextToVariantOrNull(name));
    rs.SetField("addr", TextToVariantOrNull(addr));
    rs.SetField("xid", TextToVariantOrNull(xid));
    rs.SetField("ref", TextToVariantOrNull(ref));
    rs.SetField("proc", dao::Variant::Long(proc));
    rs.SetField("GTU", dao::Variant::Long(GTU));
    rs.SetField("sprz_kor", docfield::DateValue(sprz_kor));
    WriteFieldAmount(rs, "open_amt", &open_amt);
    rs.SetField("cy_date", docfield::DateValue(cy_date));
    rs.SetField("cy_code", dao::Variant::Text(cy_code));
    rs.SetField("xrate", dao::Variant::Long(xrate));
    rs.SetField("np_zdrow", dao::Variant::Bool(np_zdrow));
    rs.SetField("kaso_pit", dao::Variant::Bool(kaso_pit));
    rs.SetField("tin", TextToVariantOrNull(tin));
    rs.SetField("ksef_ozn", dao::Variant::Byte(ksefMark));
    return true;
  } catch (const dao::CdbException& e) {
    // The caller's transaction rolls back first and shows the failure then.
    if (rethrow) throw;
    ShowDaoError(e);
    return false;
  }
}

void ReadDocPayments(dao::CdbRecordset& rs, std::int32_t id, std::vector<DocPayment>& payments) {
  payments.clear();
  rs.Seek(">=", {dao::Variant::Long(id)});
  while (!rs.GetNoMatch() && !rs.GetEOF() && docfield::Long(rs, "doc_id") == id &&
         static_cast<int>(payments.size()) < kMaxDocPayments) {
    payments.push_back(ReadDocPaymentRow(rs));
    rs.MoveNext();
  }
}

DocPayment ReadDocPaymentRow(dao::CdbRecordset& rs) {
  DocPayment p;
  p.date = docfield::Date(rs, "dt");
  p.amount = docfield::StoredAmount(rs, "amt");
  p.currency = ReadText(rs, "cy_code");
  p.rate1 = docfield::Long(rs, "xrate1");
  p.rate2 = docfield::Long(rs, "xrate2");
  ReadFieldByte(rs, "method", &p.method);
  return p;
}

void ReadPaymentsOfDocuments(dao::CdbDatabase& db, const std::string& idQuery,
                             const std::vector<dao::Variant>& params, DocPaymentsById& out) {
  out.clear();
  // In the order of doc_pay's primary key, as ReadDocPayments walks it.
  dao::CdbRecordset rs = db.OpenRecordset(
      "SELECT doc_id, dt, amt, cy_code, xrate1, xrate2, method FROM doc_pay WHERE doc_id IN (" +
          idQuery + ") ORDER BY doc_id, dt, ord, rowid",
      dao::dbOpenForwardOnly, dao::dbReadOnly, params);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::vector<DocPayment>& list = out[docfield::Long(rs, 0)];
    if (static_cast<int>(list.size()) >= kMaxDocPayments) continue;
    DocPayment& p = list.emplace_back();
    p.date = docfield::Date(rs, 1);
    p.amount = RowAmount(db, rs, 2, "doc_pay", "amt");
    TextFromVariant(rs.FieldValue(3), p.currency);
    p.rate1 = docfield::Long(rs, 4);
    p.rate2 = docfield::Long(rs, 5);
    p.method = ByteFromVariant(rs.FieldValue(6));
  }
}

bool LoadDocPayments(dao::CdbRecordset& rs, std::int32_t id, std::vector<DocPayment>& payments) {
  try {
    ReadDocPayments(rs, id, payments);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

int SaveDocPayments(dao::CdbRecordset& rs, std::int32_t id, std::span<const DocPayment> payments,
                    bool deleteOld) {
  if (deleteOld) {
    rs.Seek(">=", {dao::Variant::Long(id)});
    while (!rs.GetNoMatch() && !rs.GetEOF() && docfield::Long(rs, "doc_id") == id) {
      rs.Delete();
      rs.MoveNext();
    }
  }
  int written = 0;
  for (const DocPayment& p : payments) {
    rs.AddNew();
    rs.SetField("doc_id", dao::Variant::Long(id));
    rs.SetField("dt", docfield::DateValue(p.date));
    rs.SetField("ord", dao::Variant::Short(static_cast<std::int16_t>(written)));
    rs.SetField("amt", dao::Variant::Currency(p.amount.GetRaw()));
    rs.SetField("cy_code", dao::Variant::Text(p.currency));
    rs.SetField("xrate1", dao::Variant::Long(p.rate1));
    rs.SetField("xrate2", dao::Variant::Long(p.rate2));
    rs.SetField("method", dao::Variant::Byte(p.method));
    rs.Update();
    ++written;
  }
  return written;
}
