#pragma once

// Command ids of list windows and the browser, with their designed numbers
// (rights, settings and saved layouts refer to them).
inline constexpr int ID_LIST_NEW = 40980;
inline constexpr int ID_LIST_EDIT = 40981;
inline constexpr int ID_LIST_DELETE = 40982;
inline constexpr int ID_BROWSER_FIND = 40960;
inline constexpr int ID_BROWSER_FIND_NEXT = 40961;
inline constexpr int ID_BROWSER_REFRESH = 40962;
inline constexpr int ID_BROWSER_FIRST = 40963;
inline constexpr int ID_BROWSER_PREV = 40964;
inline constexpr int ID_BROWSER_LAST = 40965;
inline constexpr int ID_BROWSER_PAGE_UP = 40966;
inline constexpr int ID_BROWSER_PAGE_DOWN = 40967;
inline constexpr int ID_BROWSER_NEXT = 40968;
inline constexpr int ID_BROWSER_DEFAULT_WIDTHS = 40970;
inline constexpr int ID_BROWSER_KEEP_LAYOUT = 40971;
inline constexpr int ID_BROWSER_SAVE_TEXT = 40972;
inline constexpr int ID_MARKING_SET_CURRENT = 42257;
inline constexpr int ID_MARKING_EDIT_SET = 42259;
inline constexpr int ID_MARKINGS_SHOWN = 42260;

// Menus of the browser: the header menu and the default row menu.
inline constexpr unsigned IDR_BROWSER_HEADER_MENU = 16390;
inline constexpr unsigned IDR_BROWSER_ROW_MENU = 16391;
// Control id of a browser inside a dialog, and the first pane of a frame.
inline constexpr int IDC_BROWSER = 1500;
inline constexpr int AFX_IDW_PANE_FIRST = 59648;
