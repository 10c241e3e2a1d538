// The runner's command line and the value parsers it shares with the console (numbers, dates,
// quoted text): any words, any bytes. A bad command line is an error message, never a crash; a
// good one holds values inside their documented ranges; quoted text reads back unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Recorder.h"
#include "base/ParseInt.h"
#include "platform/Device.h"

namespace {

// Words are separated by NUL bytes (as argv is).
std::vector<std::string> words(const uint8_t* data, size_t size) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            out.emplace_back();
        else
            out.back() += char(data[i]);
    }
    return out;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pp::app;
    std::vector<std::string> args = words(data, size);
    ParseResult r = parseOptions(args);
    if (r.error.empty()) {
        const Options& o = r.options;
        check(o.frameTime >= 0.0001f && o.frameTime <= 10);
        check(o.screenWidth > 0 && o.screenHeight > 0 && o.screenWidth <= 100000 && o.screenHeight <= 100000);
        check(!o.frames || *o.frames >= 0);
        check(!o.seconds || (*o.seconds >= 0 && *o.seconds <= 1e6));
        check(!o.balance || (*o.balance >= 1 && *o.balance <= 1000000));
        check(!o.jobs || (*o.jobs >= 1 && *o.jobs <= 1024));
    }
    for (const std::string& w : args) {
        long long n;
        double d;
        if (pp::parseInt(w, n)) check(!w.empty());
        if (parseFloat(w, d)) check(std::isfinite(d));
        pp::device::Date date;
        if (pp::device::parseDate(w, date))
            check(date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31);
        std::string text;
        pp::app::Recorder::unquote(w, text);
        check(pp::app::Recorder::unquote(pp::app::Recorder::quote(w), text) && text == w);
    }
    return 0;
}
