#pragma once

#include <QDialog>
#include <QPointer>
#include <string_view>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of long work. The work runs on the UI thread: it shows
// the window (which disables the owner and the main window), moves the bar,
// changes the text line, calls PumpMessages in its loops so that the window
// repaints and "Anuluj" can be pressed, and polls IsCancelled when it allows
// cancelling.
class CMonitor : public QDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 164;
  static constexpr int kTextId = 1029;
  static constexpr int kBarId = 1030;

  explicit CMonitor(bool withCancel, QWidget* parent = nullptr);
  ~CMonitor() override;

  void Show(QWidget* parent = nullptr);
  void Close();

  void SetRange(int total);
  void SetPos(int pos);
  void Step(int delta) { SetPos(position_ + delta); }
  void SetText(std::string_view text);
  void SetText(const QString& text);
  // From here on the work must not be interrupted: "Anuluj" is greyed.
  void DisableCancel();

  bool IsCancelled() const { return cancelled_; }
  int GetPos() const { return position_; }
  int GetMaximum() const { return maximum_; }
  QString GetText() const;
  QPushButton* CancelButton() const { return cancel_; }
  QProgressBar* Bar() const { return bar_; }

  void reject() override;
  void accept() override {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RequestCancel();

  bool withCancel_;
  bool cancelEnabled_;
  bool cancelled_ = false;
  int maximum_ = 100;
  int position_ = 0;
  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QPointer<QWidget> owner_;
  QPointer<QWidget> disabledTop_;
  bool ownerDisabled_ = false;
  bool shown_ = false;
};

// Lets waiting events through (repainting, the cancel button) and returns when
// none is left.
void PumpMessages();
// Only repaints what waits to be repainted, letting no input through.
void PumpPaintMessages();
