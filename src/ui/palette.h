#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace kivelle {

// The sixteen named colours of one brightness. Immutable; lerp() makes the
// intermediate palettes shown while the theme changes. After them come the few
// colours that are the same in both brightnesses, so that views name every
// colour they use through the palette.
class Palette {
    Q_GADGET
    QML_ANONYMOUS
    // The sixteen, in their order (the first FieldCount properties).
    Q_PROPERTY(QColor bg READ bg CONSTANT)
    Q_PROPERTY(QColor bgDeep READ bgDeep CONSTANT)
    Q_PROPERTY(QColor card READ card CONSTANT)
    Q_PROPERTY(QColor cardHi READ cardHi CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor inkMuted READ inkMuted CONSTANT)
    Q_PROPERTY(QColor inkFaint READ inkFaint CONSTANT)
    Q_PROPERTY(QColor rose READ rose CONSTANT)
    Q_PROPERTY(QColor roseSoft READ roseSoft CONSTANT)
    Q_PROPERTY(QColor gold READ gold CONSTANT)
    Q_PROPERTY(QColor goldSoft READ goldSoft CONSTANT)
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor shade READ shade CONSTANT)
    // The same in both brightnesses; not interpolated.
    // Text and glyphs on the strong colours (rose, gradients, pictures).
    Q_PROPERTY(QColor white READ white CONSTANT)
    // Shadows and the dimming behind dialogs, at some opacity.
    Q_PROPERTY(QColor black READ black CONSTANT)
    // The close button under the pointer.
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    // No paint at all.
    Q_PROPERTY(QColor transparent READ transparent CONSTANT)

public:
    enum Field {
        Bg,
        BgDeep,
        Card,
        CardHi,
        Border,
        Ink,
        InkMuted,
        InkFaint,
        Rose,
        RoseSoft,
        Gold,
        GoldSoft,
        Violet,
        Green,
        Red,
        Shade,
        FieldCount
    };
    using Colors = std::array<QRgb, FieldCount>;

    Palette(); // the light palette
    explicit Palette(const Colors& colors);

    static Palette light();
    static Palette dark();

    // Every colour interpolated channel by channel (A, R, G, B) at t; without
    // `other` this palette itself.
    Palette lerp(const std::optional<Palette>& other, double t) const;

    QColor color(Field f) const { return QColor::fromRgba(m_colors[f]); }
    QRgb rgba(Field f) const { return m_colors[f]; }
    const Colors& colors() const { return m_colors; }

    // The stops of the rose-to-gold gradient, left to right.
    std::array<QColor, 2> roseGold() const { return { rose(), gold() }; }

    QColor bg() const { return color(Bg); }
    QColor bgDeep() const { return color(BgDeep); }
    QColor card() const { return color(Card); }
    QColor cardHi() const { return color(CardHi); }
    QColor border() const { return color(Border); }
    QColor ink() const { return color(Ink); }
    QColor inkMuted() const { return color(InkMuted); }
    QColor inkFaint() const { return color(InkFaint); }
    QColor rose() const { return color(Rose); }
    QColor roseSoft() const { return color(RoseSoft); }
    QColor gold() const { return color(Gold); }
    QColor goldSoft() const { return color(GoldSoft); }
    QColor violet() const { return color(Violet); }
    QColor green() const { return color(Green); }
    QColor red() const { return color(Red); }
    QColor shade() const { return color(Shade); }

    static constexpr QRgb kWhite = 0xFFFFFFFF;
    static constexpr QRgb kBlack = 0xFF000000;
    static constexpr QRgb kDanger = 0xFFC42B3C;
    QColor white() const { return QColor::fromRgba(kWhite); }
    QColor black() const { return QColor::fromRgba(kBlack); }
    QColor danger() const { return QColor::fromRgba(kDanger); }
    QColor transparent() const { return QColor(Qt::transparent); }

    friend bool operator==(const Palette&, const Palette&) = default;

private:
    Colors m_colors;
};

// Linear interpolation of two ARGB colours, each channel rounded.
QRgb lerpRgba(QRgb a, QRgb b, double t);

} // namespace kivelle
