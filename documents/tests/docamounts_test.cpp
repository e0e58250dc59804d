#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "base/dates/clock.h"
#include "documents/record/docrecord.h"
#include "documents/tests/firmdbtest.h"

namespace {

DocRecord Purchase(int group, CAmount net, CAmount vat) {
  DocRecord r;
  r.Init(regkind::kBookVat, D(2024, 3, 10), 1);
  r.group = static_cast<std::uint8_t>(group);
  r.subKind = group == 4 ? 3 : 0;
  r.netBasic = net;
  r.vatBasic = vat;
  return r;
}

TEST(DocAmounts, BookAmountOfAVatDocument) {
  const struct {
    int group, vehicleMode;
    bool netToBook, halfToBook;
    CAmount net, vat, book;
  } cases[] = {
      {2, 0, false, false, A(1000), A(230), A(1230)},
      {4, 0, false, false, A(1000), A(230), A(1230)},
      {6, 0, false, false, A(1000), A(230), A(1230)},
      {5, 0, false, false, A(1000), A(230), A(1000)},
      {2, 0, true, false, A(1000), A(230), A(1000)},
      // Half of the VAT not deducted goes to the book, then 75 % or 20 %.
      {4, 3, true, true, A(1000), A(230), A(836.25)},
      {4, 3, false, false, A(1000), A(230), A(750)},
      {4, 4, false, true, A(1000), A(230.01), A(223.0)},
      {4, 2, false, true, A(1000), A(230), A(1115)},
  };
  for (const auto& c : cases) {
    DocRecord r = Purchase(c.group, c.net, c.vat);
    r.netToBook = c.netToBook;
    r.vehicleMode = static_cast<std::uint8_t>(c.vehicleMode);
    r.docFlags = c.halfToBook ? docflag::kUndeductedHalfToBook : 0;
    r.ComputeTotals();
    EXPECT_EQ(r.bookAmount, c.book) << c.group << " mode " << c.vehicleMode;
    EXPECT_EQ(r.totalAmount, c.net) << c.group;
  }
}

TEST(DocAmounts, ScalingConversionAndRateSet) {
  DocRecord r = Purchase(2, A(100), A(23));
  r.netZero = A(10);
  r.ScaleAmounts(A(200));
  EXPECT_EQ(r.GrossTotal(), A(133));
  r.ScaleAmounts(A(66.5));
  EXPECT_EQ(r.netBasic, A(50));
  EXPECT_EQ(r.vatBasic, A(11.5));
  EXPECT_EQ(r.netZero, A(5));

  r.cy_code = "EUR";
  r.xrate = 43000 * 10 + 4;  // 4,3000
  r.bookAmount = A(10);
  r.ConvertToPln();
  EXPECT_EQ(r.netBasic, A(215));
  EXPECT_EQ(r.bookAmount, A(43));
  EXPECT_EQ(r.cy_code, "");
  r.ConvertToPln();
  EXPECT_EQ(r.netBasic, A(215));

  DocRecord old = Purchase(2, A(1000), A(220));
  old.DocDate = D(2012, 6, 1);
  old.vatRateSet = 0;
  EXPECT_TRUE(old.EnsureVatRateEra());
  EXPECT_EQ(old.vatRateSet, 2);
  // The search only goes down from the set the document has.
  old.vatBasic = A(230);
  EXPECT_FALSE(old.EnsureVatRateEra());
  EXPECT_EQ(old.vatRateSet, 2);
  old.vatRateSet = 3;
  old.vatBasic = A(500);
  EXPECT_FALSE(old.EnsureVatRateEra());
}

TEST(DocAmounts, DeadlinesAndOpenAmount) {
  auto doc = [](int group, PackedDate due, PackedDate issued) {
    DocRecord r = Purchase(group, A(100), A(23));
    r.hasPayments = 1;
    r.AgeDate = due;
    r.InvDate = issued;
    r.DocDate = issued;
    return r;
  };
  const struct {
    int group;
    bool tracked;
    PackedDate due, issued;
    std::vector<DocPayment> payments;
    PackedDate dk, dp;
  } cases[] = {
      {2, true, D(2021, 2, 1), D(2021, 1, 1), {}, D(2021, 5, 2), 0},
      {2, true, D(2021, 2, 1), D(2021, 1, 1), {PayOf(D(2021, 6, 20), 123)}, 0, 0},
      {2, true, D(2021, 2, 1), D(2021, 1, 1), {PayOf(D(2021, 6, 21), 123)}, D(2021, 5, 2), 0},
      {2, false, D(2021, 2, 1), D(2021, 1, 1), {}, 0, 0},
      {1, true, D(2021, 2, 1), D(2021, 1, 1), {PayOf(D(2021, 3, 1), 100)}, 0, D(2021, 5, 2)},
      {1, true, D(2019, 2, 1), D(2019, 1, 1), {}, 0, 0},
      {2, true, D(2015, 3, 1), D(2015, 1, 1), {}, D(2015, 3, 31), 0},
      {2, true, D(2015, 12, 15), D(2015, 12, 1), {}, 0, 0},  // the limit falls in 2016
      {2, true, D(2015, 2, 1), D(2015, 1, 1), {PayOf(D(2015, 3, 3), 100)}, D(2015, 3, 3), 0},
      {2, true, D(2015, 6, 1), D(2015, 1, 1), {}, D(2015, 4, 1), 0},  // over 60 days: event + 90
  };
  for (const auto& c : cases) {
    DocRecord r = doc(c.group, c.due, c.issued);
    r.hasPayments = c.tracked;
    PackedDate dk = 1, dp = 1;
    r.ComputeDeadlines(c.payments, dk, dp);
    EXPECT_EQ(dk, c.dk) << c.group << " " << c.due;
    EXPECT_EQ(dp, c.dp) << c.group << " " << c.due;
  }
  DocRecord r = doc(2, D(2021, 2, 1), D(2021, 1, 1));
  const DocPayment over[] = {PayOf(D(2021, 1, 5), 100), PayOf(D(2021, 1, 6), 50)};
  r.ComputeOpenAmount(over);
  EXPECT_EQ(r.open_amt, CAmount());
  r.ComputeOpenAmount(std::span(over, 1));
  EXPECT_EQ(r.open_amt, A(23));
}

TEST(DocAmounts, NormalizeByRegisterKind) {
  const struct {
    int kind;
    int year, lumpSumRate, group, subKind, inBook, inVat;
    int outRate, outGroup, outSubKind, outInBook, outInVat;
  } cases[] = {
      {1, 2021, 131, 1, 1, 1, 0, 131, 1, 1, 1, 0},
      {1, 2022, 8, 1, 0, 1, 0, 8, 1, 1, 1, 0},
      // A VAT purchase of a lump-sum firm: a rate outside the record means
      // nothing.
      {2, 2024, 5, 2, 0, 0, 0, 5, 2, 1, 0, 1},
      {2, 2024, 0, 2, 0, 0, 1, 1, 2, 1, 0, 1},
      {3, 2024, 7, 1, 2, 1, 0, 1, 1, 2, 1, 0},
      {4, 2024, 1, 5, 0, 0, 0, 1, 5, 0, 0, 1},
      {4, 2024, 1, 3, 0, 0, 1, 1, 4, 3, 0, 1},
      {4, 2024, 1, 6, 4, 1, 0, 1, 6, 1, 1, 0},
  };
  for (const auto& c : cases) {
    DocRecord r;
    r.DocDate = D(c.year, 2, 30);
    r.lumpSumRate = static_cast<std::uint8_t>(c.lumpSumRate);
    r.group = static_cast<std::uint8_t>(c.group);
    r.subKind = static_cast<std::uint8_t>(c.subKind);
    r.inBook = static_cast<std::uint8_t>(c.inBook);
    r.inVat = static_cast<std::uint8_t>(c.inVat);
    EXPECT_EQ(r.SaveRefusal(c.kind), "") << c.kind << " " << c.year << " " << c.group;
    r.Normalize(c.kind, 29, false);
    EXPECT_EQ(r.lumpSumRate, c.outRate) << c.kind << " " << c.year << " " << c.group;
    EXPECT_EQ(r.group, c.outGroup) << c.kind << " " << c.group;
    EXPECT_EQ(r.subKind, c.outSubKind) << c.kind << " " << c.group;
    EXPECT_EQ(r.inBook, c.outInBook) << c.kind << " " << c.group;
    EXPECT_EQ(r.inVat, c.outInVat) << c.kind << " " << c.group;
    EXPECT_EQ(PackedDay(r.DocDate), 29);
  }
  DocRecord rd;
  rd.DocDate = D(2015, 5, 0);
  rd.inBook = 1;
  rd.group = 6;
  rd.kaso_pit = true;
  EXPECT_FALSE(rd.Normalize(regkind::kBook, 31, false));
  EXPECT_FALSE(rd.kaso_pit);
  EXPECT_EQ(PackedDay(rd.DocDate), 1);
  rd.DocDate = D(2016, 5, 3);
  rd.kaso_pit = true;
  EXPECT_TRUE(rd.Normalize(regkind::kBook, 31, false));
  EXPECT_TRUE(rd.kaso_pit);
  EXPECT_EQ(rd.hasPayments, 1);
}

// A posting the register has no place for, and a lump-sum rate the event
// year does not have (the lump-sum act's: 8,5 % / 12,5 % from 2021, 14 % and
// 12 % from 2022, 2 % from 2016), are refused rather than made into revenue
// at 3 %.
TEST(DocAmounts, ImpossiblePostingsAndRatesAreRefused) {
  const struct {
    int kind;
    int year, lumpSumRate, group, subKind, inBook, inVat;
    const char* told;  // the end of the refusal
  } cases[] = {
      {1, 2020, 131, 1, 1, 1, 0,
       "ma stawkę ryczałtu 8,5% / 12,5%, której nie ma w roku 2020 (stawki roku 2020: "
       "2%, 3%, 5,5%, 8,5%, 10%, 17%, 20%)."},
      {2, 2021, 7, 1, 1, 1, 1,
       "ma stawkę ryczałtu 14%, której nie ma w roku 2021 (stawki roku 2021: 2%, 3%, "
       "5,5%, 8,5%, 8,5% / 12,5%, 10%, 15%, 17%)."},
      {1, 2015, 9, 1, 1, 1, 0,
       "ma stawkę ryczałtu 2%, której nie ma w roku 2015 (stawki roku 2015: 3%, 5,5%, "
       "8,5%, 10%, 17%, 20%)."},
      {1, 2024, 0, 1, 1, 0, 0,
       "nie ma stawki ryczałtu (stawki roku 2024: 2%, 3%, 5,5%, 8,5%, 8,5% / 12,5%, 10%, "
       "12%, 14%, 15%, 17%)."},
      {2, 2024, 42, 1, 1, 1, 1,
       "ma kod stawki ryczałtu 42, którego nie ma w roku 2024 (stawki roku 2024: 2%, 3%, "
       "5,5%, 8,5%, 8,5% / 12,5%, 10%, 12%, 14%, 15%, 17%)."},
      // A cost is no entry of the lump-sum record, whether posted to it or
      // (without VAT registers) kept out of VAT.
      {2, 2024, 5, 2, 0, 1, 0,
       "ma dekret „zakup towarów handlowych” do ewidencji przychodów, która przyjmuje tylko "
       "przychody."},
      {1, 2024, 5, 4, 3, 0, 0,
       "ma dekret „pozostałe wydatki” do ewidencji przychodów, która przyjmuje tylko "
       "przychody."},
      {2, 2024, 5, 6, 1, 0, 1, "ma dekret do grupy 6, której nie ma w ewidencji przychodów."},
      {3, 2024, 1, 7, 0, 1, 0,
       "ma dekret do grupy 7, której nie ma w księdze przychodów i rozchodów."},
      {4, 2024, 1, 0, 0, 1, 1,
       "ma dekret do grupy 0, której nie ma w księdze przychodów i rozchodów."},
      {4, 2024, 1, 4, 7, 0, 0,
       "ma dekret do grupy 4 z rodzajem 7, którego nie ma w księdze przychodów i rozchodów."},
      {3, 2024, 1, 1, 0, 1, 0,
       "ma dekret do grupy 1 z rodzajem 0, którego nie ma w księdze przychodów i rozchodów."},
      {3, 2024, 5, 5, 0, 1, 0,
       "ma dekret „nabycie środka trwałego”: środka trwałego nie zapisuje się w księdze "
       "przychodów i rozchodów (w koszty idą jego odpisy amortyzacyjne), a firma nie prowadzi "
       "rejestrów VAT."},
      {4, 2024, 1, 5, 0, 1, 1,
       "ma dekret „nabycie środka trwałego” do księgi przychodów i rozchodów: środek trwały "
       "zapisuje się tylko w rejestrze VAT (w koszty idą jego odpisy amortyzacyjne)."},
  };
  for (const auto& c : cases) {
    DocRecord r;
    r.DocDate = D(c.year, 3, 10);
    r.SetNumber("7/" + std::to_string(c.year));
    r.lumpSumRate = static_cast<std::uint8_t>(c.lumpSumRate);
    r.group = static_cast<std::uint8_t>(c.group);
    r.subKind = static_cast<std::uint8_t>(c.subKind);
    r.inBook = static_cast<std::uint8_t>(c.inBook);
    r.inVat = static_cast<std::uint8_t>(c.inVat);
    EXPECT_EQ(r.SaveRefusal(c.kind), "Dokument nr 7/" + std::to_string(c.year) + " z dnia " +
                                         FormatPackedDate(r.DocDate, true) + " " + c.told)
        << c.kind << " " << c.year << " " << c.group;
  }
}

// Rate 0, a negative one and one of no whole digit give no złoty: every
// save refuses the document, naming it and its rate.
TEST(DocAmounts, AForeignDocumentWithoutARateAboveZeroIsRefusedByEverySave) {
  const struct {
    const char* code;
    std::int32_t rate;
    const char* told;  // "" when saved
  } cases[] = {
      {"EUR", 0, "kurs: 0"},
      {"EUR", -4302, "kurs: -4,30"},
      {"EUR", 5, "kurs: 0"},
      {"EUR", 4302, ""},
      {"PLN", 0, ""},
  };
  const ScopedNumberFormat polish(ScopedNumberFormat::Polish());
  for (const auto& c : cases) {
    DocRecord r = Purchase(2, A(100), A(23));
    r.DocDate = D(2025, 3, 10);
    r.SetNumber("FZ 7");
    r.cy_code = c.code;
    r.xrate = c.rate;
    const std::string refusal = r.SaveRefusal(regkind::kBookVat);
    if (*c.told == 0) {
      EXPECT_EQ(refusal, "") << c.rate;
      continue;
    }
    EXPECT_EQ(refusal, "Dokument nr FZ 7 z dnia " + FormatPackedDate(r.DocDate, true) +
                           " jest w walucie EUR, a nie ma kursu waluty większego od zera (" + c.told +
                           "): bez niego jego kwot nie da się przeliczyć na złote.")
        << c.rate;
  }
}

TEST(DocAmounts, RegisterMarksAndProcedureMarks) {
  DocRecord r = Purchase(2, A(100), A(23));
  r.specialForm = 2;
  r.ComputeRegisterMarks(regkind::kBookVat);
  EXPECT_EQ(std::vector<int>({r.RZ, r.RST, r.RZB, r.NPR}), std::vector<int>({-1, 0, -1, 0}));
  r.salesRelation = 2;
  r.group = 5;
  r.ComputeRegisterMarks(regkind::kBookVat);
  EXPECT_EQ(std::vector<int>({r.RZ, r.RST, r.RZB, r.NPR}), std::vector<int>({0, 0, 0, 1}));
  r.salesRelation = 1;
  r.ComputeRegisterMarks(regkind::kBookVat);
  EXPECT_EQ(r.RST, -1);
  r.ComputeRegisterMarks(regkind::kBook);
  EXPECT_TRUE(r.NPR);

  const struct {
    int year, group;
    std::int32_t in, out;
  } marks[] = {
      {2021, 1, procmark::kMPP | procmark::kEE | 8 | 16384, procmark::kMPP | procmark::kEE},
      {2021, 2, procmark::kMPP | procmark::kEE | procmark::kIMP, procmark::kMPP | procmark::kIMP},
      {2022, 1, procmark::kMPP | procmark::kSW | procmark::kTP, procmark::kWSTO_EE | procmark::kTP},
      {2022, 2, procmark::kMPP | procmark::kIMP | procmark::kWSTO_EE, procmark::kIMP},
  };
  for (const auto& m : marks) {
    std::int32_t proc = m.in;
    NormalizeProcedureFlags(m.year, m.group, proc);
    EXPECT_EQ(proc, m.out) << m.year << " " << m.group;
  }
}

TEST(DocAmounts, InitAndMovingToAMonth) {
  DocRecord r;
  r.Init(regkind::kLumpSumVat, D(2020, 12, 31), 131);
  EXPECT_EQ(r.lumpSumRate, 3);
  EXPECT_EQ(r.vatRateSet, 3);
  EXPECT_TRUE(r.inVat);
  r.Init(regkind::kLumpSum, D(2021, 1, 4), 131);
  EXPECT_EQ(r.lumpSumRate, 131);
  EXPECT_FALSE(r.inVat);
  r.DataVAT = D(2021, 2, 3);
  r.MoveDatesToMonth(2021, 2);
  EXPECT_EQ(r.DocDate, D(2021, 2, 1));
  EXPECT_EQ(r.DataVAT, D(2021, 2, 3));
  EXPECT_EQ(r.AgeDate, D(2021, 2, 1));
}

}  // namespace
