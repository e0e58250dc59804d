#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "edeclarations/kit/edekform.h"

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
  // The statement before sending (the oldest forms have none).
  bool statement = true;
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

}  // namespace annual
