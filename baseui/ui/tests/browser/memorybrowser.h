#pragma once

#include <string>

#include "baseui/ui/browser/browser.h"

// A browser over the numbers 1..count held in memory, as a list window over a
// table would be: it knows only the current position and moves one record at a
// time. It counts the records it loads.
class MemoryBrowser : public CBrowser {
 public:
  explicit MemoryBrowser(int count, std::string palettePath = {});
  MemoryBrowser(int count, const MarkingColors* light, const MarkingColors* dark, int n);

  bool SaveBookmark() override;
  bool RestoreBookmark() override;
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;
  void FetchRow() override {
    current = position;
    ++fetches;
  }
  void AfterFill() override { ++afterFills; }
  void EditCurrent() override { ++edits; }
  unsigned char GetRowMarking() override { return static_cast<unsigned char>(current % 3); }
  bool IsRowBold() override { return current % 10 == 0; }

  // Positions 0..count-1 are records; -1 and count are before and after.
  int count;
  int position = 0;
  int saved = 0;
  int current = 0;
  long fetches = 0;
  int afterFills = 0;
  int edits = 0;

  struct NumberColumn : CColumn2 {
    std::string GetText() const override;
  } number;
  struct NameColumn : CColumn2 {
    std::string GetText() const override;
  } name;
  struct EvenColumn : CBooleanColumn {
    bool GetValue() const override;
  } even;

 protected:
  bool OnCreate() override;
};

// The browser's client area holds exactly `rows` rows under the header.
int ViewportHeightForRows(int rows);
