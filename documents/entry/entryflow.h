#pragma once

#include <span>
#include <string>
#include <vector>

#include "documents/entry/entrydata.h"

// Loading a document into the entry model, the dates that follow the event
// date, the proposals made while the user types, the checks of "Zapi&sz",
// storing the model into a document and clearing it for the next one.

// Loads a document with its register lines and payments. True when the
// document must be shown read-only (a bad-debt correction).
bool LoadEntry(const DocRecord& record, const std::vector<RegisterLine>& lines,
               std::span<const DocPayment> payments, const EntryContext& c, EntryData& d);

// The VAT date proposed for an event date (0 for none).
PackedDate ProposeVatDate(const EntryData& d, const EntryContext& c, PackedDate event);

// The month of the VAT-ZD correction of an unpaid sale (0 none); the month
// field takes it when empty or earlier.
void ComputeVatZdMonth(EntryData& d, const EntryContext& c);

// The event day changed: every date that follows it moves with it.
void PropagateEventDate(EntryData& d, const EntryContext& c);
// The user changed a date field.
void OnIssueDateEdited(EntryData& d, const EntryContext& c, DateField value);
void OnPaymentTermEdited(EntryData& d, const EntryContext& c, DateField value);
void OnCurrencyDateEdited(EntryData& d, const EntryContext& c, DateField value);

// The number core of a number under the register's number format.
std::int32_t NumberCoreOf(const EntryData& d, const EntryContext& c);

// The first procedure mark not allowed in the year (-1 when none): sales
// before 2022 bits 3, 14, 15 and above, from 2022 bits 0, 3, 5, 6 and above
// 15; purchases bits 5, 6 and from 8 on, from 2022 also bit 0.
int FirstMarkNotAllowed(std::int32_t marks, bool sale, int year);

// Where the confirm path stopped: the designed id of the control that gets
// the focus (0 none) and, for the payment list, the row to select.
struct EntryCheck {
  bool ok = false;
  int focusId = 0;
  int paymentRow = -1;
};

// The checks of "Zapi&sz", in order, each objection told to the user;
// questions let the user go on. Builds the document's register lines and
// completes the payments' rates. confirmationGiven: the user already said
// Yes to saving on Cancel.
EntryCheck ValidateEntry(EntryData& d, const EntryContext& c, bool confirmationGiven);

// The model into a document (the loaded document's identity and what the
// dialog does not show are kept). paymentsChanged: the payments differ from
// those the document was loaded with.
void StoreEntry(const EntryData& d, const EntryContext& c, DocRecord& record,
                std::vector<RegisterLine>& lines, std::vector<DocPayment>& payments,
                bool* paymentsChanged = nullptr);

// Clears the model for the next document of a series: the currency, the
// posting and the event day stay.
void ClearForNextDocument(EntryData& d, const EntryContext& c);

// The amounts the exchange-difference context of a payment takes from the
// document: gross and net in the document's currency (zero when the context
// does not need them).
void ExchangeDiffAmounts(const EntryData& d, const EntryContext& c, CAmount& gross, CAmount& net);
