#include "baseui/ui/uistartup.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <utility>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/palette/markingpalette.h"
#include "base/settings/settingsreport.h"
#include "base/settings/windowplacement.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/controls/kalderstyle.h"
#include "baseui/ui/dialogs/enterkeyfilter.h"
#include "baseui/ui/dialogs/msgdlg.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/dialogs/palettedlg.h"
#include "baseui/ui/display/qtlanguage.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/helpers/windowhelpers.h"
#include "docgen/callbacks.h"

void InstallBaseUi() {
  InstallKalderStyle();
  InstallQtPolish();
  InstallMsgBoxDialog();
  InstallEnterKeyFilter();
  InstallNoteEditorDialog();
  InstallSettingsFileReports();
  // Settings not read are shown from the event loop, never inside the read
  // (a window painting, the start before the main window).
  SetSettingsReportScheduler([](std::function<void()> show) {
    QTimer::singleShot(0, qApp, std::move(show));
  });
  // The list windows' colour-marking commands open these two dialogs.
  SetMarkingChooser(
      [](MarkingPalette& palette, int& marking) { return PickRowMarking(palette, marking); });
  SetMarkingSetEditor([](MarkingPalette& palette) { return EditMarkingPalette(palette); });
  // The document library tells the user through the program's message box.
  quorin::SetMessageHandler(
      [](const std::string& text, unsigned type) { return MsgBox(text, type); });
  // ... and asks where a file goes (a protected PDF, a printout kept from the
  // temporary folder) with the program's save dialog, in the folder chosen last.
  quorin::SetSaveFileHandler(
      [](const std::string& proposed, const std::string& filter, const std::string& folder) {
        const std::size_t dot = proposed.rfind('.');
        return AskSaveFileName(nullptr, folder.empty() ? proposed : folder + "/" + proposed,
                               dot == std::string::npos ? std::string() : proposed.substr(dot + 1),
                               filter);
      });
  SetClipboardHandler([](const std::string& text) { CopyTextToClipboard(text); });
  SetWaitCursorHandler([](bool waiting) {
    if (waiting)
      QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
      QApplication::restoreOverrideCursor();
  });
  SetScreenSizeSource([] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? ScreenSize{screen->geometry().width(), screen->geometry().height()}
                  : ScreenSize{};
  });
  SetDefaultMarkingColorsSource([] {
    const QPalette system = QApplication::style()->standardPalette();
    return DefaultMarkingColorsForScheme(GetColorScheme(),
                                         MarkingColors{ToColorRef(system.color(QPalette::Base)),
                                                       ToColorRef(system.color(QPalette::Text))});
  });
}
