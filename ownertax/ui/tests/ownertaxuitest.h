#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "base/app/workmonth.h"
#include "docgen/callbacks.h"
#include "firms/ui/tests/firmsuitest.h"
#include "ownertax/tests/ownertaxdata.h"
#include "ownertax/ui/ownertaxui.h"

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
