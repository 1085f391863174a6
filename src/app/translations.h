#pragma once
// Qt's own texts (the standard dialogs' buttons, labels and messages) in German.

class QCoreApplication;

namespace sonavi {

// Installs Qt's German translations from the system's Qt translation folder; false when none is found
// (the standard dialogs then stay in English).
bool installGermanTranslations(QCoreApplication& app);

} // namespace sonavi
