#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "documents/posting/docseries.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"

// Firms with documents in their books, for the owner's tax tests that read
// revenue and costs from the books (the register's figures installed).
namespace bookdata {

// A new firm "Hurtownia"; its ID.
inline std::int32_t MakeFirm() {
  FirmRecord firm;
  firm.SetShortName("Hurtownia");
  firm.fullName = "Hurtownia Nowak";
  firm.SetNip("7740001454");
  EXPECT_TRUE(CreateFirm(firm));
  return firm.id;
}

// One document of a day in a register kind without VAT: revenue at a
// lump-sum rate, or a cost of the tax book (group 2 to 4); a negative
// amount is a correction. False when it was not saved; id, when given, gets
// the document's ID (0 when none was saved).
inline bool BookOne(std::int32_t firmId, int kind, PackedDate day, int group, std::uint8_t rateCode, CAmount net,
                    const std::string& number, std::int32_t* id = nullptr) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  DocTables t;
  t.Open(*ref.GetDatabase());
  DocSeries series(t, kind, firmId, PackedYear(day), PackedMonth(day), false);
  DocRecord r;
  r.Init(kind, day, rateCode);
  r.group = static_cast<std::uint8_t>(group);
  r.subKind = 1;
  r.bookAmount = r.totalAmount = net;  // outside the VAT registers
  r.ord = PackedDay(day);
  r.SetNumber(number);
  r.InvDate = r.receiptDate = r.DocDate;
  series.Add(r, {}, {});
  const bool saved = series.Save();
  if (id) *id = series.savedIds().empty() ? 0 : series.savedIds()[0];
  t.Close();
  return saved;
}

}  // namespace bookdata
