#pragma once
#include <string>
#include <vector>

// Everything the stand-in saw, one line each (UTF-8): requests, queries, message boxes,
// dialogs, menus. Printed as it happens; scripts check it and write it to a file.
class HostLog {
 public:
  void Add(const std::string& line);
  // A fault of the plug-in seen by the host (a malformed request, a wrong plug-in id):
  // logged and counted; the run then fails.
  void Error(const std::string& line);
  int Errors() const { return errors_; }
  // Expectations look only at the lines after the mark.
  void Mark() { mark_ = lines_.size(); }
  int Count(const std::string& part) const;
  int CountEndingWith(const std::string& prefix, const std::string& suffix) const;
  bool WriteTo(const std::wstring& path) const;

 private:
  std::vector<std::string> lines_;
  size_t mark_ = 0;
  int errors_ = 0;
};

HostLog& Log();
