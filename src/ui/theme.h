#pragma once

#include "app/settings_store.h"
#include "ui/palette.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// A font with its colour and line height (a multiple of the size).
class TextStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QFont font MEMBER font CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(qreal size MEMBER size CONSTANT)
    Q_PROPERTY(qreal height MEMBER height CONSTANT)
    // The line height in logical pixels: size × height.
    Q_PROPERTY(qreal lineHeight READ lineHeight CONSTANT)

public:
    QFont font;
    QColor color;
    qreal size = 14;
    qreal height = 1.35;

    qreal lineHeight() const { return size * height; }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The twelve text styles, coloured from one palette.
class TextScale {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(kivelle::TextStyle displaySmall MEMBER displaySmall CONSTANT)
    Q_PROPERTY(kivelle::TextStyle headlineMedium MEMBER headlineMedium CONSTANT)
    Q_PROPERTY(kivelle::TextStyle headlineSmall MEMBER headlineSmall CONSTANT)
    Q_PROPERTY(kivelle::TextStyle titleLarge MEMBER titleLarge CONSTANT)
    Q_PROPERTY(kivelle::TextStyle titleMedium MEMBER titleMedium CONSTANT)
    Q_PROPERTY(kivelle::TextStyle titleSmall MEMBER titleSmall CONSTANT)
    Q_PROPERTY(kivelle::TextStyle bodyLarge MEMBER bodyLarge CONSTANT)
    Q_PROPERTY(kivelle::TextStyle bodyMedium MEMBER bodyMedium CONSTANT)
    Q_PROPERTY(kivelle::TextStyle bodySmall MEMBER bodySmall CONSTANT)
    Q_PROPERTY(kivelle::TextStyle labelLarge MEMBER labelLarge CONSTANT)
    Q_PROPERTY(kivelle::TextStyle labelMedium MEMBER labelMedium CONSTANT)
    Q_PROPERTY(kivelle::TextStyle labelSmall MEMBER labelSmall CONSTANT)

public:
    static TextScale fromPalette(const Palette& pal);

    TextStyle displaySmall, headlineMedium, headlineSmall, titleLarge;
    TextStyle titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
    friend bool operator==(const TextScale&, const TextScale&) = default;
};

// The looks of the stock components that carry meaning.
class ComponentLooks {
    Q_GADGET
    QML_ANONYMOUS
    // Colour roles.
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor onTertiary MEMBER onTertiary CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    // Divider.
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT)
    // Tooltip.
    Q_PROPERTY(QColor tooltipBackground MEMBER tooltipBackground CONSTANT)
    Q_PROPERTY(QColor tooltipBorder MEMBER tooltipBorder CONSTANT)
    Q_PROPERTY(kivelle::TextStyle tooltipText MEMBER tooltipText CONSTANT)
    Q_PROPERTY(qreal tooltipRadius MEMBER tooltipRadius CONSTANT)
    Q_PROPERTY(int tooltipDelay MEMBER tooltipDelay CONSTANT)
    // Text field.
    Q_PROPERTY(QColor fieldFill MEMBER fieldFill CONSTANT)
    Q_PROPERTY(QColor fieldBorder MEMBER fieldBorder CONSTANT)
    Q_PROPERTY(QColor fieldFocusBorder MEMBER fieldFocusBorder CONSTANT)
    Q_PROPERTY(qreal fieldFocusBorderWidth MEMBER fieldFocusBorderWidth CONSTANT)
    Q_PROPERTY(qreal fieldRadius MEMBER fieldRadius CONSTANT)
    Q_PROPERTY(kivelle::TextStyle fieldHint MEMBER fieldHint CONSTANT)
    // Buttons.
    Q_PROPERTY(qreal buttonRadius MEMBER buttonRadius CONSTANT)
    Q_PROPERTY(kivelle::TextStyle filledButtonText MEMBER filledButtonText CONSTANT)
    Q_PROPERTY(kivelle::TextStyle outlinedButtonText MEMBER outlinedButtonText CONSTANT)
    Q_PROPERTY(kivelle::TextStyle textButtonText MEMBER textButtonText CONSTANT)
    // Transient notice.
    Q_PROPERTY(QColor noticeBackground MEMBER noticeBackground CONSTANT)
    Q_PROPERTY(kivelle::TextStyle noticeText MEMBER noticeText CONSTANT)
    Q_PROPERTY(QColor noticeAction MEMBER noticeAction CONSTANT)
    Q_PROPERTY(qreal noticeWidth MEMBER noticeWidth CONSTANT)
    Q_PROPERTY(qreal noticeRadius MEMBER noticeRadius CONSTANT)
    // Popup menu.
    Q_PROPERTY(QColor menuBackground MEMBER menuBackground CONSTANT)
    Q_PROPERTY(QColor menuBorder MEMBER menuBorder CONSTANT)
    Q_PROPERTY(qreal menuRadius MEMBER menuRadius CONSTANT)
    Q_PROPERTY(kivelle::TextStyle menuText MEMBER menuText CONSTANT)
    // Dialog.
    Q_PROPERTY(QColor dialogBackground MEMBER dialogBackground CONSTANT)
    Q_PROPERTY(QColor dialogBorder MEMBER dialogBorder CONSTANT)
    Q_PROPERTY(qreal dialogRadius MEMBER dialogRadius CONSTANT)
    // Scroll bar.
    Q_PROPERTY(QColor scrollThumb MEMBER scrollThumb CONSTANT)
    Q_PROPERTY(qreal scrollThickness MEMBER scrollThickness CONSTANT)
    Q_PROPERTY(qreal scrollRadius MEMBER scrollRadius CONSTANT)

