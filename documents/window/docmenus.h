#pragma once

#include <string>
#include <vector>

// The menus of the documents window (resources 109, 407, 421 and 413 for the
// register kinds 1 to 4) as data: every item with its designed command id,
// text, the register kinds it stands in, the firm right it needs and when it
// is enabled.

namespace doccmd {
inline constexpr int kNew = 40980;
inline constexpr int kClone = 32964;
inline constexpr int kEdit = 40981;
inline constexpr int kDelete = 40982;
inline constexpr int kEquipment = 42177;
inline constexpr int kPartnerView = 42326;
inline constexpr int kPartnerPrint = 42327;
inline constexpr int kKsefHtml = 32805;
inline constexpr int kKsefXml = 32806;
inline constexpr int kFind = 40960;
inline constexpr int kFindNext = 40961;
inline constexpr int kMarkCurrent = 42257;
inline constexpr int kMarkEditSet = 42259;
inline constexpr int kMarkClearAll = 42258;
inline constexpr int kClose = 32796;
inline constexpr int kNumbering = 32803;
inline constexpr int kStockTakings = 32808;
inline constexpr int kAccounts = 32798;
inline constexpr int kAccountSet = 32797;
inline constexpr int kContractors = 32826;
inline constexpr int kOwnerVehicle = 32830;
inline constexpr int kTransfer = 32836;
inline constexpr int kPartnerImport = 42325;
inline constexpr int kImport = 32965;
inline constexpr int kExport = 32977;
inline constexpr int kMonthClosing = 32833;
inline constexpr int kLumpSumRecord = 32801;
inline constexpr int kTaxBook = 32815;
inline constexpr int kLumpSumSummary = 32832;
inline constexpr int kBookSummary = 32831;
inline constexpr int kIncomeWithStock = 32841;
inline constexpr int kTradeMargin = 42008;
inline constexpr int kProfitability = 42009;
inline constexpr int kRepeatedNumbers = 42179;
inline constexpr int kNumberingGaps = 42180;
inline constexpr int kEntryDefects = 42181;
inline constexpr int kPostings = 42235;
inline constexpr int kAccountEntries = 32800;
inline constexpr int kRegisterExtract = 32834;
inline constexpr int kOneOffWriteOffs = 32787;
inline constexpr int kMultipleWriteOffs = 32788;
inline constexpr int kSalesRegister = 32807;
inline constexpr int kFixedAssetPurchases = 32814;
inline constexpr int kOtherPurchases = 32809;
inline constexpr int kGoodsPurchases = 32854;
inline constexpr int kOtherTransactions = 42197;
inline constexpr int kVehicleVatNotDeducted = 32843;
inline constexpr int kNonDeductibleVat = 42196;
inline constexpr int kSalesSummary = 32838;
inline constexpr int kFixedAssetSummary = 32840;
inline constexpr int kOtherPurchaseSummary = 32839;
inline constexpr int kOtherTransactionsSummary = 42310;
inline constexpr int kContractorsVatCheck = 42182;
inline constexpr int kVat7 = 32846;
inline constexpr int kDeductionProportion = 42195;
inline constexpr int kInputVatCorrection = 42232;
inline constexpr int kVat8 = 42208;
inline constexpr int kVat9M = 42209;
inline constexpr int kVatUe = 42204;
inline constexpr int kVatUek = 42205;
inline constexpr int kVat27 = 42207;
inline constexpr int kVat12 = 42206;
inline constexpr int kJpkVat = 32980;
inline constexpr int kJpkV7 = 32994;
inline constexpr int kRefundLimits = 32849;
inline constexpr int kVatFromUnpaid = 32842;
inline constexpr int kSalesDivision = 32844;
}  // namespace doccmd

// When an item is enabled.
enum class DocEnable {
  Always,
  Rows,       // the browser shows at least one document
  Equipment,  // rows, and the current document is another expense or B+R cost
  PartnerId,  // rows, and the current document has a partner-system identifier
  Ksef,       // rows, and the current document has a KSeF number
};

struct DocMenuItem {
  int id = 0;  // 0: a separator, or a pop-up when it has children
  std::string text;
  unsigned kinds = 0xF;  // bit k-1: register kind k
  int right = 0;         // firm right (class 2) the command needs, 0 none
  DocEnable enable = DocEnable::Always;
  std::vector<DocMenuItem> children;
};

// The menu resource of a register kind.
unsigned DocumentsMenuId(int registerKind);
// The pop-ups of the kind's menu with the items of that kind, after the
// removal of the VAT register item the month does not use ("Podatek nie do
// odliczenia" after March 2014, "Nieodliczony VAT od wydatków samochodowych"
// up to it). monthIndex is year * 12 + month - 1.
std::vector<DocMenuItem> DocumentsMenu(int registerKind, int monthIndex);
// The right and the enabling of a command (from the full table).
const DocMenuItem* FindDocCommand(int id);
