#pragma once

#include <QDialog>
#include <QPointer>

#include "baseui/ui/controls/basectrls.h"
#include "baseui/ui/dialogs/commandtarget.h"
#include "baseui/ui/display/dialogfont.h"

class QScrollArea;
class QVBoxLayout;

// The base of every dialog of the program. A dialog builds its controls on
// Body() (with a layout) in its constructor or in CreateControls. DoModal fits
// the dialog to the screen by a smaller dialog font or, on a large screen, by
// vertical scrolling, paints it in the current colour scheme, runs
// OnInitDialog and the pass of own controls, and runs it modally through the
// program's modal seam. Enter is the IDOK command unless a default button
// takes it (or the focus is on a push button the user moved to with the
// keyboard), Esc and closing the window are IDCANCEL, F1 is help.
class Base0Dlg : public QDialog, public DialogFontSource, public CommandTarget {
  Q_OBJECT
 public:
  explicit Base0Dlg(unsigned templateId, QWidget* parent = nullptr);
  ~Base0Dlg() override;

  // Fits, initialises and runs the dialog modally; returns the code it ended
  // with (IDOK, IDCANCEL, ...).
  virtual int DoModal();
  // Fits, initialises and shows the dialog without a modal loop.
  bool Create(QWidget* parent = nullptr);
  // Fitting and initialisation without showing (DoModal and Create call it;
  // pictures of dialogs use it too). Returns false when the dialog cannot be
  // shown.
  bool PrepareDialog();
  bool IsPrepared() const { return prepared_; }

  void EndDialog(int result);
  unsigned GetTemplateId() const { return templateId_; }
  QWidget* Body() const { return body_; }

  // The font index + 1 the dialog is shown with; 0 before fitting or at the
  // emergency size.
  int FontIndexUsedPlusOne() const override { return fontIndexUsed_; }

  // Vertical scrolling of the body of a dialog taller than the screen
  // (pixels).
  int ScrollOverflow() const { return overflow_; }
  int ScrollPos() const;
  int ScrollLine() const;
  int ScrollPage() const;
  void ScrollTo(int pos);

  // Height of the command strip or menu bar the dialog adds above its body.
  virtual int GetMenuBarHeight() const { return 0; }

  // Commands: IDOK runs OnOK, IDCANCEL OnCancel, ID_HELP the help of the dialog.
  void OnCommand(int id) override;

  void SetHelpId(unsigned id) { helpId_ = id; }
  unsigned GetHelpId() const { return helpId_; }

  // Disables and enables the dialog while another window works over it.
  void BeginModalState() { setEnabled(false); }
  void EndModalState() { setEnabled(true); }

  void accept() override;
  void reject() override;

 protected:
  // Builds the controls once, before the fitting (when the constructor did not).
  virtual void CreateControls() {}
  // Runs after the fitting, before the dialog shows; derived dialogs call the
  // base first and then fill their controls. true: the first control gets the
  // focus; false: the dialog has set the focus itself.
  virtual bool OnInitDialog();
  // Data exchange between the controls and the dialog's members; false when a
  // value is wrong (the dialog has told the user and set the focus).
  virtual bool DoDataExchange(bool save);
  bool UpdateData(bool save = true) { return DoDataExchange(save); }
  virtual void OnOK();
  virtual void OnCancel();

  // Places the command strip or menu bar above the body.
  void SetTopStrip(QWidget* strip);
  QWidget* TopStrip() const { return strip_; }
  // Places a row (the dialog's buttons) below the body: it stays in sight
  // while a dialog taller than the screen scrolls its body. Before fitting.
  void SetBottomStrip(QWidget* strip);
  QWidget* BottomStrip() const { return bottom_; }
  // Puts another body widget in place of the default one (before fitting).
  void ReplaceBody(QWidget* body);
  // The size of the body and the strip as laid out now.
  QSize ContentSize() const;
  // Sizes the window to its content again: a body taller than the room the
  // screen leaves it scrolls by what does not fit, one wider than the screen
  // scrolls sideways. A window on the screen stays within its work area, its
  // buttons (below the page or in the command bar above it, justified right)
  // where they were while there is room. A body that grows after the
  // preparation is fitted again by itself.
  void ApplyFinalSize();

  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

  bool fitToScreen_ = true;
  BaseCtrls ctrls_;

 private:
  void FitToScreen();
  void EnsureFocusVisible();
  // The size the body and the strips ask for now, as laid out last.
  QSize NaturalSize() const;
  void RefitWhenGrown();
  void KeepOnScreen(const QRect& frameBefore, const QSize& sizeBefore);

  unsigned templateId_;
  unsigned helpId_;
  QVBoxLayout* outer_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* body_ = nullptr;
  QWidget* strip_ = nullptr;
  QWidget* bottom_ = nullptr;
  // The control the user last moved to with the keyboard.
  QPointer<QWidget> tabbedTo_;
  int fontIndexUsed_ = 0;
  int overflow_ = 0;
  // The body held at its whole size while it scrolls, over its own minimum.
  bool bodyHeld_ = false;
  QSize bodyOwnMinimum_;
  // What NaturalSize gave when the window was last sized; a refit is due
  // once the content asks for more.
  QSize fitted_;
  bool refitting_ = false;
  int wheelRest_ = 0;
  bool controlsCreated_ = false;
  bool prepared_ = false;
};
