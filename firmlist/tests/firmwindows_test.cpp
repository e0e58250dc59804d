/*
 * Runs firm commands and checks the FirmCall each one hands to its registered operation: register
 * kind, month, window key, captions and payer data. Use makes a firm current, host supplies the
 * chosen months and the keys of open windows, calls collects what would have been opened, and
 * answers holds what the user was told. A firm has to be saved before Use, which loads the rows at
 * that moment. Captions, owner texts and payer addresses are also checked straight from their
 * functions, and the last test covers a sorted list of sums.
 */
#include <gtest/gtest.h>

#include "firmlist/firmdeclarations.h"
#include "firmlist/tests/firmlisttest.h"
#include "firms/address.h"
#include "firms/ownerrecord.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmwindows.h"

namespace {

using namespace firmcmd;

class FirmWindowsTest : public FirmListTest {
 protected:
  // Each call builds a new set of all firms, so firms made since the last call are found. The row
  // is a copy from that moment: a later save is not seen until Use runs again.
  void Use(std::int32_t firmId) {
    set = std::make_unique<FirmSet>(false);
    ASSERT_TRUE(set->Load());
    set->SetCurrent(set->FindFirm(firmId));
  }
  std::unique_ptr<FirmSet> set;
};

TEST_F(FirmWindowsTest, DocumentsTakeTheRegisterKindAndTheVatArgumentOfTheMonth) {
  // A book firm that pays VAT quarterly from March 2025; a lump-sum firm
  // without VAT.
  const std::int32_t book = MakeFirm("Księgowa", "", "", true, 2025, 3, vatkind::kQuarterly);
  const std::int32_t lump = MakeFirm("Ryczałtowa", "", "", false);
  std::string loadedName;
  // The name is taken while the operation runs, so the check below does not depend on how long the
  // firm record lives after the command.
  RegisterFirmOperation(kDocuments, [&](FirmCall& call) {
    calls.push_back(call);
    loadedName = call.record ? call.record->ShortName() : "";
    return true;
  });
  struct Case {
    std::int32_t firm;
    int year, month;
    int kind, argument;  // 0, 0: nothing opened
  };
  // The book firm gets kind 3 before its VAT start and kind 4 from March 2025 on. It pays
  // quarterly in both March and April, yet only March takes kQuarterly as the argument, so the
  // month counts as well as the period.
  const Case cases[] = {
      {book, 2025, 2, 3, 1},  // not yet a VAT payer
      {book, 2025, 3, 4, vatkind::kQuarterly},
      {book, 2025, 4, 4, 1},
      {lump, 2025, 4, 1, 1},
      {lump, 2006, 12, 0, 0},  // before 2007: refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    // Calls pile up over the cases; without this the size check and calls[0] would refer to an
    // earlier case.
    calls.clear();
    Use(c.firm);
    host.months = {{c.year, c.month}};
    RunFirmCommand(kDocuments, *set, host);
    if (c.kind == 0) {
      EXPECT_TRUE(calls.empty());
      EXPECT_NE(answers.lastText().find("wcześniejszego niż 2007"), std::string::npos);
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].registerKind, c.kind);
    EXPECT_EQ(calls[0].argument, c.argument);
    EXPECT_EQ(calls[0].year, c.year);
    EXPECT_EQ(calls[0].month, c.month);
    EXPECT_EQ(calls[0].instanceKey, DocumentsWindowKey(c.firm, c.year, c.month));
    EXPECT_EQ(loadedName, set->CurrentRow()->shortName) << "the firm record came along";
  }

