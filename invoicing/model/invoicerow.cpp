#include "invoicing/model/invoicerow.h"

#include "bank/currency/conversions.h"
#include "base/text/utf8.h"
#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "invoicing/model/numbering.h"
#include "invoicing/model/vatrates.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;

namespace {
// Empty texts are stored as nulls: most text columns take no empty text.
void SetText(dao::CdbRecordset& rs, std::string_view name, std::string_view text) {
  rs.SetField(name, TextToVariantOrNull(text));
}
}  // namespace

std::array<std::string, 3> SplitInvoiceNotes(std::string_view notes) {
  const std::u32string chars = ToCodePoints(notes);
  std::array<std::string, 3> pieces;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t from = i * 255;
    if (from >= chars.size()) break;
    pieces[i] = FromCodePoints(std::u32string_view(chars).substr(from, 255));
  }
  return pieces;
}

std::string ReadInvoiceNotes(dao::CdbRecordset& rs) {
  std::string notes;
  for (const char* field : {"note1", "note2", "note3"}) {
    std::string piece;
    ReadFieldString(rs, field, &piece);
    notes += piece;
    if (ToCodePoints(piece).size() < 255) break;
  }
  return notes;
}

std::uint8_t InvoiceOptionByte(const ClipInvoice& doc, bool keepBit7) {
  std::uint8_t option = 0;
  if (doc.grossPricing) option |= 0x01;
  if (!doc.receiverSigns) option |= 0x02;
  if (!doc.issuerSigns) option |= 0x04;
  if (doc.marginKind >= 1 && doc.marginKind <= 4)
    option |= static_cast<std::uint8_t>(0x08 | (doc.marginKind - 1) << 5);
  if (doc.reverseCharge) option |= 0x10;
  if (keepBit7 && doc.optionBit7) option |= 0x80;
  return option;
}

std::int16_t InvoiceSpare2(const ClipInvoice& doc, bool keepBit7) {
  return static_cast<std::int16_t>((doc.rateSet + 1) * 256 + InvoiceOptionByte(doc, keepBit7));
}

CAmount InvoiceDocAmount(const ClipInvoice& doc) {
  return doc.IsAdvanceOrSettlement() ? doc.advanceAmount : doc.total;
}

void WriteInvoiceColumns(dao::CdbRecordset& rs, const ClipInvoice& doc, bool monthly, bool keepBit7) {
  SetFieldShort(rs, "per", InvoicePeriod(doc.issueDate, monthly));
  SetFieldShort(rs, "Type", doc.type);
  SetFieldByte(rs, "typex", doc.typex);
  SetFieldLong(rs, "No", doc.number);
  SetText(rs, "NoSuffix", doc.suffix);
  WriteFieldDate(rs, "DocDate", &doc.issueDate);
  WriteFieldDate(rs, "AgeDate", &doc.dueDate);
  WriteFieldDate(rs, "ShipDate", &doc.shipDate);
  WriteFieldBool(rs, "ShipMonthly", doc.ShipMonthlyValue());
  SetText(rs, "NIP", doc.nip);
  SetText(rs, "VATN", PartyVatKey(doc.country, doc.nip));
  SetText(rs, "Name", doc.name);
  SetText(rs, "Address", doc.address);
  SetText(rs, "country", doc.country);
  SetText(rs, "Regon", doc.regon);
  SetText(rs, "NazwaOdb", doc.recipientName);
  SetText(rs, "AdresOdb", doc.recipientAddress);
  SetFieldByte(rs, "rola_odb", doc.recipientRole);
  SetText(rs, "Signatory", doc.receiverSigns ? doc.signatory : std::string());
  const auto notes = SplitInvoiceNotes(doc.notes);
  SetText(rs, "note1", notes[0]);
  SetText(rs, "note2", notes[1]);
  SetText(rs, "note3", notes[2]);
  SetText(rs, "dok_nab", doc.purchaseDoc);
  SetFieldShort(rs, "PriceLevel", doc.priceLevel);
  SetFieldDouble(rs, "Discount", doc.discount);
  WriteFieldBool(rs, "TaxByItem", doc.taxByItem != 0);
  SetFieldInt16(rs, "spare2", InvoiceSpare2(doc, keepBit7));
  const CAmount amount = InvoiceDocAmount(doc);
  WriteFieldAmount(rs, "DocAmt", &amount);
  SetFieldShort(rs, "Payment", doc.payment);
  WriteFieldBool(rs, "Paid", doc.paid != 0);
  rs.SetField("spare1", dao::Variant::Currency(doc.currency.ToStoredRaw()));
  SetFieldLong(rs, "flags", (doc.flags & ~7) | (doc.shipDateKind & 7));
  SetFieldByte(rs, "doc_type", doc.docType);
  SetFieldLong(rs, "proc", doc.proc);
  SetText(rs, "BankAcct", doc.bankAccount);
}

