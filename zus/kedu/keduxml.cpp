/*
 * Turns one month's settlement into a KEDU XML file of up to three reports: the payer's totals,
 * the insured persons and their breaks, each written by its own method of one builder. Values are
 * checked as they are written; the first refusal is kept as a message while writing runs on to the
 * end, and the text is then dropped. All of it is built in memory, so the disk is touched only
 * after a build that succeeded. The yearly health settlement is a free function without such
 * checks, called from two of the reports.
 */
#include "zus/kedu/keduxml.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>
#include <utility>

#include "base/app/browser.h"
#include "base/dates/clock.h"
#include "base/dates/monthnames.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmlstream.h"
#include "platform/win/fileupdate.h"
#include "platform/win/utf8.h"
#include "shell/app/version.h"
#include "zus/dra/zusdra.h"

namespace pw = platform::win;

namespace {

constexpr const char* kMaker = "Orvik";
constexpr const char* kProduct = "Kalder";

// Strips spaces only, not tabs. The result is a view into the argument and lives no longer than
// it.
std::string_view Trim(std::string_view text) {
  const auto b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

// True for an empty text too, so callers test the length beside it.
bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Year 2024 and month 3 give "2024-03". The array holds no terminating zero, hence the explicit
// size.
std::string MonthText(int year, int month) {
  if (year >= 0 && year <= 9999 && month >= 0 && month <= 99) {
    const char text[7] = {static_cast<char>('0' + year / 1000),
                          static_cast<char>('0' + year / 100 % 10),
                          static_cast<char>('0' + year / 10 % 10),
                          static_cast<char>('0' + year % 10),
                          '-',
                          static_cast<char>('0' + month / 10),
                          static_cast<char>('0' + month % 10)};
    return std::string(text, sizeof text);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d", year, month);
  return text;
}

// A count as its decimal digits, in text.
std::string_view Decimal(char (&text)[16], int n) {
  // The view points into the caller's buffer, which must stay alive and unchanged until the number
  // is written. Sixteen characters are enough for a 32-bit int with its sign.
  return std::string_view(
      text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, n).ptr - text));
}

std::string Three(int n) {
  // Every person's working time goes through here: digits by hand, the
  // rare value out of range (refused anyway) by the library.
  if (n >= 0 && n <= 999) {
    const char text[3] = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                          static_cast<char>('0' + n % 10)};
    return std::string(text, 3);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

// Writes the file's text as it goes and keeps the first value the schema
// would refuse, with whom it concerns, so that nothing is written for it.
class KeduBuilder {
 public:
  // The settlement is held by reference and must outlive the builder.
  explicit KeduBuilder(const ZusDra& d)
      : d_(d), month_(MonthText(d.year, d.month)), today_(GetToday().ToPacked()) {}

  // The file into w; false when a value is refused (message()).
  bool Build(XmlStreamWriter& w);
  const std::string& message() const { return message_; }

 private:
  // Views of the settlement's names, copied only into a message.
  struct Who {
    std::string_view first, last;
    std::uint8_t titleFrom = 0;  // titlesource bits
  };

  // The first refusal wins, and later ones return at once. Nothing is thrown, so a writing method
  // carries on after it and its Start and End calls stay paired.
  void Breach(const Who& who, const char* field) {
    if (failed_) return;
    failed_ = true;
    // "dane %s %s" with the name's parts that exist.
    std::string names(who.first);
    if (!names.empty() && !who.last.empty()) names += ' ';
    names += who.last;
    message_ = "Nie można utworzyć pliku XML bo dane " + names + " nie mieszczą się w polach KEDU (" + field + ")";
  }
  // Follows the same rule of the first refusal as Breach. Each hint begins with the full stop that
  // ends the sentence before it and has none of its own, so the last one is added below; a person
  // with both source bits gets both hints.
  void MissingTitle(const Who& who) {
    if (failed_) return;
    failed_ = true;
    message_ = "Nie można utworzyć pliku XML bo brak kodu tytułu ubezpieczenia dla ";
    message_.append(who.first).append(" ").append(who.last);
    // Where the code is set (ours).
    if (who.titleFrom & titlesource::kBill)
      message_ += ".\nKod tytułu ubezpieczenia rachunku podaje się w umowie, w polu \"Tytuł ub.\" (np. 0411 0 0 "
                  "dla umowy zlecenia)";
    if (who.titleFrom & titlesource::kPayroll)
      message_ += ".\nKod tytułu ubezpieczenia pracownika podaje się w parametrach pracownika (strona \"Ogólne\"); "
                  "lista płac bierze go po przeliczeniu";
    if (who.titleFrom != 0) message_ += ".";
  }

  // An amount of at most intDigits whole digits (at most 11), never
  // negative.
  void Amount(XmlStreamWriter& w, std::string_view name, CAmount a, int intDigits, bool force,
              const Who& who, const char* field) {
    // A zero left out has nothing to check.
    if (a.IsZero() && !force) return;
    // A null or negative amount is refused before its raw value is used. Callers for whom a loss
    // is normal go through NotBelowZero instead.
    if (a.IsNull() || a.IsNegative()) {
      Breach(who, field);
      return;
    }
    // Indexed by the number of whole digits: with 5 the limit is 100000, so 99999.99 passes and
    // 100000.00 does not. The raw value counts ten-thousandths, so 123.45 is 1234500: dividing by
    // 10000 gives the whole part, and a remainder of 0 by 100 means whole grosze.
    static constexpr std::int64_t kLimits[] = {1,         10,         100,         1000,
                                               10000,     100000,     1000000,     10000000,
                                               100000000, 1000000000, 10000000000, 100000000000};
    // Whole grosze (most) need no rounding.
    if (a.GetRaw() % 100 == 0 && a.GetRaw() / 10000 < kLimits[intDigits]) {
      w.Amount(name, a, 2, force);
      return;
    }
    // The limit is tested after rounding, which can add a digit: 99999.9951 rounds to 100000.00
    // and is refused for 5 digits. Whole grosze above the limit also arrive here, are unchanged by
    // the rounding and are refused.
    CAmount rounded = a;
    rounded.Round(2);
    if (rounded.GetRaw() / 10000 >= kLimits[intDigits]) {
      Breach(who, field);
      return;
    }
    w.Amount(name, rounded, 2, force);
  }
  // A loss is written as 0.00.
  void NotBelowZero(XmlStreamWriter& w, std::string_view name, CAmount a, int intDigits, bool force,
                    const Who& who, const char* field) {
    // The callers force the writing, so the zero put in for a loss appears as 0.00 and is not left
    // out.
    Amount(w, name, a.IsNegative() ? CAmount() : a, intDigits, force, who, field);
  }
  void Text(XmlStreamWriter& w, std::string_view name, std::string_view text, std::size_t maxChars,
            const Who& who, const char* field) {
    // No text has more characters than bytes.
    if (text.size() > maxChars && pw::Utf8Length(text) > maxChars) {
      Breach(who, field);
      return;
    }
    w.Leaf(name, text);
  }
  // The six characters of a title code as its three parts.
  void Title(XmlStreamWriter& w, std::string_view name, std::string_view code, const Who& who) {
    // "041100" is written as 0411, 0 and 0. Anything other than six digits, once the outer spaces
    // are gone, is told as a missing code, an empty one included.
    const std::string_view v = Trim(code);
    if (v.size() != 6 || !AllDigits(v)) {
      MissingTitle(who);
      return;
    }
    w.Start(name);
    w.Leaf("p1", v.substr(0, 4));
    w.Leaf("p2", v.substr(4, 1));
    w.Leaf("p3", v.substr(5, 1));
    w.End();
  }
  void Date(XmlStreamWriter& w, std::string_view name, PackedDate date, const Who& who,
            const char* field) {
    // No date is not an error: the element is left out.
    if (date == 0) return;
    char text[10];
    // Formatting serves here as the test whether the date can be written; the text itself is not
    // used.
    if (!FormatXmlDate(date, text)) {
      Breach(who, field);
      return;
    }
    w.Date(name, date);
  }
  void MonthId(XmlStreamWriter& w, std::string_view name) {
    w.Start(name);
    w.Leaf("p1", "01");
    w.Leaf("p2", month_);
    w.End();
  }

  // A payer without a surname is named by the short name. titleFrom stays 0, as hints on insurance
  // titles concern persons.
  Who Payer() const {
    if (!d_.payerSurname.empty()) return {d_.payerFirstName, d_.payerSurname};
    return {d_.payerShortName, ""};
  }
  // The views point into the person's record, so the result must not outlive it.
  static Who Of(const ZusPersonRef& p) { return {p.firstName, p.surname, p.titleFrom}; }

  void PayerBlock(XmlStreamWriter& w);
  void PersonA(XmlStreamWriter& w, const ZusPersonRef& p);
  void OwnerHealth(XmlStreamWriter& w, std::string_view name, const ZusInsuredRec& r);
  void Dra(XmlStreamWriter& w);
  void Rca(XmlStreamWriter& w);
  void Rsa(XmlStreamWriter& w);

  const ZusDra& d_;
  // The same in every report of the file.
  const std::string month_;
  // Read once, so a build that runs over midnight still puts one date on its reports.
  const PackedDate today_;
  // Build clears this between the totals and the persons' reports; elsewhere it is only set.
  bool failed_ = false;
  std::string message_;
};

void KeduBuilder::PayerBlock(XmlStreamWriter& w) {
  const Who who = Payer();
  w.Start("II");
  // An empty number passes; a filled one needs its exact length in digits: 10 for NIP, 9 or 14 for
  // REGON, 11 for PESEL. The block is repeated in each report written, so a bad number is met
  // again there.
  if (!d_.payerNip.empty() && (d_.payerNip.size() != 10 || !AllDigits(d_.payerNip))) Breach(who, "NIP");
  if (!d_.payerRegon.empty() &&
      ((d_.payerRegon.size() != 9 && d_.payerRegon.size() != 14) || !AllDigits(d_.payerRegon)))
    Breach(who, "REGON");
  if (!d_.payerPesel.empty() && (d_.payerPesel.size() != 11 || !AllDigits(d_.payerPesel))) Breach(who, "PESEL");
  w.Leaf("p1", d_.payerNip);
  w.Leaf("p2", d_.payerRegon);
  w.Leaf("p3", d_.payerPesel);
  Text(w, "p6", d_.payerShortName, 31, who, "nazwa skrócona");
  Text(w, "p7", d_.payerSurname, 31, who, "nazwisko");
  Text(w, "p8", d_.payerFirstName, 22, who, "imię");
  Date(w, "p9", d_.payerBirthDate, who, "data urodzenia");
  w.End();
}

void KeduBuilder::PersonA(XmlStreamWriter& w, const ZusPersonRef& p) {
  const Who who = Of(p);
  w.Start("A");
  // Text limits only the greatest length, so an empty name has to be refused here.
  if (p.surname.empty()) Breach(who, "nazwisko");
  if (p.firstName.empty()) Breach(who, "imię");
  Text(w, "p1", p.surname, 31, who, "nazwisko");
  Text(w, "p2", p.firstName, 22, who, "imię");
  // The first character of the id is the kind, and the rest is the number of at most 11
  // characters. An empty id gives the kind '\0', which fails the test below.
  const char kind = p.id.empty() ? '\0' : p.id[0];
  const std::string_view number =
      p.id.size() > 1 ? std::string_view(p.id).substr(1) : std::string_view();
  const bool kindOk = kind == 'P' || kind == 'N' || kind == '1' || kind == '2';
  if (!kindOk || number.empty() || (number.size() > 11 && pw::Utf8Length(number) > 11))
    Breach(who, "identyfikator");
  // The length is given because kind is a single char without a terminating zero.
  w.Leaf("p3", std::string_view(&kind, 1));
  w.Leaf("p4", number);
  w.End();
}

void KeduBuilder::OwnerHealth(XmlStreamWriter& w, std::string_view name, const ZusInsuredRec& r) {
  if (r.pitHealthKind == 0 && r.lumpHealthKind == 0) return;
  const Who who = Of(r);
  w.Start(name);
  // The two kinds fill parallel groups of fields, p1 to p4 for 1 and p5 to p8 for 2, so just one
  // group can appear.
  if (r.pitHealthKind == 1) {
    w.Leaf("p1", "true");
    NotBelowZero(w, "p2", r.pitIncome, 8, true, who, "dochód");
    Amount(w, "p3", r.pitHealthBase, 8, false, who, "podstawa składki zdrowotnej");
    Amount(w, "p4", r.pitHealth, 8, false, who, "składka zdrowotna");
  } else if (r.pitHealthKind == 2) {
    w.Leaf("p5", "true");
    NotBelowZero(w, "p6", r.pitIncome, 8, true, who, "dochód");
    Amount(w, "p7", r.pitHealthBase, 8, false, who, "podstawa składki zdrowotnej");
    Amount(w, "p8", r.pitHealth, 8, false, who, "składka zdrowotna");
  }
  // Not an else: a person with both kinds of income gets the lump-sum fields after the others in
  // the same element.
  if (r.lumpHealthKind != 0) {
    w.Leaf("p12", "true");
    // Kind 2 puts the revenue in p15 behind its own mark p14; other kinds use p13 and no second
    // mark.
    if (r.lumpHealthKind == 2) {
      w.Leaf("p14", "true");
      NotBelowZero(w, "p15", r.lumpRevenue, 8, true, who, "przychód");
    } else {
      NotBelowZero(w, "p13", r.lumpRevenue, 8, true, who, "przychód");
    }
    Amount(w, "p16", InsuredHealthBaseBeyondPit(r), 8, false, who, "podstawa składki zdrowotnej");
    Amount(w, "p17", InsuredHealthBeyondPit(r), 8, false, who, "składka zdrowotna");
  }
  w.End();
}

void KeduBuilder::Dra(XmlStreamWriter& w) {
  const Who who = Payer();
  w.Start("ZUSDRA");
  // The reports' numbers are fixed at 1, 2 and 3: when the second report is left out, the breaks
  // still carry 3.
  w.Attribute("id_dokumentu", "1");
  w.Start("I");
  w.Leaf("p1", "6");
  MonthId(w, "p2");
  w.End();
  PayerBlock(w);

  w.Start("III");
  if (d_.insuredPersons > 999999) Breach(who, "liczba ubezpieczonych");
  char count[16];
  w.Leaf("p1", Decimal(count, d_.insuredPersons));
  const std::string rate = d_.accidentRate.Format(false, true, true, false, false);
  if (d_.accidentRate.GetValue() < 0 || d_.accidentRate.GetValue() > 9999) Breach(who, "stopa wypadkowa");
  w.Leaf("p3", rate);
  w.End();

  // When the four totals add up to zero the section is left out, together with its p37.
  const CAmount social = d_.pensionTotal + d_.disabilityTotal + d_.sicknessTotal + d_.accidentTotal;
  if (!social.IsZero()) {
    w.Start("IV");
    const auto put = [&](std::string_view n, CAmount a) {
      // Zero amounts are left out, so the section holds only what was charged. The digit limits
      // grow towards the end: 9 for the parts, 10 for a section's closing sum and 11 for the total
      // to pay.
      Amount(w, n, a, 9, false, who, "składki społeczne");
    };
    put("p1", d_.pensionTotal);
    put("p2", d_.disabilityTotal);
    put("p3", d_.pensionTotal + d_.disabilityTotal);
    put("p4", d_.pensionInsured);
    put("p5", d_.disabilityInsured);
    put("p6", d_.pensionInsured + d_.disabilityInsured);
    put("p7", d_.pensionPayer);
    put("p8", d_.disabilityPayer);
    put("p9", d_.pensionPayer + d_.disabilityPayer);
    put("p10", d_.pensionBudget);
    put("p11", d_.disabilityBudget);
    put("p12", d_.pensionBudget + d_.disabilityBudget);
    put("p19", d_.sicknessTotal);
    put("p20", d_.accidentTotal);
    put("p21", d_.sicknessTotal + d_.accidentTotal);
    put("p22", d_.sicknessInsured);
    put("p23", d_.accidentInsured);
    put("p24", d_.sicknessInsured + d_.accidentInsured);
    put("p26", d_.accidentPayer);
    // Repeats p26: no payer's share of sickness is written here, so this sum, unlike p24 and p30,
    // is the accident share alone.
    put("p27", d_.accidentPayer);
    put("p28", d_.sicknessBudget);
    put("p29", d_.accidentBudget);
    put("p30", d_.sicknessBudget + d_.accidentBudget);
    Amount(w, "p37", d_.socialDue, 10, false, who, "składki społeczne");
    w.End();
  }
  if (!d_.benefitsPaid.IsZero()) {
    w.Start("V");
    Amount(w, "p1", d_.benefitsPaid, 9, false, who, "wypłacone zasiłki");
    Amount(w, "p5", d_.benefitsPaid, 10, false, who, "wypłacone zasiłki");
    w.End();
  }
  if (!d_.healthTotal.IsZero()) {
    w.Start("VI");
    Amount(w, "p2", d_.healthTotal, 9, false, who, "składka zdrowotna");
    Amount(w, "p5", d_.healthTotal, 9, false, who, "składka zdrowotna");
    Amount(w, "p7", d_.healthTotal, 10, false, who, "składka zdrowotna");
    w.End();
  }
  if (!d_.fpTotal.IsZero() || !d_.fgspTotal.IsZero() || !d_.socialDue.IsZero()) {
    // With social contributions due, the three fields are written even as 0.00. Without them the
    // section appears only for a fund that is not zero, and a zero amount in it is left out.
    const bool always = !d_.socialDue.IsZero();
    w.Start("VII");
    Amount(w, "p1", d_.fpTotal, 9, always, who, "FP");
    Amount(w, "p2", d_.fgspTotal, 9, always, who, "FGŚP");
    Amount(w, "p3", d_.fpTotal + d_.fgspTotal, 10, always, who, "FP i FGŚP");
    w.End();
  }
  if (!d_.totalToPay.IsZero()) {
    w.Start("IX");
    // Forced, as a zero would otherwise be left out: the section carries 0.00 in p1 beside the sum
    // to pay.
    w.Amount("p1", CAmount(), 2, true);
    Amount(w, "p2", d_.totalToPay, 11, false, who, "do zapłaty");
    w.End();
  }
  // A payer settling only for himself, without a holiday, has his own bases written here. Rca
  // leaves its report out on this same condition, so the two tests must change together, or the
  // person would be reported twice or not at all.
  if (d_.selfOnly && !d_.hasHoliday) {
    if (!d_.insured.empty()) {
      const ZusInsuredRec& r = *d_.insured.front();
      const Who self = Of(r);
      w.Start("X");
      // A code of another length is left out here without a message, whereas Rca refuses it. Six
      // characters that are not all digits are refused by Title in both.
      if (Trim(r.titleCode).size() == 6) Title(w, "p1", r.titleCode, self);
      Amount(w, "p2", r.pensionBase, 8, false, self, "podstawa wymiaru");
      // One stored base serves both sickness and accident insurance. Each field is written only
      // when contributions of its own kind exist, so no base is declared for an insurance that is
      // not paid.
      if (!r.sicknessInsured.IsZero() || !r.sicknessBudget.IsZero())
        Amount(w, "p3", r.sicknessBase, 8, false, self, "podstawa wymiaru");
      if (!r.accidentInsured.IsZero() || !r.accidentPayer.IsZero() || !r.accidentBudget.IsZero())
        Amount(w, "p4", r.sicknessBase, 8, false, self, "podstawa wymiaru");
      Amount(w, "p5", r.healthBase, 8, false, self, "podstawa wymiaru");
      w.End();
      OwnerHealth(w, "XI", r);
      WriteAnnualHealthXml(w, "XII", r, d_.year);
    } else if (!d_.healthOnly.empty()) {
      // The payer insured for health only declares that base alone.
      const ZusHealthOnlyRec& h = *d_.healthOnly.front();
      const Who self = Of(*h.person);
      w.Start("X");
      if (Trim(h.titleCode).size() == 6) Title(w, "p1", h.titleCode, self);
      Amount(w, "p5", h.healthBase, 8, false, self, "podstawa wymiaru");
      w.End();
    }
  }
  w.Start("XIII");
  w.Date("p1", today_);
  w.End();
  w.End();
}

void KeduBuilder::Rca(XmlStreamWriter& w) {
  // Besides the payer reported in the first report, a settlement without insured persons also
  // gives no report here.
  if ((d_.selfOnly && !d_.hasHoliday) || d_.insured.empty()) return;
  w.Start("ZUSRCA");
  w.Attribute("id_dokumentu", "2");
  w.Start("I");
  MonthId(w, "p1");
  w.End();
  PayerBlock(w);
  int n = 0;
  for (const auto& rp : d_.insured) {
    const ZusInsuredRec& r = *rp;
    const Who who = Of(r);
    w.Start("III");
    char block[16];
    // Blocks are numbered from 1. The attribute has to follow Start directly, as it belongs in the
    // start tag, before any child element.
    w.Attribute("id_bloku", Decimal(block, ++n));
    PersonA(w, r);
    w.Start("B");
    Title(w, "p1", r.titleCode, who);
    // A numerator of 0 means no working time to report. Half time, 1/2, is written as 001 and 002.
    if (r.workTime.numerator != 0) {
      if (r.workTime.numerator < 0 || r.workTime.numerator > 999 || r.workTime.denominator > 999)
        Breach(who, "wymiar czasu pracy");
      w.Start("p3");
      w.Leaf("p1", Three(r.workTime.numerator));
      w.Leaf("p2", Three(r.workTime.denominator));
      w.End();
    }
    const char* base = "podstawa wymiaru";
    const char* contrib = "składki";
    // One person's limits are narrower than those of the totals: 6 whole digits for a base, 5 for
    // a contribution and 6 for their sum. A base of 1000000.00 is refused with the person's name.
    Amount(w, "p4", r.pensionBase, 6, false, who, base);
    if (!r.sicknessInsured.IsZero() || !r.sicknessBudget.IsZero())
      Amount(w, "p5", r.sicknessBase, 6, false, who, base);
    if (!r.accidentInsured.IsZero() || !r.accidentPayer.IsZero() || !r.accidentBudget.IsZero())
      Amount(w, "p6", r.sicknessBase, 6, false, who, base);
    Amount(w, "p7", r.pensionInsured, 5, false, who, contrib);
    Amount(w, "p8", r.disabilityInsured, 5, false, who, contrib);
    Amount(w, "p9", r.sicknessInsured, 5, false, who, contrib);
    Amount(w, "p10", r.accidentInsured, 5, false, who, contrib);
    Amount(w, "p11", r.pensionPayer, 5, false, who, contrib);
    Amount(w, "p12", r.disabilityPayer, 5, false, who, contrib);
    Amount(w, "p14", r.accidentPayer, 5, false, who, contrib);
    Amount(w, "p15", r.pensionBudget, 5, false, who, contrib);
    Amount(w, "p16", r.disabilityBudget, 5, false, who, contrib);
    Amount(w, "p17", r.sicknessBudget, 5, false, who, contrib);
    Amount(w, "p18", r.accidentBudget, 5, false, who, contrib);
    Amount(w, "p28", r.employerPpk, 5, false, who, "wpłata na PPK");
    Amount(w, "p29", InsuredSocialTotal(r), 6, false, who, contrib);
    w.End();
    // One of the two amounts is enough for the section, and then both are forced: a base with no
    // contribution shows 0.00 in p4.
    if (!r.healthBase.IsZero() || !r.health.IsZero()) {
      w.Start("C");
      Amount(w, "p1", r.healthBase, 8, true, who, base);
      Amount(w, "p4", r.health, 7, true, who, "składka zdrowotna");
      w.End();
    }
    // Here a zero allowance is left out instead, and the sum may have one digit more than its
    // parts.
    if (!r.familyAllowance.IsZero() || !r.nursingAllowance.IsZero()) {
      w.Start("D");
      Amount(w, "p1", r.familyAllowance, 5, false, who, "zasiłki");
      Amount(w, "p2", r.nursingAllowance, 5, false, who, "zasiłki");
      Amount(w, "p4", r.familyAllowance + r.nursingAllowance, 6, false, who, "zasiłki");
      w.End();
    }
    // The same two blocks as XI and XII of the first report, under this report's names; each is
    // left out when the person has nothing for it.
    OwnerHealth(w, "E", r);
    WriteAnnualHealthXml(w, "F", r, d_.year);
    w.End();
  }
  w.Start("IV");
  w.Date("p1", today_);
  w.End();
  w.End();
}

void KeduBuilder::Rsa(XmlStreamWriter& w) {
  if (d_.breaks.empty()) return;
  w.Start("ZUSRSA");
  w.Attribute("id_dokumentu", "3");
  w.Start("I");
  MonthId(w, "p1");
  w.End();
  PayerBlock(w);
  int n = 0;
  // One block for each break, so a person with two breaks appears twice, with the personal data
  // repeated.
  for (const auto& bp : d_.breaks) {
    const ZusBreakRec& r = *bp;
    const Who who = Of(*r.person);
    w.Start("III");
    char block[16];
    w.Attribute("id_bloku", Decimal(block, ++n));
    PersonA(w, *r.person);
    w.Start("B");
    Title(w, "p1", r.person->titleCode, who);
    // The code must be there and have three digits, while the number of days may be empty and
    // otherwise has one to three digits.
    if (r.code.size() != 3 || !AllDigits(r.code)) Breach(who, "kod przerwy");
    w.Leaf("p2", r.code);
    Date(w, "p3", r.from, who, "data przerwy");
    Date(w, "p4", r.to, who, "data przerwy");
    if (!r.days.empty() && (r.days.size() > 3 || !AllDigits(r.days))) Breach(who, "liczba dni");
    w.Leaf("p5", r.days);
    Amount(w, "p6", r.amount, 5, false, who, "kwota");
    w.End();
    w.End();
  }
  w.Start("XI");
  w.Date("p1", today_);
  w.End();
  w.End();
}

bool KeduBuilder::Build(XmlStreamWriter& w) {
  w.Declaration();
  w.Start("KEDU");
  w.Attribute("xmlns", kKeduNamespace);
  w.Attribute("wersja_schematu", "1");
  w.Start("naglowek.KEDU");
  w.Start("program");
  w.Leaf("producent", kMaker);
  w.Leaf("symbol", kProduct);
  w.Leaf("wersja", kVersionText);
  w.End();
  w.End();
  // The reports are written in the file's order, but a refused value of
  // the persons' reports is told before one of the totals, so that it names
  // the person rather than the totals it went into.
  Dra(w);
  // The totals' refusal is set aside and the flag cleared, because Breach would otherwise ignore
  // whatever the persons' reports refuse. The message is cleared explicitly, as a string that was
  // moved from has no defined content.
  const bool totalsFailed = std::exchange(failed_, false);
  std::string totalsMessage = std::move(message_);
  message_.clear();
  Rca(w);
  Rsa(w);
  // KEDU is still open at this point; no End is called for it, and closing it is left to Finish.
  w.Finish();
  // The totals' message comes back only when the persons' reports refused nothing.
  if (!failed_ && totalsFailed) {
    failed_ = true;
    message_ = std::move(totalsMessage);
  }
  if (failed_) return false;
  // A sum past the amount's range is written into no file: the first such
  // one in the file's order is named.
  if (!w.nullAmount().empty()) {
    // Null amounts that went through the builder's own Amount were refused above. This catches
    // those given straight to the writer, as the yearly health block does.
    failed_ = true;
    message_ = "Kwota " + w.nullAmount() + " za " + FormatMonthYear(d_.year, d_.month) +
               " przekracza zakres kwoty.\nPlik XML nie został utworzony.";
    return false;
  }
  return true;
}

// The file kept whole in w, or false after the message of what was refused.
bool BuildInto(const ZusDra& dra, XmlStreamWriter& w) {
  // After a refusal w still holds the unfinished text, so callers must not use it.
  KeduBuilder builder(dra);
  if (builder.Build(w)) return true;
  MsgBox(builder.message(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Some hundred bytes a person: room for most files from the start.
std::size_t ExpectedSize(const ZusDra& dra) {
  // 100 persons with 10 breaks give 4096 + 512 * 110 = 60416 bytes.
  return 4096 + 512 * (dra.insured.size() + dra.breaks.size());
}

}  // namespace

std::string BuildKeduXml(const ZusDra& dra) {
  XmlStreamWriter w(XmlStreamWriter::InMemory{}, ExpectedSize(dra));
  // An empty result means a refusal the user has already been told of. On success the text is
  // copied, as the writer and its buffer end with this function.
  if (!BuildInto(dra, w)) return {};
  return std::string(w.text());
}

bool WriteKeduXml(const ZusDra& dra, const std::string& path) {
  XmlStreamWriter w(XmlStreamWriter::InMemory{}, ExpectedSize(dra));
  if (!BuildInto(dra, w)) return false;
  // Runs only after a successful build, so a refused value leaves a file already at the path as it
  // is. An errno of 0 is replaced by EIO so that the message names an error.
  if (!pw::WriteFileReplacing(path, w.text())) {
    ShowFileException(FileError::FromErrno(errno ? errno : EIO, path));
    return false;
  }
  // The answer decides only about opening the file; the result is true either way.
  if (MsgBox("Plik XML został utworzony. Czy chcesz obejrzeć jego zawartość?", MB_YESNO | MB_ICONQUESTION) == IDYES)
    OpenInBrowser(path);
  return true;
}

// Writes last year's health settlement for the income kinds the record has, and no element when it
// has neither. It has no way to refuse a value: a null amount shows up only in the writer's
// nullAmount, which Build reads at the end.
void WriteAnnualHealthXml(XmlStreamWriter& w, std::string_view name, const ZusInsuredRec& record,
                          int year) {
  const ZusAnnualHealth* pit = record.annualPit.get();
  const ZusAnnualHealth* lump = record.annualLump.get();
  if (!pit && !lump) return;
  w.Start(name);
  // The settlement concerns the year before the report's: a report of 2025 writes 2024.
  w.Leaf("p1", std::to_string(year - 1));
  if ((pit && pit->switched2022) || (lump && lump->switched2022)) w.Leaf("p2", "true");
  // Amounts of the yearly settlement are written also when zero; a loss as 0.00.
  const auto put = [&](const char* n, CAmount a) {
    w.Amount(n, a.IsNegative() ? CAmount() : a, 2, true);
  };
  const auto block = [&](const ZusAnnualHealth& h, const char* flag, const char* const names[6]) {
    // The difference is split over two fields, one of them always 0.00: due 620 and paid 500 give
    // 120.00 and 0.00, while due 500 and paid 620 give 0.00 and 120.00.
    const CAmount diff = h.due - h.paid;
    w.Leaf(flag, "true");
    put(names[0], h.income);
    put(names[1], h.base);
    put(names[2], h.due);
    put(names[3], h.paid);
    put(names[4], diff.IsNegative() ? CAmount() : diff);
    put(names[5], diff.IsNegative() ? diff.Negate() : CAmount());
  };
  CAmount sum;
  if (pit) {
    // Names in the order block writes them: income, base, due, paid, still to pay, overpaid. The
    // scale's list goes from p5 to p7, so p6 is not written.
    static const char* const linear[6] = {"p13", "p14", "p15", "p16", "p17", "p18"};
    static const char* const scale[6] = {"p5", "p7", "p8", "p9", "p10", "p11"};
    // A linear taxpayer whose 2022 was moved to the scale is written in the scale's fields, not
    // the linear ones.
    if (pit->linear && !pit->switched2022)
      block(*pit, "p12", linear);
    else
      block(*pit, "p4", scale);
    sum += pit->due - pit->paid;
  }
  if (lump) {
    static const char* const names[6] = {"p20", "p21", "p22", "p23", "p24", "p25"};
    block(*lump, "p19", names);
    sum += lump->due - lump->paid;
  }
  // The closing pair nets the two settlements: 120 overpaid on one and 200 still due on the other
  // give 80.00 in p26 and 0.00 in p27.
  put("p26", sum.IsNegative() ? CAmount() : sum);
  put("p27", sum.IsNegative() ? sum.Negate() : CAmount());
  w.End();
}
