#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/dates/date.h"

// The exchange rate of a document's currency for a date, offered from the
// NBP tables and confirmed by the user (the bank core's rate choice); the
// cancel text names what giving up means. Tests install their own.
using DocumentRateChooser = std::function<bool(const CDate& date, std::string_view code,
                                               std::int32_t& storedRate, std::string_view cancelText)>;
DocumentRateChooser SetDocumentRateChooser(DocumentRateChooser chooser);
bool ChooseDocumentRate(const CDate& date, std::string_view code, std::int32_t& storedRate,
                        std::string_view cancelText);
