#pragma once

class QWidget;

// The program's main window (the shell sets it): the owner of windows opened
// without a parent and the window the progress window disables.
void SetMainWindow(QWidget* window);
QWidget* GetMainWindow();