  // The same firm and month again activates the open window; another month
  // opens another.
  calls.clear();
  Use(book);
  host.openKeys = {DocumentsWindowKey(book, 2025, 3)};
  // The months are used up one for each command: the first run takes March, the second May, and
  // the third finds none left, which counts as cancelling.
  host.months = {{2025, 3}, {2025, 5}};
  RunFirmCommand(kDocuments, *set, host);
  EXPECT_TRUE(calls.empty());
  RunFirmCommand(kDocuments, *set, host);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].month, 5);
  // A cancelled month opens nothing.
  RunFirmCommand(kDocuments, *set, host);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(FirmWindowsTest, TabCaptionsFollowTheKindWordAndAliasSettings) {
  struct Case {
    TabCaptionOptions options;
    const char* alias;
    const char* vouchersTab;
    const char* equipmentTab;
    const char* mileageTab;
  };
  // The first option keeps the kind word in the tab, the second puts the alias in place of the
  // name. An empty alias falls back to the name, so "Wyposażenie ALF" becomes "Wyposażenie Alfa"
  // and never ends in a blank.
  const Case cases[] = {
      {{true, true},
       "ALF",
       "Dowody wewnętrzne 2025 r. ALF",
       "Wyposażenie ALF",
       "Przebieg MAR.2025, WX 1234 w ALF"},
      {{true, true},
       "",
       "Dowody wewnętrzne 2025 r. Alfa",
       "Wyposażenie Alfa",
       "Przebieg MAR.2025, WX 1234 w Alfa"},
      {{true, false},
       "ALF",
       "Dowody wewnętrzne 2025 r. Alfa",
       "Wyposażenie Alfa",
       "Przebieg MAR.2025, WX 1234 w Alfa"},
      {{false, true}, "ALF", "2025 r. ALF", "ALF", "MAR.2025, WX 1234 w ALF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vouchersTab);
    const WindowCaptions vouchers = InternalVouchersCaptions(2025, "Alfa", c.alias, c.options);
    // The title is the same in all cases: neither the options nor the alias touch it.
    EXPECT_EQ(vouchers.title, "Dowody wewnętrzne 2025 r. Alfa");
    EXPECT_EQ(vouchers.tab, c.vouchersTab);
    const WindowCaptions equipment = EquipmentCaptions("Alfa", c.alias, c.options);
    EXPECT_EQ(equipment.title, "Wyposażenie Alfa");
    EXPECT_EQ(equipment.tab, c.equipmentTab);
    const WindowCaptions mileage = MileageCaptions(2025, 3, "WX 1234", "Alfa", c.alias, c.options);
    // The title says "Ewidencja przebiegu" where the tab says "Przebieg", so the tab can't be made
    // by just swapping the firm's name in the title.
    EXPECT_EQ(mileage.title, "Ewidencja przebiegu MAR.2025, WX 1234 w Alfa");
    EXPECT_EQ(mileage.tab, c.mileageTab);
  }
}

TEST_F(FirmWindowsTest, WindowsTheListTitlesGetTheirCaptionsAndKeys) {
  const std::int32_t alfa = MakeFirm("Alfa", "", "ALF");
  const std::int32_t beta = MakeFirm("Beta");
  for (int id : {kEquipment, kFixedAssets, kContractors, kInternalVouchers, kEmployees}) Record(id);
  struct Case {
    std::int32_t firm;
    int command;
    std::string key, title, tab;
  };
  // Contractors break the pattern: the alias goes into the title as well, and the tab has no kind
  // word. The vouchers' key also holds the year, so each year has a window of its own.
  const Case cases[] = {
      {alfa, kEquipment, EquipmentWindowKey(alfa), "Wyposażenie Alfa", "Wyposażenie ALF"},
      {alfa, kFixedAssets, FixedAssetsWindowKey(alfa), "Środki trwałe Alfa", "Środki trwałe ALF"},
      {alfa, kInternalVouchers, InternalVouchersWindowKey(alfa, 2025),
       "Dowody wewnętrzne 2025 r. Alfa", "Dowody wewnętrzne 2025 r. ALF"},
      {alfa, kContractors, ContractorsWindowKey(alfa), "Kontrahenci ALF", "ALF"},
      // Without an alias the contractors still say whose they are.
      {beta, kContractors, ContractorsWindowKey(beta), "Kontrahenci Beta", "Beta"},
      // The employees' window titles itself (its caption shows its filter).
      {alfa, kEmployees, EmployeesWindowKey(alfa), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    calls.clear();
    Use(c.firm);
    RunFirmCommand(c.command, *set, host);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].instanceKey, c.key);
    EXPECT_EQ(calls[0].title, c.title);
    EXPECT_EQ(calls[0].tabCaption, c.tab);
    // With the key marked as open, the same command must make no second call, so the count stays
    // at 1.
    host.openKeys = {c.key};
    RunFirmCommand(c.command, *set, host);
    EXPECT_EQ(calls.size(), 1u) << "the open window was activated";
    host.openKeys.clear();
  }
}

