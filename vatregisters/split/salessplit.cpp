#include "vatregisters/split/salessplit.h"

#include "base/app/apphelpers.h"
#include "base/dates/monthnames.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/posting/batchposting.h"
#include "firms/periods.h"
#include "platform/dao/dao.h"
#include "vatrates/rates/vatrates.h"
#include "vatregisters/print/registerpage.h"

namespace dao = platform::dao;

namespace salessplit {

const char* const kClassNames[kClasses] = {"zwolnienie",  "zerowa",   "superobniżona", "RR",
                                           "obniżona",    "podstawowa", "nie podlega"};

bool LoadMonth(std::int32_t firmId, int year, int month, MonthData& data) {
  MonthSumsArray sums(firmId, year, month, month);
  if (!sums.Compute(false)) return false;
  const MonthSums& s = sums[month];
  data.year = year;
  data.month = month;
  data.rateSet = VatScaleForYearMonth(year, month);
  s.GetPurchaseStructure(data.purchases);
  data.pv1 = s.pv1;
  data.pv3 = s.pv3;
  data.pv4 = s.pv4;
  data.rates = {};
  const std::uint8_t codes[4] = {vatcode::kSuperReduced, vatcode::kFarmer, vatcode::kReduced,
                                 vatcode::kBasic};
  for (int i = 0; i < 4; ++i) data.rates[static_cast<std::size_t>(2 + i)] = VatRateForCode(codes[i], data.rateSet);
  return true;
}

CAmount AmountOfChoice(const MonthData& data, int choice, CAmount typed) {
  switch (choice) {
    case 0: return data.pv1;
    case 1: return data.pv1 + data.pv3 + data.pv4;
    default: return typed;
  }
}

Split ComputeSplit(const MonthData& data, CAmount amount) {
  Split s;
  VatTotalsBlock9 out;
  SplitByPurchaseStructure(amount, data.purchases, data.rateSet, out);
  s.net = {out.amounts[0], out.amounts[1], out.amounts[2], CAmount(),
           out.amounts[4], out.amounts[6], out.amounts[8]};
  s.vat[2] = out.amounts[3];
  s.vat[4] = out.amounts[5];
  s.vat[5] = out.amounts[7];
  for (const CAmount& a : s.net) s.netTotal += a;
  for (const CAmount& a : s.vat) s.vatTotal += a;
  return s;
}

CAmount StornoVat(int choice, CAmount splitVat, CAmount pv4) {
  switch (choice) {
    case 0: return -splitVat;
    case 1: return -(splitVat - pv4);
    default: return CAmount();
  }
}

bool PostStorno(std::int32_t firmId, bool bookKind, std::uint8_t lumpSumRate, int year, int month,
                CAmount vat) {
  if (CheckYearSupported(2005, year)) return false;
  const int kind = bookKind ? regkind::kBookVat : regkind::kLumpSumVat;
  DocRecord d;
  d.Init(kind, PackedLastDayOfMonth(year, month), lumpSumRate);
  d.group = 1;
  d.subKind = 1;
  d.inVat = 1;
  d.inBook = 1;
  d.DataVAT = d.InvDate = d.DocDate;
  d.SetDescription("storno VAT od utargów dziennych");
  d.vatBasic = vat;
  d.ComputeTotals();
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return false;
  try {
    DocTables t;
    t.Open(*ref.GetDatabase());
    BatchPosting posting(t, kind, firmId, year, month, GetVatPeriodKind(firmId, year, month));
    posting.Post(d, {});
    const bool saved = posting.Finish();
    t.Close();
    return saved;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

Table TableTexts(const MonthData& data, const Split& split) {
  Table t;
  auto amount = [](CAmount a) { return a.FormatEx(true, 2, false, false, true); };
  for (int c = 0; c < kClasses; ++c) {
    const auto i = static_cast<std::size_t>(c);
    t[0][i] = kClassNames[c];
    t[1][i] = c == 0   ? "zw."
              : c == 1 ? "0%"
              : c == 6 ? "np."
                       : data.rates[i].Format(true, true, true, true, true);
    t[2][i] = amount(data.purchases.amounts[i + 1]);
    if (data.purchases.amounts[0] > CAmount() && data.purchases.shares[i] != 0) {
      char share[32];
      std::snprintf(share, sizeof share, "%.4f%%", data.purchases.shares[i] * 100);
      std::string text = share;
      for (char& ch : text)
        if (ch == '.') ch = ',';
      t[3][i] = text;
    }
    if (c != 3) t[4][i] = amount(split.net[i]);
    if (c == 2 || c == 4 || c == 5) t[5][i] = amount(split.vat[i]);
  }
  t[0][7] = "Razem";
  t[2][7] = amount(data.purchases.amounts[0]);
  if (data.purchases.amounts[0] > CAmount()) t[3][7] = "100";
  t[4][7] = amount(split.netTotal);
  t[5][7] = amount(split.vatTotal);
  return t;
}

void PrintSplit(std::int32_t firmId, const std::string& caption, const std::string& amountLine,
                const Table& table, bool fromRegister, bool bySplit, int year, int month) {
  std::vector<double> widths;
  for (int chars : {13, 5, 16, 11, 14, 14}) widths.push_back((chars * 5976 + 999) / 1000);
  const vatreg::ColumnTable c(80, widths);
  vatreg::RunPrintout([&] {
    vatreg::RegisterDocument doc(firmId, false);
    if (!doc.Open("Podzial")) return;
    vatreg::RegisterPage page(false);
    PdfPage& t = page.text();
    t.SelectFont(false, true, false, 12);
    t.SetHorizontalScale(83);
    t.ShowText(c.start(), 788, caption);
    t.SelectFont(false, false, false, 12);
    t.ShowText(c.start(), 752, amountLine);
    auto over = [&](int first, int last, double y, const char* text) {
      vatreg::ShowCentredOver(t, c, first, last, y, text);
    };
    over(0, 1, 728, "Stawka");
    over(0, 1, 716, "podatku");
    over(2, 2, 728, "Nabycia towarów");
    over(2, 2, 716, "handlowych");
    over(2, 2, 704, "brutto");
    over(3, 3, 728, "Przybliżone");
    over(3, 3, 716, "proporcje");
    over(3, 3, 704, "nabyć");
    over(4, 5, 728, "Dostawy wg proporcji nabyć");
    over(4, 4, 704, "netto");
    over(5, 5, 704, "VAT");
    // Rows: the class name and rate share the first two columns' cells.
    double y = 0;
    for (int k = 0; k < 8; ++k) {
      y = k < 7 ? (44 - (k + 1)) * 16 : y - 16;
      const auto col = static_cast<std::size_t>(k);
      t.ShowFieldText(c[0].x, y, c[0].width, table[0][col], 0);
      t.ShowFieldText(c[1].x, y, c[1].width, table[1][col], 1);
      for (int r = 2; r < 6; ++r)
        t.ShowFieldText(c[r].x, y, c[r].width, table[static_cast<std::size_t>(r)][col], 1);
    }
    t.SetHorizontalScale(59);
    std::string takes = "Do deklaracji VAT-7 brane są dane ";
    if (fromRegister) takes += "z rejestru dostaw VAT";
    if (fromRegister && bySplit) takes += " oraz ";
    if (bySplit) takes += "wg podziału dostaw";
    t.ShowText(c.start(), 540, takes + ".");
    page.HLine(c.start(), c.end(), 740);
    page.HLine(c[3].left(), c.end(), 724);
    for (double h = 700; h >= 572; h -= 16) page.HLine(c.start(), c.end(), h);
    page.VLine(c.start(), 740, 572);
    for (int i = 0; i < c.size(); ++i) page.VLine(c[i].right, i == 4 ? 720 : 740, 572);
    doc.AddPage(page.Join());
    doc.Finish("Podział dostaw za " + FormatMonthYear(year, month), "Podzial");
  });
}

}  // namespace salessplit
