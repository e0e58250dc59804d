#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/app/desktop.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/damageddoc.h"
#include "documents/record/docrecord.h"
#include "documents/record/fieldread.h"
#include "firms/periods.h"
#include "ledger/amounts.h"
#include "ledger/baddebts/baddebts.h"
#include "shell/app/appstate.h"

namespace dao = platform::dao;

namespace {

constexpr std::uint16_t kJanuary2010 = 24120;
constexpr std::uint16_t kOctober2020 = 24249;
constexpr std::uint16_t kJuly2015 = 24186;
constexpr std::uint16_t kAugust2016 = 24199;

// The five amounts of the buckets the summary document cannot hold.
struct BucketTotals {
  CAmount art100, noDeduction, art129, wdt, exportZero;
  void Negate() {
    for (CAmount* a : {&art100, &noDeduction, &art129, &wdt, &exportZero}) *a = -*a;
  }
};

void AddVatBucketColumns(ReportData& r) {
  for (const char* title : {"Zwolnione", "n/p z odliczniem", "n/p art.100 ust.1.4", "n/p bez odliczenia",
                            "0% kraj", "0%, art.129", "Netto 5%", "VAT 5%", "Netto 8%", "VAT 8%",
                            "Netto 23%", "VAT 23%", "0% WDT", "0% eksport", "Netto TAXI", "VAT TAXI"}) {
    const bool vat = std::string_view(title).substr(0, 3) == "VAT";
    r.AddColumn(title, vat ? 12 : 13, 1, 1, 2);
  }
}

void AddVatBucketCells(ReportData& r, const DocRecord& d, DocRecord& summary, BucketTotals& t) {
  CAmount withDeduction, art100, noDeduction, domestic, art129, wdt, exportZero;
  const CAmount n = d.netNotSubject;
  if (n.GetRaw() != 0) {
    if (d.vatFlags & vatflag::kNotSubjectNoDeduction) {
      noDeduction = n;
    } else {
      withDeduction = n;
      if (d.vatFlags & vatflag::kArt100) art100 = n;
    }
  }
  const CAmount z = d.netZero;
  if (d.zeroRateKind == 1) {
    exportZero = z;
  } else if (d.zeroRateKind == 2) {
    wdt = z;
  } else {
    domestic = z;
    if (d.zeroRateArt129) art129 = z;
  }
  for (CAmount a : {d.netExempt, withDeduction, art100, noDeduction, domestic, art129, d.netSuperReduced,
                    d.vatSuperReduced, d.netReduced, d.vatReduced, d.netBasic, d.vatBasic, wdt, exportZero,
                    d.netTaxi, d.vatTaxi})
    r.AddAmount(a, true);
  summary.netExempt += d.netExempt;
  summary.netNotSubject += withDeduction;
  summary.netZero += domestic;
  summary.netSuperReduced += d.netSuperReduced;
  summary.vatSuperReduced += d.vatSuperReduced;
  summary.netReduced += d.netReduced;
  summary.vatReduced += d.vatReduced;
  summary.netBasic += d.netBasic;
  summary.vatBasic += d.vatBasic;
  summary.netTaxi += d.netTaxi;
  summary.vatTaxi += d.vatTaxi;
  t.art100 += art100;
  t.noDeduction += noDeduction;
  t.art129 += art129;
  t.wdt += wdt;
  t.exportZero += exportZero;
}

void NegateBuckets(DocRecord& d) {
  for (CAmount* a : {&d.netExempt, &d.netNotSubject, &d.netZero, &d.netSuperReduced, &d.vatSuperReduced,
                     &d.netReduced, &d.vatReduced, &d.netBasic, &d.vatBasic, &d.netTaxi, &d.vatTaxi})
    *a = -*a;
}

std::string SplitVatCorrectionEntries(ReportData& r, DocRecord& s, const BucketTotals& t) {
  DocRecord blank = s;
  for (CAmount* a : {&blank.netExempt, &blank.netNotSubject, &blank.netZero, &blank.netSuperReduced,
                     &blank.vatSuperReduced, &blank.netReduced, &blank.vatReduced, &blank.netBasic,
                     &blank.vatBasic, &blank.netTaxi, &blank.vatTaxi})
    *a = CAmount();
  int entries = 0;
  auto entry = [&](const std::function<void(DocRecord&)>& set, const char* label) {
    DocRecord e = blank;
    set(e);
    r.AddBookEntry(e, label);
    ++entries;
  };
  if (!ledgeramount::Zero(t.art100)) {
    if (t.art100 == s.netNotSubject) {
      s.vatFlags |= vatflag::kArt100;
    } else {
      s.netNotSubject -= t.art100;
      entry([&](DocRecord& e) {
        e.netNotSubject = t.art100;
        e.vatFlags |= vatflag::kArt100;
      }, "dla \"nie podlega\" i art.100 ust.1 pkt 4");
    }
  }
  if (!ledgeramount::Zero(t.noDeduction)) {
    if (ledgeramount::Zero(s.netNotSubject)) {
      s.netNotSubject = t.noDeduction;
      s.vatFlags |= vatflag::kNotSubjectNoDeduction;
    } else {
      entry([&](DocRecord& e) {
        e.netNotSubject = t.noDeduction;
        e.vatFlags |= vatflag::kNotSubjectNoDeduction;
      }, "dla \"nie podlega\" bez odliczenia");
    }
  }
  if (!ledgeramount::Zero(t.art129)) {
    if (t.art129 == s.netZero) {
      s.zeroRateArt129 = 1;
    } else {
      s.netZero -= t.art129;
      entry([&](DocRecord& e) {
        e.netZero = t.art129;
        e.zeroRateArt129 = 1;
      }, "dla stawki 0% i art.129");
    }
  }
  for (auto [amount, kind, label] : {std::tuple{t.wdt, 2, "dla stawki 0% WDT"},
                                     std::tuple{t.exportZero, 1, "dla stawki 0% eksport"}}) {
    if (ledgeramount::Zero(amount)) continue;
    if (ledgeramount::Zero(s.netZero)) {
      s.netZero = amount;
      s.zeroRateKind = static_cast<std::uint8_t>(kind);
    } else {
      // Copies: clang before 16 captures no structured binding (the fuzz builds).
      const auto net = amount;
      const auto rateKind = static_cast<std::uint8_t>(kind);
      entry([&](DocRecord& e) {
        e.netZero = net;
        e.zeroRateKind = rateKind;
      }, label);
    }
  }
  r.AddBookEntry(s, "pozostałe");
  ++entries;
  return entries > 1 ? "Tej korekty nie da się zrobić jednym zapisem.\nTrzeba osobno zarejestrować kwoty:"
                     : "";
}

// The VAT period of the working month and the tables of a builder.
struct VatScan {
  VatPeriods periods;
  std::uint16_t p1 = 0, p2 = 0;
  std::string text;
  PackedDate lastDay = 0;
  DbRef ref;
  dao::CdbRecordset ledger, docPay;

