#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/browser/browser.h"

namespace platform::dao {
class CdbRecordset;
}

// The browser over one open recordset of the database layer: the browser's
// navigation done with the recordset's moves and bookmarks. The derived
// browser opens the recordset (as a rule when it is created, with an index set
// for its order) and owns it. Database errors never leave the browser: they
// end the move with false and are shown where a user must know.
class CBrowser2 : public CBrowser {
  Q_OBJECT
 public:
  explicit CBrowser2(std::string palettePath = {});
  CBrowser2(const MarkingColors* light, const MarkingColors* dark, int count);
  ~CBrowser2() override;

  bool SaveBookmark() override;
  bool RestoreBookmark() override;
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;

  virtual platform::dao::CdbRecordset* GetRecordset() = 0;

 private:
  template <class Move>
  bool TryMove(Move move);

  std::vector<std::uint8_t> bookmark_;
};

// A browser with its own add, edit and delete, shown in CBroBaseDlg.
class CBroBase : public CBrowser2 {
  Q_OBJECT
 public:
  using CBrowser2::CBrowser2;

  void EditCurrent() override { EditRecord(); }

  // The dialog's caption and the browser's layout name.
  virtual std::string GetTitle() = 0;
  virtual void AddRecord() = 0;
  virtual void EditRecord() = 0;
  virtual void DeleteRecord() = 0;
};
