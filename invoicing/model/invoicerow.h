#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/fields/fieldhelpers.h"
#include "invoicing/model/clipinvoice.h"
#include "platform/dao/dao.h"

// Reading and writing the columns of an Invoice row.

// The notes as note1 to note3: pieces of 255 characters (at most 765).
std::array<std::string, 3> SplitInvoiceNotes(std::string_view notes);
// The notes of the row: note1, then note2 and note3, stopping after the first
// piece shorter than 255 characters.
std::string ReadInvoiceNotes(platform::dao::CdbRecordset& rs);

// Whether the prices of a document with this option byte include VAT: its
// gross flag, or the margin procedure, whose prices are what the buyer pays
// however the flag was written (art. 119 ust. 1, art. 120 ust. 4 of the VAT
// act: the tax is within the margin).
bool PricesIncludeVat(std::uint8_t option);

// The low byte of spare2: bit 0 gross prices, bit 1 no receiver's signature,
// bit 2 no issuer's signature, bit 3 and bits 5-6 (kind - 1) the margin
// procedure, bit 4 reverse charge, bit 7 as read when kept.
std::uint8_t InvoiceOptionByte(const ClipInvoice& doc, bool keepBit7);
// The margin kind (1 to 4) the option byte keeps, 0 for none.
inline std::uint8_t MarginKindOfOption(std::uint8_t option) {
  return (option & 0x08) ? static_cast<std::uint8_t>(((option >> 5) & 3) + 1) : 0;
}
// spare2: (rate set + 1) x 256 + the option byte.
std::int16_t InvoiceSpare2(const ClipInvoice& doc, bool keepBit7);
// DocAmt: the advance amount of an advance or settlement invoice, else the total.
CAmount InvoiceDocAmount(const ClipInvoice& doc);

// Writes the document's columns into the row being edited or added: per,
// Type, typex, No, NoSuffix, the dates, the buyer and recipient, notes,
// prices, spare2, DocAmt, Payment, Paid, spare1, flags (bits 0-2 the
// delivery-date kind, the rest as read), doc_type, proc, BankAcct. The
// series, the base document, the lines and the balance are the caller's.
void WriteInvoiceColumns(platform::dao::CdbRecordset& rs, const ClipInvoice& doc, bool monthly,
                         bool keepBit7);

// Reads the columns of the current row into the model (not the lines, the
// rate set or the KSeF state). Returns spare2 as stored.
std::int16_t ReadInvoiceColumns(platform::dao::CdbRecordset& rs, ClipInvoice& doc);

// The buyer's and the recipient's columns of the row and the signatory, into
// a document of the invoice's or the correction's model.
template <class Document>
void ReadBuyerColumns(platform::dao::CdbRecordset& rs, Document& doc) {
  ReadFieldString(rs, "NIP", &doc.nip);
  ReadFieldString(rs, "Name", &doc.name);
  ReadFieldString(rs, "Address", &doc.address);
  ReadFieldString(rs, "country", &doc.country);
  ReadFieldString(rs, "Regon", &doc.regon);
  ReadFieldString(rs, "NazwaOdb", &doc.recipientName);
  ReadFieldString(rs, "AdresOdb", &doc.recipientAddress);
  ReadFieldByte(rs, "rola_odb", &doc.recipientRole);
  ReadFieldString(rs, "Signatory", &doc.signatory);
}

// The currency and rate a row keeps in spare1.
CurrencyRate ReadStoredCurrency(platform::dao::CdbRecordset& rs);

// The VAT rate set of a row from its spare2: kept in the high byte (plus 1),
// else the set in force on the date. False, after a warning, when the kept
// set is unknown (rateSet holds it then).
bool RateSetOfRow(std::int16_t spare2, const CDate& date, std::uint8_t& rateSet);

// Bal and BalDate of the row being edited or added, from its payments in
// inv_pay (a table recordset on index "inv"): a paid document is settled with
// BalDate 0; otherwise settled when the payments, each converted into the
// invoice's currency, cover DocAmt + CorrAmt (BalDate the last payment's
// date, or DocDate without one), else unsettled with BalDate = DocDate.
void UpdateInvoiceBalance(platform::dao::CdbRecordset& invoice, platform::dao::CdbRecordset& invPay);
// The same, opening inv_pay itself.
void UpdateInvoiceBalance(platform::dao::CdbDatabase& db, platform::dao::CdbRecordset& invoice);
