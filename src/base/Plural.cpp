#include "base/Plural.h"

#include <cstdint>

namespace pp::plural {

namespace {
// The rules read the count's absolute value.
int64_t whole(int64_t n) { return n < 0 ? (n == INT64_MIN ? INT64_MAX : -n) : n; }
// French and Portuguese: whole millions take the form that reads "de" ("1 000 000 d'animaux").
bool wholeMillions(int64_t i) { return i != 0 && i % 1000000 == 0; }
}  // namespace

Form english(int64_t n) { return whole(n) == 1 ? Form::One : Form::Other; }

Form russian(int64_t n) {
    int64_t i = whole(n), mod10 = i % 10, mod100 = i % 100;
    if (mod10 == 1 && mod100 != 11) return Form::One;
    if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return Form::Few;
    return Form::Many;  // 0, 5..9 and 11..14 at the end; "Other" is for fractions only
}

Form arabic(int64_t n) {
    int64_t i = whole(n), mod100 = i % 100;
    if (i == 0) return Form::Zero;
    if (i == 1) return Form::One;
    if (i == 2) return Form::Two;
    if (mod100 >= 3 && mod100 <= 10) return Form::Few;
    if (mod100 >= 11) return Form::Many;
    return Form::Other;
}

Form french(int64_t n) {
    int64_t i = whole(n);
    if (i <= 1) return Form::One;
    return wholeMillions(i) ? Form::Many : Form::Other;
}

Form portuguese(int64_t n) { return french(n); }

Form vietnamese(int64_t) { return Form::Other; }

Form of(std::string_view language, int64_t n) {
    if (language == "ru") return russian(n);
    if (language == "ar") return arabic(n);
    if (language == "fr") return french(n);
    if (language == "pt") return portuguese(n);
    if (language == "vi") return vietnamese(n);
    return english(n);
}

}  // namespace pp::plural
