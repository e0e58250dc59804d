/*
 * Checks an entered document by a fixed sequence of rules and puts the results to the user.
 * InvoiceCheckFindings collects questions and goes on, but ends the list at the first refusal, so
 * later rules can rely on what earlier ones established, such as valid dates and a usable rate.
 * AskInvoiceFindings then shows that list and returns the finding that stopped it. The date and
 * buyer helpers choose the tax point, the buyer's region and from these the kind of reverse
 * charge. No state is kept between calls.
 */
#include "invoicing/model/invoicechecks.h"

#include "bank/currency/conversions.h"
#include "bank/rates/ratechoice.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "base/validators/countries.h"
#include "base/validators/euvat.h"
#include "base/validators/polishnumbers.h"
#include "documents/record/docrecord.h"
#include "invoicing/model/zwbases.h"

namespace {

// The 0 in goOn makes AskInvoiceFindings stop here whatever button is pressed. The line and excess
// members keep their defaults until a rule sets them through out.back().
InvoiceFinding Refuse(std::string text, CheckField focus) {
  return {MB_OK | MB_ICONEXCLAMATION, std::move(text), focus, 0};
}

// goOn must be an answer that the buttons in type can give: IDYES with MB_YESNO, IDOK with
// MB_OKCANCEL. A mismatch would make the question impossible to pass. MB_DEFBUTTON2 makes Cancel
// the default, so that Enter alone does not wave the finding through.
InvoiceFinding Ask(std::string text, CheckField focus, unsigned type, int goOn) {
  return {type, std::move(text), focus, goOn};
}

}  // namespace

// A const pointer at namespace scope would be local to this source; the extern declaration in the
// header gives it external linkage, so the header must stay included.
const char* const kNoDomesticReverseChargeText =
    "Od 1 listopada 2019 r. nie ma krajowego odwrotnego obciążenia (art. 17 ust. 1 pkt 7 i 8 "
    "ustawy o VAT uchylono). Fakturę \"odwrotne obciążenie\" wystawia się już tylko nabywcy "
    "z innego państwa: za usługę, dla której podatnikiem jest nabywca (art. 28b), lub za "
    "dostawę poza terytorium kraju.";

// Works on whole months, with the day of issue mattering just for a delivery in the month before.
// Issued 2022-03-10 for a delivery of 2022-02-20, the result is the delivery date; issued
// 2022-03-16, it is the issue date. Other types, a delivery date of 0 and years up to 2013 give
// the issue date.
PackedDate InvoiceEventDate(std::int16_t type, PackedDate issue, PackedDate ship) {
  if (!(type == 0 || type == 1) || PackedYear(issue) <= 2013 || ship == 0 ||
      PackedYear(ship) <= 2013)
    return issue;
  MonthIndex m;
  const int s = m.SetFromPackedDate(ship);
  const int d = m.SetFromPackedDate(issue);
  // Issued in March 2022, a delivery in May still counts; issued in March 2021, April is the last
  // month that does.
  const int ahead = PackedYear(issue) > 2021 ? 2 : 1;
  if (s == d - 1) return PackedDay(issue) <= 15 ? ship : issue;
  if (s >= d && s <= d + ahead) return ship;
  return issue;
}

// Has the same guard as InvoiceEventDate but no window of months. For an issue on 2024-06-20 and a
// delivery on 2024-03-05 this gives the delivery date, where InvoiceEventDate gives the issue
// date, so the two cannot replace each other.
PackedDate SupplyTaxPoint(std::int16_t type, PackedDate issue, PackedDate ship) {
  if (!(type == 0 || type == 1) || PackedYear(issue) <= 2013 || ship == 0 || PackedYear(ship) <= 2013)
    return issue;
  return ship;
}

// A country with a known region decides alone, and the number is not looked at. The number counts
// when the country is empty or has none of the three flags, and then only if it starts with a
// non-digit and is valid.
std::uint8_t BuyerRegion(const std::string& country, const std::string& nip) {
  const unsigned char flags = country.empty() ? 0 : GetCountryFlags(country);
  if (flags & kCountryHome) return 0;
  if (flags & kCountryThird) return 1;
  if (flags & kCountryEu) return 2;
  if (nip.size() >= 2 && !(nip[0] >= '0' && nip[0] <= '9') && IsValidEuVatNumber(nip, false)) {
    const std::string prefix = nip.substr(0, 2);
    // GB gives 1 whatever the date; the time when it was a member state is handled in
    // ReverseChargeKindOf.
    if (prefix == "GB") return 1;
    if (prefix == "PL") return 0;
    return 2;
  }
  // Region 0 thus also covers buyers about whom nothing could be told, and they are treated as
  // domestic.
  return 0;
}

