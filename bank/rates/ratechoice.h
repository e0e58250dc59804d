#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "bank/currency/currencyrate.h"
#include "base/dates/date.h"

// The two rate questions documents and forms ask. The core finds the NBP rate;
// the bank windows install the dialogs that let the user confirm or type one.

// What the rate dialog of a document offers: the rate of the latest NBP table
// of the six days before the document's date, when there is one.
struct NbpRateOffer {
  bool found = false;
  CurrencyRate rate;
  CDate tableDate;
};

// The exchange-rate dialog: the document date, the currency, the offer, the
// cancel text and the rate (the document's current stored rate in, the chosen
// one out). True with a rate; false when the user gives none.
using NbpRateDialog =
    std::function<bool(const CDate& date, std::string_view code, const NbpRateOffer& offer,
                       std::string_view cancelText, std::int32_t& storedRate)>;
NbpRateDialog SetNbpRateDialog(NbpRateDialog dialog);

// Offers the NBP rate for a document of that date in that currency (FindNbpRate)
// and lets the user confirm it or type another. A non-empty cancel text adds
// the choice of keeping the given rate (the dialog's business). True with the
// chosen stored rate; false with the rate unchanged when the user gives none.
// Without a dialog installed (headless) the offered rate is taken, and false
// when there is none.
bool ChooseNbpRateForDocument(const CDate& date, std::string_view code, std::int32_t& storedRate,
                              std::string_view cancelText = {});

// The question asked before a document is kept with a rate chosen for a day
// after its tax point: the NBP table offered for that day may be of the tax
// point itself or later, where the law takes the last working day before it
// (art. 31a ust. 1 of the VAT act, art. 11a ust. 1 of the PIT act). Empty
// when the day is not after the tax point (or either is unknown).
std::string RateAfterTaxPointQuestion(const CDate& chosenFor, const CDate& taxPoint);

// Dialog 1031 "Wybierz kurs wymiany EUR": the date, the rate chosen out.
using EuroRateDialog = std::function<bool(const CDate& date, CurrencyRate& rate)>;
EuroRateDialog SetEuroRateDialog(EuroRateDialog dialog);

// The euro rate for a date: the NBP rate of the right business day (FindNbpRate)
// when there is one, otherwise the user's choice in dialog 1031. False when the
// user cancels (or, headless, when no rate is found).
bool GetEuroRateForDate(const CDate& date, CurrencyRate& out);
