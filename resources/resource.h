// Resource numbers shared by the resource script and the program.
#pragma once

#define IDS_APP_TITLE 0xE000
#define IDC_TRANSPARENT 129
