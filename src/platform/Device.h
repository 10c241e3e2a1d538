#pragma once
// Device services: the local date and the system language. The console can set both, so that
// tests and testers can play any day in any language.
#include <string>

namespace pp::device {

struct Date {
    int year = 2000, month = 1, day = 1;
};

Date today();                 // the device's local date (or the one set below)
int dayOfMonth();             // 1..31
std::string shortDateText();  // names the local calendar day, e.g. "2026-12-23"
void setDate(const Date& d);  // from now on (console `date`)
void clearDate();

std::string language();                     // two-letter code: "en", "ru", "ar", "fr", "pt", "vi", "de", ...
void setLanguage(const std::string& code);  // console `language`
void clearLanguage();

bool parseDate(const std::string& text, Date& out);  // YYYY-MM-DD, a real calendar day

}  // namespace pp::device
