#include "baseui/display/displaysettings.h"

namespace {

struct DisplaySettings {
  int fontIndex = 0;
  int barMode = kCaptionButtons;
  int scheme = 0;
  bool direct2D = true;
};

DisplaySettings& DisplayState() {
  static DisplaySettings settings;
  return settings;
}

}  // namespace

void SetDialogFontIndex(int index) {
  DisplayState().fontIndex = index < 0 ? 0 : (index > 3 ? 3 : index);
}

int GetDialogFontIndex() { return DisplayState().fontIndex; }

int DialogFontPoints(int index) {
  // Only the low 16 bits of the index travel with the dialog; any negative one
  // is the emergency size.
  const auto i16 = static_cast<short>(index);
  if (i16 < 0) return 7;
  static const int kPoints[] = {8, 10, 12, 14};
  return i16 > 3 ? 14 : kPoints[i16];
}

void SetCommandBarMode(bool captionButtons) {
  DisplayState().barMode = captionButtons ? kCaptionButtons : kMenuBarPictures;
}

int GetCommandBarMode() { return DisplayState().barMode; }
bool UseCaptionButtons() { return DisplayState().barMode == kCaptionButtons; }

void SetColorScheme(int scheme) {
  DisplayState().scheme = scheme < 0 ? 0 : (scheme > 2 ? 2 : scheme);
}
int GetColorScheme() { return DisplayState().scheme; }
bool IsDarkScheme() { return DisplayState().scheme == 2; }

COLORREF GetSchemeShade() { return IsDarkScheme() ? RGB(128, 0, 0) : RGB(255, 0, 0); }

void SetDirect2DDrawing(bool on) { DisplayState().direct2D = on; }
bool GetDirect2DDrawing() { return DisplayState().direct2D; }
