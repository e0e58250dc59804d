#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "platform/dao/dao.h"

// Age brackets of the receivables report: slot 0 not yet due on the report
// date, slot k (1..n) the k-th bracket of days before it, slot n + 1 older.
class AgeBrackets {
 public:
  AgeBrackets(const CDate& date, std::vector<int> lengths);
  int Slot(const CDate& date) const;
  int SlotCount() const { return static_cast<int>(lengths_.size()) + 2; }
  // "Przeterminowane" alone without brackets; else "1-30 dni", ...,
  // "Ponad 90 dni".
  std::vector<std::string> Titles() const;
  const CDate& Date() const { return date_; }

 private:
  CDate date_;
  std::vector<int> lengths_;
  std::vector<CDate> bounds_;  // B1 = date, B(k+1) = Bk - dk days
};

// The bracket lengths typed, separated by blanks or commas: at most 12, each
// at least 1. False with the message ("Za wiele przedziałów", "Niepoprawny
// przedział: '%s'").
bool ParseBrackets(std::string_view text, std::vector<int>& lengths, std::string& message);

// Nets the credits of one invoice against its debits, every credit against
// the oldest debit still open (slots from the oldest), leaving per slot what
// remains in the debits and credits.
void CompensateSlots(std::vector<CAmount>& debits, std::vector<CAmount>& credits);

struct ReceivablesRequest {
  CDate date;
  bool laterPayments = true;  // include payments dated after the report date
  std::vector<int> brackets;
};

// The report settings of the user ([Receivables] Detailed, "Future Trans",
// Brackets).
struct ReceivablesSettings {
  int detailed = 0;
  int laterPayments = 1;
  std::string brackets = "30,30,30";
};
ReceivablesSettings ReadReceivablesSettings();
void WriteReceivablesSettings(const ReceivablesSettings& settings);

// The statement of one contractor (NIP as typed) and the summary of all
// contractors, shown as report windows; false when nothing was shown (after a
// message or a shown database error).
bool ReportOneContractor(platform::dao::CdbDatabase& db, std::int32_t firmId, const ReceivablesRequest& request,
                         std::string_view nip);
bool ReportAllContractors(platform::dao::CdbDatabase& db, std::int32_t firmId, const ReceivablesRequest& request);
