#include "invoicing/model/newdocument.h"

#include "base/settings/profiles.h"
#include "firms/firmrecord.h"
#include "invoicing/model/invnotes.h"
#include "invoicing/model/numbering.h"
#include "invoicing/model/vatrates.h"

CDate NewDocumentDate(const CDate& today, const CDate& first, const CDate& last) {
  return today >= first && today <= last ? today : last;
}

ClipInvoice NewDocument(platform::dao::CdbDatabase& db, const FirmRecord& firm, NewDocumentKind kind,
                        const std::string& series, bool monthly, const CDate& date) {
  ClipInvoice doc;
  const bool margin = kind == NewDocumentKind::kMarginInvoice || kind == NewDocumentKind::kMarginProForma;
  const bool proForma = kind == NewDocumentKind::kProForma || kind == NewDocumentKind::kMarginProForma;
  doc.type = proForma ? -1 : kind == NewDocumentKind::kBill ? 1 : 0;
  doc.series = series;
  doc.issueDate = doc.dueDate = doc.shipDate = date;
  doc.country = "PL";
  if (!proForma) {
    const int shipKind = GetUserIniInt("Faktura", "ShipDateType", 0);
    if (shipKind >= 1 && shipKind <= 6) doc.shipDateKind = static_cast<std::uint8_t>(shipKind);
  }
  doc.rateSet = VatSetForDate(date);
  const std::uint32_t options = firm.Flags();
  doc.shipMonthly = (options & firmflag::kDeliveryAsMonth) ? 1 : 0;
  doc.receiverSigns = (options & firmflag::kReceiverBox) ? 1 : 0;
  doc.issuerSigns = (options & firmflag::kIssuerBox) ? 1 : 0;
  doc.notes = DefaultInvoiceNotes(db, "a");
  if (kind == NewDocumentKind::kBill) doc.typex = 1;
  if (margin) {
    doc.grossPricing = 1;
    const int remembered = GetUserIniInt("Faktura", "Marza", 1);
    doc.marginKind = static_cast<std::uint8_t>(remembered >= 1 && remembered <= 4 ? remembered : 1);
  } else if (kind == NewDocumentKind::kReverseCharge) {
    doc.reverseCharge = 1;
    if (!doc.notes.empty()) doc.notes += "\n\n";
    doc.notes += "Podatek rozlicza nabywca.";
  } else if (kind == NewDocumentKind::kVatInvoice || kind == NewDocumentKind::kProForma) {
    doc.grossPricing = (options & firmflag::kPricesIncludeVat) ? 1 : 0;
  }
  NextInvoiceNumber(db, series, monthly, (options & firmflag::kCommonNumbering) != 0, doc.type, date, doc.number,
                    doc.suffix);
  return doc;
}
