// Resource numbers shared by the resource script and the program.
#pragma once

#define IDS_APP_TITLE 0xE000
#define IDC_TRANSPARENT 129
#define IDI_MIRROWEN2 1

// Dialog templates of the configuration pages.
#define IDD_INFORMATION 100
#define IDD_GENERAL 133
#define IDD_ANIMATION 136

// A control that the program never looks up by number.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Controls of the General page.
#define IDC_SPEED_LABEL 1011
#define IDC_MIN_TIME 1037
#define IDC_MAX_TIME 1038
#define IDC_CLEAR_SCREEN 1040
#define IDC_SPEED 1041
#define IDC_MAX_COLORS 1042
#define IDC_RESET 1043
#define IDC_USE_SHAPES 1044
#define IDC_USE_CURVES 1045

// Controls of the Animation page.
#define IDC_ANIMATION 1051
#define IDC_ANIMATION_INFO 1052
#define IDC_ANIMATION_LABEL 1053
#define IDC_USE_ANIMATION 1054

// Controls of the Information page.
#define IDC_INFO_TEXT 1000
#define IDC_INFO_TITLE 1055
#define IDC_WEB_ADDRESS 1057

// Every page's Help button.
#define IDC_HELP_BUTTON 1056
