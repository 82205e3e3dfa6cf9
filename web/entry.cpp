// The page's entry point: the settings from the page's address, then a still
// when the address gives a simulated time, otherwise the saver in the page.
#include "app/saver_app.h"
#include "framework/win_app.h"
#include "platform/web/page.h"
#include "web/page_address.h"
#include "web/page_runner.h"

int main() {
  if (AfxGetApp() == nullptr) return 1;
  const PageOptions options = ReadPageAddress(platform::web::PageQuery(), platform::web::ConsoleWarning);
  return options.milliseconds ? DrawStill(SaverApp(), options) : RunPage(SaverApp(), options);
}