std::int16_t ReadInvoiceColumns(dao::CdbRecordset& rs, ClipInvoice& doc) {
  std::int16_t s16 = 0;
  std::uint8_t b = 0;
  ReadFieldAsShort(rs, "Type", &doc.type);
  ReadFieldByte(rs, "typex", &b);
  doc.typex = b;
  ReadFieldAsLong(rs, "No", &doc.number);
  ReadFieldAsLong(rs, "ID", &doc.id);
  ReadFieldString(rs, "NoSuffix", &doc.suffix);
  ReadFieldString(rs, "series", &doc.series);
  GetDateField(rs, "DocDate", doc.issueDate);
  GetDateField(rs, "AgeDate", doc.dueDate);
  GetDateField(rs, "ShipDate", doc.shipDate);
  ReadFieldBool(rs, "ShipMonthly", &doc.shipMonthly);
  ReadBuyerColumns(rs, doc);
  doc.notes = ReadInvoiceNotes(rs);
  ReadFieldAsLong(rs, "ApplyNo", &doc.applyNumber);
  ReadFieldString(rs, "ApplyNoSuffix", &doc.applySuffix);
  GetDateField(rs, "ApplyDate", doc.applyDate);
  ReadFieldAsLong(rs, "ApplyToID", &doc.applyToId);
  ReadFieldString(rs, "dok_nab", &doc.purchaseDoc);
  ReadFieldAsShort(rs, "PriceLevel", &doc.priceLevel);
  ReadFieldDouble(rs, "Discount", &doc.discount);
  ReadFieldBool(rs, "TaxByItem", &doc.taxByItem);
  ReadFieldAsLong(rs, "flags", &doc.flags);
  doc.shipDateKind = static_cast<std::uint8_t>(doc.flags & 7);
  doc.currency = ReadStoredCurrency(rs);
  std::int16_t spare2 = 0;
  ReadFieldAsShort(rs, "spare2", &spare2);
  const auto option = static_cast<std::uint8_t>(spare2 & 0xFF);
  doc.grossPricing = option & 0x01;
  doc.receiverSigns = (option & 0x02) ? 0 : 1;
  doc.issuerSigns = (option & 0x04) ? 0 : 1;
  doc.optionBit7 = (option & 0x80) ? 1 : 0;
  doc.marginKind = 0;
  doc.reverseCharge = 0;
  if (doc.type == 0 || doc.type == -1) {
    doc.marginKind = MarginKindOfOption(option);
    doc.reverseCharge = (option & 0x10) ? 1 : 0;
    doc.grossPricing = PricesIncludeVat(option) ? 1 : 0;
  }
  CAmount amount;
  GetAmountField(rs, "DocAmt", amount);
  if (doc.IsAdvanceOrSettlement())
    doc.advanceAmount = amount;
  else
    doc.total = amount;
  ReadFieldAsShort(rs, "Payment", &s16);
  doc.payment = s16;
  ReadFieldBool(rs, "Paid", &doc.paid);
  ReadFieldString(rs, "BankAcct", &doc.bankAccount);
  ReadFieldAsShort(rs, "CorrCnt", &doc.corrCount);
  ReadFieldByte(rs, "doc_type", &doc.docType);
  ReadFieldAsLong(rs, "proc", &doc.proc);
  return spare2;
}

bool PricesIncludeVat(std::uint8_t option) { return (option & 0x01) != 0 || (option & 0x08) != 0; }

CurrencyRate ReadStoredCurrency(dao::CdbRecordset& rs) {
  CAmount stored;
  GetAmountField(rs, "spare1", stored);
  CurrencyRate currency;
  currency.FromStored(stored.GetRaw());
  return currency;
}

bool RateSetOfRow(std::int16_t spare2, const CDate& date, std::uint8_t& rateSet) {
  const auto high = static_cast<std::uint16_t>(spare2) >> 8;
  if (high == 0) {
    rateSet = VatSetForDate(date);
    return true;
  }
  rateSet = static_cast<std::uint8_t>(high - 1);
  return !WarnUnknownVatScale(rateSet, false);
}

void UpdateInvoiceBalance(dao::CdbRecordset& invoice, dao::CdbRecordset& invPay) {
  std::uint8_t paid = 0;
  ReadFieldBool(invoice, "Paid", &paid);
  if (paid) {
    WriteFieldBool(invoice, "Bal", true);
    SetFieldLong(invoice, "BalDate", 0);
    return;
  }
  CAmount docAmt, corrAmt;
  GetAmountField(invoice, "DocAmt", docAmt);
  GetAmountField(invoice, "CorrAmt", corrAmt);
  const CurrencyRate currency = ReadStoredCurrency(invoice);
  CDate docDate;
  GetDateField(invoice, "DocDate", docDate);
  const CAmount due = docAmt + corrAmt;
  std::int32_t id = 0;
  ReadFieldAsLong(invoice, "ID", &id);
  CAmount sum;
  CDate last;
  if (id != 0) {
    invPay.Seek(">=", {dao::Variant(id)});
    for (; !invPay.GetNoMatch() && !invPay.GetEOF(); invPay.MoveNext()) {
      std::int32_t invId = 0, rate1 = 0;
      ReadFieldAsLong(invPay, "inv_id", &invId);
      if (invId != id) break;
      CAmount amount;
      std::string code;
      GetAmountField(invPay, "pay_amt", amount);
      ReadFieldString(invPay, "cy_code", &code);
      ReadFieldAsLong(invPay, "xrate1", &rate1);
      GetDateField(invPay, "pay_date", last);
      sum += ConvertAmountBetweenCurrencies(amount, code, rate1, currency.Code(), currency.Encode());
    }
  }
  const bool settled = !(sum < due);
  WriteFieldBool(invoice, "Bal", settled);
  const CDate balDate = settled && !last.IsNull() ? last : docDate;
  SetFieldLong(invoice, "BalDate", static_cast<std::int32_t>(balDate.ToPacked()));
}

void UpdateInvoiceBalance(dao::CdbDatabase& db, dao::CdbRecordset& invoice) {
  dao::CdbRecordset invPay = db.OpenRecordset("inv_pay", dao::dbOpenTable);
  invPay.SetIndex("inv");
  UpdateInvoiceBalance(invoice, invPay);
}
