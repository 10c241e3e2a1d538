#include "services/StaticBass.h"

namespace pp {

int StaticBass::ShowSphAds = 0;

}  // namespace pp
