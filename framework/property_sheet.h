// A modal property sheet with OK and Cancel.
#pragma once

#include <string>

class CWnd;

class CPropertySheet {
 public:
  CPropertySheet(const char* caption, CWnd* owner, unsigned startPage = 0);
  virtual ~CPropertySheet() = default;

  // Runs the sheet; true when it was closed with OK.
  bool DoModal();

 protected:
  std::string caption;
  CWnd* owner;
  unsigned startPage;
};
