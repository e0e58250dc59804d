#pragma once

#include <string>
#include <vector>

namespace backup {

class CMainFrame;

// The archiver's start: the program's style, Qt's Polish texts, the display
// settings and its message box titled "Archiwizator"; a restore cut off in
// the database folder undone; the main window; with a second argument the
// whole database archived as soon as the window is up.
class CApp {
 public:
  CApp() = default;
  ~CApp();
  CApp(const CApp&) = delete;
  CApp& operator=(const CApp&) = delete;

  bool InitInstance(const std::vector<std::string>& arguments);
  CMainFrame* MainFrame() const { return frame_; }

 private:
  CMainFrame* frame_ = nullptr;
};

}  // namespace backup
