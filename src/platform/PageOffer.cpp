#include "platform/PageOffer.h"

namespace pp::platform {

PageOffer pageOffer() { return {}; }
void askToInstall() {}

}  // namespace pp::platform
