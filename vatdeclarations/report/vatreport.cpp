#include "vatdeclarations/report/vatreport.h"

#include <cstring>
#include <vector>

#include "base/app/appcontext.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/settings/profiles.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/kit/runprogress.h"
#include "edeclarations/register/edekregister.h"
#include "firms/firmfiles.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "shell/app/appstate.h"
#include "shell/users/currentuser.h"
#include "vatdeclarations/info/infocommon.h"
#include "vatdeclarations/info/vatuequarter.h"

namespace dao = platform::dao;

const char* const kVatReportSymbols[kVatReportKinds] = {
    "VAT-7", "VAT-8", "VAT-9M", "VAT-12", "VAT-27", "VAT-UE", "JPK_VAT", "JPK_V7M", "JPK_V7K"};

namespace {

enum Kind { kVat7, kVat8, kVat9M, kVat12, kVat27, kVatUe, kJpkVat, kJpkV7M, kJpkV7K };

// The declarations right of the firm (the right its commands need).
constexpr std::int16_t kDeclarationsRight = 3;
constexpr int kJpkV7From = 24249;  // October 2020

bool NonZero(std::initializer_list<CAmount> amounts) {
  for (CAmount a : amounts)
    if (!a.IsZero()) return true;
  return false;
}

const char* KindText(int kind) {
  if (kind == 0) return "zwolnienie";
  if (kind == 2 || kind == 3) return "kwartalnie";
  return "miesięcznie";
}

void RegisterReportStrings() {
  static const bool registered = [] {
    RegisterStrings(
        {{65324,
          "Objaśnienia:\n\"przekazana\" - deklaracja przekazana osobie upoważnionej do złożenia,\n"
          "\"złożona\" - deklaracja złożona poza programem,\n\"UPO\" - złożono e-deklarację,\n"
          "\"sprawdź\" - status e-deklaracji wymaga sprawdzenia."}});
    return true;
  }();
  (void)registered;
}

}  // namespace

std::string EdekStatusShortText(int status) {
  if (status == 32) return "przekazana";
  if (status == 48) return "złożona";
  if (status >= 2000 && status <= 2999) return "UPO";
  if (status >= 3000 && status <= 3999) return "sprawdź";
  return {};
}

std::string VatReportCell(int status, bool expected) {
  if (status) return EdekStatusShortText(status) + (expected ? "" : "*");
  return expected ? "**" : "";
}

std::set<int> VatReportMonths(int year, int month) {
  const int q = (month - 1) / 3 * 3 + 1;
  std::set<int> months = VatUeQuarterMonths(year, q);
  for (int m = q; m <= q + 2; ++m) months.insert(year * 12 + m - 1);
  return months;
}

std::array<bool, kVatReportKinds> ExpectedVatDeclarations(int year, int month,
                                                          const VatReportFirm& firm,
                                                          const FirmMonthSums& sums) {
  std::array<bool, kVatReportKinds> e{};
  const int q = (month - 1) / 3 * 3 + 1;
  const int mi = year * 12 + month - 1;
  const MonthSums& s = sums.At(mi);
  const bool v7era = mi >= kJpkV7From;
  if (firm.kind == 0) {
    if (firm.vatUePayer)
      e[kVat8] = true;
    else
      e[kVat9M] = NonZero({s.due_net_2, s.due_vat_2, s.art28b_net, s.art28b_vat, s.due_net_3,
                           s.due_vat_3, s.nabycia_art17ust1pkt7lub8_net,
                           s.nabycia_art17ust1pkt7lub8_vat});
  } else {
    int first27 = 0, last27 = -1;  // the VAT-27 range (months of the year)
    if (firm.kind == 2 || firm.kind == 3) {
      e[kJpkV7K] = v7era;
      if (month % 3 == 0) {
        e[kVat7] = !v7era;
        first27 = year >= 2017 ? month : q;
        last27 = month;
      }
    } else {
      e[kJpkV7M] = v7era;
      e[kVat7] = !v7era;
      first27 = last27 = month;
    }
    const bool jpkVat = year >= 2018 || firm.jpkBefore2018;
    e[kJpkVat] = !v7era && jpkVat;
    if (year >= 2017) {
      e[kVat27] = !s.dostawy_art17ust1pkt7lub8.IsZero();
    } else {
      for (int m = first27; m <= last27; ++m)
        if (!sums.At(year * 12 + m - 1).dostawy_art17ust1pkt7lub8.IsZero()) e[kVat27] = true;
    }
    if (NonZero({s.net_taxi, s.vat_taxi})) {
      if (year >= 2009) e[kVat12] = true;
      if (jpkVat) e[kJpkVat] = true;
    }
  }
  int from = month, to = month;
  if (!firm.monthlyVatUe &&
      JudgeVatUeQuarter(year, q, sums).kind == VatUeQuarterVerdict::kQuarterly) {
    if (month != q + 2) return e;
    from = q;
    to = q + 2;
  }
  for (int m = from; m <= to; ++m) {
    const MonthSums& ms = sums.At(year * 12 + m - 1);
    if (NonZero({ms.wdt, ms.due_net_1, ms.art100})) e[kVatUe] = true;
  }
  return e;
}

