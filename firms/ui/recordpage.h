#pragma once

#include <QString>

#include "baseui/ui/dialogs/basepage.h"

// A titled page of a record's sheet that edits the record directly: its data
// exchange shows the record when the page is first shown and takes the
// fields back when it is left or the sheet is confirmed.
template <class Record>
class RecordPage : public BasePage {
 public:
  RecordPage(Record& record, const QString& title, QWidget* parent)
      : BasePage(0, 0, parent), record_(record) {
    SetTitle(title);
  }

 protected:
  bool OnInitDialog() override {
    DoDataExchange(false);
    return true;
  }

  Record& record_;
};
