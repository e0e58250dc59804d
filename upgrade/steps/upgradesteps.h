#pragma once

#include <string>

// The schema upgrade steps of generations 11 to 22, 24, 25, 27, 30, 32, 34 to
// 37 and 40 to 71, one per folder generation
// (UpgradeGen55 also serves 56's folder through the chain). Each takes the
// database folder, shows its own messages and returns true when every file it
// had to change was changed (or the user chose to leave one out).
bool UpgradeGen11(const std::string& folder);
bool UpgradeGen12(const std::string& folder);
// Also serves 14's folder.
bool UpgradeGen13(const std::string& folder);
bool UpgradeGen15(const std::string& folder);
bool UpgradeGen16(const std::string& folder);
bool UpgradeGen17(const std::string& folder);
bool UpgradeGen18(const std::string& folder);
bool UpgradeGen19(const std::string& folder);
bool UpgradeGen20(const std::string& folder);
bool UpgradeGen21(const std::string& folder);
bool UpgradeGen22(const std::string& folder);
bool UpgradeGen24(const std::string& folder);
bool UpgradeGen25(const std::string& folder);
bool UpgradeGen27(const std::string& folder);
bool UpgradeGen30(const std::string& folder);
bool UpgradeGen32(const std::string& folder);
bool UpgradeGen34(const std::string& folder);
bool UpgradeGen35(const std::string& folder);
bool UpgradeGen36(const std::string& folder);
bool UpgradeGen37(const std::string& folder);
bool UpgradeGen40(const std::string& folder);
bool UpgradeGen41(const std::string& folder);
bool UpgradeGen42(const std::string& folder);
bool UpgradeGen43(const std::string& folder);
bool UpgradeGen44(const std::string& folder);
bool UpgradeGen45(const std::string& folder);
bool UpgradeGen46(const std::string& folder);
bool UpgradeGen47(const std::string& folder);
bool UpgradeGen48(const std::string& folder);
bool UpgradeGen50(const std::string& folder);
bool UpgradeGen51(const std::string& folder);
bool UpgradeGen52(const std::string& folder);
bool UpgradeGen53(const std::string& folder);
bool UpgradeGen54(const std::string& folder);
bool UpgradeGen55(const std::string& folder);
bool UpgradeGen57(const std::string& folder);
bool UpgradeGen58(const std::string& folder);
bool UpgradeGen59(const std::string& folder);
bool UpgradeGen60(const std::string& folder);
bool UpgradeGen61(const std::string& folder);
bool UpgradeGen62(const std::string& folder);
bool UpgradeGen63(const std::string& folder);
bool UpgradeGen64(const std::string& folder);
bool UpgradeGen65(const std::string& folder);
bool UpgradeGen66(const std::string& folder);
bool UpgradeGen67(const std::string& folder);
bool UpgradeGen68(const std::string& folder);
bool UpgradeGen69(const std::string& folder);
bool UpgradeGen70(const std::string& folder);
bool UpgradeGen71(const std::string& folder);

// The work left after the step of 34, once database.ini holds 35: the PrRef
// files of the firms whose databases reached 35 (their data are committed).
bool RemovePaymentReferenceFiles(const std::string& folder);

// The work left after the step of 32, once database.ini holds 34: the legacy
// files auth and ecb.tsu (ecbx.tsu, which replaces ecb.tsu, stays for the
// restructuring).
bool RemoveAuthAndEuroRateFiles(const std::string& folder);
