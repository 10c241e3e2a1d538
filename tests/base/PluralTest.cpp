// Each language's plural forms against the integer samples the common locale data lists for
// every form (written as it writes them: "2~4" is a range).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/Plural.h"
#include "scenes/Translations.h"

using pp::plural::Form;

namespace {

// Expands a sample list into its numbers: "0, 2~4" gives 0, 2, 3, 4. The blank after a comma needs
// no trimming because std::stoll skips leading white space. Text that is not a number makes it
// throw.
std::vector<int64_t> samples(const std::string& list) {
    std::vector<int64_t> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t tilde = item.find('~');
        // Without a tilde the length is npos, so substr takes the whole item.
        int64_t from = std::stoll(item.substr(0, tilde));
        // A single number becomes a range from itself to itself, so one inclusive loop serves
        // both.
        int64_t to = tilde == std::string::npos ? from : std::stoll(item.substr(tilde + 1));
        for (int64_t n = from; n <= to; ++n) out.push_back(n);
    }
    return out;
}

struct Case {
    const char* language;
    Form form;
    const char* integers;
};

// The samples include numbers where a rule on the last digit alone fails: Russian 21 is One, but
// 11, within "5~19", is Many. In Arabic 103 is Few like 3, while 100 to 102 are Other.
const Case kCases[] = {
    {"en", Form::One, "1"},
    {"en", Form::Other, "0, 2~16, 100, 1000, 10000, 100000, 1000000"},
    {"ru", Form::One, "1, 21, 31, 41, 51, 61, 71, 81, 101, 1001"},
    {"ru", Form::Few, "2~4, 22~24, 32~34, 42~44, 52~54, 62, 102, 1002"},
    {"ru", Form::Many, "0, 5~19, 100, 1000, 10000, 100000, 1000000"},
    {"ar", Form::Zero, "0"},
    {"ar", Form::One, "1"},
    {"ar", Form::Two, "2"},
    {"ar", Form::Few, "3~10, 103~110, 1003"},
    {"ar", Form::Many, "11~26, 111, 1011"},
    {"ar", Form::Other, "100~102, 200~202, 300~302, 400~402, 500~502, 600, 1000, 10000, 100000, 1000000"},
    {"fr", Form::One, "0, 1"},
    {"fr", Form::Many, "1000000, 2000000, 3000000"},
    {"fr", Form::Other, "2~17, 100, 1000, 10000, 100000"},
    {"pt", Form::One, "0, 1"},
    {"pt", Form::Many, "1000000, 2000000, 3000000"},
    {"pt", Form::Other, "2~17, 100, 1000, 10000, 100000"},
    {"vi", Form::Other, "0~15, 100, 1000, 10000, 100000, 1000000"},
};

}  // namespace

TEST(Plural, EveryLanguagePutsEachSampleInItsForm) {
    for (const Case& c : kCases)
        for (int64_t n : samples(c.integers))
            EXPECT_EQ(pp::plural::of(c.language, n), c.form) << c.language << " " << n;
}

TEST(Plural, ExtremeAndUnknownInputsStillGiveAForm) {
    EXPECT_EQ(pp::plural::of("ru", -21), Form::One) << "the sign does not count";
    // The magnitude of INT64_MIN is one more than INT64_MAX, so plainly negating it would
    // overflow. The two magnitudes end in 08 and 07, both within the 03 to 10 endings that the
    // Arabic samples above put in Few, so the forms must agree.
    EXPECT_EQ(pp::plural::of("ar", INT64_MIN), pp::plural::of("ar", INT64_MAX));
    EXPECT_EQ(pp::plural::of("de", 1), Form::One) << "a language without rules counts as English";
    EXPECT_EQ(pp::plural::of("", 7), Form::Other);
}

TEST(Plural, CountLabelsReadInTheirLanguagesForm) {
    struct Label {
        int n;
        // A pointer to member picks which language's string of the phrase a row checks.
        std::string pp::scenes::Phrase::*language;
        const char* shown;
    };
    using P = pp::scenes::Phrase;
    // The numbers are chosen to reach different forms: Russian 21, 3 and 10 are One, Few and Many,
    // and Arabic 10, 25 and 100 are Few, Many and Other. A label must therefore pick its word by
    // the form and not merely put the number in front.
    const Label labels[] = {
        {1, &P::en, "1 pet"},        {25, &P::en, "25 pets"},    {21, &P::ru, "21 питомец"}, {3, &P::ru, "3 питомца"},
        {10, &P::ru, "10 питомцев"}, {10, &P::ar, "10 حيوانات"}, {25, &P::ar, "25 حيوانًا"},  {100, &P::ar, "100 حيوان"},
        {1, &P::fr, "1 animal"},     {50, &P::pt, "50 bichos"},  {5, &P::vi, "5 thú cưng"},
    };
    // The call binds before .*, so the phrase is built for n first and the row's language is then
    // read from it.
    for (const Label& l : labels) EXPECT_EQ(pp::scenes::phrase::pets(l.n).*l.language, l.shown) << l.n;
}
