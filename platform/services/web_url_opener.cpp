// In a browser a link opens in a new tab of its own, never in the game's.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/services/url_opener.h"

namespace rw {

namespace {
// The page's ridgewayOpenLink() opens the tab, or (when the browser blocks
// pop-ups) shows the link on the page for the player to follow.
EM_JS(int, openLinkInPage, (const char* url), {
  const link = UTF8ToString(url);
  if (Module.ridgewayOpenLink) return Module.ridgewayOpenLink(link) ? 1 : 0;
  const tab = window.open(link, "_blank");
  if (tab) tab.opener = null;  // the linked page gets no hold on the game's
  return tab ? 1 : 0;
});
}  // namespace

bool showInBrowser(const std::string& url, std::string* error) {
  if (openLinkInPage(url.c_str())) return true;
  *error = "the browser kept the link from opening a new tab: " + url;
  return false;
}

}  // namespace rw
#endif
