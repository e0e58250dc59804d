#pragma once

#include <functional>
#include <string>

#include "baseui/ui/browser/browser.h"
#include "baseui/ui/browser/column2.h"
#include "firmlist/firmset.h"

// The grid of firms: the firm list window's (set mode, the user's firm set)
// and the firm chooser's (all firms). It browses its own rows (FirmSet), not
// a recordset; the record source's position is the grid's cursor row.
class CFirmaBro : public CBrowser {
  Q_OBJECT
 public:
  explicit CFirmaBro(bool setMode);
  ~CFirmaBro() override;

  FirmSet& Set() { return set_; }
  const FirmSet& Set() const { return set_; }
  // The current row (null when the list is empty).
  const FirmRow* CurrentRow() const { return set_.CurrentRow(); }

  // Redraws the rows from the current one (after the rows changed, and when
  // the working year changed: the "Dokumentacja" column follows the year).
  void RefreshRows();

  bool SaveBookmark() override { return set_.SaveBookmark(); }
  bool RestoreBookmark() override { return set_.RestoreBookmark(); }
  bool IsPositionValid() override { return set_.IsPositionValid(); }
  bool GoFirst() override { return set_.MoveFirst(); }
  bool GoLast() override { return set_.MoveLast(); }
  bool GoPrev() override { return set_.MovePrevious(); }
  bool GoNext() override { return set_.MoveNext(); }
  void AfterFill() override;
  unsigned char GetRowMarking() override;
  bool SetRowMarking(unsigned char marking) override;

  // Called when Enter or a double click picks a row.
  std::function<void()> onPick;
  void EditCurrent() override;

 protected:
  bool OnCreate() override;

 private:
  struct TextColumn : CColumn2 {
    TextColumn(const CFirmaBro* b, std::string (*text)(const FirmRow&)) : owner(b), get(text) {}
    std::string GetText() const override;
    const CFirmaBro* owner;
    std::string (*get)(const FirmRow&);
  };
  struct CheckColumn : CBooleanColumn {
    CheckColumn(const CFirmaBro* b, bool (*value)(const FirmRow&)) : owner(b), get(value) {}
    bool GetValue() const override;
    const CFirmaBro* owner;
    bool (*get)(const FirmRow&);
  };

  FirmSet set_;
  TextColumn nip_;
  TextColumn name_;
  TextColumn phone_;
  CheckColumn legal_;
  TextColumn kind_;
  CheckColumn vat_;
  TextColumn alias_;
};

// "księga" when the firm's income-tax form in force in the working year is
// the tax book, else "ryczałt".
std::string FirmDocumentationText(const FirmRow& row);
