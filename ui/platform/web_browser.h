// Opening a web page in the user's browser.
//
// The page is handed to xdg-open as one argument of its own, never through a
// shell, and only http, https and file addresses are accepted, so no text of
// an address can become a command or an option.
#pragma once

#include <string>

namespace vantrel {

// True for an address openWebPage accepts.
bool isWebAddress(const std::string& url);
// Starts xdg-open with the address; false when the address is refused or the
// program cannot be started. Does not wait for the browser.
bool openWebPage(const std::string& url);

}  // namespace vantrel
