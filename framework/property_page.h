// A page of a property sheet, made from a dialog template. The sheet tells it
// when it is first shown, left, applied (OK) and reset (Cancel); commands from
// its controls and control-colour requests go to handlers through a page
// message map.
#pragma once

#include <cstdint>
#include <string>

#include "framework/data_exchange.h"
#include "platform/dialogs.h"

class CPropertyPage;

// One row of a page message map: the messages it takes (commands also by
// notification code and control id) and a thunk that calls the handler.
struct PageMessageMapEntry {
  std::uint32_t firstMessage;
  std::uint32_t lastMessage;
  std::uint32_t code;
  int controlId;
  std::intptr_t (*handler)(CPropertyPage& page, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam);
};
struct PageMessageMap {
  const PageMessageMap* base;
  const PageMessageMapEntry* entries;  // ends with a row whose handler is null
};

// In a page class: DECLARE_PAGE_MESSAGE_MAP(). In its source file:
//   BEGIN_PAGE_MESSAGE_MAP(CMyPage, CPropertyPage)
//     ON_BN_CLICKED(IDC_RESET, OnResetToDefaults)
//     ON_WM_CTLCOLOR()
//   END_PAGE_MESSAGE_MAP()
#define DECLARE_PAGE_MESSAGE_MAP() \
 protected:                        \
  const PageMessageMap* GetPageMessageMap() const override;

#define BEGIN_PAGE_MESSAGE_MAP(theClass, baseClass)           \
  const PageMessageMap* theClass::GetPageMessageMap() const { \
    using ThisClass = theClass;                               \
    using BaseClass = baseClass;                              \
    static const PageMessageMapEntry entries[] = {
#define END_PAGE_MESSAGE_MAP()                                                      \
  {0, 0, 0, 0, nullptr}                                                             \
  }                                                                                 \
  ;                                                                                 \
  static const PageMessageMap map{this->BaseClass::GetPageMessageMap(), entries}; \
  return &map;                                                                      \
  }

#define MW_PAGE_THUNK(body)                                                                        \
  [](CPropertyPage& p, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) -> std::intptr_t { \
    auto& self = static_cast<ThisClass&>(p);                                                       \
    (void)self; (void)message; (void)wParam; (void)lParam;                                         \
    body                                                                                           \
  }
// void handler(): a click on a push button or check box.
#define ON_BN_CLICKED(id, handler)                                                                 \
  {platform::dlg::Command, platform::dlg::Command, platform::dlg::ButtonClicked, id,               \
   MW_PAGE_THUNK(self.handler(); return 0;)},
// void handler(): a text box received the keyboard focus.
#define ON_EN_SETFOCUS(id, handler)                                                                \
  {platform::dlg::Command, platform::dlg::Command, platform::dlg::EditSetFocus, id,                \
   MW_PAGE_THUNK(self.handler(); return 0;)},
// platform::GdiObject OnCtlColor(platform::DcHandle dc, platform::WindowHandle control,
//                                std::uint32_t kind): every control-colour request.
#define ON_WM_CTLCOLOR()                                                                           \
  {platform::dlg::CtlColorFirst, platform::dlg::CtlColorLast, 0, 0,                                \
   MW_PAGE_THUNK(return static_cast<std::intptr_t>(self.OnCtlColor(                                \
       static_cast<platform::DcHandle>(wParam), static_cast<platform::WindowHandle>(lParam),       \
       message - platform::dlg::CtlColorFirst));)},

class CPropertyPage : public platform::DialogPageEvents {
 public:
  explicit CPropertyPage(unsigned templateId) : templateId(templateId) {}
  CPropertyPage(const CPropertyPage&) = delete;
  CPropertyPage& operator=(const CPropertyPage&) = delete;

  unsigned TemplateId() const { return templateId; }
  // The window of one of the page's controls, 0 when there is none.
  platform::WindowHandle GetDlgItem(int controlId) const { return platform::GetDialogItem(m_hWnd, controlId); }
  bool SetDlgItemText(int controlId, const std::string& text) {
    return platform::SetControlText(m_hWnd, controlId, text);
  }
  // Runs DoDataExchange: true from the controls into the members, false the
  // other way. The page's exchanges cannot fail, so it returns true.
  bool UpdateData(bool saveAndValidate = true);

  // The page's sliders.
  void SetSliderRange(int controlId, std::int32_t minimum, std::int32_t maximum) {
    platform::SetSliderRange(m_hWnd, controlId, minimum, maximum);
  }
  void SetSliderPos(int controlId, std::int32_t position) { platform::SetSliderPosition(m_hWnd, controlId, position); }
  std::int32_t GetSliderPos(int controlId) const { return platform::GetSliderPosition(m_hWnd, controlId); }

  // The page's window while the sheet shows it; 0 before it was first shown
  // and after the sheet closed.
  platform::WindowHandle m_hWnd = 0;

 protected:
  // The page's first showing: exchanges the data into the controls.
  virtual bool OnInitDialog();
  // Leaving the page, or OK while it shows: exchanges the data from the
  // controls. False keeps the page showing.
  virtual bool OnKillActive();
  // OK, for a page that was shown.
  virtual void OnOK() {}
  // Cancel.
  virtual void OnCancel() {}
  virtual void DoDataExchange(CDataExchange* dx) {}
  // A control-colour request: the dialog's own brush and colours.
  platform::GdiObject OnCtlColor(platform::DcHandle dc, platform::WindowHandle control, std::uint32_t kind);
  virtual const PageMessageMap* GetPageMessageMap() const;

 private:
  void OnPageInit(platform::WindowHandle page) override;
  bool OnPageKillActive() override { return OnKillActive(); }
  void OnPageApply() override;
  void OnPageReset() override { OnCancel(); }
  bool OnPageMessage(platform::WindowHandle page, std::uint32_t message, std::uintptr_t wParam,
                     std::intptr_t lParam, std::intptr_t& result) override;

  unsigned templateId;
};
