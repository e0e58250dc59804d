#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/date.h"
#include "platform/dao/dao.h"

// A recipient (third party) used on earlier invoices of a buyer.
struct InvoiceRecipient {
  std::string name;
  std::string address;
  std::uint8_t role = 0;
  std::string signatory;
};

// The distinct recipients of the buyer's invoices (by VATN) issued from the
// first day of the month two years before today until today; rows without a
// recipient's name are left out. The buyer's number in any spelling is taken
// in the form VATN keeps (MakeVatIdWithPrefix), a bound value, so any text
// finds its own rows. Database errors reach the caller.
std::vector<InvoiceRecipient> ReadInvoiceRecipients(platform::dao::CdbDatabase& db, const std::string& vatn,
                                                    const CDate& today);
