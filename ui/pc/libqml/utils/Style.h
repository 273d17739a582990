#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <random>

namespace QML {

// The one object of the process that knows every colour of the user interface, the font family
// and the colour of every recoloured icon. QML reads colours by id through getColor().
class Style : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY logoSourceChanged)

public:
    enum Level { Basic = 0, Standard = 1, Advanced = 2 };
    Q_ENUM(Level)

    struct ColorEntry
    {
        QColor color;
        QString defaultValue;
        bool custom = false;
        Level level = Basic;
    };

    // How one monochrome image is painted in its four states (colour ids), and where it lives.
    struct ImageColors
    {
        QString normal;
        QString active;
        QString hover;
        QString activeHover;
        QString resourcePath;
    };

    explicit Style(bool unused = false, QObject* parent = nullptr);
    ~Style() override;

    static Style* instance();
    // Whether the process's style object exists (instance() reports a missing one).
    static bool hasInstance() { return m_self != nullptr; }

    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString& family) { setFontFamily(family, false); }
    void setFontFamily(const QString& family, bool force);
    QString logoSource() const;

    void setColor(const QString& id, const QString& color, Level level, bool emitSignal, bool custom);
    void applyColor(const QString& to, const QString& from, double alpha = 1.0);
    void updateDerivedColors(bool signalChange);
    void loadDefaultColors();

    // WCAG 2.0 relative luminance, and whether a colour contrasts too little with "Gray100".
    static double relativeLuminance(const QColor& color);
    bool isDarkColor(const QColor& color) const;

    // Image colour groups.
    static QString getImageBaseName(const QString& path);
    bool isBrandedImage(const QString& path) const;
    QColor getImageColor(const QString& imagePath) const;
    QString getOriginalImagePath(const QString& image) const;
    const QMap<QString, ImageColors>& imageColors() const { return m_imageColors; }

    // Dark rules of the derived colours; writers call updateDerivedColors afterwards.
    bool m_darkMode = false;
    // Device pixel ratio that the QML windows last stored; picks the retina icons.
    double m_pixelRatio = 1.0;

signals:
    void colorsChanged();
    void fontFamilyChanged();
    void logoSourceChanged();

public slots:
    void colorsCsvFilePathChanged(const QUrl& filename);
    void setOnTheFlyBrandingColors(const QMap<QString, QString>& colors);

public:
    Q_INVOKABLE void changeColor(const QString& colorId, const QString& color);
    Q_INVOKABLE void invertAll(int level);
    Q_INVOKABLE void randomizeAll(int level);
    Q_INVOKABLE void setDefaults(int level, bool signalChange);
    Q_INVOKABLE void setDefaults(int level) { setDefaults(level, true); }
    Q_INVOKABLE void importCsv(const QUrl& filename, int level);
    Q_INVOKABLE void exportCsv(const QUrl& filename, bool exportFont, int level);
    Q_INVOKABLE QColor getColor(const QString& id) const;
    Q_INVOKABLE QStringList colorNames(int level) const;

private:
    void applyVariantColors();
    void readImageColors();
    void emitColorsChangedIfEngine();
    Level levelOf(const QString& id) const;

    QMap<QString, ColorEntry> m_Colors;
    QString m_fontFamily;
    bool m_initializing = true;
    bool m_brandingUpdate = false;
    QMap<QString, ImageColors> m_imageColors;
    std::mt19937 m_random;

    // Every style in the order made (the process has one; a second one made beside it is the
    // process's style while it lives).
    static QList<Style*>& liveStyles();

    static Style* m_self;
};

} // namespace QML
