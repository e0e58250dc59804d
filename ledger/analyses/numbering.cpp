/*
 * Checks the numbers of a firm's documents over a date range and prints what it finds as a PDF.
 * Both reports walk the ledger in date order from the start date, collect short entries in memory,
 * and only then group or compare them. The repeated-number report keeps sales apart from the other
 * documents and reads each listed row again by its ID for printing. The gap report needs only the
 * ordinals of sales whose numbers fit the pattern. Matching, grouping and gap finding touch
 * neither the database nor the printout. Each scan gives up with a message once kNumberingCapacity
 * entries are held and another row in the period follows.
 */
#include "ledger/analyses/numbering.h"

#include <algorithm>
#include <cstdio>

#include "base/msgbox/msgbox.h"
#include "base/validators/euvat.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/damageddoc.h"
#include "documents/record/docrecord.h"
#include "documents/record/fieldread.h"
#include "ledger/analyses/ledgerfrom.h"
#include "ledger/print/printout.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;

namespace {

constexpr double kNumTop = printout::kPortraitTop, kNumBottom = printout::kPortraitBottom;

// Used both for sorting and for testing equality, so numbers it takes as equal stand side by side
// and fall into one group.
int CompareNumbers(std::string_view a, std::string_view b) {
  return platform::win::ComparePolish(a, b, true);
}

void TooMany() {
  char text[256];
  std::snprintf(text, sizeof text,
                "W zadanym okresie jest więcej zapisów niż można przeanalizować, tj. więcej niż %d. "
                "Proszę zadać krótszy okres",
                kNumberingCapacity);
  MsgBox(text);
}

std::string Period(PackedDate start, PackedDate end) {
  return "od " + FormatPackedDate(start) + " do " + FormatPackedDate(end);
}

}  // namespace

bool MatchNumberPattern(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star starts with an empty run: p moves past it while t stays where it is.
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Only stars may be left over when the text ends. An empty pattern therefore fits only an empty
  // text.
  return p == pattern.size();
}

// Sorts its own copy, so the caller's order does not matter. Duplicates differ by 0 and make no
// gap, and nothing is reported below the smallest or above the largest ordinal. For 3, 5, 9 the
// result is (4, 4) and (6, 8).
std::vector<std::pair<long, long>> FindNumberingGaps(std::vector<std::int32_t> ordinals) {
  std::sort(ordinals.begin(), ordinals.end());
  std::vector<std::pair<long, long>> gaps;
  for (std::size_t i = 1; i < ordinals.size(); ++i) {
    const long a = ordinals[i - 1], b = ordinals[i];
    if (b - a > 1) gaps.emplace_back(a + 1, b - 1);
  }
  return gaps;
}

// Sorting brings equal entries together, so one pass over the runs finds the groups. Purchases
// sort by contractor key first, since the same number from two contractors is no repetition. The
// stable sort keeps entries of one group in the order they were read, which is by date.
std::vector<std::vector<NumberEntry>> RepeatedNumberGroups(std::vector<NumberEntry> entries,
                                                           bool purchases) {
  std::stable_sort(entries.begin(), entries.end(), [&](const NumberEntry& a, const NumberEntry& b) {
    if (purchases && a.key != b.key) return a.key < b.key;
    return CompareNumbers(a.number, b.number) < 0;
  });
  std::vector<std::vector<NumberEntry>> groups;
  for (std::size_t i = 0; i < entries.size();) {
    std::size_t j = i + 1;
    // This test must agree with the sort above; a stricter or looser one would split or merge
    // groups.
    while (j < entries.size() && (!purchases || entries[j].key == entries[i].key) &&
           CompareNumbers(entries[j].number, entries[i].number) == 0)
      ++j;
    // For "5", "5", "7" the first run gives i = 0 and j = 2 and is kept; the lone "7" gives a run
    // of one and is dropped.
    if (j - i >= 2) groups.emplace_back(entries.begin() + static_cast<long>(i), entries.begin() + static_cast<long>(j));
    i = j;
  }
  return groups;
}

