#pragma once

#include <QApplication>
#include <QMdiArea>
#include <memory>
#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "base/dates/clock.h"
#include "base/dates/dateformat_scope.h"
#include "base/settings/profiles.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/dialogs/base0dlg.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/helpers/framemessage.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/templates/databasetemplates.h"
#include "firms/tests/firmstest.h"
#include "shell/app/appstate.h"

// A database folder with its main database open (FirmsDatabaseTest), the
// test's application, an MDI area for the list windows, Polish number and
// date forms, a fixed day and the user's settings file.
class FirmsUiTest : public FirmsDatabaseTest {
 protected:
  FirmsUiTest() {
    kalder::testing::EnsureApplication();
    // New firms and owners are copies of the folder's templates.
    EXPECT_TRUE(EnsureDatabaseTemplates(folder.path()));
    SetDialogScreenSize(QSize(1280, 1024));
    SetUserSettingsPath(folder.file("settings.ini"));
    savedToday_ = SetTodaySource([] { return CDate(2025, 3, 14); });
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1000, 700);
    SetMdiArea(area_.get());
    TheAppState().loginSecurity = 0;
    TheAppState().currentUser.userId = 0;
  }
  ~FirmsUiTest() override {
    area_->closeAllSubWindows();
    for (QMdiSubWindow* w : area_->subWindowList()) delete w;
    SetMdiArea(nullptr);
    area_.reset();
    SetDialogScreenSize(QSize());
    SetTodaySource(savedToday_);
    SetUserSettingsPath({});
    TheAppState().loginSecurity = 0;
    TheAppState().currentUser.userId = 0;
  }

  QMdiArea* Area() const { return area_.get(); }

  ScopedNumberFormat numbers_{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates_{ScopedDateFormat::Polish()};
  TodaySource savedToday_;
  std::unique_ptr<QMdiArea> area_;
};

// A list window that records the window messages it receives and answers
// them with a fixed value.
class RecordingFrame : public CChildFrame {
 public:
  explicit RecordingFrame(qintptr answer = 1) : answer_(answer) {}
  struct Message {
    int message;
    qintptr wParam;
    qintptr lParam;
    std::string text;  // the text lParam points at for 1331
  };
  std::vector<Message> received;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == FrameMessageEvent::EventType()) {
      auto* m = static_cast<FrameMessageEvent*>(e);
      Message r{m->message, m->wParam, m->lParam, {}};
      if (m->message == 1331 && m->lParam)
        r.text = *reinterpret_cast<const std::string*>(m->lParam);
      received.push_back(r);
      m->result = answer_;
      return true;
    }
    return CChildFrame::event(e);
  }

 private:
  qintptr answer_;
};