  bool Begin(const BadDebtCall& c, const char* index) {
    if (IsLoginSecurityOn() && !CheckUserRight(2, 3, c.firmId)) return false;
    if (!periods.Load(c.firmId)) return false;
    periods.Describe(MonthIndex{}.Set(c.year, c.month), p1, p2, text);
    const CMonth last = CMonth::FromMonthIndex(p2);
    lastDay = PackedLastDayOfMonth(last.year(), last.month());
    OpenFirmDatabase(ref, c.firmId);
    ledger = ref.GetDatabase()->OpenRecordset("Ledger", dao::dbOpenTable);
    ledger.SetIndex(index);
    docPay = ref.GetDatabase()->OpenRecordset("doc_pay", dao::dbOpenTable);
    docPay.SetIndex("PrimaryKey");
    return true;
  }
};

PackedDate Day25After(std::uint16_t monthIndex) {
  const CMonth m = CMonth::FromMonthIndex(static_cast<std::uint16_t>(monthIndex + 1));
  return MakePackedDate(m.year(), m.month(), 25);
}

DocRecord Summary(const BadDebtCall& c, PackedDate date, std::uint8_t rate) {
  DocRecord d;
  d.Init(c.registerKind, date, rate);
  return d;
}

std::uint8_t SummaryRate(const BadDebtCall& c, bool increase) {
  if (c.lumpSumFlag) return increase ? 131 : 3;
  return static_cast<std::uint8_t>(c.ratePosition);
}

// The document as its correction (or increase) of the period's last day.
void AsCorrection(DocRecord& d, PackedDate lastDay) {
  d.sprz_kor = d.DocDate;
  d.DocDate = d.DataVAT = lastDay;
  d.cy_code = "PLN";
  d.xrate = 10;
  d.VATZD = 0;
  d.ID = 0;
  d.inBook = 0;
  d.jpkDocType = 0;
  d.hasPayments = 0;
  d.SetDescription("Korekta-art.89a sprzedaż " + FormatPackedDate(d.sprz_kor));
}

void OutputVat(const BadDebtCall& c, bool increase) {
  VatScan s;
  ReportData report;
  BucketTotals totals;
  int rows = 0;
  DocRecord summary;
  try {
    if (!s.Begin(c, "VATZD")) return;
    // The walk goes by the correction month: none may lie past every month.
    CheckUndatedRows(*s.ref.GetDatabase(), {DatedRows::kUnpaidSaleMonths});
    summary = Summary(c, s.lastDay, SummaryRate(c, increase));
    report.subtitle = c.firmName;
    if (increase) {
      report.title = "Zwiększenie podatku należnego za " + s.text + " wg art. 89a ust. 4 ustawy";
      for (auto [t, w] : {std::pair{"Okres korekty", 11}, {"Data zdarzenia", 12}, {"Data wystawienia", 12},
                          {"NIP", 14}, {"Nazwa nabywcy", 40}, {"Nr faktury", 20}, {"Data płatności", 12},
                          {"Forma płatności", 12}})
        report.AddColumn(t, w, 0, 0, 0);
    } else {
      report.title = "Korekta za " + s.text + " wg art. 89a ust. 1-3 ustawy";
      for (auto [t, w] : {std::pair{"Nazwa dłużnika", 40}, {"NIP", 14}, {"Nr faktury", 20},
                          {"Data sprzedaży", 12}, {"Data wystawienia", 12}, {"Termin płatności", 12}})
        report.AddColumn(t, w, 0, 0, 0);
    }
    AddVatBucketColumns(report);
    std::unique_ptr<WaitCursorScope> wait;
    std::unique_ptr<StepProgress> progress;
    if (increase) {
      progress = CreateStepProgress();
      progress->SetText("Analiza płatności...");
      progress->SetRange(s.p1 - kJanuary2010);
    } else {
      wait = std::make_unique<WaitCursorScope>();
    }
    const CMonth firstMonth = CMonth::FromMonthIndex(s.p1);
    const PackedDate firstDay = MakePackedDate(firstMonth.year(), firstMonth.month(), 1);
    s.ledger.Seek(">=", {dao::Variant::Short(static_cast<std::int16_t>(increase ? kJanuary2010 : s.p1))});
    DocRecord doc;
    std::vector<DocPayment> payments;
    for (; !s.ledger.GetNoMatch() && !s.ledger.GetEOF(); s.ledger.MoveNext()) {
      const auto mark = static_cast<std::uint16_t>(docfield::Long(s.ledger, "VATZD"));
      if (increase ? mark >= s.p1 : mark > s.p2) break;
      ReadDocumentOfTotal(*s.ref.GetDatabase(), s.ledger, doc);
      if (progress) progress->SetPos(mark - kJanuary2010);
      const CAmount G = doc.GrossTotal();
      if (!ledgeramount::Positive(G)) continue;
      // Art. 89a ust. 2 pkt 5: no relief once three years (two before 2021)
      // from the end of the year of issue have passed; such a sale was never
      // corrected, so its later payment increases nothing either. A document
      // stored before the limit was kept still carries its month.
      if (mark / 12 > LastYearOfVatBadDebtRelief(PackedYear(BadDebtIssueDate(doc)))) continue;
      payments.clear();
      ReadDocPayments(s.docPay, doc.ID, payments);
      std::uint16_t q1 = s.p1, q2 = s.p2;
      std::string period = s.text;
      if (increase) s.periods.Describe(mark, q1, q2, period);
      const PackedDate cutoff = Day25After(q2);
      CAmount R = G;
      std::size_t i = 0;
      for (; i < payments.size() && payments[i].date <= cutoff; ++i) R -= payments[i].ToPln(doc.cy_code, doc.xrate);
      if (!increase) {
        if (!ledgeramount::Positive(R)) continue;
        DocRecord d = doc;
        d.ScaleAmounts(R);
        d.ConvertToPln();
        report.AddRow();
        report.SetRowTag(doc.ID);
        report.AddText(d.GetContractorName());
        report.AddText(d.GetContractorVatId());
        report.AddText(d.GetNumber());
        report.AddDate(d.DocDate);
        report.AddDate(d.InvDate);
        report.AddDate(d.AgeDate);
        AddVatBucketCells(report, d, summary, totals);
        AsCorrection(d, s.lastDay);
        NegateBuckets(d);
        report.AddDocument(d);
        ++rows;
        continue;
      }
      for (; i < payments.size() && payments[i].date <= s.lastDay && ledgeramount::Positive(R); ++i) {
        const DocPayment& p = payments[i];
        const CAmount P = p.ToPln(doc.cy_code, doc.xrate);
        if (p.date >= firstDay) {
          DocRecord d = doc;
          d.ScaleAmounts(P < R ? P : R);
          d.ConvertToPln();
          report.AddRow();
          report.SetRowTag(doc.ID);
          report.AddText(period);
          report.AddDate(d.DocDate);
          report.AddDate(d.InvDate);
          report.AddText(d.GetContractorVatId());
          report.AddText(d.GetContractorName());
          report.AddText(d.GetNumber());
          report.AddDate(p.date);
          report.AddText(DocPayment::GetMethodName(p.method));
          AddVatBucketCells(report, d, summary, totals);
          AsCorrection(d, s.lastDay);
          d.receiptDate = p.date;
          report.AddDocument(d);
          ++rows;
        }
        R -= P;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  } catch (const DamagedDocument& d) {
    TellDamagedDocument(d, damagedinto::kCorrection);
    return;
  }
  report.RemoveEmptyColumns();
  if (rows == 0) {
    MsgBox(increase ? "W " + s.text + " nie ma płatności do wcześniej skorygowanych wierzytelności"
                    : "Nie ma przesłanek do korekty podatku należnego za " + s.text,
           MB_ICONINFORMATION);
    return;
  }
  std::string message;
  if (s.p2 < kOctober2020) {
    summary.SetContractorName(increase ? "Korekta wg art. 89a ust. 4 ustawy" : "Korekta wg art. 89a ust. 1-3 ustawy");
    summary.inBook = 0;
    summary.inVat = 1;
    summary.group = 1;
    summary.DataVAT = summary.DocDate;
    if (!increase) {
      NegateBuckets(summary);
      totals.Negate();
    }
    message = SplitVatCorrectionEntries(report, summary, totals);
  }
  report.SetBookingOptions(c.registerKind, c.lumpSumFlag, c.ratePosition, message);
  report.Show(increase ? "OutInc" : "OutDec", false, c.firmId, 0);
}

constexpr const char* kPartNames[4] = {
    "pozostałe nabycia, odliczenie całkowite", "pozostałe nabycia, odliczenie częściowe",
    "środki trwałe, odliczenie całkowite", "środki trwałe, odliczenie częściowe"};

void InputVat(const BadDebtCall& c, bool increase) {
  VatScan s;
  std::array<std::unique_ptr<ReportData>, 4> reports;
  std::array<DocRecord, 4> summaries;
  std::array<int, 4> rows{};
  const bool halfNet = GetProgramSettings().halfNetCars != 0;
  try {
    if (!s.Begin(c, "IVA")) return;
    // The walk goes by the correction month: none may lie past every month.
    CheckUndatedRows(*s.ref.GetDatabase(), {DatedRows::kCorrectionMonths});
    for (int part = 0; part < 4; ++part) {
      auto& r = reports[static_cast<std::size_t>(part)];
      r = std::make_unique<ReportData>();
      r->title = (increase ? "Zwiększenie podatku naliczonego za " + s.text + " wg art. 89b ust. 4 ustawy, "
                           : "Korekta za " + s.text + " wg art. 89b ust. 1-2 ustawy, ") +
                 kPartNames[part];
      r->subtitle = c.firmName;
      if (increase) {
        for (auto [t, w] : {std::pair{"Okres korekty", 11}, {"Data zdarzenia", 12}, {"NIP", 14},
                            {"Nazwa dostawcy", 40}, {"Nr faktury", 20}, {"Data płatności", 12},
                            {"Forma płatności", 12}})
          r->AddColumn(t, w, 0, 0, 0);
      } else {
        for (auto [t, w] : {std::pair{"Data zdarzenia", 12}, {"Termin płatności", 12},
                            {"Data odliczenia VAT", 12}, {"NIP", 14}, {"Nazwa dostawcy", 40},
                            {"Nr faktury", 20}})
          r->AddColumn(t, w, 0, 0, 0);
      }
      r->AddColumn("Netto", 13, 1, 1, 2);
      r->AddColumn("VAT", 13, 1, 1, 2);
      summaries[static_cast<std::size_t>(part)] = Summary(c, s.lastDay, SummaryRate(c, false));
    }
    const std::uint16_t start = static_cast<std::uint16_t>((c.year - 5) * 12);
    std::unique_ptr<WaitCursorScope> wait;
    std::unique_ptr<StepProgress> progress;
    if (increase) {
      progress = CreateStepProgress();
      progress->SetText("Analiza płatności...");
      progress->SetRange(s.p1 - start);
    } else {
      wait = std::make_unique<WaitCursorScope>();
    }
    const CMonth firstMonth = CMonth::FromMonthIndex(s.p1);
    const PackedDate firstDay = MakePackedDate(firstMonth.year(), firstMonth.month(), 1);
    s.ledger.Seek(">=", {dao::Variant::Short(static_cast<std::int16_t>(increase ? start : s.p1))});
    DocRecord doc;
    std::vector<DocPayment> payments;
    for (; !s.ledger.GetNoMatch() && !s.ledger.GetEOF(); s.ledger.MoveNext()) {
      const auto mark = static_cast<std::uint16_t>(docfield::Long(s.ledger, "IVA"));
      if (increase ? mark >= s.p1 : mark > s.p2) break;
      ReadDocumentOfTotal(*s.ref.GetDatabase(), s.ledger, doc);
      if (progress) progress->SetPos(mark - start);
      const CAmount G = doc.GrossTotal();
      if (!ledgeramount::Positive(G)) continue;
      payments.clear();
      ReadDocPayments(s.docPay, doc.ID, payments);
      const int part = (doc.salesRelation != 1 ? 1 : 0) + (doc.group == 5 ? 2 : 0);
      auto& r = *reports[static_cast<std::size_t>(part)];
      DocRecord& summary = summaries[static_cast<std::size_t>(part)];
      PackedDate limit = s.lastDay;
      std::string period = s.text;
      if (increase) s.periods.PeriodEndDate(mark, limit, period);
      CAmount R = G;
      std::size_t i = 0;
      for (; i < payments.size() && payments[i].date <= limit; ++i) R -= payments[i].ToPln(doc.cy_code, doc.xrate);
      auto amounts = [&](CAmount part, CAmount& net, CAmount& vat) {
        DocRecord d = doc;
        d.ScaleAmounts(part);
        d.ConvertToPln();
        net = d.TaxedNetTotal();
        vat = d.VatTotal();
        if (doc.GetVehicleMode() > 1) {
          vat.HalveRounded();
          if (halfNet) net.HalveRounded();
        }
      };
      if (!increase) {
        if (!ledgeramount::Positive(R)) continue;
        CAmount net, vat;
        amounts(R, net, vat);
        r.AddRow();
        r.SetRowTag(doc.ID);
        r.AddDate(doc.DocDate);
        r.AddDate(doc.AgeDate);
        r.AddDate(doc.DataVAT);
        r.AddText(doc.GetContractorVatId());
        r.AddText(doc.GetContractorName());
        r.AddText(doc.GetNumber());
        r.AddAmount(net);
        r.AddAmount(vat);
        summary.netBasic -= net;
        summary.vatBasic -= vat;
        ++rows[static_cast<std::size_t>(part)];
        continue;
      }
      for (; i < payments.size() && payments[i].date <= s.lastDay && ledgeramount::Positive(R); ++i) {
        const DocPayment& p = payments[i];
        const CAmount P = p.ToPln(doc.cy_code, doc.xrate);
        if (p.date >= firstDay) {
          CAmount net, vat;
          amounts(P < R ? P : R, net, vat);
          r.AddRow();
          r.SetRowTag(doc.ID);
          r.AddText(period);
          r.AddDate(doc.DocDate);
          r.AddText(doc.GetContractorVatId());
          r.AddText(doc.GetContractorName());
          r.AddText(doc.GetNumber());
          r.AddDate(p.date);
          r.AddText(DocPayment::GetMethodName(p.method));
          r.AddAmount(net);
          r.AddAmount(vat);
          summary.netBasic += net;
          summary.vatBasic += vat;
          ++rows[static_cast<std::size_t>(part)];
        }
        R -= P;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  } catch (const DamagedDocument& d) {
    TellDamagedDocument(d, damagedinto::kCorrection);
    return;
  }
  int shown = 0;
  std::string list;
  for (int part = 0; part < 4; ++part) {
    if (rows[static_cast<std::size_t>(part)] == 0) continue;
    auto& r = *reports[static_cast<std::size_t>(part)];
    if (s.p2 < (increase ? kAugust2016 : kJuly2015)) {
      DocRecord& summary = summaries[static_cast<std::size_t>(part)];
      summary.SetContractorName(increase ? "Korekta wg art.89b ust.4 ustawy" : "Korekta wg art.89b ust.1-2 ustawy");
      summary.DataVAT = summary.DocDate;
      summary.inBook = 0;
      summary.inVat = 1;
      summary.deductVat = 1;
      summary.group = part < 2 ? 4 : 5;
      summary.salesRelation = part % 2 == 0 ? 1 : 3;
      r.AddBookEntry(summary);
    }
    r.SetBookingOptions(c.registerKind, c.lumpSumFlag, c.ratePosition);
    r.Show((increase ? "InInc" : "InDec") + std::to_string(part), false, c.firmId, 0);
    list += "\n- ";
    list += kPartNames[part];
    ++shown;
  }
  if (shown > 1) {
    char text[96];
    std::snprintf(text, sizeof text, increase ? "Zwiększenie rozłożono na %d części (osobne raporty):"
                                              : "Korektę rozłożono na %d części (osobne raporty):", shown);
    MsgBox(text + list, MB_ICONINFORMATION);
  } else if (shown == 0) {
    MsgBox(increase ? "W " + s.text + " nie ma płatności do wcześniej skorygowanych zobowiązań"
                    : "Podatek naliczony za " + s.text + " nie wymaga korekty",
           MB_ICONINFORMATION);
  }
}

}  // namespace

void ReportOutputVatReliefArt89a(const BadDebtCall& call) { OutputVat(call, false); }
void ReportOutputVatIncreaseArt89a(const BadDebtCall& call) { OutputVat(call, true); }
void ReportInputVatCorrectionArt89b(const BadDebtCall& call) { InputVat(call, false); }
void ReportInputVatIncreaseArt89b(const BadDebtCall& call) { InputVat(call, true); }
