#include "menu/DailyRewardDestroy.h"

#include "platform/Device.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"

namespace pp {

void DailyRewardDestroy::onStart() {
    // only the day of the month is stored, so the same day of a later month counts as taken
    if (device::dayOfMonth() == profile().getInt(keys::giftDay)) world().destroy(object());
}

}  // namespace pp
