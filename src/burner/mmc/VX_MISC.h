#pragma once
// Disc addresses and bit arithmetic shared by the command layer and its callers.

#include <QString>
#include <QtGlobal>

namespace discwright {

class VX_MSF;

class VX_MISC {
public:
    static bool IsBitSet(quint8 InByte, quint8 Bit);
    static VX_MSF MSF2Parts(const QString& MSF);
    // Lead-in addresses (m >= 90 with positive false) come out negative.
    static qint32 MSF2LBA(qint32 mins, qint32 secs, qint32 frames, bool positive);
    static QString LBA2MSF(qint32 LBA);
    // Logical (unsigned) shifts of a 32-bit value; a count outside 1..31 gives the value (n < 1) or 0 (n > 31).
    static qint32 RShift(qint32 lThis, qint32 lBits);
    static qint32 LShift(qint32 lThis, qint32 lBits);
};

// One minute/second/frame address; starts at 00:00:00.
class VX_MSF {
public:
    QString MSF() const;
    void setMSF(const QString& aval);
    qint32 LBA() const;
    void setLBA(qint32 lba);
    qint32 M() const { return m_; }
    void setM(qint32 v) { m_ = v; }
    qint32 s() const { return s_; }
    void sets(qint32 v) { s_ = v; }
    qint32 F() const { return f_; }
    void setF(qint32 v) { f_ = v; }

private:
    qint32 m_ = 0;
    qint32 s_ = 0;
    qint32 f_ = 0;
};

} // namespace discwright
