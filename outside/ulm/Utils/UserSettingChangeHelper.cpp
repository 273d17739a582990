/*
 * Keeps at most one registered helper: constructing a new one deletes the old.
 */
#include "outside/ulm/Utils/UserSettingChangeHelper.h"

namespace Ulm {
namespace Utils {
namespace {
UserSettingChangeHelper* instance = nullptr;
}

UserSettingChangeHelper::UserSettingChangeHelper(Data::UserLocalDataDb*)
{
    delete instance;
    instance = this;
}

UserSettingChangeHelper::~UserSettingChangeHelper()
{
    // Clears the pointer however the object is deleted, so Destroy() can be called twice.
    if (instance == this)
        instance = nullptr;
}

UserSettingChangeHelper* UserSettingChangeHelper::Instance()
{
    return instance;
}

void UserSettingChangeHelper::Destroy()
{
    delete instance;
}

} // namespace Utils
} // namespace Ulm