void ReadFiledVatDeclarations(std::int32_t firmId, int year, int month,
                              std::array<int, kVatReportKinds>& statuses, bool& monthlyVatUe) {
  statuses = {};
  const PackedDate monthEnd = PackedLastDayOfMonth(year, month);
  try {
    DbRef ref;
    dao::CdbRecordset rs = OpenFirmRegister(ref, firmId, "period");
    RegisterRow r;
    for (const auto& [prefix, first, last] :
         {std::tuple<std::string_view, int, int>{"VAT-", kVat7, kVatUe},
          std::tuple<std::string_view, int, int>{"JPK_V", kJpkVat, kJpkV7K}}) {
      rs.Seek(">=", {dao::Variant(""), dao::Variant(static_cast<std::int32_t>(monthEnd)),
                     dao::Variant(prefix)});
      for (; ReadRegisterRow(rs, r) && r.sub.empty() && r.thru <= monthEnd &&
             r.symbol.compare(0, prefix.size(), prefix) == 0;
           rs.MoveNext()) {
        if (!IsFiledEdekStatus(r.status)) continue;
        for (int k = first; k <= last; ++k)
          if (r.symbol == kVatReportSymbols[k]) statuses[static_cast<std::size_t>(k)] = r.status;
      }
    }
    const int q = (month - 1) / 3 * 3 + 1;
    if (year <= 2016 && month > q) {
      rs.SetIndex("symbol");
      rs.Seek(">=", {dao::Variant(""), dao::Variant("VAT-UE"),
                     dao::Variant(static_cast<std::int32_t>(MakePackedDate(year, q, 1)))});
      for (; ReadRegisterRow(rs, r) && r.sub.empty() && r.symbol == "VAT-UE" && r.thru < monthEnd;
           rs.MoveNext())
        if (IsFiledEdekStatus(r.status)) {
          monthlyVatUe = true;
          break;
        }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

std::string SkippedForRightsText(int count) {
  return "Nie uwzględniono " + std::to_string(count) + " firm" + (count == 1 ? "y" : "") +
         " z powodu braku uprawnień do sporządzania deklaracji VAT";
}

void RunVatDeclarationsReport(int year, int month) {
  const std::string path = BuildUserFilePath("BSET", false);
  const FileBytes file = ReadFileBytes(path);
  if (file.status == FileBytes::Failed) {
    ShowFileReadError(file, path);
    return;
  }
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i + 4 <= file.bytes.size(); i += 4) {
    std::int32_t id = 0;
    std::memcpy(&id, file.bytes.data() + i, 4);
    ids.push_back(id);
  }
  ReportData report;
  report.title = "Raport deklaracji VAT" + std::string(GetTestGateway() ? " na niby" : "") +
                 " za " + FormatMonthYear(year, month) + " r.";
  report.AddColumn("Firma", 24, 0, 0, 0);
  report.AddColumn("NIP", 15, 0, 0, 0);
  report.AddColumn("VAT", 12, 0, 0, 0);
  report.AddColumn("UE?", 3, 0, 0, 0);
  for (const char* symbol : kVatReportSymbols) report.AddColumn(symbol, 12, 0, 0, 0);

  std::unique_ptr<RunProgress> progress = CreateRunProgress(true);
  progress->SetText("Analiza firm...");
  progress->SetRange(static_cast<int>(ids.size()));
  const int q = (month - 1) / 3 * 3 + 1;
  int skippedForRights = 0;
  int rows = 0;
  bool cancelled = false;
  int pos = 0;
  for (std::int32_t id : ids) {
    progress->SetPos(++pos);
    if (id == 0) continue;
    FirmRecord firm;
    if (!firm.Load(id)) continue;
    progress->SetText(firm.ShortName());
    if (progress->Pump()) {
      cancelled = true;
      break;
    }
    if (IsLoginSecurityOn() && GetCurrentUser() &&
        !GetCurrentUser()->HasRight(2, kDeclarationsRight, id, false)) {
      ++skippedForRights;
      continue;
    }
    const PackedDate end = firm.EndDate();
    if (end && PackedYear(end) * 12 + PackedMonth(end) < year * 12 + q) continue;
    const PackedDate start = firm.StartDate();
    if (start && PackedYear(start) * 12 + PackedMonth(start) > year * 12 + month) continue;
    VatPeriods periods;
    if (!periods.Load(id) || !periods.Exists()) continue;
    VatReportFirm state;
    state.monthlyVatUe = year >= 2017;
    state.vatUePayer = IsVatUeMonthInForce(id, year, month);
    state.kind = periods.KindForMonth(year, month);
    state.jpkBefore2018 = firm.HasFlag(firmflag::kJpkVatBefore2018);
    std::array<int, kVatReportKinds> statuses{};
    ReadFiledVatDeclarations(id, year, month, statuses, state.monthlyVatUe);
    FirmMonthSums sums(id);
    std::set<int> months = VatReportMonths(year, month);
    if (!sums.Load(months)) {
      progress.reset();
      return;
    }
    const auto expected = ExpectedVatDeclarations(year, month, state, sums);
    bool any = false;
    for (int k = 0; k < kVatReportKinds; ++k)
      any = any || expected[static_cast<std::size_t>(k)] || statuses[static_cast<std::size_t>(k)];
    if (!any) continue;
    ++rows;
    report.AddRow();
    report.AddText(firm.ShortName());
    report.AddText(firm.Nip());
    report.AddText(KindText(state.kind));
    report.AddCheck(state.vatUePayer);
    for (int k = 0; k < kVatReportKinds; ++k)
      report.AddText(VatReportCell(statuses[static_cast<std::size_t>(k)],
                                   expected[static_cast<std::size_t>(k)]));
  }
  progress.reset();
  if (cancelled) return;
  if (skippedForRights &&
      MsgBox(SkippedForRightsText(skippedForRights), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return;
  if (!rows) {
    MsgBox("Nie ma firm do raportowania", MB_OK | MB_ICONINFORMATION);
    return;
  }
  report.footnote = "* jest deklaracja, a nie powinno być;   ** brak deklaracji, a powinna być";
  RegisterReportStrings();
  report.closingMessage = LoadStringId(65324);
  report.closingMessageType = MB_ICONINFORMATION;
  report.Show("VATS4", false, 0, 0);
}
