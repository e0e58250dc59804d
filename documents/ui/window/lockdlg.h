#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <QWidget>

#include "baseui/ui/dialogs/base0dlg.h"

class QPushButton;

// A padlock: open (mark 0) or closed, drawn centred at the bottom of the
// control on the button face.
class Padlock : public QWidget {
  Q_OBJECT
 public:
  explicit Padlock(QWidget* parent = nullptr);
  void SetMark(bool closed);
  bool Mark() const { return closed_; }
  QSize sizeHint() const override { return QSize(60, 48); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool closed_ = false;
};

// "Zamykanie miesięcy - " (dialog 1001): five months of a firm, from three
// months before the working month to one after it, each closed or open for
// payroll; a month's button turns its mark over, "<" and ">" move the five.
class LockDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1001;
  LockDlg(std::int32_t firmId, const std::string& firmName, QWidget* parent = nullptr);
  ~LockDlg() override;

  // The first month shown (year * 12 + month - 1) and the five marks.
  int FirstMonth() const { return first_; }
  bool Closed(int i) const { return marks_[i]; }
  QString MonthText(int i) const;
  void Toggle(int i);
  void Move(int by);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  // 1 closed, 0 open, -1 unknown (the failure shown).
  int ReadMark(int monthNumber);
  void ShowMonths();

  std::int32_t firmId_;
  std::string firmName_;
  int first_ = 0;
  std::array<bool, 5> marks_{};
  std::array<Padlock*, 5> padlocks_{};
  std::array<QPushButton*, 5> buttons_{};
};

// The firm list's command "Zamykanie miesięcy...".
void OpenPayrollMonthLock(std::int32_t firmId, const std::string& firmName, QWidget* parent);
