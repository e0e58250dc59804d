#include "vatdeclarations/info/vatueperiod.h"

#include <cstdio>

#include "base/amount/amountrange.h"
#include "base/app/apphelpers.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/register/edekregister.h"
#include "firms/periods.h"
#include "vatdeclarations/info/infocommon.h"

namespace dao = platform::dao;

namespace {

std::string Grouped(CAmount a, int decimals) { return a.FormatEx(true, decimals, true, false, true); }

}  // namespace

VatUePeriodQuestion VatUePeriodQuestionFor(int month, int quarterFirst,
                                           const VatUeQuarterVerdict& v, int filedMonth,
                                           bool filedUnknown) {
  VatUePeriodQuestion q;
  switch (v.kind) {
    case VatUeQuarterVerdict::kSupplies:
    case VatUeQuarterVerdict::kAcquisitions: {
      const bool supplies = v.kind == VatUeQuarterVerdict::kSupplies;
      q.text = "Całkowita wartość " + std::string(supplies ? "dostaw" : "nabyć") +
               " za dwa pierwsze miesiące wybranego kwartału wynosi " + Grouped(v.sum, 2) +
               " zł, czyli przekracza ustawowe " + Grouped(v.limit, 0) +
               " zł.\nW takim przypadku VAT-UE składa się za miesiąc.";
      if (month > quarterFirst && !filedMonth)
        q.text += std::string(" Należy też złożyć  VAT-UE za poprzedni") +
                  (month - quarterFirst <= 1 ? " miesiąc" : "e miesiące") + " kwartału.";
      q.monthlyDefault = true;
      return q;
    }
    case VatUeQuarterVerdict::kEarlierQuarter: {
      char head[96];
      std::snprintf(head, sizeof head, "Całkowita wartość dostaw  za %d. kwartał %d roku wynosi ",
                    v.quarter, v.year);
      q.text = head + Grouped(v.sum, 2) + " zł,\nczyli przekracza ustawowe " + Grouped(v.limit, 0) +
               " zł.\nW takim przypadku VAT-UE składa się za miesiąc.";
      q.monthlyDefault = true;
      return q;
    }
    case VatUeQuarterVerdict::kQuarterly:
      break;
    case VatUeQuarterVerdict::kOutOfRange:
      // Told by the caller; never a question.
      q.monthlyDefault = true;
      return q;
  }
  if (!filedMonth) {
    q.text = std::string("Są ") + (month == quarterFirst ? "(na razie)" : "") +
             " spełnione ustawowe warunki by VAT-UE złożyć za kwartał a nie za miesiąc.";
    q.monthlyDefault = false;
  } else if (!filedUnknown) {
    q.text =
        "VAT-UE dla wybranego miesiąca można by, zgodnie z ustawą, złożyć za kwartał, jednak "
        "złożono już  VAT-UE za miesiąc " +
        FormatMonthIndex(static_cast<std::uint16_t>(filedMonth)) +
        ".\nWobec tego wskazane jest również złożenie VAT-UE za wybrany miesiąc.";
    q.monthlyDefault = true;
  } else {
    q.text =
        "VAT-UE dla wybranego miesiąca można by, zgodnie z ustawą, złożyć za kwartał, jednak nie "
        "wiadomo, czy VAT-UE za miesiąc " +
        FormatMonthIndex(static_cast<std::uint16_t>(filedMonth)) +
        " został już złożony: nie jest znany stan jego wysyłki.\nJeśli został złożony, wskazane "
        "jest również złożenie VAT-UE za wybrany miesiąc.";
    q.monthlyDefault = true;
  }
  return q;
}

FiledVatUeMonth FiledMonthlyVatUe(std::int32_t firmId, int year, int quarterFirst, int month) {
  FiledVatUeMonth unknown;
  try {
    DbRef ref;
    dao::CdbRecordset rs = OpenFirmRegister(ref, firmId, "symbol");
    const PackedDate monthEnd = PackedLastDayOfMonth(year, month);
    rs.Seek(">=", {dao::Variant(""), dao::Variant("VAT-UE"),
                   dao::Variant(static_cast<std::int32_t>(PackedLastDayOfMonth(year, quarterFirst)))});
    RegisterRow r;
    for (; ReadRegisterRow(rs, r) && r.sub.empty() && r.symbol == "VAT-UE" && r.thru < monthEnd;
         rs.MoveNext()) {
      if (!IsFiledEdekStatus(r.status)) continue;
      const int filed = PackedYear(r.thru) * 12 + PackedMonth(r.thru) - 1;
      if (!IsUnknownEdekStatus(r.status)) return {filed, false};
      if (!unknown.month) unknown = {filed, true};
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  return unknown;
}

bool PlanVatUePeriod(std::int32_t firmId, int year, int month, const VatUePeriodAsk& ask,
                     int& firstMonth, int& lastMonth) {
  if (CheckYearSupported(2005, year)) return false;
  if (GetVatPeriodKind(firmId, year, month) == 0 && !IsVatUeMonthInForce(firmId, year, month) &&
      MsgBox("W danym miesiącu firma nie jest czynnym podatnikiem VAT ani podatnikiem VAT UE.\nCzy "
             "na pewno chcesz sporządzić informację VAT-UE?",
             MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
    return false;
  firstMonth = lastMonth = month;
  if (year <= 2016) {
    const int q = (month - 1) / 3 * 3 + 1;
    const FiledVatUeMonth filed =
        month > q ? FiledMonthlyVatUe(firmId, year, q, month) : FiledVatUeMonth{};
    FirmMonthSums sums(firmId);
    if (!sums.Load(VatUeQuarterMonths(year, q))) return false;
    const VatUeQuarterVerdict verdict = JudgeVatUeQuarter(year, q, sums);
    if (verdict.kind == VatUeQuarterVerdict::kOutOfRange) {
      ShowTotalOutOfRange(verdict.figure, verdict.period, "Informacja VAT-UE nie została utworzona.");
      return false;
    }
    const VatUePeriodQuestion question =
        VatUePeriodQuestionFor(month, q, verdict, filed.month, filed.unknown);
    const int answer = ask(question);
    if (answer == kPeriodQuarterly) {
      firstMonth = q;
      lastMonth = q + 2;
    } else if (answer != kPeriodMonthly) {
      return false;
    }
  }
  const PackedDate end = PackedLastDayOfMonth(year, lastMonth);
  return EdekRegKey(0, firmId, "").ConfirmNewFiling("VAT-UE", &end, 0, false);
}
