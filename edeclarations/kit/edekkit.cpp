#include "edeclarations/kit/edekkit.h"

#include <cctype>
#include <cstdio>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/registrystore.h"
#include "base/text/utf8.h"
#include "docgen/pdf/pdfpage.h"
#include "platform/win/registry.h"

int EdekMenuId(bool allowAuthorizationData) {
  return (GetTestGateway() ? 155 : 153) + (allowAuthorizationData ? 1 : 0);
}

int RegisterStatusOfCommand(int command) {
  switch (command) {
    case edekcmd::kRegisterPreparing:
      return 0;
    case edekcmd::kRegisterReady:
      return 16;
    case edekcmd::kRegisterHandedOver:
      return 32;
    case edekcmd::kRegisterFiledOutside:
      return 48;
    default:
      return -1;
  }
}

std::string FormatPositionNumber(int number) { return std::to_string(number) + "."; }
std::string FieldNameP(int number) { return "P_" + std::to_string(number); }
std::string FieldNameWithPrefix(int number, bool alternate) {
  return (alternate ? "P_C" : "P_") + std::to_string(number);
}

std::string SpaceOutLetters(std::string_view text) {
  const std::u32string points = ToCodePoints(text);
  std::u32string out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i) out += U"  ";
    out += points[i];
  }
  return FromCodePoints(out);
}

std::string FirstNonEmptyText(std::string_view first, std::string_view second) {
  return std::string(first.empty() ? second : first);
}

int ReadFormBackliteFlag() {
  const auto value = platform::win::RegQueryValue(platform::win::RegRoot::CurrentUser,
                                                 ProgramRegistryKeyPath(""), "Backlite");
  if (!value || value->type != platform::win::RegType::Binary || value->binary.empty()) return 0;
  return value->binary[0];
}

bool CheckTaxOfficeCode(std::string_view code, bool strict) {
  bool valid = code.size() == 4;
  for (char c : code) valid = valid && std::isdigit(static_cast<unsigned char>(c));
  if (valid) return true;
  if (strict) {
    MsgBoxId(65369, MB_OK);
    return false;
  }
  return MsgBoxId(65370, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK;
}

bool IsSpecialisedTaxOffice(std::string_view code) {
  static constexpr std::string_view kSpecialised[] = {
      "0271", "0471", "0671", "0871", "1071", "1271", "1436", "1471", "1472", "1473", "1671",
      "1871", "2071", "2271", "2471", "2472", "2671", "2871", "3071", "3072", "3271"};
  for (std::string_view s : kSpecialised)
    if (s == code) return true;
  return false;
}

bool ReportNegativePosition(int number) {
  MsgBox("Poz." + std::to_string(number) + " nie może być ujemna", MB_OK);
  return false;
}

bool ReportNegativePositionText(std::string_view label) {
  std::string text(Utf8PrefixBytes(label, 15 * 4));
  if (!text.empty() && text.back() == '.') text.pop_back();
  MsgBox("Poz." + text + " nie może być ujemna", MB_OK);
  return false;
}

std::optional<std::string> ForeignIdKindText(int kind, bool emptyInsteadOfNull) {
  switch (kind) {
    case 1:
      return "1 - numer identyfikacyjny TIN";
    case 2:
      return "2 - numer ubezpieczeniowy";
    case 3:
      return "3 - paszport";
    case 4:
      return "4 - urzędowy dokument stwierdzający tożsamość";
    case 8:
      return "8 - inny rodzaj identyfikacji podatkowej";
    case 9:
      return "9 - inny dokument potwierdzający tożsamość";
    default:
      return emptyInsteadOfNull ? std::optional<std::string>("") : std::nullopt;
  }
}

std::string LookupPositionText(const std::map<std::string, std::string>& texts,
                               const char* format, int number) {
  char key[64];
  std::snprintf(key, sizeof key, format, number);
  const auto it = texts.find(key);
  return it == texts.end() ? std::string() : it->second;
}

bool IsHex32Text(std::string_view text) {
  if (text.size() < 32) return false;
  for (std::size_t i = 0; i < 32; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  return text.size() == 32 || !std::isxdigit(static_cast<unsigned char>(text[32]));
}

void DrawPdfCheckBox(int x, int y, bool checked, PdfPage& page) {
  page.MoveTo(x, y + 2);
  page.LineTo(x + 8, y + 2);
  page.LineTo(x + 8, y + 10);
  page.LineTo(x + 10, y + 8);
  page.LineTo(x + 10, y);
  page.LineTo(x + 2, y);
  page.AppendString("h\n");
  page.Fill();
  page.MoveTo(x, y + 2);
  page.LineTo(x, y + 10);
  page.LineTo(x + 8, y + 10);
  page.Stroke();
  if (checked) {
    page.SetLineWidth(1.5);
    page.MoveTo(x, y + 2);
    page.LineTo(x + 8, y + 10);
    page.MoveTo(x, y + 10);
    page.LineTo(x + 8, y + 2);
    page.Stroke();
    page.SetLineWidth(0.5);
  }
}

void DrawPdfBandBox(int x, int width, int y, PdfPage& page) {
  page.SetLineWidth(1.4);
  page.MoveTo(x, y + 2.9);
  page.LineTo(x + width, y + 2.9);
  page.MoveTo(x, y + 0.1);
  page.LineTo(x + width, y + 0.1);
  page.Stroke();
  page.SetLineWidth(0.5);
  page.MoveTo(x, y);
  page.LineTo(x, y + 3);
  page.MoveTo(x + width, y);
  page.LineTo(x + width, y + 3);
  page.Stroke();
}

void DrawPdfStar(PdfPage& page, double x, double y) {
  char text[256];
  std::snprintf(text, sizeof text,
                "%.3lf %.3lf m\n%.3lf %.3lf l\n%.3lf %.3lf l\n%.3lf %.3lf l\n%.3lf %.3lf l\nh\nf\n",
                x + 1.3, y, x + 3.7, y + 6.75, x + 6.1, y, x, y + 4.2, x + 7.4, y + 4.2);
  page.AppendString(text);
}

void DrawPdfRoundMark(PdfPage& page, double x, double y, int lightness) {
  char colour[32];
  std::snprintf(colour, sizeof colour, "1 1 0.%d rg\n", lightness);
  page.AppendString(colour);
  static constexpr double kOffsets[12][2] = {
      {0, 21.5},      {2.881, 32.25}, {10.75, 40.119}, {21.5, 43},     {32.25, 40.119}, {40.119, 32.25},
      {43, 21.5},     {40.119, 10.75}, {32.25, 2.881}, {21.5, 0},      {10.75, 2.881},  {2.881, 10.75}};
  for (const auto& o : kOffsets) DrawPdfStar(page, x + o[0], y + o[1]);
}

void DrawPdfTextFitted(int x, int y, int width, std::string_view text, PdfPage& page) {
  if (width >= page.TextWidth(text)) {
    page.ShowText(x, y, text);
    return;
  }
  page.SetHorizontalScale(83);
  page.ShowFieldText(x, y, width, text, 0);
  page.SetHorizontalScale(100);
}
