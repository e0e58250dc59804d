/*
 * Numbers the commands of the main menu, toolbar and frame. The values are interleaved with those
 * of firmcmd, so a new number has to be checked against both namespaces. Some choices are
 * consecutive runs marked by a first and a last id; inserting or renumbering within such a run
 * shifts the offset of every later choice in it. Other neighbouring numbers belong to unrelated
 * commands, so a range is sound only where its bounds are known to enclose nothing else.
 */
#pragma once

// Command ids of the main menu, its toolbar and the frame, with their designed
// numbers: rights, settings and saved layouts refer to them.
namespace cmd {

// System menu: windows and dialogs.
inline constexpr int kFirms = 32794;
inline constexpr int kOwners = 32795;
inline constexpr int kIncomeSources = 32969;
inline constexpr int kBanks = 32780;
inline constexpr int kTaxOffices = 32783;
inline constexpr int kCommonContractors = 42185;
inline constexpr int kAccountSets = 32791;
inline constexpr int kTransfers = 32837;
inline constexpr int kBulkSign = 42316;
inline constexpr int kBulkSend = 42317;
inline constexpr int kFetchMissingUpo = 42318;
inline constexpr int kPrintPendingUpo = 42319;
inline constexpr int kDefaultMonth = 42012;
// Not the same command as firmcmd::kDaysOff, which is 42011.
inline constexpr int kDaysOff = 42010;
inline constexpr int kTaxCalculator = 42178;
inline constexpr int kInterestCalc = 42167;
inline constexpr int kTaxInterestRates = 42169;
inline constexpr int kStatutoryInterestRates = 42168;
inline constexpr int kNbpRates = 42321;
inline constexpr int kEcbUpdate = 42322;
inline constexpr int kEcbBrowse = 42323;
inline constexpr int kCurrencySelection = 32852;
inline constexpr int kMileageRates = 32823;
inline constexpr int kPayrollParameters = 42013;
inline constexpr int kPkwiu2008 = 42313;
inline constexpr int kPkwiu2015 = 42391;
inline constexpr int kCnBrowser = 42395;
inline constexpr int kDocumentTemplates = 42249;

// Settings ("Ustawienia").
inline constexpr int kUserName = 32786;
inline constexpr int kInvoicePrinting = 32785;
inline constexpr int kInvoiceSeries = 42217;
inline constexpr int kChangePassword = 42320;
// The three dark mode choices are consecutive, with offsets 0 to 2 from this id.
inline constexpr int kDarkModeNone = 42400;
inline constexpr int kDarkModeLists = 42401;
inline constexpr int kDarkModeAll = 42402;
// The offset from this id runs from 0 to 3, the same span as the steps of ListFontStepPoints;
// 42284, for example, has offset 2.
inline constexpr int kListFontSmall = 42282;  // to 42285
inline constexpr int kListFontXL = 42285;
// Starts directly after kListFontXL, so a list font range one too long would take in the smallest
// dialog font.
inline constexpr int kDialogFontSmall = 42286;  // to 42289
inline constexpr int kDialogFontXL = 42289;
// The three tab switches are numbered in the order of their bits in the "TabText" setting: 42411
// for bit 0, 42412 for bit 1 and 42413 for bit 2.
inline constexpr int kTabSkipIcon = 42411;
inline constexpr int kTabAlias = 42412;
inline constexpr int kTabOwnerCode = 42413;
inline constexpr int kResolutionFirst = 42420;  // to 42426
// Splits the run of seven: 42420 to 42422 lie up to this bound, 42423 to 42426 beyond it.
inline constexpr int kResolutionBetaLast = 42422;
inline constexpr int kResolutionLast = 42426;
inline constexpr int kDialogCaptionButtons = 34004;
inline constexpr int kDialogMenuItems = 34005;
inline constexpr int kPlainGraphics = 34006;
inline constexpr int kToolbar = 59392;
inline constexpr int kStatusBar = 59393;
inline constexpr int kColorMarks = 42260;
inline constexpr int kDosKeys = 32853;
// Six looks, 65505 to 65510. The next run starts at 65515, so the two need separate range tests;
// 65511 to 65514 belong to neither.
inline constexpr int kAppLookFirst = 65505;  // to 65510
inline constexpr int kAppLookLast = 65510;
inline constexpr int kOffice2007First = 65515;  // to 65518
inline constexpr int kOffice2007Last = 65518;
// The switches from here to kInstructions, 42307, are not an unbroken range: 42306 is
// firmcmd::kPit8AR.
inline constexpr int kTestGateway = 42298;
inline constexpr int kRemindUpo = 42299;
inline constexpr int kPrintRef = 42300;
inline constexpr int kSaveIncomes = 42301;
inline constexpr int kInstructions = 42307;
inline constexpr int kRemindAppendix = 42312;
inline constexpr int kOldJpkMicro = 42358;
// The eleven kSign ids fill 42367 to 42377 without a gap but are listed in another order. The
// lowest is kSignTest, not this one, and kConfirmExit, 42366, lies just below the run.
inline constexpr int kSignWindows = 42369;
inline constexpr int kSignKirCarbon = 42370;
inline constexpr int kSignCertum = 42372;
inline constexpr int kSignEuroCert = 42373;
inline constexpr int kSignCenCert = 42374;
inline constexpr int kSignSimplySign = 42375;
inline constexpr int kSignKirGraphite = 42376;
inline constexpr int kSignSigillumDark = 42377;
inline constexpr int kSignSigillumCarbon = 42371;
inline constexpr int kSignOtherLibrary = 42368;
inline constexpr int kSignTest = 42367;
inline constexpr int kProtectPdf = 42218;
inline constexpr int kPdfTemporary = 42219;
inline constexpr int kPdfOpenAfter = 42220;
// The four print layout switches run from 42200 to 42203, apart from the PDF switches above, 42218
// to 42220.
inline constexpr int kPdfAlternate = 42200;
inline constexpr int kPdfDuplex = 42201;
inline constexpr int kPdfTwoPartBook = 42202;
inline constexpr int kPdfAccrual = 42203;
inline constexpr int kOpenFormula = 42302;
inline constexpr int kAutoUpdate = 42303;
inline constexpr int kRemindBackup = 42304;
// The choices no, ask and yes have offsets 0 to 2 from this id, the value range of
// ProgramSettings::initFromGus.
inline constexpr int kGusNo = 42361;
inline constexpr int kGusAsk = 42362;
inline constexpr int kGusYes = 42363;
inline constexpr int kHalfNetCars = 42305;
inline constexpr int kBookVatWithNet = 42340;
inline constexpr int kSplitAddress = 42365;
inline constexpr int kOldStatusVat = 42359;
inline constexpr int kNumsInColumn = 42393;
inline constexpr int kPit4CountZero = 42360;
inline constexpr int kDelayCut = 42364;
inline constexpr int kConfirmExit = 42366;
inline constexpr int kSaveSettings = 32963;
inline constexpr int kFormSet = 42268;

// Tools and administration.
inline constexpr int kArchiveDatabase = 32821;
inline constexpr int kRestoreDatabase = 32822;
inline constexpr int kExportDatabase = 34009;
inline constexpr int kExamineKsef = 32881;
inline constexpr int kArchiver = 42351;
inline constexpr int kUsers = 42354;
inline constexpr int kGroups = 42355;
inline constexpr int kSecurity = 42356;
inline constexpr int kPortal = 42357;
inline constexpr int kFormEditor = 42353;
inline constexpr int kAppExit = 57665;

// Operations, window and help menus.
inline constexpr int kSingleTransfer = 32836;
inline constexpr int kNewVerticalGroup = 65531;
inline constexpr int kNewHorizontalGroup = 65532;
inline constexpr int kCloseAll = 32847;
inline constexpr int kHelpTopics = 57667;
inline constexpr int kLegalHelp = 32851;
inline constexpr int kPitScale = 32824;
inline constexpr int kAveragePay = 32835;
// The links do not form one range: 42069 to 42074 are followed by 42081 and 42082, and between
// them lie firmcmd::kPayroll, 42075, and firmcmd::kNotes, 42080.
inline constexpr int kLinkEditionInfo = 42069;
inline constexpr int kLinkMakerHome = 42070;
inline constexpr int kLinkFiskorHome = 42071;
inline constexpr int kLinkLegalActs = 42072;
inline constexpr int kLinkFinanceMinistry = 42073;
inline constexpr int kLinkEDeclarationsNews = 42074;
inline constexpr int kLinkKsefApp = 42081;
inline constexpr int kLinkKsefNotices = 42082;
inline constexpr int kAbout = 57664;
inline constexpr int kSystemInfo = 42329;

// Toolbar and frame.
inline constexpr int kListNew = 40980;
// The list commands and the two find commands below have the same values as their counterparts in
// firmcmd, so one toolbar button number serves the main window and the firm list alike.
inline constexpr int kListEdit = 40981;
inline constexpr int kListDelete = 40982;
inline constexpr int kFilter = 32769;
inline constexpr int kFind = 40960;
inline constexpr int kFindNext = 40961;
inline constexpr int kPrint = 57607;
inline constexpr int kMonthList = 42341;
inline constexpr int kYearList = 42342;
inline constexpr int kContextHelp = 57669;
inline constexpr int kCustomize = 65426;
inline constexpr int kWindowsDialog = 65431;

}  // namespace cmd

// Resource ids of the main menu and toolbar.
inline constexpr unsigned kMainMenuId = 128;
// Menu and toolbar can both be 128 because resources are looked up by type as well as by number.
inline constexpr unsigned kMainToolbarId = 128;
