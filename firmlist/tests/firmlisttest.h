#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/app/appcontext.h"
#include "base/app/workmonth.h"
#include "base/settings/profiles.h"
#include "firmlist/firmcommands.h"
#include "firmlist/firmset.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "firms/tests/firmstest.h"
#include "shell/app/appstate.h"

// A clipboard of one text, as the desktop's holds one content.
class FakeClipboard : public FirmClipboard {
 public:
  bool Put(const std::string& text) override {
    if (!available) return false;
    content = text;
    return true;
  }
  std::optional<std::string> Take() override { return std::exchange(content, std::nullopt); }
  bool Holds() const override { return content.has_value(); }

  std::optional<std::string> content;
  bool available = true;
};

// The window around a firm list, answered from queues and recording what
// the commands asked of it.
class FakeHost : public FirmListHost {
 public:
  bool AskMonth(int& year, int& month, bool quarter) override {
    askedQuarter = quarter;
    if (months.empty()) return false;
    std::tie(year, month) = months.front();
    months.pop_front();
    return true;
  }
  bool AskMonthRange(int& first, int& last) override {
    if (!range) return false;
    std::tie(first, last) = *range;
    return true;
  }
  bool ChooseFirm(FirmRow& out) override {
    if (!chosen) return false;
    out = *chosen;
    return true;
  }
  bool ActivateWindow(const std::string& key) override {
    asked.push_back(key);
    return openKeys.count(key) != 0;
  }
  bool IsCtrlHeld() override { return ctrl; }
  void Refresh() override { ++refreshes; }
  void BroadcastFirmChanged(std::int32_t firmId, const FirmRecord&) override {
    changed.push_back(firmId);
  }
  void BroadcastRegistersRenumbered(std::int32_t firmId) override { renumbered.push_back(firmId); }
  void Find() override {}
  void FindNext() override {}
  void ChooseRowMarking() override { ++markingDialogs; }
  void EditMarkingSet() override { ++markingDialogs; }
  void CloseWindow() override { closed = true; }
  FirmClipboard& Clipboard() override { return clipboard; }

  std::deque<std::pair<int, int>> months;
  bool askedQuarter = false;
  std::optional<std::pair<int, int>> range;
  std::optional<FirmRow> chosen;
  std::set<std::string> openKeys;
  std::vector<std::string> asked;
  bool ctrl = true;
  int refreshes = 0;
  int markingDialogs = 0;
  bool closed = false;
  std::vector<std::int32_t> changed;
  std::vector<std::int32_t> renumbered;
  FakeClipboard clipboard;
};

// A database folder with firms made as the firm sheet makes them, the
// working month January 2025, nobody logged in, and no operation of another
// subsystem registered.
class FirmListTest : public FirmsDatabaseTest {
 protected:
  FirmListTest() {
    SetCurrentUserId(0);
    SetUserSettingsPath(BuildUserFilePath("settings.ini", true));
    AppState& app = TheAppState();
    app.settings = ProgramSettings{};
    app.currentUser = CurrentUser{};
    app.loginSecurity = 1;
    SetWorkMonth(2025, 1);
    ClearFirmOperations();
  }
  ~FirmListTest() override {
    ClearFirmOperations();
    LogIn(0);
    SetUserSettingsPath({});
  }

  // A firm with its row, block, folder and database; book or lump sum from
  // 2015 on, a VAT payer of the kind from the month when vatFrom is set.
  std::int32_t MakeFirm(const std::string& name, const std::string& nip = "",
                        const std::string& alias = "", bool book = true, int vatYear = 0,
                        int vatMonth = 0, std::uint8_t vatKind = vatkind::kMonthly) {
    FirmRecord firm;
    firm.SetShortName(name);
    firm.SetNip(nip);
    firm.SetAlias(alias);
    EXPECT_TRUE(firm.Save());
    const PitPeriodEntry pit{0, static_cast<std::uint8_t>(book ? 1 : 0)};
    WritePitPeriods(firm.id, &pit, 1);
    if (vatYear != 0) {
      const VatPeriodEntry vat{static_cast<std::uint16_t>(vatYear * 12 + vatMonth - 1), vatKind, 1};
      WriteVatPeriods(firm.id, &vat, 1);
    }
    MakeFirmDatabase(firm.id);
    return firm.id;
  }

  static void LogIn(std::int32_t userId) {
    TheAppState().currentUser.userId = userId;
    SetCurrentUserId(userId);
  }

  // The IDs of the set's rows in order.
  static std::vector<std::int32_t> Ids(const FirmSet& set) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < set.Count(); ++i) ids.push_back(set.Row(i).id);
    return ids;
  }

  // An operation that records its calls.
  void Record(int command, bool answer = true) {
    RegisterFirmOperation(command, [this, answer](FirmCall& call) {
      calls.push_back(call);
      return answer;
    });
  }

  std::vector<FirmCall> calls;
  FakeHost host;
};
