#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "base/app/workmonth.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "docgen/callbacks.h"
#include "firms/ui/tests/firmsuitest.h"
#include "ownertax/tests/ownertaxdata.h"
#include "zus/ui/zusui.h"

// The ZUS windows' tests: a database folder with the ZUS windows installed,
// March 2025 the working month, one owner, the files the program would open
// caught.
class ZusUiTest : public FirmsUiTest {
 protected:
  ZusUiTest() {
    InstallZusUi();
    area_->show();
    SetWorkMonth(2025, 3);
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    owner = ownertaxdata::MakeOwner("Nowak", "Jan", "5260250274", "75051712345");
  }
  ~ZusUiTest() override {
    quorin::SetOpenFileHandler(oldOpen_);
    SetColorScheme(0);
  }

  // Types the text into the control, key by key, after selecting its old
  // text, then Tab (unless Enter is to follow there), as the user does.
  static void Type(QWidget& root, int id, const QString& text, bool tab = true) {
    QWidget* w = FindCtrl(&root, id);
    ASSERT_NE(w, nullptr) << id;
    kalder::testing::FocusWidget(w);
    kalder::testing::SendKey(w, Qt::Key_A, Qt::ControlModifier);
    kalder::testing::SendKey(w, Qt::Key_Delete);
    kalder::testing::TypeText(w, text);
    if (tab) kalder::testing::SendKey(w, Qt::Key_Tab);
  }
  // Enter in the dialog's focused field.
  static void Enter() {
    QWidget* f = QApplication::focusWidget();
    if (!f) f = QApplication::activeModalWidget();
    ASSERT_NE(f, nullptr);
    kalder::testing::SendKey(f, Qt::Key_Return);
  }

  static QString GalleryPath(const QString& name, int scheme) {
    return QStringLiteral(KALDER_BINARY_DIR "/gallery/zus-") + name +
           (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
  }
  // Runs what opens a dialog in both schemes and writes its pictures.
  void Shoot(const QString& name, const std::function<void()>& run,
             const std::function<void(QDialog&)>& before = {}) {
    for (int scheme : {0, 2}) {
      SetColorScheme(scheme);
      EXPECT_TRUE(kalder::testing::ShootModal(run, GalleryPath(name, scheme), before)) << name.toStdString();
    }
    SetColorScheme(0);
  }

  std::int32_t owner = 0;
  std::vector<std::string> opened;

 private:
  quorin::OpenFileHandler oldOpen_;
};