public:
    static ComponentLooks build(const Palette& pal, bool dark);

    QColor onPrimary, onSecondary, onTertiary, onError;
    QColor divider;
    QColor tooltipBackground, tooltipBorder;
    TextStyle tooltipText;
    qreal tooltipRadius = 8;
    int tooltipDelay = 350;
    QColor fieldFill, fieldBorder, fieldFocusBorder;
    qreal fieldFocusBorderWidth = 1.6;
    qreal fieldRadius = 14;
    TextStyle fieldHint;
    qreal buttonRadius = 14;
    TextStyle filledButtonText, outlinedButtonText, textButtonText;
    QColor noticeBackground;
    TextStyle noticeText;
    QColor noticeAction;
    qreal noticeWidth = 440;
    qreal noticeRadius = 14;
    QColor menuBackground, menuBorder;
    qreal menuRadius = 14;
    TextStyle menuText;
    QColor dialogBackground, dialogBorder;
    qreal dialogRadius = 20;
    QColor scrollThumb;
    qreal scrollThickness = 8;
    qreal scrollRadius = 8;
    friend bool operator==(const ComponentLooks&, const ComponentLooks&) = default;
};

// A text style of the given family, size in logical pixels, weight (100…900),
// line height multiple and colour. Sizes need not be whole pixels.
TextStyle makeTextStyle(const QString& family, qreal size, int weight, qreal height, const QColor& color);

// Everything a brightness looks like: its palette, text styles and component looks.
struct ThemeData {
    bool dark = false;
    Palette pal;
    TextScale text;
    ComponentLooks looks;
};
ThemeData buildTheme(bool dark);

// The colours of the parts Qt draws itself in its own style (the file
// dialogs where no native one exists), taken from a palette so that they
// follow the theme: readable text on every background, a rose tint for the chosen row.
QPalette controlsPalette(const Palette& pal);

// The spacing scale: the gaps between items and the paddings. The steps
// xxs…xxxl rise from a hairline gap to a page's; `inset` is the inner
// padding of fields, pills and cards, `section` the gap between a page's
// blocks, `gutter` and `lead` the wider paddings above and beside a page's
// content, `page` a page's side margins.
struct SpaceScale {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(qreal xxs MEMBER xxs CONSTANT)
    Q_PROPERTY(qreal xs MEMBER xs CONSTANT)
    Q_PROPERTY(qreal s MEMBER s CONSTANT)
    Q_PROPERTY(qreal m MEMBER m CONSTANT)
    Q_PROPERTY(qreal l MEMBER l CONSTANT)
    Q_PROPERTY(qreal xl MEMBER xl CONSTANT)
    Q_PROPERTY(qreal inset MEMBER inset CONSTANT)
    Q_PROPERTY(qreal xxl MEMBER xxl CONSTANT)
    Q_PROPERTY(qreal section MEMBER section CONSTANT)
    Q_PROPERTY(qreal gutter MEMBER gutter CONSTANT)
    Q_PROPERTY(qreal lead MEMBER lead CONSTANT)
    Q_PROPERTY(qreal xxxl MEMBER xxxl CONSTANT)
    Q_PROPERTY(qreal page MEMBER page CONSTANT)
public:
    qreal xxs = 2;
    qreal xs = 4;
    qreal s = 6;
    qreal m = 8;
    qreal l = 10;
    qreal xl = 12;
    qreal inset = 14;
    qreal xxl = 16;
    qreal section = 18;
    qreal gutter = 20;
    qreal lead = 22;
    qreal xxxl = 24;
    qreal page = 32;
};

// The corner radius scale. Besides the steps s…xl: `row` for menu rows
// and small tiles, `control` for fields, buttons, menus and notices,
// `card` for the cards of stories, slots and decks, `dialog` for the
// floating panels (the search palette, what's new).
struct RadiusScale {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(qreal s MEMBER s CONSTANT)
    Q_PROPERTY(qreal row MEMBER row CONSTANT)
    Q_PROPERTY(qreal m MEMBER m CONSTANT)
    Q_PROPERTY(qreal control MEMBER control CONSTANT)
    Q_PROPERTY(qreal l MEMBER l CONSTANT)
    Q_PROPERTY(qreal card MEMBER card CONSTANT)
    Q_PROPERTY(qreal xl MEMBER xl CONSTANT)
    Q_PROPERTY(qreal dialog MEMBER dialog CONSTANT)
public:
    qreal s = 8;
    qreal row = 10;
    qreal m = 12;
    qreal control = 14;
    qreal l = 16;
    qreal card = 18;
    qreal xl = 20;
    qreal dialog = 22;
};

