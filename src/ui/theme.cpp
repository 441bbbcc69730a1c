/*
 * Turns a palette and a brightness into fonts, text styles and component looks, and keeps the
 * current set for QML. A change of mode or of the system's preference ends in update(), which
 * works out whether the look is dark and, if that changed, either shows the new palette at once or
 * starts the animation. Each animation step blends from the palette on show at the start towards
 * the target and passes the result to show(), which rebuilds styles and looks and announces them
 * together. The constructor fills the same state directly.
 */
#include "ui/theme.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QPalette>
#include <QScreen>
#include <QStyleHints>
#include <algorithm>

namespace kivelle {

namespace {

const QColor white = QColor::fromRgba(Palette::kWhite);
const QColor darkTooltip = QColor::fromRgba(0xFF341C40);
const QColor darkNotice = QColor::fromRgba(0xFF3A2046);

const QString nunito = QStringLiteral("Nunito");
const QString playfair = QStringLiteral("Playfair");

// The resolution at which a font's points become pixels where nothing else
// says: the primary screen's logical resolution, 96 when Qt is told to use
// 96 or there is no screen.
int fontDpi()
{
    if (!qGuiApp || QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 0;
    return dpi > 0 ? dpi : 96;
}

} // namespace

// At 96 DPI a size of 12.5 becomes 9.375 points, which Qt Quick turns back into 12.5 pixels. The
// style keeps the size in pixels, so its line height is in pixels too: 12.5 × 1.35 = 16.875.
TextStyle makeTextStyle(const QString& family, qreal size, int weight, qreal height, const QColor& color)
{
    QFont font(family);
    // Qt Quick text turns points into pixels at the default DPI; going through
    // points keeps sizes such as 12.5 that a pixel size would round.
    font.setPointSizeF(size * 72.0 / fontDpi());
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return TextStyle { font, color, size, height };
}

// Family, size, weight and line height are fixed here; the palette supplies nothing but the
// colours, so a theme change does not alter the fonts.
TextScale TextScale::fromPalette(const Palette& p)
{
    TextScale s;
    s.displaySmall = makeTextStyle(playfair, 34, 700, 1.15, p.ink());
    s.headlineMedium = makeTextStyle(playfair, 28, 700, 1.15, p.ink());
    s.headlineSmall = makeTextStyle(playfair, 22, 600, 1.15, p.ink());
    s.titleLarge = makeTextStyle(playfair, 19, 600, 1.15, p.ink());
    s.titleMedium = makeTextStyle(nunito, 15, 700, 1.35, p.ink());
    s.titleSmall = makeTextStyle(nunito, 13, 700, 1.35, p.inkMuted());
    s.bodyLarge = makeTextStyle(nunito, 15, 500, 1.35, p.ink());
    s.bodyMedium = makeTextStyle(nunito, 14, 500, 1.35, p.ink());
    s.bodySmall = makeTextStyle(nunito, 12.5, 500, 1.35, p.inkMuted());
    s.labelLarge = makeTextStyle(nunito, 14, 700, 1.35, p.ink());
    s.labelMedium = makeTextStyle(nunito, 12.5, 700, 1.35, p.inkMuted());
    s.labelSmall = makeTextStyle(nunito, 11, 700, 1.2, p.inkFaint());
    return s;
}

// Sets the colours and text styles; radii, widths and the tooltip delay keep the defaults of their
// declarations.
ComponentLooks ComponentLooks::build(const Palette& p, bool dark)
{
    ComponentLooks l;
    l.onPrimary = white;
    l.onSecondary = dark ? p.bgDeep() : white;
    l.onTertiary = white;
    l.onError = white;
    l.divider = p.border();
    // Background and text switch together: a light theme puts white text on the ink colour, a dark
    // one puts ink text on a fixed background. The notice below follows the same rule, so change
    // both halves of a pair.
    l.tooltipBackground = dark ? darkTooltip : p.ink();
    l.tooltipBorder = p.border();
    l.tooltipText = makeTextStyle(nunito, 12.5, 600, 1.35, dark ? p.ink() : white);
    l.fieldFill = p.cardHi();
    l.fieldBorder = p.border();
    l.fieldFocusBorder = p.rose();
    l.fieldHint = makeTextStyle(nunito, 14, 500, 1.35, p.inkFaint());
    l.filledButtonText = makeTextStyle(nunito, 14, 800, 1.35, white);
    l.outlinedButtonText = makeTextStyle(nunito, 14, 700, 1.35, p.ink());
    l.textButtonText = makeTextStyle(nunito, 14, 700, 1.35, p.rose());
    l.noticeBackground = dark ? darkNotice : p.ink();
    l.noticeText = makeTextStyle(nunito, 14, 600, 1.35, dark ? p.ink() : white);
    l.noticeAction = p.gold();
    l.menuBackground = p.cardHi();
    l.menuBorder = p.border();
    l.menuText = makeTextStyle(nunito, 14, 600, 1.35, p.ink());
    l.dialogBackground = p.card();
    l.dialogBorder = p.border();
    l.scrollThumb = p.border();
    return l;
}

QPalette controlsPalette(const Palette& pal)
{
    QPalette out;
    const auto set = [&out](QPalette::ColorRole role, const QColor& color) { out.setColor(role, color); };
    set(QPalette::Window, pal.card());
    set(QPalette::WindowText, pal.ink());
    set(QPalette::Base, pal.bg());
    set(QPalette::AlternateBase, pal.cardHi());
    set(QPalette::Text, pal.ink());
    set(QPalette::PlaceholderText, pal.inkFaint());
    set(QPalette::Button, pal.cardHi());
    set(QPalette::ButtonText, pal.ink());
    set(QPalette::BrightText, pal.white());
    set(QPalette::Highlight, pal.rose());
    set(QPalette::HighlightedText, pal.ink()); // chosen rows are only tinted with it
    set(QPalette::Link, pal.rose());
    set(QPalette::LinkVisited, pal.violet());
    set(QPalette::Light, pal.cardHi());
    set(QPalette::Midlight, pal.cardHi());
    set(QPalette::Mid, pal.border());
    set(QPalette::Dark, pal.inkFaint());
    set(QPalette::Shadow, pal.shade());
    set(QPalette::ToolTipBase, pal.card());
    set(QPalette::ToolTipText, pal.ink());
    // Comes after the calls above, since setting a role without a group sets it for every group
    // and would overwrite the disabled colours.
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        out.setColor(QPalette::Disabled, role, pal.inkFaint());
    return out;
}

ThemeData buildTheme(bool dark)
{
    const Palette pal = dark ? Palette::dark() : Palette::light();
    return ThemeData { dark, pal, TextScale::fromPalette(pal), ComponentLooks::build(pal, dark) };
}

Theme::Theme(QObject* parent)
    : QObject(parent)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::Linear);
    // The target is read from m_dark at each step, while m_from stays as it was when the animation
    // started.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) {
        show(m_from.lerp(m_dark ? Palette::dark() : Palette::light(), t.toDouble()));
    });

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, &Theme::update);
#else
    // Before Qt 6.5 there is no colour scheme signal, so eventFilter() watches the application for
    // palette changes instead.
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
#endif
    // Set without signals or animation, as nothing can be connected to an object still under
    // construction.
    m_dark = m_mode == Mode::dark || (m_mode == Mode::system && systemPrefersDark());
    const ThemeData data = buildTheme(m_dark);
    m_pal = data.pal;
    m_text = data.text;
    m_looks = data.looks;
}

