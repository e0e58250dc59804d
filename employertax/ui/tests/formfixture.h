#pragma once

// What the tests of the employer's forms set up and read alike: the firm as
// a legal person, the first row of its declaration register, and that row
// as the register hands it to a form's opener.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/xml/xmldom.h"
#include "edeclarations/kit/edekopen.h"
#include "firms/firmrecord.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

// The firm loaded and made a legal person with NIP 5260250274; the caller
// adds what it needs and saves it.
inline FirmRecord LegalPersonFirm(std::int32_t firmId) {
  FirmRecord firm;
  EXPECT_TRUE(firm.Load(firmId));
  firm.SetNip("5260250274");
  firm.SetFlag(firmflag::kLegalPerson, true);
  return firm;
}

// The first row of the firm's declaration register; none when it is empty.
struct RegisteredForm {
  std::string doc, sub, name;
};
inline std::optional<RegisteredForm> FirstRegisteredForm(platform::dao::CdbDatabase& db) {
  platform::dao::CdbRecordset rs =
      db.OpenRecordset("SELECT doc, sub, name FROM edeklar", platform::dao::dbOpenSnapshot);
  if (rs.GetEOF()) return std::nullopt;
  return RegisteredForm{ReadFieldText(rs, "doc", 1 << 20), ReadFieldText(rs, "sub", 20), ReadFieldText(rs, "name", 16)};
}

// The stored declaration the register window hands a form's opener (with
// the e-declaration commands unless edekFlag is 0).
inline StoredDeclaration StoredRow(const std::string& doc, const char* symbol, int edition, std::int32_t firmId,
                                   PackedDate firstDay, PackedDate lastDay, const std::string& sub = {},
                                   std::uint8_t edekFlag = 1) {
  StoredDeclaration row;
  row.symbol = symbol;
  row.edition = edition;
  row.firstDay = firstDay;
  row.lastDay = lastDay;
  row.id = firmId;
  row.sub = sub;
  row.document = ParseXml(doc, "Deklaracja", true);
  row.edekFlag = edekFlag;
  return row;
}
