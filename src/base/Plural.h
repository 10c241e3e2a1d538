#pragma once
// Which plural form a whole count takes in each language the game speaks (the cardinal rules of
// Unicode's common locale data), so a count label reads "1 pet", "2 питомца", "5 питомцев".
#include <cstdint>
#include <string_view>

namespace pp::plural {

enum class Form { Zero, One, Two, Few, Many, Other };

Form english(int64_t n);
Form russian(int64_t n);
Form arabic(int64_t n);
Form french(int64_t n);
Form portuguese(int64_t n);
Form vietnamese(int64_t n);

// The form for a two-letter language code; a language the game does not speak counts as English.
Form of(std::string_view language, int64_t n);

}  // namespace pp::plural