ReverseChargeKind ReverseChargeKindOf(PackedDate taxPoint, const std::string& country,
                                      const std::string& nip) {
  // The number is first completed from the country by BuyerVatNumber, since BuyerRegion ignores
  // one that starts with a digit.
  const std::uint8_t region = BuyerRegion(country, BuyerVatNumber(country, nip));
  if (region == 0)
    return taxPoint < kBuyerLiableSupplyEnd ? ReverseChargeKind::kDomestic : ReverseChargeKind::kNone;
  const std::string code = country.empty() ? nip.substr(0, 2) : country;
  // Decided by date before the region is used, because the region does not depend on time: a tax
  // point of 2020-12-31 gives kServicesToUnion, one of 2021-01-01 kOutsideCountry.
  if (code == "GB" || code == "XI")
    return taxPoint < MakePackedDate(2021, 1, 1) ? ReverseChargeKind::kServicesToUnion
                                                 : ReverseChargeKind::kOutsideCountry;
  return region == 2 ? ReverseChargeKind::kServicesToUnion : ReverseChargeKind::kOutsideCountry;
}

std::string ForeignReverseChargeQuestion(ReverseChargeKind kind) {
  if (kind == ReverseChargeKind::kServicesToUnion)
    return "Nabywca jest z innego państwa członkowskiego Unii Europejskiej, więc to nie jest krajowe "
           "odwrotne obciążenie (art. 17 ust. 1 pkt 7 i 8 ustawy o VAT). Usługa dla podatnika z innego "
           "państwa członkowskiego (art. 28b) nie podlega opodatkowaniu w kraju: w rejestrze jest "
           "usługą z art. 100 ust. 1 pkt 4, a w KSeF trafia do P_13_9 ze stawką \"np II\".\n"
           "Kontynuować?";
  if (kind == ReverseChargeKind::kOutsideCountry)
    return "Nabywca jest spoza Unii Europejskiej (usługi dla Irlandii Północnej są usługami dla "
           "Wielkiej Brytanii), więc to nie jest krajowe odwrotne obciążenie (art. 17 ust. 1 pkt 7 i 8 "
           "ustawy o VAT). Sprzedaż poza terytorium kraju nie podlega opodatkowaniu w kraju: w KSeF "
           "trafia do P_13_8 ze stawką \"np I\".\nKontynuować?";
  return {};
}

// Goes by the prefix alone, without checking the number or the country: "DE123" is foreign,
// "1234567890" and "PL123" are not. BuyerRegion is the stricter test.
bool IsForeignBuyer(const std::string& nip) {
  return nip.size() >= 2 && !(nip[0] >= '0' && nip[0] <= '9') && nip.substr(0, 2) != "PL";
}

std::string InvoiceRateRefusal(std::string_view fullNumber, const CurrencyRate& currency) {
  if (currency.HasRate()) return {};
  return "Dokument nr " + std::string(fullNumber) + " jest w walucie " + currency.Code() +
         ", a nie ma kursu waluty większego od zera: bez niego jego kwot nie da się przeliczyć na złote.";
}

// The null test comes before the comparison, so an undated document does not qualify.
bool SplitPaymentApplies(const ClipInvoice& doc) {
  return doc.type == 0 && doc.typex == 0 && doc.marginKind == 0 && !doc.reverseCharge &&
         !doc.issueDate.IsNull() && doc.issueDate >= CDate(2019, 11, 1);
}