// Where Qt reports no scheme, the application palette decides: a window of lightness 40 under text
// of lightness 220 counts as dark. Equal values count as light.
bool Theme::systemPrefersDark()
{
    if (!qGuiApp)
        return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void Theme::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Emitted before update(), so a directly connected handler still sees the previous brightness
    // and palette.
    Q_EMIT modeChanged();
    update();
}

// Takes the duration away just for the call, so that update() skips the animation. The field is
// written directly, without changeDurationChanged, because the value is back before the method
// returns.
void Theme::setModeAtOnce(Mode mode)
{
    const int duration = m_changeDuration;
    m_changeDuration = 0;
    setMode(mode);
    m_changeDuration = duration;
}

// Negative values become 0. An animation already running keeps its length, as update() hands the
// duration over at the start.
void Theme::setChangeDuration(int ms)
{
    ms = std::max(0, ms);
    if (ms == m_changeDuration)
        return;
    m_changeDuration = ms;
    Q_EMIT changeDurationChanged();
}

QStringList Theme::paletteKeys() const
{
    QStringList keys;
    // The sixteen come first, in the order of Palette::Field.
    const QMetaObject& meta = Palette::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyOffset() + Palette::FieldCount; ++i)
        keys << QString::fromLatin1(meta.property(i).name());
    return keys;
}

// Passes the event on to the base class, so the application still handles its own palette change.
bool Theme::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

QColor Theme::alpha(const QColor& c, qreal alpha) const
{
    QColor result = c;
    result.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    return result;
}

// Works on 8-bit channels, so the inputs are rounded to those steps first.
QColor Theme::mix(const QColor& a, const QColor& b, qreal t) const
{
    return QColor::fromRgba(lerpRgba(a.rgba(), b.rgba(), t));
}

// Rebuilds the font from family, size and weight; anything else set on it, such as italics, is not
// carried over. The line height grows along: 14 at 1.35 gives 18.9 pixels, 20 gives 27.
TextStyle Theme::withSize(const TextStyle& style, qreal size) const
{
    TextStyle result
        = makeTextStyle(style.font.family(), size, style.font.weight(), style.height, style.color);
    return result;
}

QFont Theme::font(const QString& family, qreal size, int weight) const
{
    // Height and colour are mere fillers here, as the font alone is returned.
    return makeTextStyle(family, size, weight, 1.0, QColor()).font;
}

void Theme::setIconFamily(const QString& family)
{
    if (family.isEmpty() || family == m_iconFamily)
        return;
    m_iconFamily = family;
    Q_EMIT iconFamilyChanged();
}

// Compares brightness, not mode: going from system to dark while the system is dark already
// changes nothing on screen.
void Theme::update()
{
    const bool dark = m_mode == Mode::dark || (m_mode == Mode::system && systemPrefersDark());
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    // Stopped before either branch, or a running animation would paint over a palette shown at
    // once.
    m_animation.stop();
    const Palette target = dark ? Palette::dark() : Palette::light();
    if (m_changeDuration <= 0) {
        show(target);
        return;
    }
    // Starts from what is on screen, which may be a blend: switching back halfway through a change
    // continues from there without a jump.
    m_from = m_pal;
    m_animation.setDuration(m_changeDuration);
    m_animation.start();
}

// An equal palette alone is no reason to return, because the looks also depend on m_dark: at the
// start of a change the palette can still be the old one while the tooltip and notice already need
// their new colours. One palChanged serves palette, styles and looks, so all three are stored
// before it is emitted.
void Theme::show(const Palette& pal)
{
    if (pal == m_pal && m_looks == ComponentLooks::build(pal, m_dark))
        return;
    m_pal = pal;
    m_text = TextScale::fromPalette(pal);
    m_looks = ComponentLooks::build(pal, m_dark);
    Q_EMIT palChanged();
}

} // namespace kivelle
