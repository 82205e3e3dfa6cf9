// The three pages of the configuration sheet. Their controls and rules are
// still to come; for now the Information page shows its title.
#pragma once

#include <string>

#include "framework/property_page.h"
#include "resources/resource.h"

class CSettingsPage : public CPropertyPage {
 public:
  CSettingsPage() : CPropertyPage(IDD_GENERAL) {}
};

class CAnimationPage : public CPropertyPage {
 public:
  CAnimationPage() : CPropertyPage(IDD_ANIMATION) {}
};

class CInfoPage : public CPropertyPage {
 public:
  // Reads the product version once, for the page's title.
  CInfoPage();

  std::string title;

 protected:
  bool OnInitDialog() override;
};
