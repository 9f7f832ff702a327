/*
 * Keeps each line in memory and prints it at once; the counting methods look through the kept
 * lines from the mark on, and errors are ordinary lines that also raise a counter.
 */
#include "HostLog.h"

#include <cstdio>

#include "Text.h"

HostLog& Log() {
  static HostLog log;
  return log;
}

void HostLog::Add(const std::string& line) {
  lines_.push_back(line);
  printf("testhost: %s\n", line.c_str());
  // Flushed per line, so what was logged is already out if the process dies.
  fflush(stdout);
}

void HostLog::Error(const std::string& line) {
  ++errors_;
  Add("error: " + line);
}

int HostLog::Count(const std::string& part) const {
  int n = 0;
  for (size_t i = mark_; i < lines_.size(); ++i)
    if (lines_[i].find(part) != std::string::npos) ++n;
  return n;
}

int HostLog::CountEndingWith(const std::string& prefix, const std::string& suffix) const {
  int n = 0;
  for (size_t i = mark_; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    // The size check keeps the start position of compare from wrapping below zero.
    if (line.rfind(prefix, 0) == 0 && line.size() >= suffix.size() &&
        line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      ++n;
  }
  return n;
}

bool HostLog::WriteTo(const std::wstring& path) const {
  std::string text;
  for (auto& line : lines_) text += line + "\n";
  return WriteBinaryFile(path, text);
}
