// Who makes the saver and where to find more, as the Information page shows it.
// The resource script takes the two text lines from here too, so this file holds
// nothing but the preprocessor's definitions.
#pragma once

#define MAKER_NOTICE_LINE "Copyright (c) Tolvane"
#define MAKER_CONTACT_LINE "Mail: mirrowen@tolvane.example"
// The web address: the short form the page shows, and the one that is opened.
#define MAKER_WEB_DISPLAY "www.tolvane.example"
#define MAKER_WEB_ADDRESS "https://www.tolvane.example/"
