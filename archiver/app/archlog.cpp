#include "archiver/app/archlog.h"

#include <cstdarg>
#include <cstdio>

namespace backup {

namespace {

LogSinks& Sinks() {
  static LogSinks sinks;
  return sinks;
}

bool& Suppressed() {
  static bool suppressed = false;
  return suppressed;
}

}  // namespace

LogLines& HeadlessLog() {
  static LogLines log;
  return log;
}

LogSinks SetLogSinks(LogSinks sinks) {
  LogSinks previous = std::move(Sinks());
  Sinks() = std::move(sinks);
  return previous;
}

void LogText(const std::string& text) {
  if (Suppressed() && text == "\n") return;
  if (text.find("label") != std::string::npos) {
    Suppressed() = true;
    return;
  }
  Suppressed() = false;
  if (Sinks().add)
    Sinks().add(text);
  else
    HeadlessLog().AddText(text);
}

void LogF(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  LogText(buffer);
}

void ClearLog() {
  if (Sinks().clear)
    Sinks().clear();
  else
    HeadlessLog().Clear();
}

void LogLines::AddText(const std::string& text) {
  std::string current;
  if (!lines_.empty()) {
    current = std::move(lines_.back());
    lines_.pop_back();
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = text.find('\n', start);
    current += text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    lines_.push_back(current);
    if (current.size() > longest_) longest_ = current.size();
    if (lf == std::string::npos) break;
    current.clear();
    start = lf + 1;
  }
}

void LogLines::Clear() {
  lines_.clear();
  longest_ = 0;
}

std::string LogLines::Text() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) out += (i ? "\n" : "") + lines_[i];
  return out;
}

}  // namespace backup
