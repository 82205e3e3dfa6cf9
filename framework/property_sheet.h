// A modal property sheet with OK and Cancel.
#pragma once

#include <string>
#include <vector>

class CWnd;
class CPropertyPage;

class CPropertySheet {
 public:
  CPropertySheet(const char* caption, CWnd* owner, unsigned startPage = 0);
  virtual ~CPropertySheet() = default;

  // Pages show in the order they are added; the sheet does not own them.
  void AddPage(CPropertyPage* page);
  // Runs the sheet; true when it was closed with OK.
  bool DoModal();

 protected:
  std::string caption;
  CWnd* owner;
  unsigned startPage;
  std::vector<CPropertyPage*> pages;
};
