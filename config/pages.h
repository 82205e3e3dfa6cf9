// The three pages of the configuration sheet. General and Animation edit the
// settings record and store it on OK; Information only shows text.
#pragma once

#include <string>

#include "config/page_rules.h"
#include "framework/property_page.h"
#include "framework/tooltip_ctrl.h"
#include "resources/resource.h"

class CSettings;

// The settings record the pages edit: the application's.
CSettings& PageSettings();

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
  CSettingsPage() : CPropertyPage(IDD_GENERAL) {}

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnResetToDefaults();
  void OnHelp();

 private:
  CToolTipCtrl toolTip;
  DECLARE_PAGE_MESSAGE_MAP()
};

class CAnimationPage : public CPropertyPage {
 public:
  // Takes the check box's flag from the record.
  CAnimationPage();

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
  CToolTipCtrl toolTip;
  DECLARE_PAGE_MESSAGE_MAP()
};

class CInfoPage : public CPropertyPage {
 public:
  // Reads the product version once, for the page's title.
  CInfoPage();

  std::string title;
  std::string text;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool OnInitDialog() override;
  platform::GdiObject OnCtlColor(platform::DcHandle dc, platform::WindowHandle control, std::uint32_t kind);
  void OnWebAddressFocus();
  void OnHelp();

 private:
  CToolTipCtrl toolTip;
  DECLARE_PAGE_MESSAGE_MAP()
};