// in.doc must not be null, as it is read without a test. The order of the rules matters: it sets
// which message the user meets first, and a refusal hides all that follow.
std::vector<InvoiceFinding> InvoiceCheckFindings(const InvoiceCheckInput& in) {
  std::vector<InvoiceFinding> out;
  const ClipInvoice& doc = *in.doc;
  const bool order = doc.type == -1 && doc.typex == 1;
  // Refusals end the list: nothing after one is checked.
  auto refuse = [&](std::string text, CheckField focus) {
    // Gives back a copy of the list, so a rule can end the function with "return refuse(...)".
    // Rules that must also set line or excess push the refusal themselves and then return out.
    out.push_back(Refuse(std::move(text), focus));
    return out;
  };

  if (in.marginInvoice && doc.marginKind == 0) return refuse("Nie wybrano procedury marży", CheckField::kMarginKind);
  if (in.issueDateState == EntryState::kEmpty)
    return refuse("Trzeba podać datę wystawienia", CheckField::kIssueDate);
  if (in.issueDateState == EntryState::kInvalid)
    return refuse("Błąd w dacie wystawienia", CheckField::kIssueDate);
  // Read only after the issue date is known to be valid, since the year chooses between the rules
  // of 2013, 2014 and 2022 below.
  const int year = doc.issueDate.year();

  // Delivery.
  if (doc.shipMonthly) {
    if (in.shipDateState == EntryState::kEmpty) return refuse("Trzeba podać miesiąc dostawy", CheckField::kShipDate);
    if (in.shipDateState == EntryState::kInvalid) return refuse("Błąd w miesiącu dostawy", CheckField::kShipDate);
  } else if (!order) {
    // From 2014 the delivery date may stay empty; the rules that compare it are then skipped.
    if (year < 2014 && in.shipDateState == EntryState::kEmpty)
      return refuse("Trzeba podać datę dostawy", CheckField::kShipDate);
    if (in.shipDateState == EntryState::kInvalid) return refuse("Błąd w dacie dostawy", CheckField::kShipDate);
  }
  // When false, the comparisons with the delivery are skipped and the reverse charge below takes
  // the issue date as its tax point.
  const bool hasShipDate = in.shipDateState == EntryState::kValid && !doc.shipDate.IsNull();

  // Dates.
  if (order) {
    // For an order this date is a deadline still to come, so it may not precede the issue date,
    // and the invoice limits do not apply.
    if (hasShipDate && doc.shipDate < doc.issueDate)
      return refuse("Termin realizacji nie może być wcześniejszy niż data wystawienia zamówienia",
                    CheckField::kShipDate);
  } else if (year >= 2014) {
    if (hasShipDate) {
      const int limit = year < 2022 ? 30 : 60;
      // The limit day itself is allowed: for a delivery on 2022-06-30 an issue on 2022-05-01
      // passes and one on 2022-04-30 is refused.
      if (doc.issueDate < doc.shipDate.MinusDays(limit))
        return refuse("Faktura nie może być wystawiona wcześniej niż " + std::to_string(limit) +
                          " dni przed dostawą, usługą lub częścią zapłaty",
                      CheckField::kIssueDate);
      // Just the month of the delivery counts: for 2024-03-31 an issue on 2024-04-15 passes and
      // one on 2024-04-16 is asked about. Yes confirms an exception, so here IDYES goes on.
      CMonth next(doc.shipDate.year(), doc.shipDate.month());
      next.AddMonths(1);
      if (doc.issueDate > CDate(next.year(), next.month(), 15))
        out.push_back(Ask("Fakturę wystawia się, z wyjątkami podanymi w art.19a ust.5 pkt 3 ustawy, nie "
                          "później niż 15. dnia miesiąca następującego po miesiącu dostawy.\nCzy to jeden "
                          "z takich wyjątków?",
                          CheckField::kIssueDate, MB_YESNO | MB_ICONQUESTION, IDYES));
    }
  } else if (hasShipDate) {
    if (doc.issueDate < doc.shipDate)
      return refuse("Data wystawienia nie może być wcześniejsza niż data dostawy", CheckField::kIssueDate);
    // A monthly delivery counts from the end of its month: for May 2013 an issue on 2013-06-07 is
    // seven days later and passes, while 2013-06-08 brings the question.
    const CDate base = doc.shipMonthly ? LastDayOfMonth(doc.shipDate) : doc.shipDate;
    if (doc.issueDate.DaysSince(base) >= 8)
      out.push_back(Ask("Faktura powinna być wystawiona nie później niż siódmego dnia od daty (miesiąca) "
                        "dostawy. Ta nie jest.",
                        CheckField::kIssueDate, MB_OKCANCEL | MB_ICONQUESTION, IDOK));
  }

  // Buyer: a number of digits beside another member state is that state's
  // number, checked by its rules, not as a Polish NIP; a country outside the
  // union has numbers of its own, checked only when they carry a prefix of
  // the VAT numbers known here.
  const unsigned char countryFlags = doc.country.empty() ? 0 : GetCountryFlags(doc.country);
  const std::string vatNumber = BuyerVatNumber(doc.country, doc.nip);
  const std::string prefix = vatNumber.substr(0, 2);
  const bool ownNumbers = (countryFlags & kCountryThird) && !IsEuVatPrefix(prefix) && prefix != "GB";
  if (!vatNumber.empty() && !ownNumbers) {
    const std::string reason = ValidateEuVatNumber(vatNumber, false);
    if (!reason.empty())
      out.push_back(Ask("Niepoprawny NIP \"" + vatNumber + "\":\n" + reason, CheckField::kNip,
                        MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDOK));
  }
  // A country without any flag is taken as unknown, so a code added to the country table needs at
  // least one.
  const bool knownCountry = doc.country.empty() || countryFlags != 0;
  if (!knownCountry) return refuse(LoadStringId(65181), CheckField::kCountry);
  const std::string fromNumber = CountryFromTaxNumber(vatNumber);
  // Country and number must agree when both tell a country. One of them is enough: an empty
  // country passes if the number names one, and the next rule refuses when neither does.
  if (!doc.country.empty() && !fromNumber.empty() && fromNumber != doc.country)
    return refuse(LoadStringId(65183), CheckField::kCountry);
  if (doc.country.empty() && fromNumber.empty()) return refuse(LoadStringId(65182), CheckField::kCountry);
  if (doc.reverseCharge) {
    // Judged by the tax point, not the issue date, so a domestic supply of October 2019 invoiced
    // in December 2019 is still kDomestic and is not refused.
    const ReverseChargeKind charge =
        ReverseChargeKindOf(SupplyTaxPoint(doc.type, doc.issueDate.ToPacked(),
                                           hasShipDate ? doc.shipDate.ToPacked() : 0),
                            doc.country, doc.nip);
    if (charge == ReverseChargeKind::kNone) return refuse(kNoDomesticReverseChargeText, CheckField::kCountry);
    // The text is empty for kDomestic, which therefore passes without a question.
    if (std::string question = ForeignReverseChargeQuestion(charge); !question.empty())
      out.push_back(Ask(std::move(question), CheckField::kCountry, MB_OKCANCEL | MB_ICONQUESTION, IDOK));
  }
  if (!doc.regon.empty() && !IsValidRegon9(doc.regon))
    out.push_back(Ask("Niepoprawny REGON", CheckField::kRegon, MB_OKCANCEL | MB_ICONQUESTION, IDOK));

  // Due date.
  if (in.dueDateState == EntryState::kEmpty) return refuse("Trzeba podać termin zapłaty", CheckField::kDueDate);
  if (in.dueDateState == EntryState::kInvalid) return refuse("Błąd w terminie zapłaty", CheckField::kDueDate);
  if (doc.dueDate < doc.issueDate && doc.shipDateKind != 4)
    out.push_back(Ask("Termin zapłaty jest wcześniejszy niż data wystawienia", CheckField::kDueDate,
                      MB_OKCANCEL | MB_ICONQUESTION, IDOK));

  // The exchange rate (art. 31a ust. 1 of the VAT act: the NBP rate of the
  // last working day before the tax point).
  if (!doc.currency.HasRate())
    return refuse("Faktura jest w walucie " + doc.currency.Code() + ", a nie ma kursu waluty większego od zera",
                  CheckField::kRate);
  // The question is composed before the currency is tested, and for the home currency it is
  // dropped.
  if (std::string late = RateAfterTaxPointQuestion(in.rateDate, in.taxPoint); !doc.currency.IsHome() && !late.empty())
    out.push_back(Ask(std::move(late), CheckField::kRate, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDOK));

  // Lines. A sale is lowered by a correcting invoice (art. 106j of the VAT
  // act), not by a line below zero; a bill likewise by a correcting bill.
  const bool plainSale = (doc.type == 0 && doc.typex == 0) || (doc.type == 1 && doc.typex != 0);
  // Only the first such line is reported, so one answer covers the rest. The text counts from 1
  // and the finding from 0: a negative quantity in lines[2] reads "nr 3" and sets line to 2.
  for (std::size_t i = 0; plainSale && i < doc.lines.size(); ++i) {
    const CAmount quantity = doc.lines[i].QuantityAsAmount();
    if (!quantity.IsNegative()) continue;
    out.push_back(Ask("Pozycja nr " + std::to_string(i + 1) + " ma ujemną ilość (" +
                          quantity.FormatEx(true, doc.lines[i].QuantityDecimals(), true, false, true) +
                          "). Sprzedaż zmniejsza się " +
                          (doc.type == 1 ? "rachunkiem korygującym" : "fakturą korygującą (art. 106j ustawy o VAT)") +
                          ", nie pozycją z ujemną ilością.\nKontynuować?",
                      CheckField::kLines, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDOK));
    out.back().line = static_cast<int>(i);
    break;
  }
  // A margin line's tax is on the sale less the purchase price; without one
  // the whole value is the margin (a zero purchase price may be right).
  for (std::size_t i = 0; doc.IsMarginInvoice() && i < doc.lines.size(); ++i) {
    // As above, the first line without a purchase price stands for all of them.
    if (!doc.lines[i].PurchasePrice().IsZero()) continue;
    out.push_back(Ask("Pozycja nr " + std::to_string(i + 1) +
                          " nie ma ceny nabycia, więc marżą jest cała jej wartość i od całej liczy się podatek."
                          "\nKontynuować?",
                      CheckField::kLines, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDOK));
    out.back().line = static_cast<int>(i);
    break;
  }

  // Exemption bases.
  if (doc.type != 1) {
    ZwBases bases;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
      const InvLine& line = doc.lines[i];
      if (line.rateCode != 3) continue;
      // Add fails at the first line whose kind of basis does not fit those already taken, so this
      // is the line to select, not the one that set the kind.
      if (!bases.Add(line.exemptKind, line.ExemptText())) {
        out.push_back(Refuse("KSeF wymaga by rodzaj podstawy prawnej zwolnienia od podatku - ustawa o VAT, "
                             "dyrektywa 2006/112/WE albo inny - był jednakowy dla wszystkich pozycji",
                             CheckField::kLines));
        out.back().line = static_cast<int>(i);
        return out;
      }
    }
    // Counts code points, not bytes, as Polish letters take two bytes in UTF-8. The joined text
    // may have 256; it comes from several lines, so no single line is selected.
    if (ToCodePoints(bases.JoinedText()).size() >= 257)
      return refuse("Podstawa prawna zwolnienia jest za długa.\nW JPK_FA i w KSeF można zapisać max. 256 znaków.",
                    CheckField::kLines);
  }

  // Advance.
  if (doc.type == 0 && doc.typex == 1) {
    if (doc.advanceAmount.IsZero()) return refuse("Trzeba podać kwotę zaliczki", CheckField::kAdvance);
    // An advance equal to the whole order is allowed.
    if (in.orderGross < doc.advanceAmount)
      return refuse("Kwota zaliczki nie może być większa niż wartość brutto zamówienia", CheckField::kAdvance);
  }

  // Notes.
  const std::size_t notes = ToCodePoints(doc.notes).size();
  if (notes > 765) {
    // Notes of 770 characters give 5, which goes into the message and into the finding for the
    // caller.
    const int excess = static_cast<int>(notes - 765);
    const char* ending = excess == 1 ? "" : excess <= 4 ? "i" : "ów";
    out.push_back(Refuse("Uwagi są za długie o " + std::to_string(excess) + " znak" + ending, CheckField::kNotes));
    out.back().excess = excess;
    return out;
  }

  // Split payment.
  const CAmount totalPln = ConvertAmountToCurrency(doc.total, doc.currency);
  const CAmount limit15000 = CAmount::FromParts(15000, 0);
  bool annex15 = false;
  for (const InvLine& line : doc.lines) annex15 |= line.annex15 != 0;
  // The limit is strict: a total of exactly 15000.00 passes and 15000.01 is refused. One marked
  // line is enough. Where no line is marked, the last rule still asks about home-currency invoices
  // issued before July 2021.
  if (((doc.type == 0 && doc.typex == 0) || (doc.type == -1 && doc.typex == 0)) && !in.splitPayment &&
      limit15000 < totalPln && annex15)
    return refuse("Trzeba zaznaczyć \"Split payment\" ponieważ faktura zawiera pozycje wymienione w "
                  "załączniku nr 15 do ustawy, a należność ogółem przekracza 15000 zł",
                  CheckField::kSplitPayment);

  // Buyer's name and address above the limit.
  if (year >= 2013) {
    // Euro totals are compared in euro with 100; every other currency is converted and compared in
    // złoty with 450. Both limits are strict, so 100.00 EUR passes and 100.01 EUR does not.
    const bool euro = doc.currency.Code() == "EUR";
    const CAmount limit = euro ? CAmount::FromParts(100, 0) : CAmount::FromParts(450, 0);
    const CAmount amount = euro ? doc.total : totalPln;
    const bool noName = doc.name.empty(), noAddress = doc.address.empty();
    if (limit < amount && (noName || noAddress)) {
      // One question covers both gaps, and the focus goes to the name first when both are missing.
      const char* what = noName && noAddress ? "nazwy i adresu" : noName ? "nazwy" : "adresu";
      out.push_back(Ask(std::string("Brak ") + what + " nabywcy, co jest niedozwolone, gdyż należność ogółem przekracza " +
                            (euro ? "100 EUR" : "450 zł") + ".",
                        noName ? CheckField::kName : CheckField::kAddress,
                        MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDOK));
    }
  }

  // Bank account.
  if (!doc.bankAccount.empty()) {
    // An unknown account currency is no mismatch and brings no question.
    if (!in.accountCurrency.empty() && in.accountCurrency != doc.currency.Code())
      out.push_back(Ask("Rachunek bankowy jest w innej walucie niż faktura", CheckField::kBankAccount,
                        MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDOK));
    const bool foreignBuyer = IsForeignBuyer(doc.nip);
    const bool foreignAccount = !in.accountCountry.empty() && in.accountCountry != "PL";
    // A euro payment where both the buyer's country and the account's country carry the Europe
    // flag needs no BIC, even for a foreign buyer.
    const bool europeanEuro = doc.currency.Code() == "EUR" &&
                              (GetCountryFlags(doc.country) & kCountryEurope) != 0 &&
                              (GetCountryFlags(in.accountCountry) & kCountryEurope) != 0;
    if (in.bic.empty() && (foreignBuyer || foreignAccount) && !europeanEuro)
      out.push_back(Ask("Brak BIC (kod SWIFT) w danych banku", CheckField::kBankAccount,
                        MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDOK));
  } else if (doc.payment == 1) {
    // With several accounts on offer the user is sent to choose one; otherwise there is nothing to
    // choose between, so the focus goes to the way of payment.
    out.push_back(Ask("Brak numeru rachunku na fakturze jest niewskazany dla płatności przelewem",
                      in.accountChoices > 1 ? CheckField::kBankAccount : CheckField::kPayment,
                      MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDOK));
  }

  // Split payment before July 2021.
  if (doc.issueDate < CDate(2021, 7, 1) && SplitPaymentApplies(doc) && !in.splitPayment && !doc.nip.empty() &&
      doc.currency.IsHome() && limit15000 < doc.total)
    out.push_back(Ask("Należność ogółem przekracza 15000 zł. Jeśli więc faktura dotyczy dostawy towarów lub "
                      "świadczenia usług, o których mowa w załączniku nr 15 do ustawy VAT, to brak zaznaczenia "
                      "Split payment.",
                      CheckField::kSplitPayment, MB_OKCANCEL | MB_ICONQUESTION, IDOK));
  // Reached only when nothing was refused, so the list is empty or holds questions alone.
  return out;
}

// The result points into the vector passed in, so the caller must keep that vector alive and
// unchanged while using it; a temporary would leave the pointer dangling.
const InvoiceFinding* AskInvoiceFindings(const std::vector<InvoiceFinding>& findings) {
  for (const InvoiceFinding& f : findings) {
    const int answer = MsgBox(f.text, f.type);
    if (f.goOn == 0 || answer != f.goOn) return &f;
  }
  return nullptr;
}
