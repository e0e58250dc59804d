#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QString>
#include <functional>
#include <memory>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "base/app/workmonth.h"
#include "base/msgbox/msgbox_answers.h"
#include "docgen/callbacks.h"
#include "firms/ui/tests/firmsuitest.h"
#include "ownertax/tests/ownertaxdata.h"
#include "ownertax/ui/ownertaxui.h"

// The text of an amount as the windows show it (a no-break space groups).
inline QString Pl(QString text) { return text.replace(' ', QChar(0x00A0)); }

// The page's control of the id, or a failure.
template <class T>
T* Ctrl(QWidget* page, int id) {
  T* w = FindCtrlAs<T>(page, id);
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// The caption of the page's control of the id, "<none>" when there is no
// such control.
template <class T>
QString ControlLabel(QWidget* page, int id) {
  T* w = FindCtrlAs<T>(page, id);
  return w ? w->GetLabel() : QStringLiteral("<none>");
}

// The gallery picture of a return's sheet: name, with "-dark" in the dark
// scheme (2).
inline QString SheetPicture(const QString& name, int scheme) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/") + name +
         (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
}

// Shoots the sheet, shown at page (as it opens when page is -1), into the
// gallery picture of name in the scheme.
template <class Sheet>
void ShootSheet(Sheet& sheet, const QString& name, int scheme, int page = -1) {
  EXPECT_TRUE(kalder::testing::ShootModal([&] { sheet.DoModal(); }, SheetPicture(name, scheme),
                                          [&](QDialog&) {
                                            if (page >= 0) sheet.SetActivePage(page);
                                          }))
      << name.toStdString();
}

// Runs a new return's sheet through the steps, then closes it by Cancel as
// the user does: the first Cancel is answered Cancel to the question that
// the return will not be kept, and the sheet stays; the second closes it.
template <class Sheet>
void RunThenCancelUnkept(Sheet& sheet, const std::function<void()>& steps) {
  ScopedMsgBoxAnswers answers({IDCANCEL, IDOK});
  kalder::testing::ScopedModalDriver driver({[&](QDialog&) {
    steps();
    sheet.OnCommand(IDCANCEL);  // Cancel kept: the sheet stays
    EXPECT_TRUE(sheet.isVisible());
    sheet.OnCommand(IDCANCEL);
  }});
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  ASSERT_EQ(answers.asked().size(), 2u);
  EXPECT_EQ(answers.asked()[0].text,
            "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani zarejestrowana");
}

// The amount a page shows in its field of the id.
inline QString Shown(QWidget* page, int id) { return Ctrl<CNumStatic>(page, id)->GetDisplayText(); }

// Types the text into the field, then Tab, as the user does.
inline void Type(QWidget* field, const QString& text) {
  kalder::testing::FocusWidget(field);
  kalder::testing::TypeText(field, text);
  kalder::testing::SendKey(field, Qt::Key_Tab);
}

// Picks the combo's entry with the arrows, as the keyboard does.
inline void Arrow(QComboBox* combo, Qt::Key key) {
  kalder::testing::FocusWidget(combo);
  kalder::testing::SendKey(combo, key);
}

// The windows' tests: a database folder with the owner's tax windows
// installed, March 2024 the working month, the files the program would open
// caught.
class OwnerTaxUiTest : public FirmsUiTest {
 protected:
  OwnerTaxUiTest() {
    InstallOwnerTaxUi();
    SetWorkMonth(2024, 3);
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
  }
  ~OwnerTaxUiTest() override {
    quorin::SetOpenFileHandler(oldOpen_);
    SetColorScheme(0);
  }

  static QString GalleryPath(const QString& name, int scheme) {
    return QStringLiteral(KALDER_BINARY_DIR "/gallery/ownertax-") + name +
           (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
  }
  // Runs the window made anew in both schemes and writes its pictures.
  template <class Window>
  void Shoot(const QString& name, const std::function<std::unique_ptr<Window>()>& make,
             const std::function<void(Window&)>& before = {}) {
    for (int scheme : {0, 2}) {
      SetColorScheme(scheme);
      auto window = make();
      if (!window) continue;
      EXPECT_TRUE(kalder::testing::ShootModal([&] { window->DoModal(); }, GalleryPath(name, scheme),
                                              [&](QDialog&) {
                                                if (before) before(*window);
                                              }))
          << name.toStdString();
    }
    SetColorScheme(0);
  }

  std::vector<std::string> opened;

 private:
  quorin::OpenFileHandler oldOpen_;
};
