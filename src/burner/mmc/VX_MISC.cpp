/*
 * Converts between block addresses and minute:second:frame values, at 75 frames a second and 4500
 * a minute, and offers bit helpers that are defined for every shift count. VX_MSF keeps the three
 * parts and leaves the arithmetic to VX_MISC. Setting it from a block address goes through text,
 * which LBA2MSF writes and MSF2Parts reads back.
 */
#include "mmc/VX_MISC.h"

#include <algorithm>

namespace discwright {

namespace {

QString msfTwoDigits(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Leading decimal digits (after blanks and a sign) as a number; anything else gives 0.
qint32 msfLeadingNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // Stopping once the value reaches the 32-bit limit keeps a long digit string from overflowing
    // the 64-bit sum.
    for (; i < text.size() && text[i].isDigit() && value < 0x7FFFFFFF; ++i)
        value = value * 10 + text[i].digitValue();
    value = std::min<qint64>(value, 0x7FFFFFFF);
    return qint32(negative ? -value : value);
}

} // namespace

bool VX_MISC::IsBitSet(quint8 InByte, quint8 Bit)
{
    return Bit < 8 && (InByte & (1u << Bit)) != 0;
}

VX_MSF VX_MISC::MSF2Parts(const QString& MSF)
{
    // Fields of two digits and a separator each, as LBA2MSF writes them.
    auto field = [](QStringView text) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        return msfLeadingNumber(colon < 0 ? text : text.left(colon));
    };
    VX_MSF result;
    QStringView rest(MSF);
    result.setM(field(rest));
    // For "02:10:33" each step drops two digits and a colon. The min keeps the offset inside short
    // text, so "02" gives 0 seconds and 0 frames.
    rest = rest.mid(std::min<qsizetype>(3, rest.size()));
    result.sets(field(rest));
    rest = rest.mid(std::min<qsizetype>(3, rest.size()));
    result.setF(msfLeadingNumber(rest));
    return result;
}

qint32 VX_MISC::MSF2LBA(qint32 mins, qint32 secs, qint32 frames, bool positive)
{
    // Address 0 lies at 00:02:00, which is 150 frames in. The 64-bit sum avoids overflow for large
    // parts.
    qint64 lba = qint64(mins) * 4500 + qint64(secs) * 75 + frames - 150;
    // Minutes from 90 up can stand for addresses before the start: 99:59:74 gives 449849 - 450000
    // = -151.
    if (!positive && mins >= 90)
        lba -= 450000;
    return qint32(lba);
}

QString VX_MISC::LBA2MSF(qint32 LBA)
{
    qint64 lba = LBA;
    // The reverse of that wrap: -151 becomes 449999 and reads 99:59:74, while 0 becomes 150 and
    // reads 00:02:00.
    lba += lba >= -150 ? 150 : 450150;
    const qint64 m = lba / 4500;
    const qint64 s = (lba - 4500 * m) / 75;
    const qint64 f = lba - 4500 * m - 75 * s;
    return msfTwoDigits(m) + QLatin1Char(':') + msfTwoDigits(s) + QLatin1Char(':') + msfTwoDigits(f);
}

qint32 VX_MISC::RShift(qint32 lThis, qint32 lBits)
{
    if (lBits < 1)
        return lThis;
    // C++ leaves shifts of 32 or more undefined, so they are answered here.
    if (lBits > 31)
        return 0;
    // The unsigned shift fills with zeros and not the sign: -1 shifted by 28 gives 15.
    return qint32(quint32(lThis) >> lBits);
}

qint32 VX_MISC::LShift(qint32 lThis, qint32 lBits)
{
    if (lBits <= 0)
        return lThis;
    if (lBits > 31)
        return 0;
    return qint32(quint32(lThis) << lBits);
}

QString VX_MSF::MSF() const
{
    return msfTwoDigits(m_) + QLatin1Char(':') + msfTwoDigits(s_) + QLatin1Char(':') + msfTwoDigits(f_);
}

void VX_MSF::setMSF(const QString& aval)
{
    *this = VX_MISC::MSF2Parts(aval);
}

qint32 VX_MSF::LBA() const
{
    return VX_MISC::MSF2LBA(m_, s_, f_, true);
}

void VX_MSF::setLBA(qint32 lba)
{
    setMSF(VX_MISC::LBA2MSF(lba));
}

} // namespace discwright
