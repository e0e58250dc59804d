#pragma once

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "formeditor/ui/app/dravelapp.h"
#include "formeditor/ui/app/mainframe.h"
#include "formeditor/ui/view/dravview.h"
#include "formeditor/ui/view/fieldframe.h"
#include "formeditor/ui/view/fieldview.h"
#include "platform/testing/tempdir.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"

// Exported by Qt's GUI library for its own test tool: a mouse event through the
// window system, delivered as the real mouse's.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace editor_testing {

// A mouse event at a point of the widget, as the mouse gives it.
inline void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* top = widget->window();
  static int stamp = 0;
  stamp += type == QEvent::MouseButtonPress ? 10000 : 10;
  const Qt::MouseButtons state =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : (type == QEvent::MouseMove ? Qt::MouseButtons(button) : button);
  qt_handleMouseEvent(top->windowHandle(), widget->mapTo(top, at), widget->mapToGlobal(at), state,
                      type == QEvent::MouseMove ? Qt::NoButton : button, type, mods, stamp);
}

// Press, moves in steps, release: a drag as the hand makes it.
inline void DragMouse(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
  for (int i = 1; i <= 4; ++i) Mouse(widget, QEvent::MouseMove, from + (to - from) * i / 4, Qt::LeftButton, mods);
  Mouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, mods);
}

// Two clicks in quick succession: the second press arrives as a double click.
inline void DoubleClick(QWidget* widget, QPoint at) {
  QWidget* top = widget->window();
  static int stamp = 1000000000;
  stamp += 100000;
  const QPointF local = widget->mapTo(top, at);
  const QPointF global = widget->mapToGlobal(at);
  for (int i = 0; i < 2; ++i) {
    qt_handleMouseEvent(top->windowHandle(), local, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, stamp + 2 * i);
    qt_handleMouseEvent(top->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, stamp + 2 * i + 1);
  }
}

inline void Click(QWidget* widget, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Mouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, mods);
  Mouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, mods);
}

// A click on a check box or radio button where its box is (its left end: the
// widget may stretch beyond its text, where a click does not count).
inline void ClickBox(QWidget* button) {
  kalder::testing::FocusWidget(button);
  Click(button, QPoint(6, button->height() / 2));
}

// A number field typed anew: clicked, cleared with Delete, then its keys.
inline void Retype(QWidget& dialog, int id, const char* keys) {
  QWidget* field = FindCtrl(&dialog, id);
  ASSERT_NE(field, nullptr) << id;
  kalder::testing::ClickWidget(field);
  kalder::testing::SendKey(field, Qt::Key_Delete);
  kalder::testing::TypeText(field, QString::fromUtf8(keys));
}

inline std::string Win1250(const std::string& utf8) {
  return platform::win::FromUtf8(utf8, platform::win::CodePage::Windows1250);
}

// A sandbox with a forms folder and the editor started in it; message boxes
// and modal runs nobody expected answer their default and Cancel.
class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    kalder::testing::EnsureApplication();
    dravel::SetProgramBaseScale(100);  // a pixel is a tenth of a millimetre
    platform::win::RegSetValue(platform::win::RegRoot::ClassesRoot, "Software\\Orvik\\Setup\\Map", "Forms",
                               platform::win::RegValue::String(forms.path()));
  }

  dravel::CApp& Start(const std::vector<std::string>& arguments = {}) {
    quietBoxes.reset();
    app.reset();
    app = std::make_unique<dravel::CApp>();
    started = app->InitInstance(arguments);
    quietBoxes = std::make_unique<ScopedMsgBoxAnswers>();
    app->MainFrame()->resize(1000, 800);
    return *app;
  }

  // Writes a form file (text given as UTF-8) into the forms folder.
  std::string Form(const std::string& name, const std::string& text) {
    const std::string path = forms.file(name);
    kalder::testing::WriteFile(path, Win1250(text));
    return path;
  }

  dravel::CFieldFrame* OpenForm(const std::string& path) {
    dravel::CFieldFrame* form = app->OpenDocumentFile(path);
    if (form) {
      form->resize(800, 500);
      form->View()->FieldView()->setFocus();
    }
    return form;
  }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir forms;
  kalder::testing::ScopedModalDriver unexpectedDialogs;
  std::unique_ptr<ScopedMsgBoxAnswers> quietBoxes;
  std::unique_ptr<dravel::CApp> app;
  bool started = false;
};

}  // namespace editor_testing
