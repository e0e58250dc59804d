#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

class CMakeSth;

// The rules of the JPK_V7 sheet that hold no window: the result positions of
// the declaration, the carry-over from the previous declaration, the
// checks with their messages and focus, the texts of staleness and the
// VAT-7 / VAT-7K printout. The sheet calls them with its document's values.

// The declaration positions P_0 .. P_69 by number, whole złoty: the register
// sums and the declaration's own entries and results side by side.
using V7Positions = std::array<CAmount, 70>;

// The result chain: P_37 and P_38 from the sums and P_33 .. P_36; P_48 from
// P_39 .. P_47; P_51, P_53 and P_62 each continuing with the next.
void ComputeV7P37P38(V7Positions& p);
void ComputeV7P48(V7Positions& p);
void ComputeV7P51(V7Positions& p);
void ComputeV7P53(V7Positions& p);
void ComputeV7P62(V7Positions& p);
// The refund term by default: the basic term while P_38 is above zero, else
// "w 180 dni": list index 2 or 3 in variant (1), 4 or 5 in variant (2)
// ("w 60 dni"), 3 or 4 in variant (3) ("w 40 dni").
int DefaultV7RefundTerm(const V7Positions& p, int variant);

// The period before a file's declaration period: its month number
// (year * 12 + month - 1) and last day; September 2020 (24248) is the last
// period of the VAT-7 e-declarations.
struct V7PreviousPeriod {
  int year = 0;
  int month = 0;
  int monthNumber = 0;
  PackedDate end = 0;
  bool IsVat7() const { return monthNumber == 24248; }
};
V7PreviousPeriod PreviousV7Period(int year, int month, bool quarterly);
// The element of a filed VAT-7 or VAT-7K of that form code and variant that
// holds the excess carried forward; empty for an unknown form or variant.
std::string Vat7CarryElement(std::string_view formCode, std::string_view variant);
// The carry of a filed VAT-7 or VAT-7K document; false for an unknown form
// or variant, or a carry that cannot be read (told); a known one without the
// element carries zero.
[[nodiscard]] bool CarryOfVat7Document(std::string_view xml, CAmount& carry);

// A failed check: the message (already shown when asked) and the control the
// focus goes to.
struct V7Check {
  std::string message;
  int focus = 0;
  bool ok() const { return message.empty(); }
};
// The taxpayer page, as the file writes it.
struct V7TaxpayerData {
  bool natural = false;
  std::string nip, firstName, surname, fullName, email, phone, officeCode;
};
// Everything the taxpayer block lacks or has wrong (the tax office, the
// NIP and names of the firm or its owner, the firm's e-mail and phone), each
// as its message with where it is entered ("W danych firmy brak adresu
// e-mail (Firmy ▸ Edycja ▸ Miejsce działalności ▸ E-mail)"), in the order
// of the taxpayer page; empty when the block may be written.
std::vector<std::string> V7TaxpayerProblems(const V7TaxpayerData& t);
// All of them in one message, a line each; the focus on the office button.
V7Check CheckV7Taxpayer(const V7TaxpayerData& t);
// The declaration page; refundTerm -1 when none is chosen.
V7Check CheckV7Declaration(const V7Positions& p, int refundTerm, std::string_view p61);

// Warnings before a file is written; the sheet asks each once (OK goes
// on). A period ending after the last month the program's newest edition is
// known to serve may need a later one, so the file may be refused; a firm
// that keeps the tax book but has no owner is written as a legal person.
// Empty when there is nothing to say.
std::string V7EditionWarning(std::string_view formName, int year, int month, bool quarterly);
std::string V7PersonWarning(bool natural, bool bookWithoutOwner);

// "Dane podatnika, deklaracja i ewidencja sprzedaży są nieaktualne.\n..." of a
// stored file compared with the books; empty when nothing is stale.
std::string V7StaleText(bool taxpayer, bool nipDiffers, bool declaration, bool sales,
                        bool purchases);
// Why a stored file with stale registers is not sent before its update.
std::string V7NotUpdatedText(bool sales, bool purchases);
// "Nowo tworzony JPK_V7M(2) za kwi. 2024".
std::string V7SheetTitle(bool isNew, std::string_view formName, std::string_view monthText);

// What the printout of the declaration part takes.
struct V7FormData {
  V7Positions p{};
  int variant = 1;  // 0 variant (1), 1 variant (2), 2 variant (3)
  bool quarterly = false;
  int year = 0;
  int month = 0;
  std::string nip, officeName, taxpayerText, phone, email;
  bool correction = false;
  bool natural = false;
  int refundTerm = -1;
  bool p63 = false, p64 = false, p65 = false, p66 = false, p660 = false, p67 = false;
  std::string p61;
  std::string ordzu;  // "Uzasadnienie korekty"
};
// "VAT7_21", "VAT7_22", "VAT7_23", "VAT7K15", "VAT7K16" or "VAT7K17".
std::string V7FormFile(int variant, bool quarterly);
// "VAT-7(22) za kwi. 2024", "VAT-7K(16) za 2 kw. 2024", "VAT-7(23) za lut. 2026".
std::string V7FormTitle(const V7FormData& d, std::string_view monthText);
// The lines of the justification as printed: the text's lines, each longer
// than 255 characters wrapped at a blank (or cut where it has none), at most
// 80 lines.
std::vector<std::string> V7JustificationLines(std::string_view text);
// Writes the fields of the form.
void FillV7Form(CMakeSth& out, const V7FormData& d);
