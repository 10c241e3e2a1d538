#include "platform/Device.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace pp::device {

namespace {
std::optional<Date>& dateOverride() {
    static std::optional<Date> d;
    return d;
}
std::optional<std::string>& languageOverride() {
    static std::optional<std::string> l;
    return l;
}
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

Date today() {
    if (dateOverride()) return *dateOverride();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0.
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int dayOfMonth() { return today().day; }

std::string shortDateText() {
    Date d = today();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

void setDate(const Date& d) { dateOverride() = d; }
void clearDate() { dateOverride().reset(); }

namespace {
// LANGUAGE, LC_ALL, LC_MESSAGES, LANG in the usual order of precedence
std::string systemLanguage() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
        std::string code;
        for (char c : s) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            code += char(std::tolower(static_cast<unsigned char>(c)));
        }
        if (code.size() >= 2) return code.substr(0, 2);
    }
    return "en";
}
}  // namespace

std::string language() {
    if (languageOverride()) return *languageOverride();
    // the environment is read once: the layout asks every frame, and it does not change meanwhile
    static const std::string system = systemLanguage();
    return system;
}

void setLanguage(const std::string& code) { languageOverride() = code; }
void clearLanguage() { languageOverride().reset(); }

bool parseDate(const std::string& text, Date& out) {
    int y, m, d;
    char tail;
    // The fourth field catches trailing text: "2026-12-23x" converts four items and is refused, as
    // only exactly three pass.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    // February gets its extra day in 2024 and 2000 but not in 1900. out is written only after this
    // check, so a refused text leaves it untouched.
    int maxd = days[m - 1] + (m == 2 && leap(y) ? 1 : 0);
    if (d > maxd) return false;
    out = Date{y, m, d};
    return true;
}

}  // namespace pp::device
