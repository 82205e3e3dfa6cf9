// The three pages of the configuration sheet. General and Animation edit the
// settings record and store it on OK; Information only shows text.
#pragma once

#include <string>

#include "config/page_rules.h"
#include "framework/property_page.h"
#include "framework/tooltip_ctrl.h"
#include "resources/resource.h"

#include "config/page_context.h"

// A page's sliders, for the page rules.
class CPageSliders : public SliderPanel {
 public:
  explicit CPageSliders(CPropertyPage& page) : page(page) {}
  void SetSliderRange(int controlId, std::int32_t minimum, std::int32_t maximum) override {
    page.SetSliderRange(controlId, minimum, maximum);
  }
  void SetSliderPosition(int controlId, std::int32_t position) override { page.SetSliderPos(controlId, position); }
  std::int32_t GetSliderPosition(int controlId) override { return page.GetSliderPos(controlId); }

 private:
  CPropertyPage& page;
};

class CSettingsPage : public CPropertyPage {
 public:
  explicit CSettingsPage(CPageContext& context) : CPropertyPage(IDD_GENERAL), context(context) {}

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnResetToDefaults();
  void OnHelp();

 private:
  CPageContext& context;
  CToolTipCtrl toolTip;
  DECLARE_PAGE_MESSAGE_MAP()
};

class CAnimationPage : public CPropertyPage {
 public:
  // Takes the check box's flag from the record.
  explicit CAnimationPage(CPageContext& context);

  // What the text box says about colour animation on this display.
  std::string infoText;
  // The check box: 1 ticked, 0 not.
  int useAnimation;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnResetToDefaults();
  void OnHelp();

 private:
  CPageContext& context;
  CToolTipCtrl toolTip;
  DECLARE_PAGE_MESSAGE_MAP()
};

class CInfoPage : public CPropertyPage {
 public:
  // Reads the product version once, for the page's title.
  explicit CInfoPage(CPageContext& context);

  std::string title;
  std::string text;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool OnInitDialog() override;
  platform::GdiObject OnCtlColor(platform::DcHandle dc, platform::WindowHandle control, std::uint32_t kind);
  void OnWebAddressFocus();
  void OnHelp();

 private:
  CPageContext& context;
  CToolTipCtrl toolTip;
  DECLARE_PAGE_MESSAGE_MAP()
};
