#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The face of every dialog. The designed face is not on Linux; DejaVu Sans is
// the nearest sans-serif face that every installation has.
QString DialogFaceName();

// The dialog face at DialogFontPoints(index), Central European letters included.
QFont DialogFont(int index);

// Re-creates the shared dialog font used by windows that draw text themselves.
void CreateDialogFont(unsigned index);
const QFont& GetDialogFont();

// Dialog base units of a font: the average character width and the line height in
// pixels; a horizontal dialog unit is cw / 4, a vertical one ch / 8.
struct DialogUnits {
  int cw = 6;
  int ch = 13;

  static DialogUnits Of(const QFont& font);
  static DialogUnits Of(const QWidget* widget);
  int X(int dlu) const;  // horizontal dialog units to pixels
  int Y(int dlu) const;  // vertical dialog units to pixels
};

// The dialog font index (+ 1) a window is shown with: asked of the nearest
// dialog or sheet above the widget (a page forwards to its sheet); 0 when none
// or when the emergency size is used.
int QueryDialogFont(const QWidget* widget);

// Implemented by the dialog and sheet bases so that own controls can ask them.
class DialogFontSource {
 public:
  virtual ~DialogFontSource() = default;
  virtual int FontIndexUsedPlusOne() const = 0;
};

// Tells every window below root that the dialog font changed (the settings
// dialog sends it after SetDialogFontIndex and CreateDialogFont). Windows that
// care handle the event type DialogFontChangedEventType().
int DialogFontChangedEventType();
void NotifyDialogFontChanged(QWidget* root);
