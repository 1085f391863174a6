#include "tags/tagreadbeside.h"

#include "core/besidework.h"

namespace sonavi {

TagReadBeside::TagReadBeside(QObject* parent)
    : QObject(parent)
{
}

void TagReadBeside::start(Work work)
{
    const quint64 ticket = ++latest_;
    pending_ = true;
    // Answers reach this object only while it lives; a superseded one is dropped here.
    runBeside<Shown>(
        *this, std::move(work),
        [this, ticket](Shown shown) {
            if (ticket != latest_)
                return;
            pending_ = false;
            if (shown)
                shown();
        },
        kNoDeadline);
}

void TagReadBeside::cancel()
{
    ++latest_;
    pending_ = false;
}

} // namespace sonavi
