// Registering and sending a return through the kit and the local gateway:
// the return stays modified and no income goes to next year's records
// unless a register row was written with a status from 16.
#include <gtest/gtest.h>

#include <algorithm>

#include "edeclarations/auth/authdata.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/tests/fakegateway.h"
#include "pit28/tests/pit28test.h"

namespace {

using PIT28_25::PIT28Return;

class Pit28SendTest : public FakeGatewayTest {
 protected:
  // The income stored for 2024, -1 without one.
  CAmount StoredIncome() {
    const auto incomes = LoadPriorYearIncomes("1234563218", "44051401359");
    const auto it = incomes.find(2024);
    return it == incomes.end() ? CAmount::FromParts(-1, 0) : it->second;
  }
  bool Run(PIT28Return& r, int command) {
    PIT28_25::Pit28Focus focus;
    return r.RunCommand(command, focus);
  }
};

TEST_F(Pit28SendTest, OnlyAWrittenRowClearsTheReturnAndStoresTheIncome) {
  const CAmount none = CAmount::FromParts(-1, 0);
  struct Case {
    const char* what;
    int command;
    std::vector<std::pair<int, std::string>> replies;
    bool written;
    bool stored;
  } cases[] = {
      {"the gateway refuses it at once", edekcmd::kSendSigned, {{200, SendReply("", 401, "Weryfikacja negatywna")}}, false, false},
      {"registered in preparation", edekcmd::kRegisterPreparing, {}, true, false},
      {"sent and received",
       edekcmd::kSendSigned,
       {{200, SendReply(kRef, 200, "Przyjęto")}, {200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}},
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PIT28Return r(3, 2024);
    FillSample(r, false);
    replies.assign(c.replies.begin(), c.replies.end());
    EXPECT_EQ(Run(r, c.command), c.written) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(StoredIncome(), c.stored ? r.Page.P(62) : none);
  }
  // The return of the year is filed now: registering it again is asked
  // about, and a refusal writes nothing and stores nothing.
  StorePriorYearIncomes("1234563218", "44051401359", {{2024, CAmount::FromParts(-1, 0)}});
  PIT28Return again(3, 2024);
  FillSample(again, false);
  messages.clear();
  answers = {IDNO};
  EXPECT_FALSE(Run(again, edekcmd::kRegisterReady));
  EXPECT_FALSE(messages.empty());
  EXPECT_EQ(StoredIncome(), none);
}

// Every amount of PIT-28 and its attachments is bounded at 0 by their
// schemas: a negative one is refused with its position before anything is
// registered or sent.
TEST_F(Pit28SendTest, ANegativeAmountIsNeitherRegisteredNorSent) {
  for (int command : {edekcmd::kRegisterReady, edekcmd::kSendSigned}) {
    SCOPED_TRACE(command);
    PIT28Return r(3, 2024);
    FillSample(r, false);
    r.Page.P(250) = A("-5");
    messages.clear();
    EXPECT_FALSE(Run(r, command));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Poz.250 nie może być ujemna");
    EXPECT_TRUE(ops.empty());
  }
  EXPECT_EQ(StoredIncome(), CAmount::FromParts(-1, 0));
}

// A return of 2025 goes in PIT-28(27), the form of its year, with its 2 %
// revenue, and its register row names that edition.
TEST_F(Pit28SendTest, AReturnOf2025IsSentInTheTwentySeventh) {
  PIT28Return r(3, 2025);
  FillSample(r, false);
  r.Page.Two.revenue = A("50000");
  r.Page.TakeOverYearData(Pit28YearTotals{}, false);
  replies = {{200, SendReply(kRef, 200, "Przyjęto")}, {200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}};
  messages.clear();
  EXPECT_TRUE(Run(r, edekcmd::kSendSigned)) << (messages.empty() ? "" : messages.back());
  EXPECT_EQ(ops, (std::vector<std::string>{"sendDocument", "requestUPO"}));
  EdekFillerData filler;
  const std::string text =
      EdekRegKey(1, 3, "").FindLatestFiled("PIT-28", MakePackedDate(2025, 12, 31), false, &filler);
  ASSERT_FALSE(text.empty());
  const XmlElemRef root = ParseXml(text, "Deklaracja", false);
  EXPECT_EQ(root.GetChild("Naglowek").GetDescendantText("WariantFormularza"), "27");
  EXPECT_EQ(root.GetChild("PozycjeSzczegolowe").GetChild("P_49").GetText(), "50000.00");
}

TEST_F(Pit28SendTest, TheSeparatePitWzrTravelsWithItsRowAndComesBack) {
  PIT28Return r(3, 2024);
  FillSample(r, false);
  r.Wz.AddRow(WZ2_Pg::B, {"Odbiorca sp. z o.o.", "5260250274", "FV 7/2024", MakePackedDate(2024, 3, 1),
                          A("1230")});
  r.Page.TakeOverYearData(Pit28YearTotals{}, false);
  ASSERT_TRUE(Run(r, edekcmd::kRegisterReady)) << (messages.empty() ? "" : messages.back());
  // The newest row of the owner's register and its side document.
  EdekFillerData filler;
  const std::string text =
      EdekRegKey(1, 3, "").FindLatestFiled("PIT-28", MakePackedDate(2024, 12, 31), false, &filler);
  ASSERT_FALSE(text.empty());
  DbRef db;
  OpenOwnerDatabase(db, 3);
  auto rs = db.GetDatabase()->OpenRecordset("SELECT MAX(id) AS id FROM " + EdekRegisterTableName(), platform::dao::dbOpenSnapshot);
  std::int32_t rowId = 0;
  ReadFieldLong(rs, "id", &rowId);
  XmlElemRef wz;
  ASSERT_TRUE(ReadEdekAttachmentBlob(3, rowId, wz));
  PIT28Return back(3, 0);
  ASSERT_TRUE(back.ReadXml(ParseXml(text, "Deklaracja", false), filler, true, wz));
  ASSERT_EQ(back.Wz.rows[WZ2_Pg::B].size(), 1u);
  EXPECT_EQ(back.Wz.rows[WZ2_Pg::B][0].amount, A("1230"));
}

// The forms up to 2018 carry no statement: sending them does not show it.
TEST_F(Pit28SendTest, TheStatementBeforeSendingWhereTheFormHasIt) {
  const std::string statement =
      "Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie grozi "
      "odpowiedzialność przewidziana w Kodeksie karnym skarbowym.";
  for (const auto& [year, asked] : {std::pair{2018, false}, {2019, true}}) {
    SCOPED_TRACE(year);
    PIT28_15::PIT28Return r(3, static_cast<std::int16_t>(year));
    FillSample15(r, false);
    messages.clear();
    answers = {IDYES, IDOK};  // the attachments checked, the statement read
    replies.assign({{200, SendReply("", 401, "Weryfikacja negatywna")}});
    PIT28_15::Pit28Focus focus;
    EXPECT_FALSE(r.RunCommand(edekcmd::kSendSigned, focus));
    EXPECT_EQ(std::find(messages.begin(), messages.end(), statement) != messages.end(), asked);
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Wraz z deklaracją wysłane zostaną załączniki.\nCzy sprawdziłeś ich poprawność?"),
              messages.end());
  }
}

}  // namespace
