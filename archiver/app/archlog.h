#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace backup {

// The log of the archiver's window. Every operation writes through LogText,
// LogF and ClearLog, which reach the window's log view once it has set its
// sinks; until then (headless runs, tests) they reach a log kept here.
struct LogSinks {
  std::function<void(const std::string&)> add;
  std::function<void()> clear;
};
LogSinks SetLogSinks(LogSinks sinks);

// The label filter: a text containing "label" is dropped, and so is a lone
// "\n" right after a dropped text.
void LogText(const std::string& text);
// printf-formatted, at most 1023 bytes (a longer text is cut).
void LogF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ClearLog();

// The lines of a log: the last line stays open, the next text continues it.
class LogLines {
 public:
  void AddText(const std::string& text);
  void Clear();
  const std::vector<std::string>& Lines() const { return lines_; }
  std::size_t Longest() const { return longest_; }
  // The lines joined with line feeds (tests, headless runs).
  std::string Text() const;

 private:
  std::vector<std::string> lines_;
  std::size_t longest_ = 0;
};

// The log kept while no window has set its sinks.
LogLines& HeadlessLog();

}  // namespace backup
