// Resource numbers shared by the resource script and the program.
#pragma once

#define IDS_APP_TITLE 0xE000
#define IDC_TRANSPARENT 129
#define IDD_INFORMATION 100
#define IDD_GENERAL 133
#define IDD_ANIMATION 136
#define IDC_INFO_TITLE 1055
