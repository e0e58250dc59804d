#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QMainWindow;
class QWidget;

namespace kalder::testing {

// A picture of the widget as it would be on the screen, for looking at dialogs
// and windows without a display. A window gets a plain caption bar with its
// title drawn above it (the window manager draws the real one). The widget is
// laid out first when it has never been shown.
QImage RenderWidget(QWidget* widget, bool withCaption = true);
// Writes that picture as a PNG file (folders created); false on failure, and
// for a dialog also when its accelerators are wrong or it cuts a date
// (ShortcutProblems, FitProblems; told on the standard error).
bool RenderToPng(QWidget* widget, const QString& path, bool withCaption = true);
// A picture of a main window with a cascade of its menus open: the pull-down
// of the bar item, then in each menu the submenu of the given title.
QImage RenderWindowWithMenus(QMainWindow& frame, const QString& pullDown,
                             const QStringList& cascade);

// Runs what opens a modal dialog; once the dialog is shown, prepare (when
// given) acts on it, its picture is written to path and it is cancelled.
// False when no dialog was shown or the picture was not written.
bool ShootModal(const std::function<void()>& run, const QString& path,
                const std::function<void(QDialog&)>& prepare = {});

}  // namespace kalder::testing
