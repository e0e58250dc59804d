/*
 * Gives the commands of the firm list fixed numbers, the same integers that key the table of
 * registered firm operations. A changed value therefore cuts a command off from whatever was
 * registered or saved under the old number. The three groups below follow the menus and are not
 * numeric ranges: each mixes ids from the 32000s and the 42000s, so a range test cannot tell them
 * apart. Several values recur in namespaces cmd and firmop, and a handler that sees the bare
 * number cannot tell which name was meant.
 */
#pragma once

// Command ids of the firm list window (menu 123, its toolbar buttons and the
// row menu 406), with their designed numbers: rights, saved layouts and the
// operations other subsystems register refer to them.
namespace firmcmd {

// These two name menus, not commands, and are unsigned, while command ids are int like the keys of
// the operation table.
inline constexpr unsigned kMenuId = 123;
inline constexpr unsigned kRowMenuId = 406;

// Firmy
inline constexpr int kNew = 40980;
// 40980 to 40982 are also cmd::kListNew, cmd::kListEdit and cmd::kListDelete. This value is
// firmop::kFirmSheet too, the operation that both a new and an edited firm go through.
inline constexpr int kEdit = 40981;
inline constexpr int kDelete = 40982;
inline constexpr int kDeleteNoMenu = 40983;
inline constexpr int kVatDeclarationsReport = 42324;
inline constexpr int kSetMarking = 42257;
// The marking commands occupy 42257 to 42259, but clearing has the middle number, so the order
// here is not the numeric one.
inline constexpr int kEditMarkingSet = 42259;
inline constexpr int kClearMarkings = 42258;
inline constexpr int kAllFirms = 42188;
inline constexpr int kPickFirm = 42189;
inline constexpr int kSortByName = 40002;
inline constexpr int kSortByNip = 32772;
inline constexpr int kSortByAlias = 32825;
inline constexpr int kCutRow = 57635;
inline constexpr int kPasteRow = 57637;
inline constexpr int kSaveSet = 42190;
// Find and find next have the same values as cmd::kFind and cmd::kFindNext.
inline constexpr int kFind = 40960;
inline constexpr int kFindNext = 40961;
inline constexpr int kClose = 32768;

// Operacje
inline constexpr int kDocuments = 32811;
inline constexpr int kPaymentIn = 32812;
inline constexpr int kPaymentOut = 32813;
inline constexpr int kNumbering = 32803;
inline constexpr int kInvoices = 32859;
// The table looks up exact numbers, so an operation registered for kInvoices, 32859, is not found
// under this one.
inline constexpr int kInvoicesButton = 32860;  // toolbar only
inline constexpr int kInternalVouchers = 42172;
inline constexpr int kMileageRecord = 32799;
inline constexpr int kVehicleSettlement = 32830;
inline constexpr int kFixedAssets = 32970;
inline constexpr int kEquipment = 42174;
inline constexpr int kStockTakings = 32808;
inline constexpr int kStockSheetPdf = 42221;
inline constexpr int kBookNewPdf = 42263;
inline constexpr int kBookOldPdf = 42222;
inline constexpr int kCorrectionNotePdf = 42223;
inline constexpr int kPortalUpload = 42234;
inline constexpr int kDeclarationRegister = 41984;
inline constexpr int kEmployees = 42024;
inline constexpr int kPayroll = 42075;
inline constexpr int kMonthClosing = 42266;
inline constexpr int kPit4 = 42238;
inline constexpr int kPit4Advances = 42311;
inline constexpr int kPit4R = 42261;
inline constexpr int kPit8AR = 42306;
// Equal to firmop::kDaysOffDialog. The main menu's cmd::kDaysOff is 42010, a different command
// under the same short name, so the namespace matters.
inline constexpr int kDaysOff = 42011;
inline constexpr int kDraExport = 42252;
inline constexpr int kZpaZfaExport = 42254;
inline constexpr int kOssRegister = 32896;
inline constexpr int kViuDoReport = 32897;
inline constexpr int kViuDo = 32898;
inline constexpr int kAccounts = 32798;
inline constexpr int kAssignAccountSet = 32797;
inline constexpr int kContractors = 32826;
inline constexpr int kBankAccounts = 32828;
inline constexpr int kNotes = 42080;
inline constexpr int kPartnerLink = 42328;
// The same number as cmd::kSingleTransfer of the main menu; the ZUS and tax transfers below have
// numbers of their own.
inline constexpr int kTransferOrdinary = 32836;
inline constexpr int kTransferZus = 42095;
inline constexpr int kTransferTax = 42096;
// Equal to firmop::kRenumberVatRegisters, under which the renumbering is registered.
inline constexpr int kRenumberRegisters = 32962;
inline constexpr int kRefreshVatNumbers = 42194;
inline constexpr int kCompact = 32967;
inline constexpr int kRepair = 32966;
inline constexpr int kExportFirm = 34011;
// Equal to firmop::kImportFirm, the one operation described for both kinds of import: its
// call.argument is 0 for a new firm and 1 to overwrite. kImportOver, 34013, has no constant in
// firmop.
inline constexpr int kImportNew = 34012;
inline constexpr int kImportOver = 34013;

// Analizy
inline constexpr int kRepeatedNumbers = 42179;
inline constexpr int kNumberingGaps = 42180;
inline constexpr int kEntryDefects = 42181;
inline constexpr int kAccountEntries = 32800;
inline constexpr int kBookSummary = 32831;
inline constexpr int kBookAll = 32815;
inline constexpr int kJpkPkpir = 32992;
inline constexpr int kLumpSummary = 32832;
inline constexpr int kLumpAll = 32801;
inline constexpr int kJpkEwp = 32993;
inline constexpr int kCashMethodRevenue = 42198;
inline constexpr int kIncomeWithStock = 32841;
inline constexpr int kTradeMargin = 42008;
inline constexpr int kProfitability = 42009;
// The summaries of sales, purchases and asset purchases run from 32838 to 32840, but their full
// listings are 32807, 32809 and 32814, so neither id can be computed from the other.
inline constexpr int kSalesSummary = 32838;
inline constexpr int kSalesAll = 32807;
inline constexpr int kPurchaseSummary = 32839;
inline constexpr int kPurchaseAll = 32809;
inline constexpr int kAssetPurchaseSummary = 32840;
inline constexpr int kAssetPurchaseAll = 32814;
inline constexpr int kOtherSummary = 42310;
inline constexpr int kOtherAll = 42197;
inline constexpr int kCheckContractorsVat = 42182;
inline constexpr int kVat7 = 32846;
inline constexpr int kDeductionProportion = 42195;
inline constexpr int kInputVatCorrection = 42232;
// The ids 42204 to 42209 belong to six declarations listed here in another order: kVatUe has the
// lowest and kVat9M the highest.
inline constexpr int kVat8 = 42208;
inline constexpr int kVat9M = 42209;
inline constexpr int kVatUe = 42204;
inline constexpr int kVatUek = 42205;
inline constexpr int kVat27 = 42207;
inline constexpr int kVat12 = 42206;
inline constexpr int kReceivableRelief = 42343;
inline constexpr int kReceivableSettled = 42344;
inline constexpr int kLiabilityRelief = 42345;
inline constexpr int kLiabilitySettled = 42346;
// Stands apart from kJpkPkpir, kJpkEwp and kJpkV7, which run from 32992 to 32994.
inline constexpr int kJpkVat = 32980;
inline constexpr int kJpkV7 = 32994;
inline constexpr int kRevenueDecrease = 42349;
inline constexpr int kRevenueIncrease = 42350;
// The cost pair, 42347 and 42348, comes numerically before the revenue pair, 42349 and 42350, and
// directly after the four relief commands.
inline constexpr int kCostsDecrease = 42347;
inline constexpr int kCostsIncrease = 42348;
inline constexpr int kExchangeDifferences = 32845;
inline constexpr int kVatRefundLimits = 32849;
inline constexpr int kVatFromUnpaid = 32842;
inline constexpr int kRegisterExtract = 32834;
inline constexpr int kSalesSplit = 32844;
inline constexpr int kOwnersList = 32829;
inline constexpr int kContractList = 42050;
inline constexpr int kContractAdvances = 42049;
inline constexpr int kContractFlatTax = 42290;
inline constexpr int kLeaveReport = 42264;
inline constexpr int kNfzReport = 42242;
// One below kDraExport, 42252, which sits in the group Operacje; printing and exporting are
// registered separately.
inline constexpr int kDraPrint = 42251;
inline constexpr int kPpkFromPayroll = 42229;
inline constexpr int kPpkFromBills = 42230;
inline constexpr int kEmployeesEdeclarations = 42280;

}  // namespace firmcmd
