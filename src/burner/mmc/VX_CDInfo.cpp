/*
 * Reads the disc record once the drive is ready and derives the rounded size and the MSF addresses
 * from it.
 */
#include "mmc/VX_CDInfo.h"

#include <cmath>

namespace discwright {

bool VX_CDInfo::GetInfo(const QString& id)
{
    if (!mmc_.WaitUnitReady(id))
        return false;
    record_ = mmc_.GetDiscInfo(id);
    size_ = qint64(std::llround(record_.size));
    leadIn_.setLBA(record_.leadInLBA);
    leadOut_.setLBA(record_.leadOutLBA);
    return true;
}

} // namespace discwright
