#include <cctype>
#include <cstring>

#include "platform/HttpClient.h"

namespace pp::http {

bool isHttpUrl(const std::string& url) {
    auto startsWith = [&](const char* p) {
        size_t n = std::strlen(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace pp::http
