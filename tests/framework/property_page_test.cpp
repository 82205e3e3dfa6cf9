#include <gtest/gtest.h>

#include "framework/property_page.h"
#include "host_fixture.h"
#include "platform/host/dialogs_control.h"

namespace {
namespace host = platform::host;
constexpr platform::WindowHandle kPage = 0x601;
constexpr int kBox = 10, kText = 11, kButton = 12, kField = 13;

// A page with a check box and a text in its data, and handlers that note their calls.
class CBasePage : public CPropertyPage {
 public:
  CBasePage() : CPropertyPage(1) {}
  std::vector<std::string> calls;
  int flag = 1;
  std::string text = "first";

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Check(dx, kBox, flag);
    DDX_Text(dx, kText, text);
  }
  void OnButton() { calls.push_back("base button"); }
  void OnField() { calls.push_back("base field"); }
  DECLARE_PAGE_MESSAGE_MAP()
};
BEGIN_PAGE_MESSAGE_MAP(CBasePage, CPropertyPage)
  ON_BN_CLICKED(kButton, OnButton)
  ON_EN_SETFOCUS(kField, OnField)
END_PAGE_MESSAGE_MAP()

class CDerivedPage : public CBasePage {
 protected:
  void OnButton() { calls.push_back("derived button"); }
  platform::GdiObject OnCtlColor(platform::DcHandle dc, platform::WindowHandle control, std::uint32_t kind) {
    calls.push_back("colour " + std::to_string(kind));
    return CPropertyPage::OnCtlColor(dc, control, kind);
  }
  DECLARE_PAGE_MESSAGE_MAP()
};
BEGIN_PAGE_MESSAGE_MAP(CDerivedPage, CBasePage)
  ON_BN_CLICKED(kButton, OnButton)
  ON_WM_CTLCOLOR()
END_PAGE_MESSAGE_MAP()

class PropertyPageTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    host::ResetDialogs();
    events().OnPageInit(kPage);
  }
  void TearDown() override {
    host::ResetDialogs();
    HostTest::TearDown();
  }
  platform::DialogPageEvents& events() { return page; }
  // Hands the page a message of its dialog; true when it handled it.
  bool Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam = 0) {
    std::intptr_t result = 0;
    return events().OnPageMessage(kPage, message, wParam, lParam, result);
  }
  static std::uintptr_t Command(int id, std::uint32_t code) { return (std::uintptr_t{code} << 16) | id; }

  CDerivedPage page;
};

TEST_F(PropertyPageTest, CommandsReachTheHandlerOfTheirControlAndCode) {
  struct Case {
    int id;
    std::uint32_t code;
    const char* call;  // null: not handled
  };
  const Case cases[] = {{kButton, platform::dlg::ButtonClicked, "derived button"},
                        {kField, platform::dlg::EditSetFocus, "base field"},
                        {kField, platform::dlg::ButtonClicked, nullptr},
                        {kButton, platform::dlg::EditSetFocus, nullptr},
                        {kBox, platform::dlg::ButtonClicked, nullptr}};
  for (const auto& c : cases) {
    page.calls.clear();
    EXPECT_EQ(Send(platform::dlg::Command, Command(c.id, c.code)), c.call != nullptr) << c.id << " " << c.code;
    EXPECT_EQ(page.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
  }
}

TEST_F(PropertyPageTest, EveryControlColourRequestReachesTheHandler) {
  for (std::uint32_t message = platform::dlg::CtlColorFirst; message <= platform::dlg::CtlColorLast; ++message) {
    std::intptr_t brush = 0;
    ASSERT_TRUE(events().OnPageMessage(kPage, message, 0x77, 0, brush));
    EXPECT_EQ(brush, static_cast<std::intptr_t>(host::kDefaultControlBrush));
    EXPECT_EQ(page.calls.back(), "colour " + std::to_string(message - platform::dlg::CtlColorFirst));
  }
  EXPECT_FALSE(Send(platform::dlg::CtlColorLast + 1, 0));
}

TEST_F(PropertyPageTest, DataGoesIntoTheControlsAtFirstShowingAndBackOnLeaving) {
  // The first showing put the members' values into the controls.
  EXPECT_TRUE(host::FindControl(kPage, kBox)->checked);
  EXPECT_EQ(host::FindControl(kPage, kText)->text, "first");
  host::SetControlChecked(kPage, kBox, false);
  page.flag = 7;  // any value but 0 ticks the box
  page.text = "shown";
  page.UpdateData(false);
  EXPECT_TRUE(host::FindControl(kPage, kBox)->checked);
  EXPECT_EQ(host::FindControl(kPage, kText)->text, "shown");
  host::FindControl(kPage, kText)->text = "typed";
  EXPECT_TRUE(events().OnPageKillActive());
  EXPECT_EQ(page.flag, 1);
  EXPECT_EQ(page.text, "typed");
  host::SetControlChecked(kPage, kBox, false);
  events().OnPageKillActive();
  EXPECT_EQ(page.flag, 0);
}
}  // namespace
