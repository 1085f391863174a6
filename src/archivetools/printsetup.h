#pragma once
// What the archive print dialog holds, without the window: the six columns (the field each prints, the
// borders in twips of the preview strip, the widths in printer pixels), orientation and margin, and the
// printer's figures. Every change runs the handling that the dialog's controls would run, nested where a
// handling changes another control, so that the window only shows this state.

#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace sonavi {

// The printer as the dialog sets and reads it.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual QString name() const = 0;
    // Pixel unit and the orientation asked for.
    virtual void setLandscape(bool landscape) = 0;
    // The orientation the printer reports.
    virtual bool landscape() const = 0;
    // The printable area in printer pixels.
    virtual QSize printableArea() const = 0;
};

inline const QString Deaktiviert = QStringLiteral("deaktiviert");

class ArchivePrintSetup {
public:
    static constexpr int Columns = 6;
    static constexpr int Rand = 400;
    static constexpr double PreviewWidth = 9255;

    ArchivePrintSetup(int titles, PrintDevice& printer, const QLocale& locale = QLocale());

    // The items of list c (1 to 6).
    static QStringList items(int c);

    // Column c (1 to 6); the margin line is border 0.
    const QString& choice(int c) const { return at(choice_, c); }
    double border(int c) const { return at(x_, c); }
    bool borderShown(int c) const { return at(lineShown_, c); }
    bool buttonsEnabled(int c) const { return at(buttons_, c); }
    bool widthEnabled(int c) const { return at(widthEnabled_, c); }
    const QString& widthText(int c) const { return at(widthText_, c); }
    bool nameShown(int c) const { return at(nameShown_, c); }
    const QString& nameText(int c) const { return at(nameText_, c); }
    double nameLeft(int c) const { return at(nameLeft_, c); }

    bool landscapeTicked() const { return landscape_; }
    bool marginTicked() const { return margin_; }
    int titles() const { return titles_; }
    const QString& printerName() const { return printerName_; }
    const QString& dimensions() const { return dimensions_; }
    int pages() const { return pages_; }
    const QString& status() const { return status_; }
    void setStatus(const QString& text) { status_ = text; }
    // The page picture Shape1 in twips (left fixed).
    QRect pagePicture() const { return pagePicture_; }
    int pressedColumn() const { return indexX_; }

    // The user picks item in list c.
    void choose(int c, const QString& item);
    void setLandscape(bool ticked);
    void setMargin(bool ticked);
    // A "<" or ">" button of column c goes down.
    void press(int c);
    // One tick of a held "<" or ">" button.
    void narrowStep();
    void widenStep();

    // UpdatePrintArea: printer unit and orientation, and everything that follows from them.
    void UpdatePrintArea();

private:
    template <typename T>
    static const T& at(const std::array<T, Columns + 1>& a, int c) { return a[static_cast<size_t>(c)]; }
    template <typename T>
    static T& at(std::array<T, Columns + 1>& a, int c) { return a[static_cast<size_t>(c)]; }

    // A change of list c's selection by the dialog's own code; a list without the item keeps its selection.
    void select(int c, const QString& item);
    void choiceHandling(int c);
    void setPosition(int c, double x);
    QString columnWidthText(int c) const;

    PrintDevice& printer_;
    QLocale locale_;
    int titles_;
    std::array<QString, Columns + 1> choice_;
    std::array<double, Columns + 1> x_ {};
    std::array<bool, Columns + 1> lineShown_ {};
    std::array<bool, Columns + 1> buttons_ {};
    std::array<bool, Columns + 1> widthEnabled_ {};
    std::array<QString, Columns + 1> widthText_;
    std::array<bool, Columns + 1> nameShown_ {};
    std::array<QString, Columns + 1> nameText_;
    std::array<double, Columns + 1> nameLeft_ {};
    bool landscape_ = false;
    bool margin_ = false;
    int indexX_ = 1;
    QString printerName_;
    QString dimensions_;
    int pages_ = 1;
    QString status_;
    QRect pagePicture_;
};

// A number written in the user's format (at most 15 significant digits, no thousands separator), read back
// by its leading number with "." as the only decimal point, and written again: with a decimal comma only the
// whole part survives.
QString widthTextOf(double value, const QLocale& locale);
// The leading number of text, "." the decimal point; 0 when it starts with none.
double leadingNumber(const QString& text);

// FitTextToWidth: the text when it fits widthTwips less five screen pixels, measured by measureTwips;
// else the fitting start shortened by three characters and "..."; none when fewer than three characters fit.
std::optional<QString> FitTextToWidth(const QString& text, double widthTwips,
                                      const std::function<double(const QString&)>& measureTwips);

} // namespace sonavi
