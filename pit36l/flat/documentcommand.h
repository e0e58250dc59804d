#pragma once

#include <cstdint>
#include <string>

#include "annualreturn/commands.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekform.h"
#include "ownertax/spouse.h"

// What the flat-rate and the estate returns hand the kit alike.
namespace flat {

// The filler data of an owner's return: the office and the taxpayer's names.
EdekFillerData ReturnFiller(const std::string& officeName, const TaxpayerIdFields& taxpayer);
// The taxpayer as ORD-ZU names them: by the NIP, else by the PESEL.
OrdZuIdentity TaxpayerIdentity(const TaxpayerIdFields& taxpayer);

// The kit's target of an owner's return of a tax year: the taxpayer's name
// for the receipts and the authorisation data, the year, the correction,
// the filler data and the owner's PDF password.
EdekTarget ReturnTarget(const TaxpayerIdFields& taxpayer, std::int32_t owner, int taxYear, int purpose,
                        const EdekFillerData& filler);

// An e-declaration command (42331 to 42338) over a return's writer:
// write(declaration, wz, formName, filler, symbol, sending) makes the
// document and the separate PIT/WZ document for each try, which goes with
// it. True when a register row was written; its reference is then kept in
// storedRef.
template <class Write>
bool RunDocumentCommand(int command, const EdekEdition& edition, const EdekTarget& target,
                        const annual::ReturnCommand& context, std::string& storedRef, const Write& write) {
  std::string side, ref;
  const bool written = annual::RunReturnCommand(
      command, edition, target,
      [&](bool send) {
        XmlElemRef declaration, wz;
        std::string formName, symbol;
        EdekFillerData filler;
        side.clear();
        if (!write(declaration, wz, formName, filler, symbol, send)) return XmlElemRef();
        if (wz) side = wz.ToXmlText(true);
        return declaration;
      },
      &side, context, ref);
  if (written && !ref.empty()) storedRef = ref;
  return written;
}

}  // namespace flat
