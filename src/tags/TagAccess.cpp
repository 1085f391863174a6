/*
 * Holds one shared instance, created on first use. Replacing it drops only this reference, so
 * other holders keep theirs.
 */
#include "tags/TagAccess.h"

#include "tags/clsAudioGenie.h"

namespace sonavi {

namespace {
std::shared_ptr<clsAudioGenie>& shared()
{
    static std::shared_ptr<clsAudioGenie> instance;
    return instance;
}
} // namespace

std::shared_ptr<clsAudioGenie> TagAccess()
{
    if (!shared())
        shared() = std::make_shared<clsAudioGenie>();
    return shared();
}

std::shared_ptr<clsAudioGenie> NewTagAccess()
{
    shared() = std::make_shared<clsAudioGenie>();
    return shared();
}

// After a null instance, the next TagAccess call creates a new one.
void setTagAccess(std::shared_ptr<clsAudioGenie> instance)
{
    shared() = std::move(instance);
}

} // namespace sonavi
