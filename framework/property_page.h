// A page of a property sheet, made from a dialog template.
#pragma once

#include <string>

#include "platform/platform.h"

class CPropertyPage : public platform::PropertyPageEvents {
 public:
  explicit CPropertyPage(unsigned templateId) : templateId(templateId) {}

  unsigned TemplateId() const { return templateId; }
  bool SetDlgItemText(int controlId, const std::string& text) {
    return platform::SetDialogItemText(m_hWnd, controlId, text);
  }
  // The page's window, 0 until the page was first shown.
  platform::WindowHandle m_hWnd = 0;

 protected:
  // The page's first showing.
  virtual bool OnInitDialog() { return true; }
  // Leaving the page; false keeps it showing.
  virtual bool OnKillActive() { return true; }
  // OK, for a page that was shown.
  virtual void OnOK() {}
  // Cancel.
  virtual void OnCancel() {}

 private:
  void OnPageInit(platform::WindowHandle page) override {
    m_hWnd = page;
    OnInitDialog();
  }
  bool OnPageKillActive() override { return OnKillActive(); }
  void OnPageApply() override { OnOK(); }
  void OnPageReset() override { OnCancel(); }

  unsigned templateId;
};