void ReportRepeatedNumbersRange(std::int32_t firmId, const std::string& firmName, PackedDate start,
                                PackedDate end) {
  std::vector<NumberEntry> sales, purchases;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbDatabase& db = *ref.GetDatabase();
    dao::CdbRecordset ledger = OpenLedgerFrom(db, start);
    DocRecord doc;
    // The seek leaves no match when no row lies at start or later, and the loop then does not
    // begin. Because rows come by date, the first one past end finishes the scan.
    for (; !ledger.GetNoMatch() && !ledger.GetEOF(); ledger.MoveNext()) {
      if (docfield::PackedLong(ledger, "DocDate") > end) break;
      // The limit counts both lists together and is tested before adding, so exactly
      // kNumberingCapacity documents still pass.
      if (sales.size() + purchases.size() >= static_cast<std::size_t>(kNumberingCapacity)) {
        TooMany();
        return;
      }
      ReadDocumentOfTotal(db, ledger, doc);
      NumberEntry e{doc.GetNumber(), {}, doc.ID};
      if (doc.group == 1) {
        sales.push_back(std::move(e));
      } else {
        // Every group other than 1 lands here. The key is cut to 14 characters, so ids that differ
        // only beyond that count as one contractor.
        e.key = MakeVatIdWithPrefix(doc.GetVatIdKey()).substr(0, 14);
        purchases.push_back(std::move(e));
      }
    }
    if (sales.size() <= 1 && purchases.size() <= 1) {
      MsgBox("W zadanym miesiącu nie ma zapisów", MB_ICONINFORMATION);
      return;
    }
    auto purchaseGroups = RepeatedNumberGroups(std::move(purchases), true);
    auto saleGroups = RepeatedNumberGroups(std::move(sales), false);

    printout::Document pdf(printout::Subject::Firm, firmId, false);
    if (!pdf.Open("DupNum")) return;
    // Columns: number, date, description, contractor, amount.
    const printout::Col cols[5] = {{34, 85, 121}, {123, 47, 172}, {174, 149, 325},
                                   {327, 170, 499}, {501, 64, 567}};
    const double right = 567;
    // Built once and copied by closePage into each page.
    PdfPage header(4096);
    header.SetLineWidth(0);
    header.BeginText();
    header.SelectFont(false, false, false, 12);
    header.SetHorizontalScale(59);
    header.ShowFieldText(32, kNumTop - 12, right - 32,
                         "Powtórzone numery dokumentów w firmie " + firmName + ", okres " +
                             Period(start, end),
                         0);
    header.SelectFont(false, false, false, 8);
    header.ShowFieldText(cols[0].x, kNumTop - 32, cols[0].w, "* zakupy", 1);
    header.SelectFont(false, false, false, 12);
    const char* titles[5] = {"Numer", "Data", "Opis zdarzenia", "Kontrahent", "Kwota"};
    for (int k = 0; k < 5; ++k) header.ShowFieldText(cols[k].x, kNumTop - 36, cols[k].w, titles[k], k == 4 ? 1 : 0);
    header.EndText();
    header.MoveTo(32, kNumTop - 24);
    header.LineTo(right, kNumTop - 24);
    header.MoveTo(32, kNumTop - 40);
    header.LineTo(right, kNumTop - 40);
    header.Stroke();

    dao::CdbRecordset byId = OpenTableOn(db, "Ledger", "ID");
    // Text and rules are gathered apart because PDF does not allow paths to be drawn inside a text
    // object.
    PdfPage rows(32768), lines(8192);
    auto beginPage = [&] {
      rows = PdfPage(32768);
      lines = PdfPage(8192);
      lines.SetLineWidth(0);
      rows.BeginText();
      rows.SelectFont(false, false, false, 12);
      rows.SetHorizontalScale(59);
    };
    // The vertical rules run from the given height up to the line at kNumTop - 24. It also ends
    // the text that beginPage opened, so the two must be called in pairs.
    auto closePage = [&](double from) {
      for (double x : {32.0, cols[0].rule, cols[1].rule, cols[2].rule, cols[3].rule, cols[4].rule}) {
        lines.MoveTo(x, from);
        lines.LineTo(x, kNumTop - 24);
      }
      rows.EndText();
      lines.Stroke();
      PdfPage page = header;
      page.Assign(lines);
      page.Assign(rows);
      pdf.AddPage(page);
    };
    beginPage();
    double y = kNumTop - 52;
    // Both calls share y, so the sales go on below the purchases on the same page.
    auto groupsOf = [&](auto& groups, bool purchase) {
      for (const auto& group : groups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
          const bool opens = i == 0;
          if (y < kNumBottom + 4) {
            // y is already 12 below the last row inside a group and 16 below it between groups.
            // Adding 8 or 12 ends the rules 4 below that row in both cases, level with the line
            // closing a group.
            closePage(y + (opens ? 12 : 8));
            beginPage();
            y = kNumTop - 52;
          }
          const NumberEntry& e = group[i];
          byId.Seek("=", {dao::Variant::Long(e.id)});
          DocRecord d;
          if (!byId.GetNoMatch() && d.ReadLedgerRow(byId, true)) {
            d.ConvertToPln();
            printout::Field(rows, cols[0].x, y, cols[0].w, d.GetNumber(), 0);
            rows.ShowFieldText(cols[1].x, y, cols[1].w, FormatPackedDate(d.DocDate), 0);
            printout::Field(rows, cols[2].x, y, cols[2].w, d.description, 0);
            printout::Field(rows, cols[3].x, y, cols[3].w, d.GetContractorName(), 0);
            const CAmount amount = d.inBook ? d.bookAmount : d.NetTotal();
            rows.ShowFieldText(cols[4].x, y, cols[4].w, amount.FormatEx(true, 2, true, false, true), 1);
          } else {
            // A row that can't be read again is still listed by its remembered number, so the
            // group stays whole.
            printout::Field(rows, cols[0].x, y, cols[0].w, e.number, 0);
          }
          if (opens && purchase) rows.ShowFieldText(cols[0].x, y + 2, cols[0].w, "*", 1);
          y -= 12;
        }
        lines.MoveTo(32, y + 12 - 4);
        lines.LineTo(right, y + 12 - 4);
        y -= 4;
      }
    };
    groupsOf(purchaseGroups, true);
    groupsOf(saleGroups, false);
    if (!purchaseGroups.empty() || !saleGroups.empty()) closePage(y + 12);
    pdf.Finish("Powtórzone numery dokumentów w okresie " + Period(start, end), "DupNum");
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  } catch (const DamagedDocument& d) {
    TellDamagedDocument(d, damagedinto::kPrintout);
  }
}

