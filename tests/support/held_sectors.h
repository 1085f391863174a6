#pragma once
// A disc image whose sectors stand still, as an image on a share whose server pauses: the reads of the image's BIN
// that touch the held sectors wait until the test lets them go. libcdio reads an image through the C library's
// fread, which this stand-in takes the place of while a hold is made. A read on the window's thread does not wait
// (it would hold the test with the window): it is noted, and the test fails on that.

#include <QString>
#include <memory>

namespace sonavi::test {

struct HeldSectorsState;

class HeldSectors {
public:
    // Sectors [from, to) of the BIN at bin, 2352 bytes each.
    HeldSectors(const QString& bin, int from, int to);
    // Lets the waiting reads go.
    ~HeldSectors();
    HeldSectors(const HeldSectors&) = delete;
    HeldSectors& operator=(const HeldSectors&) = delete;

    // Whether a read waits now.
    bool held() const;
    // Whether a read has come to the held sectors (on any thread).
    bool reached() const;
    // Whether a read of the held sectors came on the window's thread.
    bool readOnWindowThread() const;
    // Lets the waiting reads go, and those to come.
    void release();

private:
    std::shared_ptr<HeldSectorsState> state_;
};

} // namespace sonavi::test
