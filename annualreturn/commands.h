#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekform.h"
#include "ownertax/spouse.h"

// The registering and sending commands (42331 to 42338) of every annual
// return: the questions before them, the kit's command, and what a written
// register row means for the return.
namespace annual {

struct ReturnCommand {
  // The return holds attachments (PIT/WZR counted): asked about before a
  // signed command while the program's reminder is on.
  bool hasAttachments = false;
  // The year's income stored for next year's authorisation data.
  std::string nip, pesel;
  int year = 0;
  CAmount income;
  // The spouse of a joint return, stored the same way when given.
  std::string spouseNip, spousePesel;
  CAmount spouseIncome;
  // Before sending while "Wyświetlaj pouczenia" is on: a statement the return
  // asks for first ("Oświadczenie"), then the edition's own instruction in a
  // box "Pouczenia", followed by the penalty sentence when penalty is set
  // (empty: the penalty sentence alone, "Pouczenie").
  std::string statement, instruction;
  bool penalty = true;
  // Whether the form has the box before sending at all (the PIT-28 forms up
  // to 2018 have none).
  bool showPouczenie = true;
};

// The status a command writes its row with: the register-only statuses,
// else "gotowa (do podpisu)" or above for a signed or authorised row.
int StatusOfCommand(int command);

// Runs the command; true when a register row was written (the return is no
// longer modified; the income went to next year's records for statuses from
// 16). False when the user stopped it, the document was refused or the
// register or the gateway failed (all told).
bool RunReturnCommand(int command, const EdekEdition& edition, const EdekTarget& target,
                      const DeclarationBuilder& build, const std::string* sideDocument,
                      const ReturnCommand& context, std::string& ref);

// Printing: whether the attachments print too, asked of the form printed
// whole from any page ("Bieżąca strona to część formularza <form>..."); no
// answer when cancelled.
std::optional<bool> AskPrintAttachments(std::string_view form);
// Before printing the attachments: PIT/BR (research costs) and PIT/IP (its
// tax) are made outside the program; each one the return needs is told
// and may stop the printing (false).
bool ConfirmMadeElsewhere(bool pitBr, bool pitIp);

// A person of a return as ORD-ZU names them: by the NIP, else by the PESEL.
OrdZuPerson OrdZuPersonOf(const TaxpayerIdFields& who);
// The taxpayer's identity on ORD-ZU, with the spouse's where one is given.
OrdZuIdentity OrdZuIdentityOf(const TaxpayerIdFields& taxpayer,
                              const TaxpayerIdFields* spouse = nullptr);

}  // namespace annual
