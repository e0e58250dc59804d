#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/dates/packeddate.h"
#include "payroll/compute/paidbreaks.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/records/payrollentry.h"

class PdfPage;

// What the printouts of a payroll list take from its window.
struct PayrollPrintSetup {
  std::int32_t firmId = 0;
  std::string firmName;
  int listMonth = 0;  // MonthIndex
  PackedDate payoutDate = 0;
  PayrollFilter filter;
};

// The rows a printout takes: the month's rows in the window's order that
// pass its filter. False after a database failure (shown).
bool LoadPrintedRows(const PayrollPrintSetup& setup, std::vector<PayrollEntry>& rows);
// The same for a printout that needs a row: none says "Nie ma czego
// drukować" and gives false.
bool LoadRowsToPrint(const PayrollPrintSetup& setup, std::vector<PayrollEntry>& rows);

// The identifier of a row's person: "PESEL" and the number; for a person
// kept under the "*" key the PESEL, else the identity card ("dowód
// osobisty"), else the passport ("paszport") of his record; both empty when
// none is known.
void GetPayrollPersonId(std::int32_t firmId, const PayrollEntry& row, std::string& kind, std::string& number);

// "PESEL <number>" (the label only when asked), "dowód osobisty <number>",
// "paszport <number>", or empty: GetPayrollPersonId as one text.
std::string FormatPayrollPersonId(std::int32_t firmId, const PayrollEntry& row, bool peselLabel);

// Which payouts print a component: by the rules of the payout's month
// (payroll/compute/payrollyears.h).
enum class PrintedWhen { kAlways, kHealthNotDeducted, kMiddleClassRelief, kDeferral, kHealthDeducted };
bool IsPrintedFor(PrintedWhen when, PackedDate payout);

// Sets the horizontal scale at which the text fits the room: the base
// scale, or less when the text is wider.
void SqueezeToFit(PdfPage& page, const std::string& text, double room, int baseScale);

// Command 42088: every person a column, every pay component a row, and a
// column of totals ("PlaceTab"). "Nie ma czego drukować" when no row
// passes the filter. False when no file was made.
bool PrintPayrollTable(const PayrollPrintSetup& setup);

// Commands 42090 and 42089: a person's payslip twice on a page ("PlacOdc2"),
// or five people's payslips a page ("PlaceOdc").
bool PrintPayslipsOnePerPage(const PayrollPrintSetup& setup);
bool PrintPayslipsManyPerPage(const PayrollPrintSetup& setup);
// One payslip between x and x + w, top and bottom, into the page's text and
// lines (stroked at its end).
void DrawPayslip(PackedDate payout, const PayrollEntry& row, const std::string& id, const std::string& title,
                 double x, double w, double top, double bottom, int headScale, PdfPage& text, PdfPage& lines);

// The sums of a list's rows as its summary prints them: the pay, the
// contributions of each side, and income, tax and payment, with the tax
// base split into exempt and taxed income by the payout year.
struct PayrollSums {
  CAmount basic, holiday, bonus, additionsZus, outsideZus, sick, benefits, gross, zusBase;
  CAmount erPension, erDisability, accident, fp, fgsp, eePension, eeDisability, sickness;
  CAmount healthBase, health, ppkRevenue, income, untaxed, middleClass, cost, exempt, taxed, taxDue,
      healthDeducted, deferred, advance, advanceCut, advanceRaise, refund, healthWithheld, family, care, additions,
      unions, ppk, payment;
};
PayrollSums SumPayrollRows(const std::vector<PayrollEntry>& rows, PackedDate payout);
// "grupy AB, tylko obciążone ZUS, data wypłaty: <date>" as the filter has it.
std::string PayrollSummarySubtitle(const PayrollFilter& filter, PackedDate payout);
// Command 42237: the sums of the rows the filter passes on one portrait page
// ("SumaPlac"), also of none; no document after a database failure.
bool PrintPayrollSummary(const PayrollPrintSetup& setup);

// The breaks (codes "1...") and benefits ("3...") of a person in a list
// month as the RMUA states them: as the RSA does (StatedBreaks), within the
// month and his employments, with the amounts where his rows of the list
// paid benefits; the latest first. False after a database failure (shown).
bool ReadRmuaBreaks(std::int32_t firmId, std::int32_t employeeId, int listMonth, std::vector<StatedBreak>& out);
// The form's lines of breaks and benefits.
inline constexpr std::size_t kRmuaBreakLines = 24;
// The texts of the break and benefit codes (dictionary leave2); a file
// error is shown and gives none.
std::map<std::string, std::string> ReadRmuaCodeTexts();
// The payer block of the RMUA: the firm, and a sole owner of a firm that is
// no legal person.
struct RmuaPayer {
  std::string name, nip, regon, surname, firstName, pesel, birth;
};
RmuaPayer LoadRmuaPayer(std::int32_t firmId);
// The pay of a row as the RMUA lists it beside the form.
std::vector<std::pair<std::string, CAmount>> RmuaPayLines(const PayrollEntry& row, PackedDate payout);
// Command 42239: a page a row, the monthly information for the insured
// person over our blank form with the pay beside it ("RMUA"). More breaks
// than the form's lines print the first of them and say "Lista świadczeń i
// przerw jest zbyt długa".
bool PrintRmuaWithPay(const PayrollPrintSetup& setup);

// Command 42262: the amount to pay and the account of every person, 61 a
// portrait page ("Wyplaty").
bool PrintPayoutList(const PayrollPrintSetup& setup);
