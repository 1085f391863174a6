#include "core/toolenvironment.h"

#ifdef Q_OS_UNIX
#include <clocale>
#include <cstring>
#include <langinfo.h>
#endif

namespace sonavi {

namespace {

// Whether the locale of that name exists here and has UTF-8 as its character set: a name alone does not tell, as
// "de_DE.UTF-8" in a container without generated locales gives C.
bool isUtf8Locale(const QString& name)
{
#ifdef Q_OS_UNIX
    if (name.isEmpty())
        return false;
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, name.toLocal8Bit().constData(), locale_t(nullptr));
    if (!locale)
        return false;
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    ::freelocale(locale);
    return utf8;
#else
    Q_UNUSED(name);
    return true;
#endif
}

} // namespace

QProcessEnvironment toolEnvironment(QProcessEnvironment environment)
{
    const QString utf8 = QStringLiteral("C.UTF-8");
    const QString all = environment.value(QStringLiteral("LC_ALL"));
    if (!all.isEmpty()) {
        if (!isUtf8Locale(all))
            environment.insert(QStringLiteral("LC_ALL"), utf8);
        return environment;
    }
    QString ctype = environment.value(QStringLiteral("LC_CTYPE"));
    if (ctype.isEmpty())
        ctype = environment.value(QStringLiteral("LANG"));
    if (!isUtf8Locale(ctype))
        environment.insert(QStringLiteral("LC_CTYPE"), utf8);
    return environment;
}

} // namespace sonavi