// The sizes of icons and the small glyph badges beside texts.
struct IconScale {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(qreal s MEMBER s CONSTANT)
    Q_PROPERTY(qreal m MEMBER m CONSTANT)
    Q_PROPERTY(qreal l MEMBER l CONSTANT)
    Q_PROPERTY(qreal xl MEMBER xl CONSTANT)
public:
    qreal s = 16;
    qreal m = 18;
    qreal l = 20;
    qreal xl = 24;
};

// The application's look, for QML: the current palette (interpolated during the
// 200 ms theme change), the text styles and the component looks. The theme mode
// is the settings store's, bound by the shell.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(kivelle::SettingsStore::ThemeMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    Q_PROPERTY(kivelle::Palette pal READ pal NOTIFY palChanged)
    Q_PROPERTY(kivelle::TextScale text READ text NOTIFY palChanged)
    Q_PROPERTY(kivelle::ComponentLooks looks READ looks NOTIFY palChanged)
    // The stops of the rose-to-gold gradient (left, right) of the current palette.
    Q_PROPERTY(QList<QColor> roseGold READ roseGold NOTIFY palChanged)
    Q_PROPERTY(kivelle::Palette lightPalette READ lightPalette CONSTANT)
    Q_PROPERTY(kivelle::Palette darkPalette READ darkPalette CONSTANT)
    // Duration of the theme change in milliseconds (0 switches at once).
    Q_PROPERTY(int changeDuration READ changeDuration WRITE setChangeDuration NOTIFY changeDurationChanged)
    // The palette's field names in their order.
    Q_PROPERTY(QStringList paletteKeys READ paletteKeys CONSTANT)
    Q_PROPERTY(kivelle::SpaceScale space READ space CONSTANT)
    Q_PROPERTY(kivelle::RadiusScale radius READ radius CONSTANT)
    Q_PROPERTY(kivelle::IconScale icon READ icon CONSTANT)
    // Width over height of every story cover.
    Q_PROPERTY(qreal coverAspect READ coverAspect CONSTANT)
    // The family of the icon font (glyphs chosen by ligature name): the one
    // the font file declares, or the one its registration reported.
    Q_PROPERTY(QString iconFamily READ iconFamily NOTIFY iconFamilyChanged)

public:
    using Mode = SettingsStore::ThemeMode;
    static constexpr qreal kCoverAspect = 673.0 / 318.0;

    explicit Theme(QObject* parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // Sets the mode without the change animation: for the mode read at start.
    void setModeAtOnce(Mode mode);
    bool isDark() const { return m_dark; }
    Palette pal() const { return m_pal; }
    TextScale text() const { return m_text; }
    ComponentLooks looks() const { return m_looks; }
    static SpaceScale space() { return {}; }
    static RadiusScale radius() { return {}; }
    static IconScale icon() { return {}; }
    static qreal coverAspect() { return kCoverAspect; }
    QList<QColor> roseGold() const { return { m_pal.rose(), m_pal.gold() }; }
    Palette lightPalette() const { return Palette::light(); }
    Palette darkPalette() const { return Palette::dark(); }
    int changeDuration() const { return m_changeDuration; }
    void setChangeDuration(int ms);
    QStringList paletteKeys() const;

    // `c` at opacity `alpha` (0…1).
    Q_INVOKABLE QColor alpha(const QColor& c, qreal alpha) const;
    // `a` mixed towards `b` by t (0 gives a, 1 gives b), channel by channel.
    Q_INVOKABLE QColor mix(const QColor& a, const QColor& b, qreal t) const;
    // The same style at another size in logical pixels.
    Q_INVOKABLE kivelle::TextStyle withSize(const kivelle::TextStyle& style, qreal size) const;
    // A font of a family outside the text-style scale ("Marck"), size in logical pixels.
    Q_INVOKABLE QFont font(const QString& family, qreal size, int weight = 400) const;
    QString iconFamily() const { return m_iconFamily; }
    // Sets the family the icon font was registered under; empty is ignored.
    void setIconFamily(const QString& family);

    // Whether the platform prefers a dark look.
    static bool systemPrefersDark();

Q_SIGNALS:
    void modeChanged();
    void darkChanged();
    void palChanged();
    void changeDurationChanged();
    void iconFamilyChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();
    void show(const Palette& pal);

    Mode m_mode = Mode::system;
    bool m_dark = false;
    int m_changeDuration = 200;
    Palette m_pal;
    Palette m_from;
    TextScale m_text;
    ComponentLooks m_looks;
    QVariantAnimation m_animation;
    QString m_iconFamily = QStringLiteral("Material Icons Round");
};

} // namespace kivelle
