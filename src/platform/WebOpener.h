#pragma once
// Opens a web address in the device's browser or store app. Only http and https addresses
// without whitespace or control characters are accepted; the address goes to the opener as one
// argument, never through a shell. Headless runs only log the address.
#include <string>

namespace pp::web {

// True when the address was accepted and handed on (or logged in a headless run).
bool openUrl(const std::string& url);

// An address openUrl accepts.
bool isOpenableUrl(const std::string& url);

// Headless runs (tests, the console runner) log instead of opening a browser.
void setHeadless(bool headless);
bool headless();

}  // namespace pp::web