void ReportNumberingGapsRange(std::int32_t firmId, const std::string& firmName, PackedDate start,
                              PackedDate end, const std::string& pattern) {
  std::vector<std::int32_t> ordinals;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbDatabase& db = *ref.GetDatabase();
    dao::CdbRecordset ledger = OpenLedgerFrom(db, start);
    DocRecord doc;
    for (; !ledger.GetNoMatch() && !ledger.GetEOF(); ledger.MoveNext()) {
      if (docfield::PackedLong(ledger, "DocDate") > end) break;
      // Unlike in the repeated-number scan, only matching sales count towards the limit.
      if (ordinals.size() >= static_cast<std::size_t>(kNumberingCapacity)) {
        TooMany();
        return;
      }
      ReadDocumentOfTotal(db, ledger, doc);
      if (doc.group == 1 && MatchNumberPattern(pattern, doc.GetNumber())) ordinals.push_back(doc.ord);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  } catch (const DamagedDocument& d) {
    TellDamagedDocument(d, damagedinto::kPrintout);
    return;
  }
  if (ordinals.empty()) {
    MsgBox("W zadanym okresie nie ma dokumentów sprzedaży o numerach zgodnych z podanym formatem",
           MB_ICONINFORMATION);
    return;
  }
  const auto gaps = FindNumberingGaps(std::move(ordinals));
  if (gaps.empty()) {
    MsgBox("Nie ma luk", MB_ICONINFORMATION);
    return;
  }
  printout::Document pdf(printout::Subject::Firm, firmId, false);
  if (!pdf.Open("LukiNum")) return;
  const std::string title = "Luki w numeracji dokumentów w okresie " + Period(start, end) +
                            ", format numerów: \"" + pattern + "\"";
  std::size_t i = 0;
  int number = 0;
  // Each turn is one page, and the inner loop moves i on. It ends only because at least one line
  // fits on a page, so the first baseline must not lie below kNumBottom.
  while (i < gaps.size()) {
    PdfPage page(32768);
    page.BeginText();
    page.SelectFont(false, false, false, 12);
    page.SetHorizontalScale(59);
    page.ShowText(40, kNumTop - 12, firmName);
    page.ShowFieldText(40, kNumTop - 12, 529, "str." + std::to_string(++number), 1);
    page.ShowText(40, kNumTop - 24, title);
    for (double y = kNumTop - 48; y >= kNumBottom && i < gaps.size(); y -= 12, ++i) {
      const auto [a, b] = gaps[i];
      page.ShowText(40, y, a == b ? std::to_string(a) : std::to_string(a) + " .. " + std::to_string(b));
    }
    page.EndText();
    pdf.AddPage(page);
  }
  pdf.Finish("Luki w numeracji dokumentów w okresie " + Period(start, end), "LukiNum");
}
