#include "bank/transfers/elixir.h"

#include <cerrno>

#include <cstdio>
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "base/text/lines.h"
#include "base/validators/bankaccount.h"
#include "platform/win/fileupdate.h"
#include "platform/win/utf8.h"

using platform::win::CodePage;

namespace {

constexpr const char* kElixirSection = "Elixir";

// Text as a field of the file can carry it: a quote would end the field and
// '|' or a line break would split it, so they become an apostrophe and blanks
// (other control characters blanks too).
std::string CleanText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"')
      out += '\'';
    else if (c == '|' || b < 0x20 || b == 0x7F)
      out += ' ';
    else
      out += c;
  }
  return out;
}

// Parts of at most 35 characters of the cleaned text; none for an empty one.
std::vector<std::string> Parts(std::string_view text) {
  const std::string clean = CleanText(text);
  if (clean.empty()) return {};
  return SplitTextToStringList(clean, kTransferLineLength);
}

void Append(std::vector<std::string>& to, std::vector<std::string> parts) {
  for (std::string& p : parts) to.push_back(std::move(p));
}

std::vector<std::string> NameParts(const std::string& name, const std::string& address) {
  std::vector<std::string> parts = Parts(name);
  Append(parts, Parts(address));
  return parts;
}

std::vector<std::string> TitleParts(const TransferData& t) {
  std::vector<std::string> parts;
  if (t.kind == kTaxTransfer) return Parts(MakeTaxTransferTitle(t));
  for (const std::string& line : t.title) {
    std::vector<std::string> p = Parts(line);
    if (p.empty()) p.emplace_back();
    Append(parts, std::move(p));
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '|';
    out += parts[i];
  }
  return out;
}

// The 26 digits of a Polish account, empty for anything else.
std::string PolishAccount(std::string_view text) {
  std::string country, account;
  if (!ValidateIban(text, &country, nullptr, &account, true) || country != "PL") return {};
  return account.substr(2);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ReadCode(const char* key, const char* def) {
  const std::string code = GetMachineIniString(kElixirSection, key, def);
  const bool ok =
      code.size() == 2 && code[0] >= '0' && code[0] <= '9' && code[1] >= '0' && code[1] <= '9';
  return ok ? code : def;
}

}  // namespace

ElixirSettings ReadElixirSettings() {
  ElixirSettings settings;
  const std::string page = GetMachineIniString(kElixirSection, "CodePage", "1250");
  if (page == "852")
    settings.codePage = CodePage::Cp852;
  else if (page == "28592")
    settings.codePage = CodePage::Iso8859_2;
  settings.ordinaryCode = ReadCode("CodeOrdinary", "51");
  settings.taxCode = ReadCode("CodeTax", "71");
  return settings;
}

std::string CheckElixirTransfer(const TransferData& t) {
  if (!t.currency.empty() && t.currency != "PLN") return "przelew w walucie innej niż PLN";
  if (PolishAccount(t.payerAccount).empty()) return "błędny numer rachunku zleceniodawcy";
  if (PolishAccount(t.payeeAccount).empty()) return "błędny numer rachunku odbiorcy";
  if (t.amount.IsNull() || CAmount(t.amount).Round(2) <= CAmount())
    return "kwota przelewu musi być większa od zera";
  if (t.date.IsNull()) return "brak daty przelewu";
  if (CleanText(t.payeeName).find_first_not_of(' ') == std::string::npos)
    return "brak nazwy odbiorcy";
  if (NameParts(t.payerName, t.payerAddress).size() > kTransferTitleLines)
    return "za długa nazwa i adres zleceniodawcy";
  if (NameParts(t.payeeName, t.payeeAddress).size() > kTransferTitleLines)
    return "za długa nazwa i adres odbiorcy";
  if (t.kind == kTaxTransfer) {
    if (t.idType == ' ' || t.idType == '\0' ||
        kTaxIdTypes.find(t.idType) == std::string_view::npos || t.id.empty())
      return "brak identyfikatora zobowiązanego";
    if (platform::win::Utf8Length(t.id) > static_cast<std::size_t>(kTaxIdLength))
      return "identyfikator zobowiązanego dłuższy niż " + std::to_string(kTaxIdLength) + " znaków";
    if (!IsValidTaxPeriod(t.period)) return "błędny okres zobowiązania";
    if (t.formSymbol.empty()) return "brak symbolu formularza";
    if (platform::win::Utf8Length(t.taxText) > static_cast<std::size_t>(kTaxTextLength))
      return "identyfikacja zobowiązania dłuższa niż " + std::to_string(kTaxTextLength) + " znaków";
  }
  if (TitleParts(t).size() > kTransferTitleLines) return "za długi tytuł przelewu";
  return {};
}

std::string FormatElixirLine(const TransferData& t, const ElixirSettings& settings) {
  const std::string payer = PolishAccount(t.payerAccount);
  const std::string payee = PolishAccount(t.payeeAccount);
  const std::int64_t grosze = CAmount(t.amount).Round(2).GetRaw() / 100;
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", t.date.year(), t.date.month(), t.date.day());
  std::string line = "110,";
  line += date;
  line += "," + std::to_string(grosze);
  line += "," + payer.substr(2, 8) + ",0,";
  line += Quoted(payer) + "," + Quoted(payee) + ",";
  line += Quoted(Join(NameParts(t.payerName, t.payerAddress))) + ",";
  line += Quoted(Join(NameParts(t.payeeName, t.payeeAddress))) + ",0,";
  line += payee.substr(2, 8) + ",";
  line += Quoted(Join(TitleParts(t))) + ",\"\",\"\",";
  line += Quoted(t.kind == kTaxTransfer ? settings.taxCode : settings.ordinaryCode);
  line += "\r\n";
  return platform::win::FromUtf8(line, settings.codePage);
}

bool WriteElixirFile(const std::string& path, const std::vector<const TransferData*>& transfers,
                     const ElixirSettings& settings) {
  std::string content;
  for (std::size_t i = 0; i < transfers.size(); ++i) {
    const TransferData& t = *transfers[i];
    const std::string reason = CheckElixirTransfer(t);
    if (!reason.empty()) {
      std::string who = CleanText(t.payeeName);
      who.erase(0, who.find_first_not_of(' '));
      who.erase(who.find_last_not_of(' ') + 1);
      MsgBox("Przelew nr " + std::to_string(i + 1) + (who.empty() ? "" : " (" + who + ")") + ": " +
                 reason + ".\nPlik przelewów nie został zapisany.",
             MB_OK | MB_ICONWARNING);
      return false;
    }
    content += FormatElixirLine(t, settings);
  }
  if (!platform::win::WriteFileReplacing(path, content)) {
    ShowFileException(FileError::FromErrno(errno, path));
    return false;
  }
  return true;
}
