#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vatregisters/oss/ossregister.h"

// What the union scheme of the one-stop shop takes (Directive 2006/112/EC
// art. 369a-369k, the VAT act art. 130a-130d): checked when an entry is
// saved and again on every row the VIU-DO return is built from, since rows
// also come from archives and stored returns.

namespace oss {

// A member state's code as the scheme writes it (EL for Greece), or XI,
// Northern Ireland, which is in the union's VAT for goods only (the
// Protocol on Ireland/Northern Ireland, art. 8).
bool IsOssState(std::string_view code);

// Why the code is no state of consumption (empty when it is one).
std::string ConsumptionStateFault(std::string_view trg);

// Why a supply of goods or services to a consumer in trg, dispatched or
// supplied from src (empty: Poland), is not one of the union scheme; empty
// when it is.
std::string SupplyOutsideSchemeText(std::string_view trg, std::string_view src, bool goods);

// The question before goods dispatched to a consumer in the state they were
// dispatched from: the scheme takes such a supply only from an electronic
// interface that facilitates it (art. 14a(2), art. 369b(b)); empty when the
// states differ.
std::string SameStateQuestion(std::string_view trg, std::string_view src);

// Why a correction (korekta) may not stand in the return of the quarter: a
// quarter before the scheme, the return's own quarter or a later one (art.
// 61(1) of regulation 282/2011: a correction is made in a later return), or
// one whose three years from its return's due date, the end of the month
// after it (art. 369f), have passed by the due date of this return (art.
// 61(2)); empty when it may.
std::string CorrectionQuarterFault(std::uint16_t korekta, std::uint16_t quarterEnd);

// The check of one entry of the quarter: a refusal, or a question the user
// answers (the entry kept on yes), or nothing.
struct OssRowCheck {
  enum Kind { kFit, kQuestion, kRefused };
  Kind kind = kFit;
  std::string text;
};
OssRowCheck CheckOssEntry(const OssEntry& entry, std::uint16_t quarterEnd);

// How a row of the register is named: "Pozycja rejestru OSS z dnia
// 12.08.2025 (DE, VAT 19,00 EUR)"; with a reason, ": " and the reason.
std::string OssRowName(const OssEntry& entry);
std::string NamedOssRow(const OssEntry& entry, const std::string& reason);

}  // namespace oss
