#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"
#include "edeclarations/xml/idblocks.h"
#include "employertax/pit11/pit11model.h"

// The IFT-1/IFT-1R information of a foreign natural person: what the payer
// paid and the flat-rate tax it withheld. Edition 17 (tax years from 2024)
// has twelve lettered kinds of two lines each; editions 14 to 16 (2018 to
// 2023) have ten numbered rows, the last with up to three lines.

// A kind of income of edition 17, in the form's fixed order.
struct Ift1Kind {
  char letter;
  const char* code;
  const char* label;
  std::int16_t maxRate;  // hundredths of a percent
  int decimals;          // of its three amount columns
  bool art41;            // has the column "art. 41 ust. 12"
};
inline constexpr int kIft1Kinds = 12;
const std::array<Ift1Kind, kIft1Kinds>& Ift1KindTable();
// The kind whose income is taken from the bills taxed under art. 29 (N,
// "Art. 29 ustawy").
inline constexpr int kIft1BillKind = 9;

// One line of a kind (edition 17) or of a row (editions 14 to 16).
struct Ift1Line {
  CRatio rate;
  CAmount exempt, taxed, tax, art41;
  bool HasAmounts() const { return !exempt.IsZero() || !taxed.IsZero() || !tax.IsZero() || !art41.IsZero(); }
};

// The rate as the per cent amount the documents and printouts give (20 % is
// 20.00); no rate is zero.
CAmount Ift1RatePercent(CRatio rate);

// The tax of a line: taxed income x rate, half away from zero to decimals.
CAmount Ift1LineTax(CAmount taxed, CRatio rate, int decimals);

// What the employee's bills taxed under art. 29 of the PIT act (a
// non-resident's flat-rate bills) paid in the year give: a line per rate
// applied (art. 29 ust. 2: the treaty's with a certificate of residence, else
// 20 %), in the order the rates first came; at 0 % the treaty exempts the
// income (the exempt column), else it is taxed income with the tax withheld.
struct Ift1Computed {
  PackedDate from = 0, to = 0;
  std::vector<Ift1Line> lines;
  // The computed line i, empty when there is none.
  Ift1Line Line(std::size_t i) const { return i < lines.size() ? lines[i] : Ift1Line(); }
};
// Adds the employee's bills of art. 29 paid in the year to c (residents'
// flat-rate bills of art. 30 belong to PIT-8AR, not here); the period is
// widened by their payout days and by their contracts' periods within the
// year. A database error is shown and gives false.
bool SumForeignContractBills(std::int32_t firmId, std::int32_t employeeId, int year, Ift1Computed& c);
// A shown line takes a computed one (the art. 41 ust. 12 amount stays as
// typed); whether it shows what was computed.
void TakeComputedLine(Ift1Line& shown, const Ift1Line& computed);
bool ShowsComputedLine(const Ift1Line& shown, const Ift1Line& computed);
// Whether the computed lines fit the form's lines of the bills' kind (told
// with the rates otherwise).
bool Ift1ComputedFits(const Ift1Computed& c, std::size_t lines);
// A line's tax against its taxed income at its rate (Ift1LineTax): the
// question of a line that differs, true when none differs or the user goes
// on. name names the line ("N, wiersz 1").
bool ConfirmIft1LineTax(const Ift1Line& line, int decimals, const std::string& name, int focusCtrl,
                        Pit11Prompter& ui);

// The recipient: one foreign natural person.
struct Ift1Recipient {
  std::string surname, firstName, fatherName, motherName, birthPlace;
  PackedDate birth = 0;
  std::string foreignId;
  int foreignIdKind = 0;
  std::string foreignIdCountry;
  std::string countryCode, countryName, town, postalCode, street, house, flat;
};

// Controls of the edition-17 form (the designed ids).
namespace ift1 {
inline constexpr int kAnnual = 6000, kCorrection = 4318, kOrdZu = 5734, kRelated = 8730;
inline constexpr int kFrom = 4059, kTo = 4060, kRequest = 6051, kPassed = 6052, kFilled = 6145;
inline constexpr int kSignerFirst = 6143, kSignerSurname = 6144, kPhone = 7657, kEmail = 4343;
// A grid cell of kind k, line l (0, 1), column c (0 rate ... 4 art. 41(12)).
constexpr int Cell(int k, int l, int c) { return 8570 + 10 * k + 5 * l + c; }
}  // namespace ift1

// What both families of the form hold beside their income lines.
struct Ift1Common {
  std::int32_t firmId = 0, employeeId = 0;
  int year = 0;
  int variant = 0;
  bool newForm = true, annual = true, correction = false;
  std::string justification, refNo;
  std::string officeCode, officeName;
  XmlSubject payer;  // natural: the sole owner's business
  XmlAddress payerAddress;
  std::string payerCountryName, payerPostOffice;
  Ift1Recipient recipient;
  std::string signerFirstName, signerSurname;
  std::string phone, email;  // edition 17 only
  PackedDate from = 0, to = 0, requested = 0, passed = 0, filled = 0;
  Ift1Computed computed;
};

// The information of edition 17 as the form shows it.
struct Ift1Data : Ift1Common {
  bool related = false;
  std::array<std::array<Ift1Line, 2>, kIft1Kinds> lines{};

  // The computed values put into the period and kind N's two lines.
  void TakeComputed();
  // Whether the shown period or kind N's lines differ from the computed.
  bool DiffersFromComputed() const;
};

// A date combo's text that is no date ("... jest błędna").
inline constexpr PackedDate kIft1UnreadableDate = ~PackedDate{0};
// The date checks of the form: empty, or before the edition's minimum.
bool CheckIft1Date(PackedDate minDate, int ctrl, PackedDate date, const std::string& label, Pit11Prompter& ui);
// The date checks both families share, against the edition's minimum date.
bool ValidateIft1Dates(const Ift1Common& d, PackedDate minDate, Pit11Prompter& ui);
// The checks of the edition-17 form; false after the first failing one (told,
// the focus named).
bool ValidateIft1(const Ift1Data& d, Pit11Prompter& ui);

// A new information of the employee for the year: the payer from the firm
// (its sole owner when the firm is his business), the signer and contact from
// the firm, the recipient and his tax office from the employee (an employee
// not found is told and leaves the names given), today's dates, and kind N
// from the bills. False when the firm or the bills cannot be read (told).
// What both families take: all but the income lines.
bool PrepareNewIft1Common(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                          const std::string& surname, int year, PackedDate today, Ift1Common& d);
bool PrepareNewIft1(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                    const std::string& surname, int year, PackedDate today, Ift1Data& d);
