#include "vatregisters/oss/ossrules.h"

#include "bank/rates/ratedates.h"
#include "base/dates/date.h"
#include "base/validators/countries.h"

namespace oss {

namespace {

// The first quarter of the scheme, July to September 2021.
constexpr std::uint16_t kFirstOssQuarter = kLastMonthBeforeOss + 1;
// Three years in quarters' last months.
constexpr int kCorrectionMonths = 36;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string NotAStateText(const char* what, std::string_view code) {
  return std::string(what) + " " + Quoted(code) +
         " nie jest kodem państwa członkowskiego Unii Europejskiej (Grecja: EL, Irlandia "
         "Północna: XI)";
}

}  // namespace

bool IsOssState(std::string_view code) { return IsEuVatPrefix(code); }

std::string ConsumptionStateFault(std::string_view trg) {
  return IsOssState(trg) ? std::string() : NotAStateText("kod kraju konsumpcji", trg);
}

std::string SupplyOutsideSchemeText(std::string_view trg, std::string_view src, bool goods) {
  if (std::string fault = ConsumptionStateFault(trg); !fault.empty()) return fault;
  if (!src.empty() && !IsOssState(src))
    return NotAStateText("kod kraju wysyłki lub działalności", src);
  if (!goods) {
    if (trg == "XI")
      return "Irlandia Północna (XI) należy do unijnego systemu VAT tylko w zakresie towarów: "
             "usługi dla konsumentów w Irlandii Północnej są usługami dla Wielkiej Brytanii i nie "
             "wchodzą do procedury unijnej";
    if (src == "XI")
      return "Irlandia Północna (XI) należy do unijnego systemu VAT tylko w zakresie towarów: "
             "usług świadczonych stamtąd nie wykazuje się w procedurze unijnej";
    if (trg == "PL")
      return "usługi dla konsumentów w Polsce, państwie identyfikacji, rozlicza się w deklaracji "
             "krajowej, nie w procedurze unijnej";
    if (src == trg)
      return "usługi świadczone z " + std::string(src) +
             " dla konsumenta w tym samym państwie nie wchodzą do procedury unijnej (usługodawca "
             "ma tam siedzibę działalności lub stałe miejsce prowadzenia działalności)";
    return {};
  }
  if (trg == "PL" && (src.empty() || src == "PL"))
    return "dostawa towarów wysłanych z Polski do konsumenta w Polsce jest dostawą krajową: do "
           "Polski w procedurze unijnej wykazuje się tylko towary wysłane z innego państwa "
           "członkowskiego";
  return {};
}

std::string SameStateQuestion(std::string_view trg, std::string_view src) {
  if (src.empty() || src != trg) return {};
  return "Towary wysłano z " + std::string(src) + " do konsumenta w " + std::string(trg) +
         ". W procedurze unijnej wykazuje się taką dostawę tylko wtedy, gdy dokonano jej za "
         "pośrednictwem interfejsu elektronicznego (art. 14a ust. 2 dyrektywy 2006/112/WE).\n"
         "Czy tak ma być?";
}

std::string CorrectionQuarterFault(std::uint16_t korekta, std::uint16_t quarterEnd) {
  if (korekta % 12 % 3 != 2) return "okres korekty nie jest kwartałem";
  if (korekta < kFirstOssQuarter)
    return "korekta kwartału " + CorrectionText(korekta) +
           ", sprzed 3 kw. 2021, od którego obowiązuje procedura unijna";
  if (korekta >= quarterEnd)
    return "korekta kwartału " + CorrectionText(korekta) +
           " nie jest korektą: poprawia się tylko kwartały wcześniejsze niż kwartał deklaracji (" +
           QuarterText(quarterEnd) + ")";
  if (quarterEnd - korekta > kCorrectionMonths) {
    const CDate due = EndOfMonthDate(static_cast<std::uint16_t>(korekta + 1));
    const CDate end = EndOfMonthDate(static_cast<std::uint16_t>(korekta + 1 + kCorrectionMonths));
    return "termin korekty kwartału " + CorrectionText(korekta) + " upłynął " + end.Format(true) +
           " (trzy lata od terminu złożenia deklaracji za ten kwartał, " + due.Format(true) + ")";
  }
  return {};
}

OssRowCheck CheckOssEntry(const OssEntry& e, std::uint16_t quarterEnd) {
  OssRowCheck out;
  auto refuse = [&out](std::string text) {
    out.kind = OssRowCheck::kRefused;
    out.text = std::move(text);
    return out;
  };
  if (!IsCurrencyCode(e.currency)) return refuse("waluta " + Quoted(e.currency) + " nie jest kodem waluty");
  if (e.IsCorrection()) {
    if (std::string fault = ConsumptionStateFault(e.trg); !fault.empty()) return refuse(std::move(fault));
    if (std::string fault = CorrectionQuarterFault(e.korekta, quarterEnd); !fault.empty())
      return refuse(std::move(fault));
    return out;
  }
  const std::string src = e.src == "PL" ? std::string() : e.src;
  if (std::string fault = SupplyOutsideSchemeText(e.trg, src, e.goods); !fault.empty())
    return refuse(std::move(fault));
  if (e.goods) {
    out.text = SameStateQuestion(e.trg, src);
    if (!out.text.empty()) out.kind = OssRowCheck::kQuestion;
  }
  return out;
}

std::string OssRowName(const OssEntry& e) {
  std::string what = e.trg;
  if (e.IsCorrection()) what += ", korekta " + CorrectionText(e.korekta);
  return "Pozycja rejestru OSS z dnia " + e.dt.Format(true) + " (" + what + ", VAT " +
         e.vat.FormatEx(true, 2, true, false, true) + " " + e.currency + ")";
}

std::string NamedOssRow(const OssEntry& e, const std::string& reason) {
  return OssRowName(e) + ": " + reason + ".";
}

}  // namespace oss
