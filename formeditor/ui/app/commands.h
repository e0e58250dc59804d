#pragma once

// The form editor's command ids, as designed (menus, tool bar, accelerators).
namespace dravel::cmd {

inline constexpr int kZoomIn = 32768;
inline constexpr int kZoomOut = 32769;
inline constexpr int kPreviousPage = 32770;
inline constexpr int kNextPage = 32771;
inline constexpr int kFirstPage = 32772;
inline constexpr int kRulers = 32774;
inline constexpr int kLastPage = 32775;
inline constexpr int kGoToPage = 32776;
inline constexpr int kEditField = 32778;
inline constexpr int kFullPdf = 32780;
inline constexpr int kFieldsPdf = 32781;
inline constexpr int kMargins = 32782;
inline constexpr int kProportional = 32783;
inline constexpr int kFormats = 32784;
inline constexpr int kFixedFields = 32785;
inline constexpr int kAlignLeft = 32787;
inline constexpr int kAlignRight = 32788;
inline constexpr int kAlignTop = 32789;
inline constexpr int kSameWidth = 32793;
inline constexpr int kSameFormat = 32794;
inline constexpr int kChangeFormsFolder = 32801;
inline constexpr int kChangeSet = 32802;
inline constexpr int kBackgroundBrightness = 32810;

inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kRecentFirst = 57616;  // .. 57622
inline constexpr int kWindowArrange = 57649;
inline constexpr int kWindowCascade = 57650;
inline constexpr int kWindowTileHorizontal = 57651;
inline constexpr int kWindowTileVertical = 57652;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kHelpTopics = 57667;
inline constexpr int kContextHelp = 57669;
inline constexpr int kHelp = 57670;
inline constexpr int kViewToolBar = 59392;
inline constexpr int kViewStatusBar = 59393;

}  // namespace dravel::cmd