TEST_F(FirmWindowsTest, TheOwnersListNamesEachOwnerWithNipOrCodeAndShare) {
  auto owner = [](const char* first, const char* last, const char* nip, const char* code) {
    OwnerRecord o;
    o.SetFirstName(first);
    o.SetSurname(last);
    o.SetNip(nip);
    o.SetCode(code);
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and this lambda has to
    // return the ID.
    EXPECT_TRUE(o.Save());
    return o.id;
  };
  const std::int32_t one = MakeFirm("Jednoosobowa");
  const std::int32_t three = MakeFirm("Spółka");
  const std::int32_t none = MakeFirm("Bez właścicieli");
  // Each owner brings out another form of the line: with a NIP, with only a code, and with
  // neither.
  const std::int32_t jan = owner("Jan", "Nowak", "7740001454", "");
  const std::int32_t ewa = owner("Ewa", "Kowal", "", "EK1");
  const std::int32_t adam = owner("Adam", "Lis", "", "");
  // The share runs from January 2020 to December 2050, so it covers the month asked for. The last
  // two numbers are the fraction: 1 and 3 print as 1/3, while 1 and 1 print as plain 1.
  auto share = [this](std::int32_t firm, std::int32_t who, int num, int den) {
    Run("INSERT INTO WslXFrm VALUES (" + std::to_string(firm) + ", " + std::to_string(who) +
        ", 2020, 1, 2050, 12, 0, " + std::to_string(num) + ", " + std::to_string(den) + ")");
  };
  share(one, jan, 1, 1);
  share(three, ewa, 1, 3);
  share(three, adam, 1, 3);
  // The share still counts, so the text speaks of three owners and gives the bare ID where the
  // name would be.
  share(three, 999, 1, 3);  // an owner whose record is gone
  // The noun follows the number: "1 właściciela" here, "3 właścicieli" below.
  EXPECT_EQ(FirmOwnersText(one, 2025, 1),
            "W STY.2025 firma ma 1 właściciela:\nJan Nowak, NIP "
            "7740001454 - udział 1");
  EXPECT_EQ(FirmOwnersText(three, 2025, 1),
            "W STY.2025 firma ma 3 właścicieli:\nEwa Kowal, kod \"EK1\" - udział 1/3\nAdam Lis - "
            "udział 1/3\nwłaściciel o identyfikatorze 999 - udział 1/3");
  // This firm has no share rows, so the command tells the user so in place of a list.
  Use(none);
  RunFirmCommand(kOwnersList, *set, host);
  EXPECT_EQ(answers.lastText(), "Brak informacji o właścicielach firmy");
}

TEST_F(FirmWindowsTest, TransfersCarryThePayerTheOfficeAndTheIdentifiers) {
  FirmRecord firm;
  firm.SetShortName("Długi Adres");
  firm.postalCode = "00-950";
  firm.SetTown("Warszawa");
  firm.SetStreet("Aleje Jerozolimskie");
  firm.SetHouseNumber("123");
  firm.SetFlatNumber("45");
  firm.SetZusAccount("83101010230000261395100000");
  firm.SetNip("5260250274");
  firm.SetTaxOffice("Urząd Skarbowy Warszawa-Śródmieście");
  ASSERT_TRUE(firm.Save());
  // With the postal code this address would take 45 characters; it is left out, which makes 38.
  // The Polna address takes 31 with its code and keeps it, so the code is what gives way when the
  // text is long.
  EXPECT_EQ(FirmPayerAddress(firm), "Warszawa, Aleje Jerozolimskie 123 m.45");
  firm.SetStreet("Polna");
  EXPECT_EQ(FirmPayerAddress(firm), "00-950 Warszawa, Polna 123 m.45");
  // Polna was set in memory only; the long street is put back and saved because the commands below
  // are checked against it.
  firm.SetStreet("Aleje Jerozolimskie");
  ASSERT_TRUE(firm.Save());

  Record(kTransferZus);
  Record(kTransferTax);
  Use(firm.id);
  RunFirmCommand(kTransferZus, *set, host);
  RunFirmCommand(kTransferTax, *set, host);
  ASSERT_EQ(calls.size(), 2u);
  for (const FirmCall& call : calls) {
    EXPECT_EQ(call.row.id, firm.id);
    EXPECT_EQ(call.payerName, "Długi Adres");
    EXPECT_EQ(call.payerAddress, "Warszawa, Aleje Jerozolimskie 123 m.45");
  }
  // Calls are kept in the order the commands ran: 0 is the ZUS transfer, 1 the tax one.
  EXPECT_EQ(calls[0].zusAccount, "83101010230000261395100000");
  EXPECT_EQ(calls[1].nip, "5260250274");
  EXPECT_EQ(calls[1].pesel, "") << "no sole owner";
  EXPECT_EQ(calls[1].taxOffice, "Urząd Skarbowy Warszawa-Śródmieście");
}

