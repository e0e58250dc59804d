#include <gtest/gtest.h>

#include <filesystem>

#include "edeclarations/tests/edektest.h"
#include "edeclarations/tests/registerfixture.h"
#include "jpk/send/jpkregister.h"
#include "jpk/sheet/v7register.h"
#include "platform/crypto/random.h"

namespace {

class V7RegisterTest : public EdekTest {
 protected:
  // A row of firm 7 holding one file as a hand-over stores it.
  std::int32_t Store(const std::string& symbol, PackedDate end, int status, const std::string& xml,
                     int korekta = 0) {
    PackedJpkPart part;
    EXPECT_EQ(PackJpkFile({symbol, xml, ""}, work, platform::crypto::RandomBytes(32),
                          platform::crypto::RandomBytes(16), part),
              "");
    JpkRegisterEntry e;
    e.symbol = symbol;
    e.name = symbol + "(2)";
    e.doc = "<InitUpload/>";
    e.firstDay = (end & ~0xFFu) | 1;
    e.lastDay = end;
    e.status = status;
    e.korekta = static_cast<std::uint8_t>(korekta);
    std::int32_t id = 0;
    EXPECT_EQ(WriteJpkRegisterRow(7, e, {part}, id), JpkRegisterResult::Written);
    return id;
  }
  static std::string WithCarry(int carry) {
    return "<JPK><Deklaracja><P_62>" + std::to_string(carry) + "</P_62></Deklaracja></JPK>";
  }
  // The carry of a stored text: P_62 when it has a declaration.
  static bool Reader(const std::string& xml, bool, CAmount& carry) {
    const std::size_t at = xml.find("<P_62>"), end = xml.find("</P_62>");
    if (at == std::string::npos || end == std::string::npos) return false;
    return ParseDecimalAmount(xml.substr(at + 6, end - at - 6), carry);
  }

  JpkWorkFolder work;
};

// A period may be made anew until a non-correction of it is filed; a register
// that cannot be read refuses too.
TEST_F(V7RegisterTest, NewFileOnlyWhileNothingIsFiled) {
  const PackedDate end = MakePackedDate(2024, 4, 30);
  EXPECT_TRUE(MayCreateJpkV7(7, "JPK_V7M", end));
  Store("JPK_V7M", end, 16, "<JPK/>");
  Store("JPK_V7M", end, 4401, "<JPK/>");
  EXPECT_TRUE(MayCreateJpkV7(7, "JPK_V7M", end));
  Store("JPK_V7M", MakePackedDate(2024, 5, 31), 2200, "<JPK/>");
  EXPECT_TRUE(MayCreateJpkV7(7, "JPK_V7M", end));
  Store("JPK_V7M", end, 2200, "<JPK/>");
  messages.clear();
  EXPECT_FALSE(MayCreateJpkV7(7, "JPK_V7M", end));
  EXPECT_EQ(messages.front().rfind("Nie można utworzyć nowego JPK_V7 za ten okres,", 0), 0u);
  EXPECT_TRUE(MayCreateJpkV7(7, "JPK_V7K", MakePackedDate(2024, 6, 30)));
  // A sending whose answer is not known is told as such, not as filed.
  Store("JPK_V7K", MakePackedDate(2024, 6, 30), 3000, "<JPK/>");
  messages.clear();
  EXPECT_FALSE(MayCreateJpkV7(7, "JPK_V7K", MakePackedDate(2024, 6, 30)));
  EXPECT_EQ(messages,
            std::vector<std::string>{
                "Nie można utworzyć nowego JPK_V7 za ten okres, bo nie wiadomo, czy wysłany "
                "wcześniej JPK_V7 nie został już złożony (status nieznany).\nJego status można "
                "sprawdzić w rejestrze deklaracji."});

  CloseDatabasePool();
  kalder::testing::WriteFile(GetFirmDatabasePath(7), std::string(4096, 'x'));
  messages.clear();
  EXPECT_FALSE(MayCreateJpkV7(7, "JPK_V7M", end));
  EXPECT_EQ(messages.size(), 1u);
}

// The carry comes from the previous period's newest filed declaration.
TEST_F(V7RegisterTest, PreviousCarry) {
  CAmount carry;
  // January 2022 of a taxpayer who filed quarterly until December 2021; the
  // newest filed file there holds no declaration, an earlier one does.
  Store("JPK_V7K", MakePackedDate(2021, 12, 31), 2200, WithCarry(700));
  Store("JPK_V7K", MakePackedDate(2021, 12, 31), 48, "<JPK><Ewidencja/></JPK>", 1);
  Store("JPK_V7K", MakePackedDate(2021, 12, 31), 16, WithCarry(999));
  ASSERT_TRUE(FindPreviousV7Carry(7, 2022, 1, false, Reader, carry));
  EXPECT_EQ(carry, CAmount::FromParts(700, 0));
  EXPECT_FALSE(FindPreviousV7Carry(7, 2022, 3, false, Reader, carry));

  // October 2020 takes the VAT-7 of September 2020.
  RowSpec vat7;
  vat7.from = MakePackedDate(2020, 9, 1);
  vat7.thru = MakePackedDate(2020, 9, 30);
  vat7.status = 2200;
  vat7.doc = "<?xml version=\"1.0\"?><Deklaracja><Naglowek><KodFormularza>VAT-7</KodFormularza>"
             "<WariantFormularza>17</WariantFormularza></Naglowek><PozycjeSzczegolowe><P_61>321"
             "</P_61></PozycjeSzczegolowe></Deklaracja>";
  InsertRow(false, 7, vat7);
  ASSERT_TRUE(FindPreviousV7Carry(7, 2020, 10, false, Reader, carry));
  EXPECT_EQ(carry, CAmount::FromParts(321, 0));
  EXPECT_TRUE(FindPreviousV7Carry(7, 2020, 12, true, Reader, carry));
}

// A stored file is completed with the earlier filings of its period, newest
// first, until the sheet has everything; newer filings make it read-only.
TEST_F(V7RegisterTest, StoredChain) {
  const PackedDate end = MakePackedDate(2024, 4, 30);
  Store("JPK_V7M", end, 2200, "<JPK>pierwszy</JPK>");
  Store("JPK_V7M", end, 16, "<JPK>szkic</JPK>");
  const std::int32_t chosen = Store("JPK_V7M", end, 48, "<JPK>korekta</JPK>", 1);
  Store("JPK_V7M", end, 2200, "<JPK>nowsza</JPK>", 1);
  std::vector<std::string> merged;
  const V7StoredChain chain =
      ReadStoredV7Chain(7, chosen, "JPK_V7M", end, [&](const std::string& xml, bool& complete) {
        merged.push_back(xml);
        complete = xml == "<JPK>pierwszy</JPK>";
        return true;
      });
  EXPECT_TRUE(chain.ok);
  EXPECT_TRUE(chain.found);
  EXPECT_EQ(chain.newerFilings, 1);
  EXPECT_EQ(merged, (std::vector<std::string>{"<JPK>korekta</JPK>", "<JPK>pierwszy</JPK>"}));
  EXPECT_FALSE(ReadStoredV7Chain(7, 999, "JPK_V7M", end, [](const std::string&, bool&) { return true; })
                   .found);
}

}  // namespace
