#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

class PdfPage;

// What every declaration form shares: position names, the office code check,
// the e-declaration menus and the marks of printed forms.

// Command ids of the forms' print and e-declaration menus.
namespace edekcmd {
inline constexpr int kPrintPositions = 41985;
inline constexpr int kPrintOnBlankForm = 41986;
inline constexpr int kPrintFormsProgram = 41987;
inline constexpr int kPrintFilledPdf = 41988;
inline constexpr int kSendSigned = 42331;
inline constexpr int kSendAuthData = 42332;
inline constexpr int kRegisterSigned = 42333;
inline constexpr int kRegisterAuthData = 42334;
inline constexpr int kRegisterPreparing = 42335;
inline constexpr int kRegisterReady = 42336;
inline constexpr int kRegisterHandedOver = 42337;
inline constexpr int kRegisterFiledOutside = 42338;
}  // namespace edekcmd

// The e-declaration menu of a form: 153 (+1 with authorisation data), 155 and
// 156 in test mode.
int EdekMenuId(bool allowAuthorizationData);
// The register status of a "register only" command (42335 to 42338), -1 for others.
int RegisterStatusOfCommand(int command);

std::string FormatPositionNumber(int number);
std::string FieldNameP(int number);
std::string FieldNameWithPrefix(int number, bool alternate);
std::string SpaceOutLetters(std::string_view text);
std::string FirstNonEmptyText(std::string_view first, std::string_view second);
int ReadFormBackliteFlag();
bool CheckTaxOfficeCode(std::string_view code, bool strict);
// A specialised tax office (of large taxpayers, of the regional offices):
// one of the offices of KodyUrzedowSkarbowych v8-0E (mf/2022/01/05) that
// TKodUS1 of KodyUrzedowSkarbowychExWUS v8-0E (mf/2021/12/23), the offices a
// PIT form is filed with, leaves out.
bool IsSpecialisedTaxOffice(std::string_view code);
bool ReportNegativePosition(int number);
bool ReportNegativePositionText(std::string_view label);
// The foreign identification kind texts; nullopt for an unknown kind unless
// emptyInsteadOfNull.
std::optional<std::string> ForeignIdKindText(int kind, bool emptyInsteadOfNull);
std::string LookupPositionText(const std::map<std::string, std::string>& texts,
                               const char* format, int number);
// True when the text begins with exactly 32 hexadecimal digits.
bool IsHex32Text(std::string_view text);

void DrawPdfCheckBox(int x, int y, bool checked, PdfPage& page);
void DrawPdfBandBox(int x, int width, int y, PdfPage& page);
void DrawPdfStar(PdfPage& page, double x, double y);
void DrawPdfRoundMark(PdfPage& page, double x, double y, int lightness);
void DrawPdfTextFitted(int x, int y, int width, std::string_view text, PdfPage& page);