TEST_F(FirmWindowsTest, DraAndViuDoRefuseTheirEarlyPeriods) {
  const std::int32_t firm = MakeFirm("Alfa");
  Use(firm);
  Record(kDraExport);
  Record(kViuDoReport);
  struct Case {
    int command;
    int year, month;
    const char* refusal;  // null: carried out
  };
  // The cases sit on both sides of each limit: December 2021 is refused and January 2022 accepted;
  // June 2021 still belongs to the second quarter, while September is in the third, the first one
  // allowed.
  const Case cases[] = {
      {kDraExport, 2021, 12, "Tej operacji nie można wykonać dla roku wcześniejszego niż 2022"},
      {kDraExport, 2022, 1, nullptr},
      {kViuDoReport, 2021, 6,
       "Dokumenty dla procedury OSS rejestruje się od trzeciego kwartału "
       "2021 r."},
      {kViuDoReport, 2021, 9, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.year));
    calls.clear();
    host.months = {{c.year, c.month}};
    RunFirmCommand(c.command, *set, host);
    // Holds for refused periods too, so the period is asked for first and judged afterwards.
    EXPECT_EQ(host.askedQuarter, c.command == kViuDoReport);
    if (c.refusal) {
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(answers.lastText(), c.refusal);
    } else {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].month, c.month);
      EXPECT_EQ(calls[0].registerKind, 3);
    }
  }
}

// Records are ordered by key, then second, then number, all descending. Adding a triple that is
// already there sums both amounts into its record and makes no new one.
TEST(SortedSumList, KeepsDescendingKeysAndAddsEqualOnes) {
  SortedSumList list;
  // The raw value has two more decimal places than grosze: amount(150) is raw 15000.
  auto amount = [](std::int64_t grosze) { return CAmount::FromRaw(grosze * 100); };
  AddToSortedSumList(list, "B", "x", 1, amount(100), amount(10));
  AddToSortedSumList(list, "C", "x", 1, amount(1), amount(1));
  AddToSortedSumList(list, "B", "y", 1, amount(2), amount(2));
  AddToSortedSumList(list, "B", "x", 2, amount(3), amount(3));
  AddToSortedSumList(list, "B", "x", 1, amount(50), amount(5));
  // A null amount stays null when 1 is added to it, while the first amount of the same record
  // still grows from 4 to 8.
  AddToSortedSumList(list, "A", "z", 9, amount(4), CAmount::Null());
  AddToSortedSumList(list, "A", "z", 9, amount(4), amount(1));
  AddToSortedSumList(list, "a", "", 0, amount(7), amount(7));  // bytes: 'a' above 'C'
  struct Expected {
    const char* key;
    const char* second;
    int number;
    CAmount first, other;
  };
  // Eight additions leave six records, as two of them met an equal triple: B, x, 1 became 100 + 50
  // = 150 and 10 + 5 = 15. "y" with 1 stands above "x" with 2 because second is compared before
  // number.
  const Expected expected[] = {
      {"a", "", 0, amount(7), amount(7)},     {"C", "x", 1, amount(1), amount(1)},
      {"B", "y", 1, amount(2), amount(2)},    {"B", "x", 2, amount(3), amount(3)},
      {"B", "x", 1, amount(150), amount(15)}, {"A", "z", 9, amount(8), CAmount::Null()},
  };
  const SortedSumRecord* r = list.First();
  for (const Expected& e : expected) {
    ASSERT_NE(r, nullptr) << e.key;
    EXPECT_EQ(r->key, e.key);
    EXPECT_EQ(r->second, e.second);
    EXPECT_EQ(r->number, e.number);
    EXPECT_TRUE(r->first == e.first) << e.key;
    EXPECT_TRUE(r->other == e.other) << e.key;
    r = r->next.get();
  }
  // The chain must end here; a record too many would show up as a non-null pointer.
  EXPECT_EQ(r, nullptr);
}

}  // namespace
