#pragma once

#include <cstdint>
#include <string>

#include "base/dates/date.h"
#include "invoicing/model/clipinvoice.h"
#include "platform/dao/dao.h"

class FirmRecord;

// The kinds of the invoice window's new-document commands.
enum class NewDocumentKind { kVatInvoice, kMarginInvoice, kReverseCharge, kBill, kProForma, kMarginProForma };

// The day a new document starts with: today inside the window's range, else
// the range's last day.
CDate NewDocumentDate(const CDate& today, const CDate& first, const CDate& last);

// A new document of the kind as the invoice dialog starts it: dates, the
// remembered delivery-date kind and margin kind, the rate set of the day,
// the firm's signature, gross-price and delivery-month options, the default
// notes of category "a" ("Podatek rozlicza nabywca." added for reverse
// charge), and the number and suffix proposed for the series.
ClipInvoice NewDocument(platform::dao::CdbDatabase& db, const FirmRecord& firm, NewDocumentKind kind,
                        const std::string& series, bool monthly, const CDate& date);
