#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// Windows message-box codes, kept because every call site is written with them.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_CANCELTRYCONTINUE = 0x6;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONHAND = MB_ICONERROR;
inline constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_TYPEMASK = 0x0F;
inline constexpr unsigned MB_ICONMASK = 0xF0;
inline constexpr unsigned MB_DEFMASK = 0xF00;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// One request to show a message box, as it reaches the handler: the default icon
// of MsgBox is already added to type.
struct MsgBoxRequest {
  std::string text;
  std::string caption;
  unsigned type = MB_OK;
  int helpId = 0;
  unsigned timeoutMs = 0;  // MsgBoxTimed: closes itself with IDOK
};

// The handler shows the box and returns the Windows id of the button chosen.
// The UI library installs the real dialog at start-up; tests install answers.
// Without a handler only the caption goes to standard error (texts name persons
// and their numbers) and the default button's id is returned, so core code run
// headless never blocks.
using MsgBoxHandler = std::function<int(const MsgBoxRequest&)>;
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

// Called before every box is shown (headless too): what must not be held
// while the user reads it is let go there (the database layer's reads).
void SetBeforeMsgBox(void (*hook)());

// The caption of MsgBox and MsgBoxTimed boxes.
void SetApplicationName(std::string name);
const std::string& GetApplicationName();

int MsgBox(std::string_view text, unsigned type = MB_OK, unsigned helpId = 0);
int MsgBoxId(unsigned stringId, unsigned type = MB_OK, int helpId = -1);
// caption null gives "Błąd"; no default icon is added.
int MsgBoxCaption(std::string_view text, const char* caption, unsigned type);
int MsgBoxTimed(std::string_view text, unsigned milliseconds);

// The ids of the buttons a type shows, left to right (0 = hidden position).
struct MsgBoxButtons {
  int code[3] = {0, 0, 0};
};
MsgBoxButtons MsgBoxButtonsOf(unsigned type);
// Index (0..2) of the default button position of a type.
int MsgBoxDefaultPosition(unsigned type);
// The answer Esc gives (IDOK for MB_OK, IDCANCEL when a Cancel button shows), or 0
// when Esc does nothing.
int MsgBoxEscapeAnswer(unsigned type);

// The program's string table, for MsgBoxId. The empty text for an unknown id.
std::string LoadStringId(unsigned id);
// A string-table pattern with %1..%9 replaced by the arguments (a missing
// argument gives the empty text).
std::string FormatString(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string FormatStringId(unsigned id, std::initializer_list<std::string_view> args);

// Adds entries to the string table (each subsystem registers its own texts).
void RegisterStrings(std::initializer_list<std::pair<unsigned, const char*>> entries);
